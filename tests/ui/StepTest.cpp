/*
 * Drives the real form through clicks, held arrows, keys and wheel turns, and checks the field's
 * text, the focus, the button's counter, the results and the error boxes. The form gets a
 * calculation callback that first records its texts and the focused widget and then calculates, so
 * the tests can count recalculations and see the state at each. Every test starts from a new form
 * with a comma separator. Tests that ask for the application's focus or press through the native
 * window must show and activate the form first; the others click on a form that was never shown.
 */
#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>
#include <memory>
#include <vector>

#include "AutoSizeLabel.h"
#include "Base.h"
#include "DecimalSeparator.h"
#include "FieldEdit.h"
#include "MnemonicButton.h"
#include "RepeatStyle.h"
#include "UpDown.h"
#include "WindowTest.h"
#include "extended/Exception.h"

namespace tuvek {

namespace {

using Button = UpDown::Button;

// A point on an arrow, in the window's coordinates.
QPoint ArrowPoint(const UpDown& upDown, Button button) {
    // The upper half of the button is the Up arrow: with a height of 24 the point lies at y 6 for
    // Up and 18 for Down.
    const int y = button == Button::Up ? upDown.height() / 4 : 3 * upDown.height() / 4;
    return upDown.mapTo(upDown.window(), QPoint(upDown.width() / 2, y));
}

}  // namespace

// The five step buttons in the window: which field each steps and by how much, the texts
// that a step writes, its recalculations, and errors in the middle of a press.
class StepTest : public QObject {
    Q_OBJECT

private slots:
    // The separator is set before the form is built, and the boxes are cleared before it too, so
    // that an error raised while building would still be counted.
    void init() {
        DecimalSeparator::Set(',');
        boxes_.Clear();
        CreateForm();
    }

    // The form goes first: setStyle() does not take ownership, so the style must outlive the
    // buttons that use it.
    void cleanup() {
        form_.reset();
        fastStyle_.reset();
    }

    // Both "up" and "down" are one step away from the default text, not from each other: 201 and
    // 199 for a default of 200.
    void EachButtonStepsItsOwnField_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("up");
        QTest::addColumn<QString>("down");
        QTest::newRow("outer") << "UpDownVnejsi"
                               << "EditVnejsi"
                               << "201"
                               << "199";
        QTest::newRow("inner") << "UpDownVnitrni"
                               << "EditVnitrni"
                               << "21"
                               << "19";
        QTest::newRow("thickness") << "UpDownTloustka"
                                   << "EditTloustka"
                                   << "0,22"
                                   << "0,02";
        QTest::newRow("pitch") << "UpDownRoztec"
                               << "EditRoztec"
                               << "64"
                               << "62";
        QTest::newRow("speed") << "UpDownRychlost"
                               << "EditRychlost"
                               << "101"
                               << "99";
    }

    // Goes up, back and down, for example 200, 201, 200, 199, so the field ends one step below its
    // default and must be the only one that differs.
    void EachButtonStepsItsOwnField() {
        QFETCH(QString, button);
        QFETCH(QString, field);
        QFETCH(QString, up);
        QFETCH(QString, down);
        auto* upDown = form_->findChild<UpDown*>(button);
        auto* edit = form_->findChild<FieldEdit*>(field);
        QVERIFY(upDown != nullptr && edit != nullptr);
        const QString before = edit->text();
        const RollTexts others = TextsOf(*form_);

        Click(*upDown, Button::Up);
        QCOMPARE(edit->text(), up);
        // The form was not shown, so the application has no focus widget to ask for; the form
        // itself still remembers which child was given the focus.
        QCOMPARE(form_->focusWidget(), edit);
        Click(*upDown, Button::Down);
        QCOMPARE(edit->text(), before);
        Click(*upDown, Button::Down);
        QCOMPARE(edit->text(), down);
        QCOMPARE(ResultsOf(*form_), ResultsFor(TextsOf(*form_), ','));

        // No other field changed.
        const RollTexts after = TextsOf(*form_);
        int changed = 0;
        for (std::size_t i = 0; i < kFieldCount; ++i) {
            changed += others[i] != after[i] ? 1 : 0;
        }
        QCOMPARE(changed, 1);
        QVERIFY(boxes_.Texts().isEmpty());
    }

