#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>

#include "FieldEdit.h"
#include "TypedTextLimit.h"
#include "WindowTest.h"

namespace tuvek {

namespace {

// How a text gets into a field: the keyboard's paste, the context menu's "Vložit" (which
// QLineEdit's own menu runs through its paste slot), a drop, an input method's commit.
enum class WayIn { Keyboard, Menu, Drop, InputMethod };

// The context menu as a right click opens it; gives the action whose text (without its
// shortcut) is Qt's `source` text, translated as the menu shows it ("&Paste", "&Undo").
QAction* ContextMenuAction(QLineEdit* edit, const char* source) {
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(4, 4),
                            edit->mapToGlobal(QPoint(4, 4)));
    QApplication::sendEvent(edit, &event);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu == nullptr) {
        return nullptr;
    }
    for (QAction* action : menu->actions()) {
        if (action->text().section(QLatin1Char('\t'), 0, 0) == QLineEdit::tr(source)) {
            return action;
        }
    }
    return nullptr;
}

// Runs an action of the context menu and closes the menu; false when the menu has no such
// action.
bool TriggerContextMenu(QLineEdit* edit, const char* source) {
    QAction* action = ContextMenuAction(edit, source);
    if (action != nullptr) {
        action->trigger();
    }
    if (QWidget* popup = QApplication::activePopupWidget()) {
        popup->close();
    }
    return action != nullptr;
}

// Whether the context menu's action of Qt's `source` text is enabled.
bool ContextMenuEnabled(QLineEdit* edit, const char* source) {
    QAction* action = ContextMenuAction(edit, source);
    const bool enabled = action != nullptr && action->isEnabled();
    if (QWidget* popup = QApplication::activePopupWidget()) {
        popup->close();
    }
    return enabled;
}

// Drops `text` at the end of the field, as a drag from elsewhere that the user would move
// (Shift held) or copy; gives the action the field took, Qt::IgnoreAction for none.
Qt::DropAction DropAtTheEnd(QLineEdit* edit, const QString& text, bool move) {
    QMimeData data;
    data.setText(text);
    const QPoint at(edit->width() - 4, edit->height() / 2);
    const Qt::KeyboardModifiers modifiers = move ? Qt::ShiftModifier : Qt::ControlModifier;
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, modifiers);
    QApplication::sendEvent(edit, &enter);
    QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, modifiers);
    QApplication::sendEvent(edit, &drop);
    return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
}

// Puts `text` into the field the way `wayIn` says, in place of the selection or at the
// caret (a drop goes to the end).
void Put(QLineEdit* edit, const QString& text, WayIn wayIn) {
    switch (wayIn) {
        case WayIn::Keyboard:
            QGuiApplication::clipboard()->setText(text);
            QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
            break;
        case WayIn::Menu:
            QGuiApplication::clipboard()->setText(text);
            QVERIFY(TriggerContextMenu(edit, "&Paste"));
            break;
        case WayIn::Drop:
            DropAtTheEnd(edit, text, false);
            break;
        case WayIn::InputMethod: {
            QInputMethodEvent event;
            event.setCommitString(text);
            QApplication::sendEvent(edit, &event);
            break;
        }
    }
}

void Undo(QLineEdit* edit) {
    QTest::keySequence(edit, QKeySequence::Undo);
}

void Redo(QLineEdit* edit) {
    QTest::keySequence(edit, QKeySequence::Redo);
}

}  // namespace

