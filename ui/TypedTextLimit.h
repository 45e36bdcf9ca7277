#pragma once

#include <QString>
#include <QStringView>
#include <QValidator>
#include <utility>

namespace tuvek {

// The limit of a field on what the user types or pastes: the text may not grow beyond
// `limit` characters by the user's hand, and a line end or a tab never enters it. A paste
// that does not fit puts in the first of its characters that do, in place of the
// selection; of a paste of several lines or cells only the first line's first cell counts;
// a character that does not fit is refused. Deleting is always allowed, and so is any text
// that the program sets (QLineEdit::setMaxLength would cut those too, which is why this
// exists).
//
// As a validator it sees every change of the field's text, whichever way it came in
// (keys, the clipboard, the selection, dropping, input methods), and holds it against the
// field as it stood before: its text and its selection, which the field keeps it told of.
// A change that it has to cut down reaches the field as a new text, which QLineEdit takes
// without its undo history; the field therefore cuts what it pastes, drops and takes from
// an input method with Taken before it inserts it, and the validator only checks it.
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
    // and without a line end or tab is taken as it is, and so is one that only lost
    // characters. Any other is taken for an insertion in place of the selection of
    // `before`, and the inserted characters become what Taken takes of them, whatever they
    // have in common with the characters kept; `cursor` goes to the end of what was
    // inserted. Where Taken takes nothing, or the change is no such insertion (an undo
    // brings back an older text), it is refused.
    //
    //   Apply({"12345", 5, 0}, "123456", c, 6)       Acceptable, unchanged
    //   Apply({"123456", 6, 0}, "1234567", c, 6)     Invalid
    //   Apply({"200", 0, 3}, "120,500", c, 6)        Acceptable, after = "120,50", c = 6
    //   Apply({"123456", 2, 2}, "12abcd56", c, 6)    Acceptable, after = "12ab56", c = 4
    //   Apply({"12", 2, 0}, "125\t6", c, 6)          Acceptable, after = "125", c = 3
    //   Apply({"1234567", 6, 1}, "123456", c, 6)     Acceptable (deleting)
    static State Apply(const Field& before, QString& after, int& cursor, int limit);

    // What a field takes of `inserted` in place of the selection of `before`: its first
    // line without its line end, and of that line what comes before its first tab, as the
    // first cell of a spreadsheet's row; then of that the first characters that fit beside
    // the characters that the selection leaves, never half of a character. A line ends at
    // LF, CR (so also CR LF), a vertical tab, a form feed, NEL (U+0085) and the line and
    // paragraph separators (U+2028, U+2029). Empty where nothing is left or no room is.
    //
    //   Taken({"200", 0, 3}, "120,5\r\n", 6)     "120,5"
    //   Taken({"", 0, 0}, "0,12\t63\t100", 6)    "0,12"
    //   Taken({"12", 2, 0}, "34567890", 6)       "3456"
    //   Taken({"123456", 6, 0}, "7", 6)          ""
    static QString Taken(const Field& before, QStringView inserted, int limit);

    // The first line's first cell of `text`, as Taken takes it, before any room is counted.
    //
    //   FirstCell("120,5\r\n63")   "120,5"
    //   FirstCell("\t20")          ""
    static QStringView FirstCell(QStringView text);

private:
    int limit_;
    Field before_;
    bool programChange_ = false;
};

}  // namespace tuvek