    // Rows cover how the old text is read and how the new one is written. Empty or unreadable text
    // counts as 0, so a step gives 1, -1 or 0,1; the new text drops needless zeros and blanks, as
    // in "1,50" to "2,5".
    void WrittenTexts_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("up");
        QTest::addColumn<QString>("stepped");
        QTest::newRow("empty up") << "UpDownVnejsi"
                                  << "" << true << "1";
        QTest::newRow("empty thickness up") << "UpDownTloustka"
                                            << "" << true << "0,1";
        QTest::newRow("abc down") << "UpDownRoztec"
                                  << "abc" << false << "-1";
        QTest::newRow("999999 up") << "UpDownVnejsi"
                                   << "999999" << true << "1000000";
        // 1E15 + 1 is a number of sixteen digits; the row expects it to be written as 1E15 again,
        // so the step changes nothing.
        QTest::newRow("1E15 up stays") << "UpDownVnejsi"
                                       << "1E15" << true << "1E15";
        // Doubles are 2 apart from here on, so 1E16 + 1 is not a double at all and rounds back to
        // 1E16.
        QTest::newRow("1E16 up stays") << "UpDownVnejsi"
                                       << "1E16" << true << "1E16";
        QTest::newRow("-0 up") << "UpDownRychlost"
                               << "-0" << true << "1";
        QTest::newRow("0,1 down") << "UpDownTloustka"
                                  << "0,1" << false << "0";
        QTest::newRow("blank 5 up") << "UpDownRoztec"
                                    << " 5" << true << "6";
        QTest::newRow("2,5E3 up") << "UpDownRoztec"
                                  << "2,5E3" << true << "2501";
        QTest::newRow("1,50 up") << "UpDownRychlost"
                                 << "1,50" << true << "2,5";
        // With a comma as separator "0.12" is not a number and counts as 0, hence 0,1 and not
        // 0,22.
        QTest::newRow("point is no separator") << "UpDownTloustka"
                                               << "0.12" << true << "0,1";
    }

    void WrittenTexts() {
        QFETCH(QString, button);
        QFETCH(QString, text);
        QFETCH(bool, up);
        QFETCH(QString, stepped);
        auto* upDown = form_->findChild<UpDown*>(button);
        FieldEdit* edit = FieldOf(upDown);
        if (edit == form_->EditVnejsi) {
            // With no speed the inputs are rejected at once: an outer diameter of 1E15 would
            // otherwise walk the roll for ever.
            form_->EditRychlost->SetText(QStringLiteral("0"));
        }
        // Setting the text already recalculates, so the speed has to be 0 before this line, not
        // just before the click.
        edit->SetText(text);
        Click(*upDown, up ? Button::Up : Button::Down);
        QCOMPARE(edit->text(), stepped);
        QCOMPARE(ResultsOf(*form_), ResultsFor(TextsOf(*form_), ','));
        QVERIFY(boxes_.Texts().isEmpty());
    }

    // The steps do not halt at zero: 0,12 goes to 0,02 and then to -0,08, where the roll is
    // rejected with four zeros, and the way back gives 0,02 again.
    void ThicknessDownToNegativeAndBack() {
        Click(*form_->UpDownTloustka, Button::Down);
        QCOMPARE(form_->EditTloustka->text(), QStringLiteral("0,02"));
        QCOMPARE(ResultsOf(*form_), ResultsFor(TextsOf(*form_), ','));
        Click(*form_->UpDownTloustka, Button::Down);
        QCOMPARE(form_->EditTloustka->text(), QStringLiteral("-0,08"));
        QCOMPARE(ResultsOf(*form_), (QStringList{"0", "0", "0", "0"}));
        Click(*form_->UpDownTloustka, Button::Up);
        QCOMPARE(form_->EditTloustka->text(), QStringLiteral("0,02"));
    }

    // Twelve steps of 0,1 from 0,12 must end at exactly 1,32. Each step starts from the text in
    // the field, so a rounding error in one text would be carried into all that follow.
    void ThicknessUpTwelveTimesKeepsTwoDecimals() {
        const QStringList expected = {"0,22", "0,32", "0,42", "0,52", "0,62", "0,72",
                                      "0,82", "0,92", "1,02", "1,12", "1,22", "1,32"};
        for (const QString& text : expected) {
            Click(*form_->UpDownTloustka, Button::Up);
            QCOMPARE(form_->EditTloustka->text(), text);
            QCOMPARE(ResultsOf(*form_), ResultsFor(TextsOf(*form_), ','));
        }
    }

    // Taking 0.1 from 1 ten times in plain doubles leaves about 1.4E-16; the tenth text here must
    // be "0", and the eleventh "-0,1".
    void ThicknessDownFromOneIsExactEveryTime() {
        form_->EditTloustka->SetText(QStringLiteral("1"));
        const QStringList expected = {"0,9", "0,8", "0,7", "0,6", "0,5", "0,4",
                                      "0,3", "0,2", "0,1", "0",   "-0,1"};
        for (const QString& text : expected) {
            Click(*form_->UpDownTloustka, Button::Down);
            QCOMPARE(form_->EditTloustka->text(), text);
        }
    }

    // A step recalculates once because the text changed and once on its own account. When the text
    // stays the same, as with 1E15, only the second is left.
    void ChangedTextRecalculatesTwiceUnchangedOnce() {
        calculations_.clear();
        Click(*form_->UpDownVnejsi, Button::Up);
        QCOMPARE(calculations_.size(), std::size_t{2});
        // Both calculations see the new text, so the field is written before either of them.
        QCOMPARE(calculations_[0][field::kOuter], "201");
        QCOMPARE(calculations_[1][field::kOuter], "201");

        // Without a speed, so that the roll is rejected rather than walked.
        form_->EditRychlost->SetText(QStringLiteral("0"));
        form_->EditVnejsi->SetText(QStringLiteral("1E15"));
        // Drops the calculations that the two SetText() calls caused, so that only the click is
        // counted.
        calculations_.clear();
        Click(*form_->UpDownVnejsi, Button::Up);
        QCOMPARE(form_->EditVnejsi->text(), QStringLiteral("1E15"));
        QCOMPARE(calculations_.size(), std::size_t{1});
    }

    void TheFieldHasTheFocusWhenItChanges() {
        ShowAndActivate();
        // The focus starts in another field, so finding it in the pitch afterwards proves that the
        // step moved it.
        form_->EditRychlost->setFocus(Qt::TabFocusReason);
        // CreateForm() does not clear this list, so entries from earlier tests may still be in it.
        focusedAtCalculation_.clear();
        Click(*form_->UpDownRoztec, Button::Up);
        QCOMPARE(QApplication::focusWidget(), form_->EditRoztec);
        QCOMPARE(focusedAtCalculation_.size(), std::size_t{2});
        // The first entry belongs to the change of the text, which shows that the focus moves
        // before the text is written.
        QCOMPARE(focusedAtCalculation_[0], form_->EditRoztec);
    }

    void ProgramFocusSelectsTheWholeText() {
        ShowAndActivate();
        // The selection is made when the field takes the focus; the text that the step then
        // writes puts the caret at its end.
        bool selectedAtChange = false;
        form_->EditRychlost->setFocus(Qt::TabFocusReason);
        QMetaObject::Connection watch = connect(
            form_->EditVnitrni, &QLineEdit::selectionChanged, this, [this, &selectedAtChange] {
                // The signal comes again when the new text removes the selection, so a match once
                // seen must be kept; a plain assignment would end up false.
                selectedAtChange =
                    selectedAtChange || form_->EditVnitrni->selectedText() == QStringLiteral("20");
            });
        Click(*form_->UpDownVnitrni, Button::Up);
        // The lambda holds a reference to a local variable while the form lives on until
        // cleanup(), so the connection must not outlast this test.
        disconnect(watch);
        QVERIFY(selectedAtChange);
        QCOMPARE(form_->EditVnitrni->text(), QStringLiteral("21"));
    }

    // The thickness field still holds its default with a comma, which is no number under a point
    // separator and so counts as 0. A readable 0.12 would have given 0.22 instead of 0.1.
    void PointLocaleStepsTheDefaultThicknessFromZero() {
        DecimalSeparator::Set('.');
        // The form from init() was built with the comma, so a new one is needed after the
        // separator has changed.
        CreateForm();
        Click(*form_->UpDownTloustka, Button::Up);
        QCOMPARE(form_->EditTloustka->text(), QStringLiteral("0.1"));
        QCOMPARE(ResultsOf(*form_), ResultsFor(TextsOf(*form_), '.'));
    }

    // One press is held until the button's repetition has made at least five steps. Each must add
    // exactly 1 to the field and to the counter, and cause two calculations.
    void HeldArrowCountsOnePerRepetition() {
        ShowAndActivate();
        UseFastRepeat();
        calculations_.clear();
        QTest::mousePress(Window(), Qt::LeftButton, {},
                          ArrowPoint(*form_->UpDownVnejsi, Button::Up));
        // Ten calculations are five steps. The macro runs the event loop while it waits, and
        // without that the repeat timer would not fire.
        QTRY_VERIFY(calculations_.size() >= 10);
        QTest::mouseRelease(Window(), Qt::LeftButton, {},
                            ArrowPoint(*form_->UpDownVnejsi, Button::Up));
        // Counted only after the release, as there may be more than ten by then. The division
        // rounds down, so the next line fails on an odd count: 11 gives 5 steps, and 2 * 5 is not
        // 11.
        const std::size_t steps = calculations_.size() / 2;
        QCOMPARE(calculations_.size(), 2 * steps);
        for (std::size_t step = 0; step < steps; ++step) {
            // Step 4, for example, is found at indices 8 and 9, and both must hold "205".
            const std::string outer = std::to_string(201 + step);
            QCOMPARE(calculations_[2 * step][field::kOuter], outer);
            QCOMPARE(calculations_[2 * step + 1][field::kOuter], outer);
        }
        QCOMPARE(form_->EditVnejsi->text(), QString::number(200 + steps));
        QCOMPARE(ResultsOf(*form_), ResultsFor(TextsOf(*form_), ','));
        QCOMPARE(form_->UpDownVnejsi->Position(), static_cast<int>(steps));
    }

    // Qt reports the second press of a double click as a double-click event, and that must step
    // like an ordinary press: 100 to 102.
    void DoubleClickStepsTwice() {
        ShowAndActivate();
        QTest::mouseDClick(Window(), Qt::LeftButton, {},
                           ArrowPoint(*form_->UpDownRychlost, Button::Up));
        QCOMPARE(form_->EditRychlost->text(), QStringLiteral("102"));
    }

    // 1E400 is beyond the range of a double, so the step fails when it reads the field. Nothing is
    // written, one box appears and no calculation is started.
    void OverflowingFieldIsLeftAsItWas() {
        ShowAndActivate();
        form_->EditVnejsi->SetText(QStringLiteral("1E400"));
        // SetText() recalculates and so shows a box of its own, which must not count towards the
        // step's.
        boxes_.Clear();
        form_->EditRychlost->setFocus(Qt::TabFocusReason);
        calculations_.clear();
        Click(*form_->UpDownVnejsi, Button::Up);
        QCOMPARE(form_->EditVnejsi->text(), QStringLiteral("1E400"));
        QCOMPARE(boxes_.Texts(), QStringList{QStringLiteral("Floating point overflow.")});
        // The callback records its texts before it calculates, so an empty list means that it was
        // not even called.
        QVERIFY(calculations_.empty());
        // The focus that the step gave stays.
        QCOMPARE(QApplication::focusWidget(), form_->EditVnejsi);
    }

    // An error must end the repetition. With a delay of 5 ms and a repeat every 2 ms, the 50 ms
    // below have room for some twenty more steps, each of which would show a box.
    void HeldArrowOnAnOverflowShowsOneBox() {
        ShowAndActivate();
        UseFastRepeat();
        form_->EditVnejsi->SetText(QStringLiteral("1E400"));
        boxes_.Clear();
        QTest::mousePress(Window(), Qt::LeftButton, {},
                          ArrowPoint(*form_->UpDownVnejsi, Button::Up));
        QTest::qWait(50);
        QTest::mouseRelease(Window(), Qt::LeftButton, {},
                            ArrowPoint(*form_->UpDownVnejsi, Button::Up));
        QCOMPARE(boxes_.Count(), 1);
        // The counter has counted the press although the field could not be stepped.
        QCOMPARE(form_->UpDownVnejsi->Position(), 1);
        // The next press is a press again.
        Click(*form_->UpDownVnejsi, Button::Up);
        QCOMPARE(boxes_.Count(), 2);
    }

    // Here the stepped field is readable and the speed is not. The pitch is therefore written, 63
    // to 62, and only the recalculations fail; a repetition that went on would take it to 61 and
    // below.
    void HeldArrowWhileAnotherFieldOverflowsStepsOnce() {
        ShowAndActivate();
        UseFastRepeat();
        form_->EditRychlost->SetText(QStringLiteral("1E309"));
        boxes_.Clear();
        // Taken after the speed was spoilt, so the comparison at the end covers the step alone.
        const QStringList before = ResultsOf(*form_);
        QTest::mousePress(Window(), Qt::LeftButton, {},
                          ArrowPoint(*form_->UpDownRoztec, Button::Down));
        QTest::qWait(50);
        QTest::mouseRelease(Window(), Qt::LeftButton, {},
                            ArrowPoint(*form_->UpDownRoztec, Button::Down));
        // The change's recalculation and the step's own each show the error.
        QCOMPARE(boxes_.Count(), 2);
        QCOMPARE(form_->EditRoztec->text(), QStringLiteral("62"));
        QCOMPARE(ResultsOf(*form_), before);
    }

    // Page Up and Page Down step by one just like the arrow keys. Keys and modifiers are kept as
    // ints and cast back in the test; "position" is the counter of the field's button, which goes
    // below zero on a step down.
    void KeysInAFieldStepItLikeItsArrows_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("stepped");
        QTest::addColumn<int>("position");
        QTest::newRow("Up in the outer diameter")
            << "EditVnejsi" << int(Qt::Key_Up) << int(Qt::NoModifier) << "201" << 1;
        QTest::newRow("Down in the inner diameter")
            << "EditVnitrni" << int(Qt::Key_Down) << int(Qt::NoModifier) << "19" << -1;
        QTest::newRow("Page Up in the thickness")
            << "EditTloustka" << int(Qt::Key_PageUp) << int(Qt::NoModifier) << "0,22" << 1;
        QTest::newRow("Page Down in the pitch")
            << "EditRoztec" << int(Qt::Key_PageDown) << int(Qt::NoModifier) << "62" << -1;
        // Arrows of the keypad carry a modifier of their own, which must not block the step as
        // Shift, Ctrl and Alt do.
        QTest::newRow("Up of the keypad in the speed")
            << "EditRychlost" << int(Qt::Key_Up) << int(Qt::KeypadModifier) << "101" << 1;
        QTest::newRow("Down in the thickness")
            << "EditTloustka" << int(Qt::Key_Down) << int(Qt::NoModifier) << "0,02" << -1;
    }

    void KeysInAFieldStepItLikeItsArrows() {
        QFETCH(QString, field);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, stepped);
        QFETCH(int, position);
        ShowAndActivate();
        auto* edit = form_->findChild<FieldEdit*>(field);
        edit->setFocus(Qt::TabFocusReason);
        // Cleared after the form is shown and focused, right before the key, so that the two
        // calculations expected below are the key's.
        calculations_.clear();
        QTest::keyClick(edit, static_cast<Qt::Key>(key),
                        static_cast<Qt::KeyboardModifiers>(modifiers));
        QCOMPARE(edit->text(), stepped);
        // The step of its button: the changed text and the step itself recalculate.
        QCOMPARE(calculations_.size(), std::size_t{2});
        QCOMPARE(StepButtonOf(edit)->Position(), position);
        QCOMPARE(ResultsOf(*form_), ResultsFor(TextsOf(*form_), ','));
        QCOMPARE(QApplication::focusWidget(), edit);
        QVERIFY(boxes_.Texts().isEmpty());
    }

    // Sends one fresh press and two marked as auto-repeat, with no release between them, as a held
    // key does. All three must step: 200 to 203.
    void HeldKeyStepsAtEveryRepetition() {
        ShowAndActivate();
        form_->EditVnejsi->setFocus(Qt::TabFocusReason);
        for (int repetition = 0; repetition < 3; ++repetition) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier, QString(),
                            repetition > 0);
            QApplication::sendEvent(form_->EditVnejsi, &press);
        }
        QCOMPARE(form_->EditVnejsi->text(), QStringLiteral("203"));
        QCOMPARE(form_->UpDownVnejsi->Position(), 3);
    }

    void OtherKeysInAFieldDoNotStep() {
        ShowAndActivate();
        form_->EditVnejsi->setFocus(Qt::TabFocusReason);
        // Each modifier is tried with a key that would step up and one that would step down, and
        // the field and the counter must both stay put.
        for (const Qt::KeyboardModifier modifier :
             {Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier}) {
            QTest::keyClick(form_->EditVnejsi, Qt::Key_Up, modifier);
            QTest::keyClick(form_->EditVnejsi, Qt::Key_PageDown, modifier);
        }
        QCOMPARE(form_->EditVnejsi->text(), QStringLiteral("200"));
        QCOMPARE(form_->UpDownVnejsi->Position(), 0);
        // Nor do the keys of a step button on "Konec".
        form_->ButtonKonec->setFocus(Qt::TabFocusReason);
        QTest::keyClick(form_->ButtonKonec, Qt::Key_Up);
        QCOMPARE(form_->EditVnejsi->text(), QStringLiteral("200"));
        QVERIFY(form_->isVisible());
    }

    // One notch of the wheel, 120 eighths or 15 degrees, is one full step with its focus and both
    // calculations. The pitch goes 63, 64, 63, 62.
    void WheelOverAStepButtonSteps() {
        ShowAndActivate();
        calculations_.clear();
        Wheel(*form_->UpDownRoztec, 120);
        QCOMPARE(form_->EditRoztec->text(), QStringLiteral("64"));
        QCOMPARE(calculations_.size(), std::size_t{2});
        QCOMPARE(QApplication::focusWidget(), form_->EditRoztec);
        Wheel(*form_->UpDownRoztec, -120);
        Wheel(*form_->UpDownRoztec, -120);
        QCOMPARE(form_->EditRoztec->text(), QStringLiteral("62"));
        QCOMPARE(ResultsOf(*form_), ResultsFor(TextsOf(*form_), ','));
    }

    // The counter starts at 0 and stops at kMax, and a press that cannot move it does not touch
    // the field. The speed thus climbs from 100 to 30100, after which Up is dead until a Down has
    // made room.
    void CounterBoundsHoldInTheWindow() {
        // A calculation that costs nothing, so that thirty thousand presses are quick.
        form_ = std::make_unique<TFormBase>(nullptr, [](const RollTexts&, char) {
            return RollResults{"1", "2", "3", "4"};
        });
        for (int press = 0; press < UpDown::kMax; ++press) {
            QTest::mouseClick(form_->UpDownRychlost, Qt::LeftButton, {}, QPoint(8, 4));
        }
        QCOMPARE(form_->EditRychlost->text(), QStringLiteral("30100"));
        // The counter stays at its limit when the text is replaced, so the Up that follows leaves
        // 7 alone. Down then gives 6, and the next Up, with room for one, gives 7 again.
        form_->EditRychlost->SetText(QStringLiteral("7"));
        Click(*form_->UpDownRychlost, Button::Up);
        QCOMPARE(form_->EditRychlost->text(), QStringLiteral("7"));
        Click(*form_->UpDownRychlost, Button::Down);
        QCOMPARE(form_->EditRychlost->text(), QStringLiteral("6"));
        Click(*form_->UpDownRychlost, Button::Up);
        QCOMPARE(form_->EditRychlost->text(), QStringLiteral("7"));
        // The other buttons count on their own.
        Click(*form_->UpDownRoztec, Button::Up);
        QCOMPARE(form_->EditRoztec->text(), QStringLiteral("64"));
    }

