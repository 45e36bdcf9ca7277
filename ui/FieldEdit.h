#pragma once

#include <QClipboard>
#include <QLineEdit>
#include <QString>

#include "TypedTextLimit.h"
#include "UpDown.h"

class QMenu;

namespace tuvek {

// An input field of the window: a single-line edit that takes at most `typedLimit`
// characters from the user's typing and pasting (six in the window's fields), while a text
// that the program sets with SetText stays whole, however long. A line end or a tab never
// enters it: a paste, a drop or an input method's text puts in its first line's first cell
// only (TypedTextLimit), cut to the room left, and stays one step of the undo history, as
// any other edit. A field that gains the focus from the keyboard or the program selects its
// whole text; a click into it places the caret instead. Up and Page Up, Down and Page Down
// are the keys of the step button beside it: the field only reports them.
class FieldEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit FieldEdit(int typedLimit, QWidget* parent = nullptr);

    int TypedLimit() const noexcept;

    // The program's way of setting the text: taken whole. Raises Changed before it
    // returns when the text differs; the identical text raises nothing.
    void SetText(const QString& text);

    // Pastes the clipboard as the user does (Ctrl+V, the context menu's "Vložit"): what
    // TypedTextLimit::Taken takes of it goes in place of the selection, or at the caret, as
    // one step of the undo history. Where it takes nothing, nothing happens; an empty
    // clipboard deletes the selection, as in any field.
    //
    //   "200" all selected, clipboard "120,5\r\n"   "120,5", Ctrl+Z gives "200" back
    //   "12", caret at the end, "34567890"          "123456", Ctrl+Z gives "12" back
    void Paste();

    // The context menu that a right click opens: Qt's own, with "Vložit" pasting as Paste
    // does. The caller owns it.
    QMenu* CreateContextMenu();

signals:
    // One per change of the text, by the user or the program; never for a change that
    // was refused or that left the text as it was.
    void Changed();
    // A key that steps the field: Up or Page Up for Button::Up, Down or Page Down for
    // Button::Down, once per press and per repetition of a held key.
    void StepKey(tuvek::UpDown::Button button);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // QLineEdit's own, which would cut a longer text to the typed limit as if the user had
    // pasted it: every text of the program goes through SetText.
    using QLineEdit::setText;
    // QLineEdit's own, which would put in the line ends of the clipboard, and lose the
    // undo history to a paste cut to the limit: every paste goes through Paste.
    using QLineEdit::paste;

    TypedTextLimit::Field Before() const;
    void PasteFrom(QClipboard::Mode mode);
    void EndUndoStep();
    void TextChanged(const QString& text);
    void TellLimit();

    TypedTextLimit* limit_;
    QString lastText_;
};

}  // namespace tuvek
