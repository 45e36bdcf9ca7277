#pragma once

#include <QLineEdit>
#include <QString>

#include "UpDown.h"

namespace tuvek {

class TypedTextLimit;

// An input field of the window: a single-line edit that takes at most `typedLimit`
// characters from the user's typing and pasting (six in the window's fields), while a text
// that the program sets with SetText stays whole, however long. A field that gains the
// focus from the keyboard or the program selects its whole text; a click into it places the
// caret instead. Up and Page Up, Down and Page Down are the keys of the step button beside
// it: the field only reports them.
class FieldEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit FieldEdit(int typedLimit, QWidget* parent = nullptr);

    int TypedLimit() const noexcept;

    // The program's way of setting the text: taken whole. Raises Changed before it
    // returns when the text differs; the identical text raises nothing.
    void SetText(const QString& text);

signals:
    // One per change of the text, by the user or the program; never for a change that
    // was refused or that left the text as it was.
    void Changed();
    // A key that steps the field: Up or Page Up for Button::Up, Down or Page Down for
    // Button::Down, once per press and per repetition of a held key.
    void StepKey(tuvek::UpDown::Button button);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // QLineEdit's own, which would cut a longer text to the typed limit as if the user had
    // pasted it: every text of the program goes through SetText.
    using QLineEdit::setText;

    void TextChanged(const QString& text);
    void TellLimit();

    TypedTextLimit* limit_;
    QString lastText_;
};

}  // namespace tuvek