private:
    // Replaces the form with one whose calculations are recorded. The callback notes texts and
    // focus first, so a calculation that throws is counted too.
    void CreateForm() {
        calculations_.clear();
        form_ =
            std::make_unique<TFormBase>(nullptr, [this](const RollTexts& texts, char separator) {
                calculations_.push_back(texts);
                focusedAtCalculation_.push_back(QApplication::focusWidget());
                return CalculateRoll(texts, separator);
            });
    }

    // Needed before QApplication::focusWidget() is compared, which is null while no window of the
    // application is active, and before Window() is used.
    void ShowAndActivate() {
        form_->show();
        form_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    }

    // Makes held arrows repeat after 5 ms and then every 2 ms. It reaches only the buttons of the
    // present form, so it has to be called after CreateForm(); setStyle() leaves the style in the
    // ownership of this class.
    void UseFastRepeat() {
        fastStyle_ = std::make_unique<RepeatStyle>(5, 2);
        for (UpDown* upDown : form_->findChildren<UpDown*>()) {
            upDown->setStyle(fastStyle_.get());
        }
    }

    // Null until the form has a native window, so ShowAndActivate() comes first.
    QWindow* Window() const { return form_->windowHandle(); }

    // A turn of the mouse wheel over a step button, `delta` in eighths of a degree.
    static void Wheel(UpDown& upDown, int delta) {
        // The event goes straight to the button, so its centre is given in the button's own
        // coordinates and once more in global ones.
        const QPointF at(upDown.width() / 2.0, upDown.height() / 2.0);
        QWheelEvent wheel(at, upDown.mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&upDown, &wheel);
    }

    // The reverse of FieldOf(), found by asking it for each button; null when no button steps the
    // given field.
    UpDown* StepButtonOf(const FieldEdit* edit) const {
        for (UpDown* upDown : form_->findChildren<UpDown*>()) {
            if (FieldOf(upDown) == edit) {
                return upDown;
            }
        }
        return nullptr;
    }

    // A click on an arrow, straight to the button.
    static void Click(UpDown& upDown, Button button) {
        // The same heights as in ArrowPoint(), but in the button's own coordinates, so the form
        // need not be shown.
        const int y = button == Button::Up ? upDown.height() / 4 : 3 * upDown.height() / 4;
        QTest::mouseClick(&upDown, Qt::LeftButton, {}, QPoint(upDown.width() / 2, y));
    }

    // Buttons are told apart by their pointers. Whatever matches none of the first four counts as
    // the speed's button, so a further button would need a branch of its own.
    FieldEdit* FieldOf(const UpDown* upDown) const {
        if (upDown == form_->UpDownVnejsi) {
            return form_->EditVnejsi;
        }
        if (upDown == form_->UpDownVnitrni) {
            return form_->EditVnitrni;
        }
        if (upDown == form_->UpDownTloustka) {
            return form_->EditTloustka;
        }
        if (upDown == form_->UpDownRoztec) {
            return form_->EditRoztec;
        }
        return form_->EditRychlost;
    }

    // Declared before the form, so that it is destroyed after it, in the same order as in
    // cleanup().
    std::unique_ptr<RepeatStyle> fastStyle_;
    std::unique_ptr<TFormBase> form_;
    // The texts of each calculation since the last clear, in order. Tests clear it just before the
    // action they count.
    std::vector<RollTexts> calculations_;
    // Filled together with calculations_ but cleared separately, so the indices of the two match
    // only when a test has cleared both.
    std::vector<QWidget*> focusedAtCalculation_;
    // Collects the error boxes by text and count. Tests that provoke an error while preparing a
    // field clear it before the step itself.
    ErrorBoxCatcher boxes_;
};

}  // namespace tuvek

TUVEK_WINDOW_TEST_MAIN(tuvek::StepTest)

#include "StepTest.moc"
