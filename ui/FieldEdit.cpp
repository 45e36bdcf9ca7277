#include "FieldEdit.h"

#include <QFocusEvent>
#include <QKeyEvent>

#include "TypedTextLimit.h"

namespace tuvek {

FieldEdit::FieldEdit(int typedLimit, QWidget* parent)
    : QLineEdit(parent), limit_(new TypedTextLimit(typedLimit, this)) {
    setValidator(limit_);
    connect(this, &QLineEdit::textChanged, this, &FieldEdit::TextChanged);
    // The limit holds every change against the field as it stood before it: the text and
    // the selection, which move only between changes.
    connect(this, &QLineEdit::selectionChanged, this, &FieldEdit::TellLimit);
    connect(this, &QLineEdit::cursorPositionChanged, this, &FieldEdit::TellLimit);
}

int FieldEdit::TypedLimit() const noexcept {
    return limit_->Limit();
}

void FieldEdit::SetText(const QString& text) {
    limit_->SetProgramChange(true);
    setText(text);
    limit_->SetProgramChange(false);
}

void FieldEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    // QLineEdit selects for Tab and shortcuts only; a field that the program focuses
    // (a step button does) is entered the same way.
    if (event->reason() == Qt::OtherFocusReason) {
        selectAll();
    }
}

void FieldEdit::keyPressEvent(QKeyEvent* event) {
    if ((event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        switch (event->key()) {
            case Qt::Key_Up:
            case Qt::Key_PageUp:
                event->accept();
                emit StepKey(UpDown::Button::Up);
                return;
            case Qt::Key_Down:
            case Qt::Key_PageDown:
                event->accept();
                emit StepKey(UpDown::Button::Down);
                return;
            default:
                break;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void FieldEdit::TextChanged(const QString& text) {
    if (text == lastText_) {
        return;
    }
    lastText_ = text;
    TellLimit();
    emit Changed();
}

void FieldEdit::TellLimit() {
    limit_->SetBefore(
        {text(), hasSelectedText() ? selectionStart() : cursorPosition(), selectionLength()});
}

}  // namespace tuvek
