#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <QTest>

#include "FieldEdit.h"
#include "TypedTextLimit.h"
#include "WindowTest.h"

namespace tuvek {

// A field has SetText only.
static_assert(HasQtSetText<QLineEdit>);
static_assert(!HasQtSetText<FieldEdit>);

// The limit of the window's fields.
constexpr int kLimit = 6;

class FieldEditTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        window_ = std::make_unique<QWidget>();
        edit_ = new FieldEdit(kLimit, window_.get());
        other_ = new FieldEdit(kLimit, window_.get());
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    }

    void cleanup() { window_.reset(); }

    void RuleAcceptsWhatFits() {
        QString after = QStringLiteral("123456");
        int cursor = 6;
        QCOMPARE(TypedTextLimit::Apply({QStringLiteral("12345"), 5, 0}, after, cursor, 6),
                 QValidator::Acceptable);
        QCOMPARE(after, QStringLiteral("123456"));
        QCOMPARE(cursor, 6);
    }

    void RuleRefusesASeventhCharacter() {
        QString after = QStringLiteral("1234567");
        int cursor = 7;
        QCOMPARE(TypedTextLimit::Apply({QStringLiteral("123456"), 6, 0}, after, cursor, 6),
                 QValidator::Invalid);
        after = QStringLiteral("1234x56");
        QCOMPARE(TypedTextLimit::Apply({QStringLiteral("123456"), 4, 0}, after, cursor, 6),
                 QValidator::Invalid);
    }

    void RuleCutsAPasteToTheRoom() {
        QString after = QStringLiteral("12abcdefg");
        int cursor = 9;
        QCOMPARE(TypedTextLimit::Apply({QStringLiteral("12"), 2, 0}, after, cursor, 6),
                 QValidator::Acceptable);
        QCOMPARE(after, QStringLiteral("12abcd"));
        QCOMPARE(cursor, 6);

        // Into the middle, over a selection of "34".
        after = QStringLiteral("12abcdefg56");
        QCOMPARE(TypedTextLimit::Apply({QStringLiteral("123456"), 2, 2}, after, cursor, 6),
                 QValidator::Acceptable);
        QCOMPARE(after, QStringLiteral("12ab56"));
        QCOMPARE(cursor, 4);
    }

    void RuleAlwaysAllowsDeleting() {
        QString after = QStringLiteral("1234567");
        int cursor = 7;
        QCOMPARE(TypedTextLimit::Apply({QStringLiteral("12345678"), 8, 0}, after, cursor, 6),
                 QValidator::Acceptable);
        QCOMPARE(after, QStringLiteral("1234567"));
        // A stretch from the middle, as Ctrl+Backspace or a cut takes it.
        after = QStringLiteral("12567890");
        QCOMPARE(TypedTextLimit::Apply({QStringLiteral("1234567890"), 2, 2}, after, cursor, 6),
                 QValidator::Acceptable);
        QCOMPARE(after, QStringLiteral("12567890"));
    }

    void RuleRefusesReplacingInsideAnOverlongText() {
        // Eight characters set by the program; "12" selected and replaced by "9" would
        // still leave seven.
        QString after = QStringLiteral("9345678");
        int cursor = 1;
        QCOMPARE(TypedTextLimit::Apply({QStringLiteral("12345678"), 0, 2}, after, cursor, 6),
                 QValidator::Invalid);
    }

    void RuleRefusesWhatIsNoInsertionAtTheSelection() {
        // An undo that brings back a longer text of the program, the caret at the start.
        QString after = QStringLiteral("1234567");
        int cursor = 7;
        QCOMPARE(TypedTextLimit::Apply({QStringLiteral("123456"), 0, 0}, after, cursor, 6),
                 QValidator::Invalid);
    }

    // A paste with the field's text, selection and caret as given: the first characters of
    // the clipboard that fit go in place of the selection, or at the caret.
    void PasteInsertsWhatFits_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("selectionStart");
        QTest::addColumn<int>("selectionLength");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("cursorAfter");
        // The selection's start and length, the caret at one of its ends; with a length of
        // 0 nothing is selected.
        QTest::newRow("120,500 over all of 200") << "200" << 0 << 3 << 3 << "120,500"
                                                 << "120,50" << 6;
        QTest::newRow("1250,50 over all of 100") << "100" << 0 << 3 << 0 << "1250,50"
                                                 << "1250,5" << 6;
        QTest::newRow("1234567890 over all of 200") << "200" << 0 << 3 << 3 << "1234567890"
                                                    << "123456" << 6;
        QTest::newRow("1234100 over all of 100, ending like it")
            << "100" << 0 << 3 << 3 << "1234100"
            << "123410" << 6;
        QTest::newRow("at the start") << "12" << 0 << 0 << 0 << "abcdefg"
                                      << "abcd12" << 4;
        QTest::newRow("in the middle") << "1234" << 0 << 0 << 2 << "abcdef"
                                       << "12ab34" << 4;
        QTest::newRow("at the end") << "12" << 0 << 0 << 2 << "34567890"
                                    << "123456" << 6;
        QTest::newRow("at the end, ending like it") << "100" << 0 << 0 << 3 << "1200100"
                                                    << "100120" << 6;
        QTest::newRow("over the start") << "123456" << 0 << 2 << 0 << "abcdef"
                                        << "ab3456" << 2;
        QTest::newRow("over the middle") << "123456" << 2 << 2 << 4 << "abcdefg"
                                         << "12ab56" << 4;
        QTest::newRow("over the end") << "123456" << 4 << 2 << 6 << "abc"
                                      << "1234ab" << 6;
        QTest::newRow("over the middle, ending like the rest") << "123456" << 1 << 2 << 3 << "xy456"
                                                               << "1xy456" << 3;
        QTest::newRow("just fits") << "12" << 0 << 0 << 2 << "3456"
                                   << "123456" << 6;
        QTest::newRow("nothing fits") << "123456" << 0 << 0 << 3 << "x"
                                      << "123456" << 3;
        QTest::newRow("never half a character")
            << "12345" << 0 << 0 << 5 << QStringLiteral("\U0001F600x") << "12345" << 5;
    }

    void PasteInsertsWhatFits() {
        QFETCH(QString, text);
        QFETCH(int, selectionStart);
        QFETCH(int, selectionLength);
        QFETCH(int, cursor);
        QFETCH(QString, pasted);
        QFETCH(QString, field);
        QFETCH(int, cursorAfter);
        QGuiApplication::clipboard()->setText(pasted);
        // From the keyboard, and as the context menu's Paste does it.
        for (const bool fromMenu : {false, true}) {
            edit_->SetText(text);
            if (selectionLength == 0) {
                edit_->setCursorPosition(cursor);
            } else if (cursor == selectionStart) {
                edit_->setSelection(selectionStart + selectionLength, -selectionLength);
            } else {
                edit_->setSelection(selectionStart, selectionLength);
            }
            if (fromMenu) {
                edit_->paste();
            } else {
                QTest::keyClick(edit_, Qt::Key_V, Qt::ControlModifier);
            }
            QCOMPARE(edit_->text(), field);
            QCOMPARE(edit_->cursorPosition(), cursorAfter);
        }
    }

    void PasteAnywhereKeepsTheRest() {
        // Texts of few letters, so that the pasted text often begins or ends like what it
        // lands beside. Whatever they share, what is kept stays and the paste's first
        // characters fill the room.
        const QStringList texts = {"", "0", "10", "100", "1001", "10010", "100100"};
        const QStringList pastes = {"0", "00", "100", "1001", "0010010", "1234567", "100100100"};
        for (const QString& text : texts) {
            for (int start = 0; start <= text.size(); ++start) {
                for (int length = 0; start + length <= text.size(); ++length) {
                    for (const QString& pasted : pastes) {
                        const QString kept = text.left(start) + text.mid(start + length);
                        const QString fits = pasted.left(kLimit - kept.size());
                        const QString expected =
                            fits.isEmpty() ? text
                                           : text.left(start) + fits + text.mid(start + length);
                        edit_->SetText(text);
                        edit_->setSelection(start, length);
                        QGuiApplication::clipboard()->setText(pasted);
                        QTest::keyClick(edit_, Qt::Key_V, Qt::ControlModifier);
                        QVERIFY2(
                            edit_->text() == expected,
                            qPrintable(QStringLiteral("\"%1\" over %2, %3 of \"%4\" gave \"%5\"")
                                           .arg(pasted)
                                           .arg(start)
                                           .arg(length)
                                           .arg(text, edit_->text())));
                    }
                }
            }
        }
    }

    void TypingStopsAtSixCharacters() {
        QCOMPARE(edit_->TypedLimit(), 6);
        QSignalSpy changes(edit_, &FieldEdit::Changed);
        QTest::keyClicks(edit_, QStringLiteral("12345678"));
        QCOMPARE(edit_->text(), QStringLiteral("123456"));
        // One change per character taken; the refused ones raise nothing.
        QCOMPARE(changes.count(), 6);
    }

    void TypingOverASelectionReplacesIt() {
        edit_->SetText(QStringLiteral("123456"));
        edit_->setSelection(1, 2);
        QTest::keyClicks(edit_, QStringLiteral("ab"));
        QCOMPARE(edit_->text(), QStringLiteral("1ab456"));
    }

    void PasteIsCutToWhatFits() {
        edit_->SetText(QStringLiteral("12"));
        edit_->end(false);
        QGuiApplication::clipboard()->setText(QStringLiteral("34567890"));
        QSignalSpy changes(edit_, &FieldEdit::Changed);
        QTest::keyClick(edit_, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(edit_->text(), QStringLiteral("123456"));
        QCOMPARE(edit_->cursorPosition(), 6);
        QCOMPARE(changes.count(), 1);
        // Nothing more fits.
        QTest::keyClick(edit_, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(edit_->text(), QStringLiteral("123456"));
        QCOMPARE(changes.count(), 1);
    }

    void PasteOverTheWholeTextFromTheMenu() {
        edit_->SetText(QStringLiteral("0,12"));
        edit_->selectAll();
        QGuiApplication::clipboard()->setText(QStringLiteral("0,123456789"));
        // The context menu's Paste runs this slot.
        edit_->paste();
        QCOMPARE(edit_->text(), QStringLiteral("0,1234"));
    }

    void ProgramTextStaysWhole() {
        QSignalSpy changes(edit_, &FieldEdit::Changed);
        edit_->SetText(QStringLiteral("1234567890.5"));
        QCOMPARE(edit_->text(), QStringLiteral("1234567890.5"));
        QCOMPARE(changes.count(), 1);
        // The identical text raises nothing.
        edit_->SetText(QStringLiteral("1234567890.5"));
        QCOMPARE(changes.count(), 1);
        // Typing cannot make it longer still, deleting shortens it.
        edit_->end(false);
        QTest::keyClick(edit_, Qt::Key_1);
        QCOMPARE(edit_->text(), QStringLiteral("1234567890.5"));
        QTest::keyClick(edit_, Qt::Key_Backspace);
        QCOMPARE(edit_->text(), QStringLiteral("1234567890."));
        QCOMPARE(changes.count(), 2);
    }

    void UndoAfterACutPasteKeepsTheLimit() {
        edit_->SetText(QStringLiteral("12"));
        edit_->end(false);
        QGuiApplication::clipboard()->setText(QStringLiteral("abcdefgh"));
        QTest::keyClick(edit_, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(edit_->text(), QStringLiteral("12abcd"));
        QTest::keyClick(edit_, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(edit_->text().size() <= 6);
    }

    void TabSelectsTheWholeText() {
        edit_->SetText(QStringLiteral("200"));
        other_->SetText(QStringLiteral("20"));
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        other_->setFocus(Qt::TabFocusReason);
        QTest::keyClick(other_, Qt::Key_Tab);
        QVERIFY(edit_->hasFocus());
        QCOMPARE(edit_->selectedText(), QStringLiteral("200"));
    }

    void ProgramFocusSelectsTheWholeText() {
        edit_->SetText(QStringLiteral("0,12"));
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        other_->setFocus(Qt::OtherFocusReason);
        edit_->setFocus(Qt::OtherFocusReason);
        QCOMPARE(edit_->selectedText(), QStringLiteral("0,12"));
    }

    void ClickPlacesTheCaret() {
        edit_->SetText(QStringLiteral("0,12"));
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        other_->setFocus(Qt::OtherFocusReason);
        QTest::mouseClick(edit_, Qt::LeftButton, {}, QPoint(4, edit_->height() / 2));
        QVERIFY(edit_->hasFocus());
        QVERIFY(!edit_->hasSelectedText());
    }

private:
    std::unique_ptr<QWidget> window_;
    FieldEdit* edit_ = nullptr;
    FieldEdit* other_ = nullptr;
};

}  // namespace tuvek

QTEST_MAIN(tuvek::FieldEditTest)
#include "FieldEditTest.moc"
