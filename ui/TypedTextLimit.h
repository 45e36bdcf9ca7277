#pragma once

#include <QString>
#include <QValidator>

namespace tuvek {

// The limit of a field on what the user types or pastes: the text may not grow beyond
// `limit` characters by the user's hand. A paste is cut to what still fits; a character
// that does not fit is refused. Deleting is always allowed, and so is any text that the
// program sets (QLineEdit::setMaxLength would cut those too, which is why this exists).
//
// As a validator it sees every change of the field's text, whichever way it came in
// (keys, the clipboard, the selection, dropping, input methods), and compares it with the
// text before the change.
class TypedTextLimit : public QValidator {
    Q_OBJECT

public:
    TypedTextLimit(int limit, QObject* parent = nullptr);

    int Limit() const noexcept { return limit_; }

    // The field's text as it stood after its last change.
    void SetTextBefore(const QString& text) { textBefore_ = text; }
    // While set, every text is accepted whole: the program is setting it.
    void SetProgramChange(bool programChange) noexcept { programChange_ = programChange; }

    State validate(QString& input, int& cursor) const override;

    // The rule itself: `after` replaced `before`; the part that was inserted is cut to the
    // room that the limit leaves beside the characters that were kept.
    //
    //   Apply("12345", "123456", c, 6)     Acceptable, unchanged
    //   Apply("123456", "1234567", c, 6)   Invalid
    //   Apply("12", "12abcdefg", c, 6)     Acceptable, after = "12abcd", c = 6
    //   Apply("1234567", "123456", c, 6)   Acceptable (deleting)
    static State Apply(const QString& before, QString& after, int& cursor, int limit);

private:
    int limit_;
    QString textBefore_;
    bool programChange_ = false;
};

}  // namespace tuvek
