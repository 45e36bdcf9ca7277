#include "AutoSizeLabel.h"

namespace tuvek {

AutoSizeLabel::AutoSizeLabel(const QString& caption, QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setWordWrap(false);
    setFocusPolicy(Qt::NoFocus);
    SetCaption(caption);
}

void AutoSizeLabel::SetCaption(const QString& caption) {
    setText(caption);
    resize(sizeHint());
    UpdateAccessibleName();
}

void AutoSizeLabel::SetAccessibleCaption(const QString& accessibleCaption) {
    accessibleCaption_ = accessibleCaption;
    UpdateAccessibleName();
}

void AutoSizeLabel::UpdateAccessibleName() {
    setAccessibleName(
        accessibleCaption_.isEmpty() ? text() : accessibleCaption_ + QStringLiteral(": ") + text());
}

}  // namespace tuvek
