#pragma once

#include <QString>
#include <QValidator>
#include <utility>

namespace tuvek {

// The limit of a field on what the user types or pastes: the text may not grow beyond
// `limit` characters by the user's hand. A paste that does not fit puts in the first of
// its characters that do, in place of the selection; a character that does not fit is
// refused. Deleting is always allowed, and so is any text that the program sets
// (QLineEdit::setMaxLength would cut those too, which is why this exists).
//
// As a validator it sees every change of the field's text, whichever way it came in
// (keys, the clipboard, the selection, dropping, input methods), and holds it against the
// field as it stood before: its text and its selection, which the field keeps it told of.
class TypedTextLimit : public QValidator {
    Q_OBJECT

public:
    // A field between two changes: its text, and what the next insertion replaces, the
    // selection or, where nothing is selected, the empty range at the caret.
    struct Field {
        QString text;
        int selectionStart = 0;
        int selectionLength = 0;
    };

    TypedTextLimit(int limit, QObject* parent = nullptr);

    int Limit() const noexcept { return limit_; }

    // The field as it stands now, before its next change.
    void SetBefore(Field before) { before_ = std::move(before); }
    // While set, every text is accepted whole: the program is setting it.
    void SetProgramChange(bool programChange) noexcept { programChange_ = programChange; }

    State validate(QString& input, int& cursor) const override;

    // The rule itself: `after` is what a change made of `before`. A text within the limit
    // is taken as it is, and so is one that only lost characters. Any other is taken for an
    // insertion in place of the selection of `before`, and the inserted characters are cut
    // to the room that the limit leaves beside the characters kept, whatever they have in
    // common with those; `cursor` goes to the end of what was inserted. Where no room is
    // left, or the change is no such insertion (an undo brings back an older text), it is
    // refused.
    //
    //   Apply({"12345", 5, 0}, "123456", c, 6)       Acceptable, unchanged
    //   Apply({"123456", 6, 0}, "1234567", c, 6)     Invalid
    //   Apply({"200", 0, 3}, "120,500", c, 6)        Acceptable, after = "120,50", c = 6
    //   Apply({"123456", 2, 2}, "12abcd56", c, 6)    Acceptable, after = "12ab56", c = 4
    //   Apply({"1234567", 6, 1}, "123456", c, 6)     Acceptable (deleting)
    static State Apply(const Field& before, QString& after, int& cursor, int limit);

private:
    int limit_;
    Field before_;
    bool programChange_ = false;
};

}  // namespace tuvek