// A field has SetText only, and Paste only.
static_assert(HasQtSetText<QLineEdit>);
static_assert(!HasQtSetText<FieldEdit>);
template <class Widget>
concept HasQtPaste = requires(Widget& widget) {
    widget.paste();
};
static_assert(HasQtPaste<QLineEdit>);
static_assert(!HasQtPaste<FieldEdit>);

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
                QVERIFY(TriggerContextMenu(edit_, "&Paste"));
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
        QVERIFY(TriggerContextMenu(edit_, "&Paste"));
        QCOMPARE(edit_->text(), QStringLiteral("0,1234"));
    }

    // Whatever way a text comes in, its line end and what follows, and from a tab on, stay
    // out: a cell copied from a spreadsheet or a line copied from a text puts in its number.
    void LineEndsAndTabsStayOut_data() {
        QTest::addColumn<WayIn>("wayIn");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("field");
        const std::pair<const char*, WayIn> ways[] = {{"keyboard", WayIn::Keyboard},
                                                      {"menu", WayIn::Menu},
                                                      {"drop", WayIn::Drop},
                                                      {"input method", WayIn::InputMethod}};
        for (const auto& way : ways) {
            const auto row = [&way](const char* name, const QString& text, const QString& field) {
                QTest::addRow("%s, %s", way.first, name) << way.second << text << field;
            };
            row("LF", "120,5\n", "120,5");
            row("CR LF", "120,5\r\n", "120,5");
            row("CR", "120,5\r", "120,5");
            row("two lines", "120,5\n63\n", "120,5");
            row("a row's cells", "1\t2", "1");
            row("cells and a line end", "0,12\t63\t100\r\n", "0,12");
            row("line separator", QStringLiteral("0,125\u2028"), "0,125");
            row("paragraph separator", QStringLiteral("63\u2029x"), "63");
            row("next line", QStringLiteral("20\u0085"), "20");
            row("vertical tab and form feed", "1\v2\f3", "1");
            row("longer than the room", "12345678\r\n", "123456");
            row("nothing before the line end", "\r\n120", "");
            row("nothing before the tab", "\t120", "");
        }
    }

    void LineEndsAndTabsStayOut() {
        QFETCH(WayIn, wayIn);
        QFETCH(QString, text);
        QFETCH(QString, field);
        edit_->SetText(QString());
        Put(edit_, text, wayIn);
        QCOMPARE(edit_->text(), field);
    }

    // The rule itself, for any other way in: an insertion keeps its first line and cell.
    void RuleKeepsTheFirstLineAndCellOfAnInsertion_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("selectionStart");
        QTest::addColumn<int>("selectionLength");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("taken");
        QTest::addColumn<int>("cursor");
        QTest::newRow("typed with a tab")
            << "12" << 2 << 0 << "125\t6" << int(QValidator::Acceptable) << "125" << 3;
        QTest::newRow("into the middle")
            << "1234" << 2 << 0 << "12x\ny34" << int(QValidator::Acceptable) << "12x34" << 3;
        QTest::newRow("over a selection") << "200" << 0 << 3 << "120,5\r\n"
                                          << int(QValidator::Acceptable) << "120,5" << 5;
        QTest::newRow("only a line end") << "12" << 2 << 0 << "12\n"
                                         << int(QValidator::Invalid) << "12\n"
                                         << 3;
    }

    void RuleKeepsTheFirstLineAndCellOfAnInsertion() {
        QFETCH(QString, text);
        QFETCH(int, selectionStart);
        QFETCH(int, selectionLength);
        QFETCH(QString, after);
        QFETCH(int, state);
        QFETCH(QString, taken);
        QFETCH(int, cursor);
        int cursorAfter = static_cast<int>(after.size());
        QCOMPARE(int(TypedTextLimit::Apply({text, selectionStart, selectionLength}, after,
                                           cursorAfter, 6)),
                 state);
        QCOMPARE(after, taken);
        QCOMPARE(cursorAfter, cursor);
    }

    // A paste or a drop, whole or cut, is one step of the undo history, as any other edit:
    // undo gives back the text before it, redo the text it left, and the context menu's
    // "Zpět" and "Znovu" say so.
    void UndoAndRedoAPaste_data() {
        QTest::addColumn<WayIn>("wayIn");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("field");
        const std::pair<const char*, WayIn> ways[] = {
            {"keyboard", WayIn::Keyboard}, {"menu", WayIn::Menu}, {"drop", WayIn::Drop}};
        for (const auto& [way, wayIn] : ways) {
            QTest::addRow("%s, whole", way) << wayIn << "34"
                                            << "1234";
            QTest::addRow("%s, cut to six", way) << wayIn << "34567890"
                                                 << "123456";
            QTest::addRow("%s, a line end", way) << wayIn << "3\r\n"
                                                 << "123";
        }
    }

    void UndoAndRedoAPaste() {
        QFETCH(WayIn, wayIn);
        QFETCH(QString, pasted);
        QFETCH(QString, field);
        edit_->SetText(QStringLiteral("12"));
        edit_->end(false);
        Put(edit_, pasted, wayIn);
        QCOMPARE(edit_->text(), field);
        QVERIFY(edit_->isUndoAvailable());
        QVERIFY(ContextMenuEnabled(edit_, "&Undo"));
        QVERIFY(!ContextMenuEnabled(edit_, "&Redo"));
        Undo(edit_);
        QCOMPARE(edit_->text(), QStringLiteral("12"));
        QVERIFY(ContextMenuEnabled(edit_, "&Redo"));
        Redo(edit_);
        QCOMPARE(edit_->text(), field);
        // And from the menu.
        QVERIFY(TriggerContextMenu(edit_, "&Undo"));
        QCOMPARE(edit_->text(), QStringLiteral("12"));
        QVERIFY(TriggerContextMenu(edit_, "&Redo"));
        QCOMPARE(edit_->text(), field);
    }

    // A paste is a step of its own between what was typed before and after it.
    void PasteIsAStepOfItsOwn_data() {
        QTest::addColumn<QString>("pasted");
        QTest::newRow("whole") << "23";
        QTest::newRow("cut") << "234567890";
    }

    void PasteIsAStepOfItsOwn() {
        QFETCH(QString, pasted);
        edit_->SetText(QString());
        QTest::keyClicks(edit_, QStringLiteral("1"));
        QGuiApplication::clipboard()->setText(pasted);
        QTest::keyClick(edit_, Qt::Key_V, Qt::ControlModifier);
        const QString afterPaste = edit_->text();
        QTest::keyClick(edit_, Qt::Key_Backspace);
        QTest::keyClicks(edit_, QStringLiteral("9"));
        Undo(edit_);
        Undo(edit_);
        QCOMPARE(edit_->text(), afterPaste);
        Undo(edit_);
        QCOMPARE(edit_->text(), QStringLiteral("1"));
        Undo(edit_);
        QCOMPARE(edit_->text(), QString());
    }

    // A drop that takes only part of what was dragged copies it, so that a drag that would
    // move the text leaves it where it came from.
    void ACutDropIsACopy() {
        edit_->SetText(QStringLiteral("12"));
        QCOMPARE(DropAtTheEnd(edit_, QStringLiteral("34"), true), Qt::MoveAction);
        QCOMPARE(edit_->text(), QStringLiteral("1234"));
        QCOMPARE(DropAtTheEnd(edit_, QStringLiteral("567"), true), Qt::CopyAction);
        QCOMPARE(edit_->text(), QStringLiteral("123456"));
        QCOMPARE(DropAtTheEnd(edit_, QStringLiteral("7"), true), Qt::IgnoreAction);
        QCOMPARE(edit_->text(), QStringLiteral("123456"));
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
