#include "FieldEdit.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>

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

void FieldEdit::Paste() {
    PasteFrom(QClipboard::Clipboard);
}

QMenu* FieldEdit::CreateContextMenu() {
    QMenu* menu = createStandardContextMenu();
    const QString pasteText = QLineEdit::tr("&Paste");
    for (QAction* action : menu->actions()) {
        if (action->text().section(QLatin1Char('\t'), 0, 0) == pasteText) {
            // Qt's menu runs QLineEdit::paste.
            action->disconnect(this);
            connect(action, &QAction::triggered, this, &FieldEdit::Paste);
        }
    }
    return menu;
}

void FieldEdit::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = CreateContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void FieldEdit::dropEvent(QDropEvent* event) {
    const QMimeData* data = event->mimeData();
    if (!data->hasText()) {
        QLineEdit::dropEvent(event);
        return;
    }
    // A drop goes in at the drop point beside the whole text, the selection included.
    const QString dragged = data->text();
    const QString taken =
        TypedTextLimit::Taken({text(), static_cast<int>(text().size()), 0}, dragged, TypedLimit());
    if (taken.isEmpty()) {
        event->ignore();
        return;
    }
    QMimeData fitted;
    fitted.setText(taken);
    // Moving a text of which only part went in would lose the rest where it came from: a
    // drop that is cut is a copy.
    QDropEvent drop(event->position(),
                    taken.size() == dragged.size() ? event->possibleActions() : Qt::CopyAction,
                    &fitted, event->buttons(), event->modifiers());
    QLineEdit::dropEvent(&drop);
    event->setDropAction(drop.dropAction());
    event->setAccepted(drop.isAccepted());
}

void FieldEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    // QLineEdit selects for Tab and shortcuts only; a field that the program focuses
    // (a step button does) is entered the same way.
    if (event->reason() == Qt::OtherFocusReason) {
        selectAll();
    }
}

void FieldEdit::inputMethodEvent(QInputMethodEvent* event) {
    const QString commit = event->commitString();
    if (commit.isEmpty()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    // The commit goes in as a paste does: an input method may commit a line end (an
    // on-screen keyboard's Enter) or more than fits. It is cut here, as the limit cannot:
    // QLineEdit tells the new caret before it validates a commit.
    TypedTextLimit::Field field = Before();
    if (event->replacementLength() > 0) {
        // It replaces a stretch beside the caret, once the selection is gone.
        field.text.remove(field.selectionStart, field.selectionLength);
        field.selectionStart += event->replacementStart();
        field.selectionLength = event->replacementLength();
    }
    const QString taken = TypedTextLimit::Taken(field, commit, TypedLimit());
    if (taken == commit) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent cut(event->preeditString(), event->attributes());
    cut.setCommitString(taken, event->replacementStart(), event->replacementLength());
    QLineEdit::inputMethodEvent(&cut);
    event->setAccepted(cut.isAccepted());
}

void FieldEdit::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Paste)) {
        // Ctrl+Shift+Insert pastes the selection where the platform has one, as in Qt.
        const bool selection = event->key() == Qt::Key_Insert &&
                               event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier) &&
                               QGuiApplication::clipboard()->supportsSelection();
        PasteFrom(selection ? QClipboard::Selection : QClipboard::Clipboard);
        event->accept();
        return;
    }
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

TypedTextLimit::Field FieldEdit::Before() const {
    return {text(), hasSelectedText() ? selectionStart() : cursorPosition(),
            static_cast<int>(selectionLength())};
}

void FieldEdit::PasteFrom(QClipboard::Mode mode) {
    const QString clip = QGuiApplication::clipboard()->text(mode);
    if (clip.isEmpty()) {
        if (mode == QClipboard::Clipboard) {
            paste();
        }
        return;
    }
    const QString taken = TypedTextLimit::Taken(Before(), clip, TypedLimit());
    if (taken.isEmpty()) {
        return;
    }
    EndUndoStep();
    // insert() replaces the selection and records the change for undo; the limit has
    // nothing left to cut.
    insert(taken);
    EndUndoStep();
}

void FieldEdit::EndUndoStep() {
    // QLineEdit makes its own paste a step of the undo history by itself, where insert()
    // would join the characters typed just before or after it. Replacing a selection
    // starts a step anyway; otherwise moving the caret, which ends a step, and putting it
    // back ends it here.
    if (hasSelectedText()) {
        return;
    }
    const int caret = cursorPosition();
    const int away = caret > 0 ? caret - 1 : caret + 1;
    if (away > text().size()) {
        return;  // an empty field: nothing to join
    }
    setCursorPosition(away);
    setCursorPosition(caret);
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
    limit_->SetBefore(Before());
}

}  // namespace tuvek
