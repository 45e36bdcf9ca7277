/*
 * Keeps a label's size and accessible name in step with its text: SetCaption refreshes both, a
 * font change only the size, a new accessible caption only the name.
 */
#include "AutoSizeLabel.h"

#include <QEvent>

namespace tuvek {

AutoSizeLabel::AutoSizeLabel(const QString& caption, QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setWordWrap(false);
    setFocusPolicy(Qt::NoFocus);
    // Comes last, so that the size is measured with the format and wrapping set above.
    SetCaption(caption);
}

void AutoSizeLabel::SetCaption(const QString& caption) {
    setText(caption);
    // Must follow setText, since sizeHint() is worked out from the current text.
    resize(sizeHint());
    UpdateAccessibleName();
}

void AutoSizeLabel::SetAccessibleCaption(const QString& accessibleCaption) {
    accessibleCaption_ = accessibleCaption;
    UpdateAccessibleName();
}

void AutoSizeLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    // A bold or an underlined font is wider: the label grows with it.
    if (event->type() == QEvent::FontChange) {
        resize(sizeHint());
    }
}

void AutoSizeLabel::UpdateAccessibleName() {
    setAccessibleName(
        accessibleCaption_.isEmpty() ? text() : accessibleCaption_ + QStringLiteral(": ") + text());
}

}  // namespace tuvek
