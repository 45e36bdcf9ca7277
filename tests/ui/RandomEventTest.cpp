/*
 * Drives the real form with seeded random input and checks it against two independent answers: the
 * calculation run directly on the field texts, and an off-screen copy of the field that receives
 * the same key. The loop takes its snapshots, lets RunRandomEvent pick and perform one action,
 * then compares labels, error boxes, link openings and link colour. Arrow steps are checked a
 * second way, through the Clicked signal, so the repetitions inside a held press are seen one by
 * one. Helpers and slots only record the first failure; the test function reports it together with
 * the latest events and the seed. Clicks go to the native window in form coordinates, while keys
 * go to the widget that has the focus.
 */
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QKeyEvent>
#include <QTest>
#include <QUrl>
#include <QWindow>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "AutoSizeLabel.h"
#include "Base.h"
#include "DecimalSeparator.h"
#include "FieldEdit.h"
#include "MouseLabel.h"
#include "RepeatStyle.h"
#include "UpDown.h"
#include "WindowTest.h"
#include "calculation/RollCalculation.h"
#include "extended/Exception.h"

namespace tuvek {

namespace {

using Button = UpDown::Button;

// Used when the environment gives no usable number; the seed is fixed so that plain runs repeat
// the same choices.
constexpr std::uint32_t kDefaultSeed = 20240613;
constexpr int kDefaultEvents = 4000;

// The fallback covers both a variable that is not set and one that does not parse as an int, since
// ok is false in either case.
int EnvironmentNumber(const char* name, int fallback) {
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok ? value : fallback;
}

}  // namespace

// Takes the addresses that the desktop would open.
class OpenCounter : public QObject {
    Q_OBJECT

public:
    // Only ever grows; the test loop compares the difference across one event with
    // expectedOpened_.
    int opened = 0;

public slots:
    // QDesktopServices calls this by its name, given as the string "Open", so it has to stay a
    // slot that takes a QUrl; renaming it alone would still compile.
    void Open(const QUrl& /*url*/) { ++opened; }
};

// Thousands of random events into the real window, a seeded sequence of typing, deleting,
// pasting, steps clicked, double-clicked and held, Tab and clicks. After every event, and
// after every single step of a held arrow, the four results must be what the calculation
// gives for the five texts of the fields, or, where the texts overflow, what they were.
//
// TUVEK_RANDOM_SEED and TUVEK_RANDOM_EVENTS choose another sequence or length. The held
// steps follow the timer, so their number varies from run to run; everything else is the
// seed's.
class RandomEventTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once before both rows. The seed passes through int, so a negative value wraps: -1
    // becomes 4294967295. A number beyond the int range does not parse and gives the default.
    void initTestCase() {
        seed_ = static_cast<std::uint32_t>(
            EnvironmentNumber("TUVEK_RANDOM_SEED", static_cast<int>(kDefaultSeed)));
        // With zero or a negative number the loop body never runs and only the check of the
        // freshly opened form is left.
        events_ = EnvironmentNumber("TUVEK_RANDOM_EVENTS", kDefaultEvents);
        qInfo("seed %u, %d events", seed_, events_);
    }

    // Each row runs the whole sequence under one decimal separator. The same text can be a number
    // in one row and not in the other, as with 0,0001 and 0.0001.
    void WindowAlwaysShowsTheResultsOfItsFields_data() {
        QTest::addColumn<char>("separator");
        QTest::newRow("comma") << ',';
        QTest::newRow("point") << '.';
    }

    // Builds a fresh form for the row, runs the events and checks after each. QVERIFY and QFAIL
    // work by returning from the function they stand in, which is why the verdict is given here
    // and not in the helpers.
    void WindowAlwaysShowsTheResultsOfItsFields() {
        QFETCH(char, separator);
        separator_ = separator;
        DecimalSeparator::Set(separator);
        // Adding the character code gives each row its own sequence: with the default seed, comma
        // (44) yields 20240657 and point (46) yields 20240659. Seeding per row also lets a row be
        // run alone with the same choices.
        random_.seed(seed_ + static_cast<std::uint32_t>(separator));
        boxes_.Clear();
        history_.clear();
        failure_.clear();

        style_ = std::make_unique<RepeatStyle>(3, 1);
        form_ = std::make_unique<TFormBase>();
        counter_ = std::make_unique<OpenCounter>();
        // From here on addresses with this scheme go to the counter, so a click on the link opens
        // no browser during the test.
        QDesktopServices::setUrlHandler(TFormBase::WebAddress().scheme(), counter_.get(), "Open");
        // The style is set on each arrow pair without passing ownership, so style_ has to outlive
        // the form. The filter sees a press before the arrow handles it. Slots run in the order
        // they were connected, so AfterStep comes after whatever the form connected to Clicked in
        // its constructor.
        for (UpDown* upDown : UpDowns()) {
            upDown->setStyle(style_.get());
            upDown->installEventFilter(this);
            connect(upDown, &UpDown::Clicked, this,
                    [this, upDown](Button button) { AfterStep(upDown, button); });
        }
        form_->show();
        form_->activateWindow();
        // Without an active window there is no focus widget, and the key events would find no
        // field to go to.
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));

        // Gives Check something to fall back on before any calculation has been compared.
        // Check("start") then replaces it with the calculated results and sets boxesAtStep_.
        lastResults_ = ResultsOf(*form_);
        Check("start");
        QVERIFY2(failure_.isEmpty(), qPrintable(failure_));

        QElapsedTimer time;
        time.start();
        int stepsSeen = 0;
        for (int event = 0; event < events_; ++event) {
            // These snapshots must be taken before the event, as the checks below judge only what
            // changed during it.
            const int boxesBefore = boxes_.Count();
            const RollTexts textsBefore = TextsOf(*form_);
            const int openedBefore = counter_->opened;
            expectedOpened_ = 0;
            stepsInEvent_ = 0;
            // The press of the previous event is over, so a step in this event is no longer a
            // forbidden repetition.
            cancelledUpDown_ = nullptr;

            const QString description = RunRandomEvent();
            history_.push_back(QString::number(event) + QStringLiteral(": ") + description);
            // Only the last 25 events are kept, enough to show what led to a failure without
            // printing thousands of lines.
            if (history_.size() > 25) {
                history_.removeFirst();
            }
            stepsSeen += stepsInEvent_;

            Check(description);
            // Judged by the texts as they stand after the event, the same ones Check has just
            // read.
            const bool overflows = Overflows(TextsOf(*form_));
            if (boxes_.Count() > boxesBefore && !overflows) {
                Fail(QStringLiteral("an error box without an overflowing field"));
            }
            // A box is demanded only if the texts changed. With 1E400 left in a field, a Tab or a
            // click elsewhere keeps the overflow but calculates nothing new, so silence is right
            // there.
            if (overflows && textsBefore != TextsOf(*form_) && boxes_.Count() == boxesBefore) {
                Fail(QStringLiteral("no error box for an overflowing field"));
            }
            // Compared for every event, not just for those on the link, so an opening caused by
            // typing or by a click elsewhere is caught too.
            if (counter_->opened - openedBefore != expectedOpened_) {
                Fail(QStringLiteral("the link opened %1 times, not %2")
                         .arg(counter_->opened - openedBefore)
                         .arg(expectedOpened_));
            }
            // Covers the press that was released off the link as well: the colour has to be back
            // once the event is over.
            if (form_->LabelNuv->FontColor() != QColor(0x00, 0x00, 0xFF)) {
                Fail(QStringLiteral("the link is not blue at rest"));
            }
            // Checked once per event, after all comparisons; failure_ then holds the earliest one,
            // which may come from a step in the middle of a hold.
            if (!failure_.isEmpty()) {
                QFAIL(qPrintable(QStringLiteral("seed %1: %2\nlast events:\n%3")
                                     .arg(seed_)
                                     .arg(failure_, history_.join(QLatin1Char('\n')))));
            }
        }
        qInfo("%d events, %d steps, %d error boxes in %lld ms", events_, stepsSeen, boxes_.Count(),
              static_cast<long long>(time.elapsed()));
        QVERIFY(form_->isVisible());

        // The order matters: the handler is removed before the counter it calls, and the form goes
        // before the style its arrows still use.
        QDesktopServices::unsetUrlHandler(TFormBase::WebAddress().scheme());
        form_.reset();
        counter_.reset();
        style_.reset();
    }

protected:
    // Lifts the ban set by AfterStep. Qt delivers the second press of a double click to a widget
    // as MouseButtonDblClick, so both types count: if the first press ends in an error box, the
    // second may step again. The event itself is passed on untouched.
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A new press of a button whose press an error ended steps again by right.
        if (watched == cancelledUpDown_ && (event->type() == QEvent::MouseButtonPress ||
                                            event->type() == QEvent::MouseButtonDblClick)) {
            cancelledUpDown_ = nullptr;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // One event, chosen at random among those that keep the calculation quick; returns
    // what it did.
    QString RunRandomEvent() {
        // The typing, editing and paste actions return nothing when no field has the focus, and
        // another kind is then drawn. After 50 draws without success a Tab moves the focus on.
        for (int attempt = 0; attempt < 50; ++attempt) {
            // The limits are cumulative percentages: 40 typing, 8 editing keys, 6 paste, 8 Tab, 5
            // clicks into a field, 15 single steps, 3 double clicks, 4 holds, 6 link, 5 elsewhere.
            // A draw of 53 is past 48 and below 54, so it pastes.
            const int kind = Uniform(0, 99);
            std::optional<QString> done;
            if (kind < 40) {
                done = TypeCharacter();
            } else if (kind < 48) {
                done = EditKey();
            } else if (kind < 54) {
                done = Paste();
            } else if (kind < 62) {
                done = Tab();
            } else if (kind < 67) {
                done = ClickIntoField();
            } else if (kind < 82) {
                done = ClickStep();
            } else if (kind < 85) {
                done = DoubleClickStep();
            } else if (kind < 89) {
                done = HoldStep();
            } else if (kind < 95) {
                done = ClickLink();
            } else {
                done = ClickElsewhere();
            }
            if (done) {
                return *done;
            }
        }
        return Tab().value_or(QString());
    }

    // Typing into the focused field: any key the user might press there.
    std::optional<QString> TypeCharacter() {
        // Repetition sets the weights: 31 of the 42 characters are digits, so real numbers come up
        // often, while both separators, exponents, signs, a space and a letter still turn up.
        static const char kCharacters[] = "0123456789012345678901234567890,,..EEe-+ x";
        // sizeof counts the closing zero byte, 43 in all, so the highest index is 41 and the zero
        // is never typed.
        const char character = kCharacters[Uniform(0, static_cast<int>(sizeof kCharacters) - 2)];
        const QString text = QString(QLatin1Char(character));
        // Qt's key codes for letters are those of the capitals: 'e' is sent as code 69, Qt::Key_E,
        // and only the text keeps the small letter.
        return KeyIntoField(
            text, [character](QWidget* widget) { QTest::keyClick(widget, character); },
            QChar(character).toUpper().unicode(), Qt::NoModifier, text);
    }

    std::optional<QString> EditKey() {
        struct Key {
            const char* name;
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
        };
        // Backspace stands twice on purpose of weight: it is drawn 2 times in 12, each other entry
        // once.
        static const Key kKeys[] = {
            {"Backspace", Qt::Key_Backspace, Qt::NoModifier},
            {"Backspace", Qt::Key_Backspace, Qt::NoModifier},
            {"Delete", Qt::Key_Delete, Qt::NoModifier},
            {"Left", Qt::Key_Left, Qt::NoModifier},
            {"Right", Qt::Key_Right, Qt::NoModifier},
            {"Home", Qt::Key_Home, Qt::NoModifier},
            {"End", Qt::Key_End, Qt::NoModifier},
            {"Shift+Left", Qt::Key_Left, Qt::ShiftModifier},
            {"Shift+Home", Qt::Key_Home, Qt::ShiftModifier},
            {"Ctrl+A", Qt::Key_A, Qt::ControlModifier},
            {"Ctrl+X", Qt::Key_X, Qt::ControlModifier},
            {"Ctrl+Backspace", Qt::Key_Backspace, Qt::ControlModifier},
        };
        const Key& key = kKeys[Uniform(0, static_cast<int>(std::size(kKeys)) - 1)];
        const Qt::Key code = key.key;
        const Qt::KeyboardModifiers modifiers = key.modifiers;
        // The text is empty because these keys act through their code and modifiers and insert no
        // character.
        return KeyIntoField(
            QString::fromLatin1(key.name),
            [code, modifiers](QWidget* widget) { QTest::keyClick(widget, code, modifiers); }, code,
            modifiers, QString());
    }

    std::optional<QString> Paste() {
        // Values around the limits of a double, whose largest is about 1.8E308: 1E308 still fits,
        // 1E309 and 1E400 do not. The others are tiny, large, padded with spaces, or written with
        // either separator.
        static const char* const kEdgeTexts[] = {"1E400",  "1E309",  "-1E999", "1E308", "1E-15",
                                                 "0,0001", "0.0001", "999999", "1E15",  "  7 "};
        static const char kCharacters[] = "0123456789,.E- ";
        std::string text;
        // One paste in four takes an edge text; the rest are 0 to 8 random characters, which are
        // often no number at all.
        if (Uniform(0, 3) == 0) {
            text = kEdgeTexts[Uniform(0, static_cast<int>(std::size(kEdgeTexts)) - 1)];
        } else {
            const int length = Uniform(0, 8);
            for (int i = 0; i < length; ++i) {
                text += kCharacters[Uniform(0, static_cast<int>(sizeof kCharacters) - 2)];
            }
        }
        const QString clip = QString::fromStdString(text);
        // Has to be set before KeyIntoField, because the copy and the real field both paste from
        // the clipboard.
        QGuiApplication::clipboard()->setText(clip);
        return KeyIntoField(
            QStringLiteral("paste \"%1\"").arg(clip),
            [](QWidget* widget) { QTest::keyClick(widget, Qt::Key_V, Qt::ControlModifier); },
            Qt::Key_V, Qt::ControlModifier, QString());
    }

    std::optional<QString> Tab() {
        QWidget* focused = QApplication::focusWidget();
        // Nothing may have the focus; the form then takes the key, so this action always succeeds
        // and can serve as the last resort of RunRandomEvent.
        if (focused == nullptr) {
            focused = form_.get();
        }
        const bool back = Uniform(0, 3) == 0;
        if (back) {
            // One time in four the focus goes backwards. Shift+Tab reaches a widget as Key_Backtab
            // with Shift held, so that is what is sent.
            QTest::keyClick(focused, Qt::Key_Backtab, Qt::ShiftModifier);
        } else {
            QTest::keyClick(focused, Qt::Key_Tab);
        }
        return QString::fromLatin1(back ? "Shift+Tab from " : "Tab from ") + focused->objectName();
    }

    std::optional<QString> ClickIntoField() {
        FieldEdit* edit = Fields()[Uniform(0, 4)];
        // The x range leaves out two pixels at either side, so the click lands inside the field;
        // the point is mapped because the window, not the field, receives it.
        const QPoint at =
            edit->mapTo(form_.get(), QPoint(Uniform(2, edit->width() - 3), edit->height() / 2));
        const bool twice = Uniform(0, 4) == 0;
        // A double click selects a word in a line edit, so later keys also meet fields with a
        // selection to replace.
        if (twice) {
            QTest::mouseDClick(Window(), Qt::LeftButton, {}, at);
        } else {
            QTest::mouseClick(Window(), Qt::LeftButton, {}, at);
        }
        return QStringLiteral("%1 into %2")
            .arg(twice ? "double click" : "click", edit->objectName());
    }

    std::optional<QString> ClickStep() {
        UpDown* upDown = UpDowns()[Uniform(0, 4)];
        const Button button = Uniform(0, 1) == 0 ? Button::Up : Button::Down;
        // Sent to the window, so Qt itself finds the widget under the point, as it does for a real
        // mouse.
        QTest::mouseClick(Window(), Qt::LeftButton, {}, ArrowPoint(*upDown, button));
        return StepDescription("click", upDown, button);
    }

    // Two presses, so two steps may follow; each reaches AfterStep by itself.
    std::optional<QString> DoubleClickStep() {
        UpDown* upDown = UpDowns()[Uniform(0, 4)];
        const Button button = Uniform(0, 1) == 0 ? Button::Up : Button::Down;
        QTest::mouseDClick(Window(), Qt::LeftButton, {}, ArrowPoint(*upDown, button));
        return StepDescription("double click", upDown, button);
    }

    // Press, wait, release. The waits run the event loop, so the repeat timer can fire and
    // AfterStep checks each repetition while the button is still down.
    std::optional<QString> HoldStep() {
        UpDown* upDown = UpDowns()[Uniform(0, 4)];
        const Button button = Uniform(0, 1) == 0 ? Button::Up : Button::Down;
        const QPoint on = ArrowPoint(*upDown, button);
        QTest::mousePress(Window(), Qt::LeftButton, {}, on);
        QTest::qWait(Uniform(2, 25));
        // One hold in three leaves the pressed arrow for the opposite one and returns before the
        // release.
        if (Uniform(0, 2) == 0) {
            // Off the arrow and back: the repetitions pause meanwhile.
            QTest::mouseMove(Window(), ArrowPoint(*upDown, Opposite(button)));
            QTest::qWait(Uniform(1, 10));
            QTest::mouseMove(Window(), on);
            QTest::qWait(Uniform(1, 10));
        }
        QTest::mouseRelease(Window(), Qt::LeftButton, {}, on);
        return StepDescription("hold", upDown, button);
    }

    std::optional<QString> ClickLink() {
        const QPoint on = form_->LabelNuv->mapTo(form_.get(), form_->LabelNuv->rect().center());
        // Measured from the centre, a full height plus 6 lies clearly below the label: for a
        // height of 16 the centre is at 7 and the point at 29, where the last row is 15.
        const QPoint off = on + QPoint(0, form_->LabelNuv->height() + 6);
        switch (Uniform(0, 3)) {
            case 0:
                expectedOpened_ = 1;
                QTest::mouseClick(Window(), Qt::LeftButton, {}, on);
                return QStringLiteral("click on the link");
            case 1:
                // A double click also counts as one opening, not two.
                expectedOpened_ = 1;
                QTest::mouseDClick(Window(), Qt::LeftButton, {}, on);
                return QStringLiteral("double click on the link");
            // This case and the next leave expectedOpened_ at the 0 the loop set, so neither a
            // right click nor a release off the link may open anything.
            case 2:
                QTest::mouseClick(Window(), Qt::RightButton, {}, on);
                return QStringLiteral("right click on the link");
            default:
                QTest::mousePress(Window(), Qt::LeftButton, {}, on);
                QTest::mouseMove(Window(), off);
                QTest::mouseRelease(Window(), Qt::LeftButton, {}, off);
                return QStringLiteral("press on the link, released off it");
        }
    }

    // Clicks the top left corner of things that are not input. Nothing may open, and the results
    // must stay those of the fields.
    std::optional<QString> ClickElsewhere() {
        QWidget* const targets[] = {form_->Label7, form_->LabelDelka, form_->Image1,
                                    form_->GroupBoxRole, form_->Label10};
        QWidget* target = targets[Uniform(0, static_cast<int>(std::size(targets)) - 1)];
        const QPoint at = target->mapTo(form_.get(), QPoint(1, 1));
        QTest::mouseClick(Window(), Qt::LeftButton, {}, at);
        return QStringLiteral("click on ") + target->objectName();
    }

    // A key for the focused field: what it makes of the text is tried on a copy of the
    // field first, and the field must then show the same.
    std::optional<QString> KeyIntoField(const QString& name,
                                        const std::function<void(QWidget*)>& press, int key,
                                        Qt::KeyboardModifiers modifiers, const QString& text) {
        // The cast gives null both when nothing has the focus and when another kind of widget has
        // it; the caller then draws a different event.
        auto* edit = qobject_cast<FieldEdit*>(QApplication::focusWidget());
        if (edit == nullptr) {
            return std::nullopt;
        }
        QKeyEvent keyEvent(QEvent::KeyPress, key, modifiers, text);
        // The prediction comes before the real key, as the copy takes over the text, cursor and
        // selection the field has now.
        const QString predicted = TextAfterKey(*edit, keyEvent);
        press(edit);
        if (edit->text() != predicted) {
            Fail(QStringLiteral("%1 in %2 gave \"%3\", the copy \"%4\"")
                     .arg(name, edit->objectName(), edit->text(), predicted));
        }
        return name + QStringLiteral(" in ") + edit->objectName() + QStringLiteral(" -> \"") +
               edit->text() + QLatin1Char('"');
    }

    // The text that a key gives in a field like `edit`, tried on a copy off screen.
    QString TextAfterKey(const FieldEdit& edit, QKeyEvent& keyEvent) {
        // The copy is reused as long as the limit matches. It is given at construction, so a field
        // with another limit needs a new copy.
        if (!scratch_ || scratch_->TypedLimit() != edit.TypedLimit()) {
            scratch_ = std::make_unique<FieldEdit>(edit.TypedLimit());
        }
        scratch_->SetText(edit.text());
        if (edit.hasSelectedText()) {
            const int start = edit.selectionStart();
            const int length = edit.selectionLength();
            // A cursor at the start means the selection was made backwards, which a negative
            // length reproduces. With "200" and the last character selected by Shift+Left, start
            // is 2 and length 1, so setSelection(3, -1) leaves the cursor at 2.
            if (edit.cursorPosition() == start) {
                scratch_->setSelection(start + length, -length);
            } else {
                scratch_->setSelection(start, length);
            }
        } else {
            scratch_->setCursorPosition(edit.cursorPosition());
        }
        // sendEvent delivers at once and needs no focus, so the result can be read on the next
        // line and the real field keeps the focus.
        QCoreApplication::sendEvent(scratch_.get(), &keyEvent);
        return scratch_->text();
    }

    // After every step, also each of a held arrow: the results hold.
    void AfterStep(UpDown* upDown, Button button) {
        // Summed up by the loop for the closing message only; the number of steps in a hold
        // depends on the timer and is not checked.
        ++stepsInEvent_;
        if (cancelledUpDown_ == upDown) {
            Fail(QStringLiteral("%1 stepped again after an error box").arg(upDown->objectName()));
        }
        // Copied first because Check overwrites boxesAtStep_ with the current count; comparing
        // after it would never show a new box.
        const int boxesBefore = boxesAtStep_;
        Check(StepDescription("step", upDown, button));
        if (boxes_.Count() > boxesBefore) {
            // The error ended the press: no repetition may follow, but a press may.
            cancelledUpDown_ = upDown;
        }
        boxesAtStep_ = boxes_.Count();
    }

    // Compares the labels with a calculation made here from the field texts. Used after whole
    // events and after single steps, so lastResults_ follows every step of a hold.
    void Check(const QString& when) {
        const RollTexts texts = TextsOf(*form_);
        // If ResultsFor throws, the assignment does not happen and expected still holds the last
        // good results.
        QStringList expected = lastResults_;
        try {
            expected = ResultsFor(texts, separator_);
        } catch (const EOverflow&) {
            // The labels keep what the last good calculation wrote.
        }
        const QStringList shown = ResultsOf(*form_);
        if (shown != expected) {
            Fail(QStringLiteral("after %1: the labels show %2, the fields \"%3\" give %4")
                     .arg(when, shown.join(QLatin1Char('|')), QString::fromStdString(Joined(texts)),
                          expected.join(QLatin1Char('|'))));
        }
        // After an overflow this writes back the same value, so the last good results survive any
        // number of overflowing texts in a row.
        lastResults_ = expected;
        // Boxes shown up to now belong to this check; the next step is charged only with those
        // that come later.
        boxesAtStep_ = boxes_.Count();
    }

    // Runs the calculation just to see whether it throws; the results are dropped. Exceptions of
    // other types are not caught here.
    bool Overflows(const RollTexts& texts) const {
        try {
            CalculateRoll(texts, separator_);
            return false;
        } catch (const EOverflow&) {
            return true;
        }
    }

    // The first message wins, since later ones are often only consequences of it. Recording
    // instead of stopping lets slots and nested helpers report, where a QFAIL would merely leave
    // that one function.
    void Fail(const QString& message) {
        if (failure_.isEmpty()) {
            failure_ = message;
        }
    }

    // The text shown is read when this is called, so it is the one after the step.
    QString StepDescription(const char* what, const UpDown* upDown, Button button) const {
        return QStringLiteral("%1 %2 %3 -> \"%4\"")
            .arg(QLatin1String(what), upDown->objectName(),
                 button == Button::Up ? QStringLiteral("up") : QStringLiteral("down"),
                 FieldOf(upDown)->text());
    }

    static Button Opposite(Button button) {
        return button == Button::Up ? Button::Down : Button::Up;
    }

    // The middle of the upper or the lower half: with a height of 20, y is 5 for up and 15 for
    // down. The result is in window coordinates, as the mouse functions are given the window.
    static QPoint ArrowPoint(const UpDown& upDown, Button button) {
        const int y = button == Button::Up ? upDown.height() / 4 : 3 * upDown.height() / 4;
        return upDown.mapTo(upDown.window(), QPoint(upDown.width() / 2, y));
    }

    // The order must match UpDowns(), because FieldOf pairs the two lists by index. Callers draw
    // from 0 to 4, so a change in length has to reach them too.
    std::vector<FieldEdit*> Fields() const {
        return {form_->EditVnejsi, form_->EditVnitrni, form_->EditTloustka, form_->EditRoztec,
                form_->EditRychlost};
    }

    std::vector<UpDown*> UpDowns() const {
        return {form_->UpDownVnejsi, form_->UpDownVnitrni, form_->UpDownTloustka,
                form_->UpDownRoztec, form_->UpDownRychlost};
    }

    FieldEdit* FieldOf(const UpDown* upDown) const {
        const std::vector<UpDown*> upDowns = UpDowns();
        for (std::size_t i = 0; i < upDowns.size(); ++i) {
            if (upDowns[i] == upDown) {
                return Fields()[i];
            }
        }
        return nullptr;
    }

    std::string& TextOf(RollTexts& texts, const FieldEdit* edit) const {
        if (edit == form_->EditVnejsi) {
            return texts[field::kOuter];
        }
        if (edit == form_->EditVnitrni) {
            return texts[field::kInner];
        }
        if (edit == form_->EditTloustka) {
            return texts[field::kThickness];
        }
        if (edit == form_->EditRoztec) {
            return texts[field::kPitch];
        }
        return texts[field::kSpeed];
    }

    // The texts for a message: 200" "20" "0,12" "63" "100, between the message's quotes.
    static std::string Joined(const RollTexts& texts) {
        std::string joined = texts[0];
        for (std::size_t i = 1; i < texts.size(); ++i) {
            joined += "\" \"" + texts[i];
        }
        return joined;
    }

    // The native window exists only once the form has been shown, so no mouse event can be sent
    // before that.
    QWindow* Window() const { return form_->windowHandle(); }

    // Both ends are included, and low must not exceed high. The standard does not fix how the
    // distribution uses the generator, so a seed repeats its choices only with the same standard
    // library.
    int Uniform(int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random_);
    }

    std::uint32_t seed_ = kDefaultSeed;
    int events_ = kDefaultEvents;
    char separator_ = ',';
    std::mt19937 random_;

    // Members are destroyed in reverse order, so declaring the style first keeps it alive until
    // the form is gone, even when a failed check skips the cleanup at the end of the test.
    std::unique_ptr<RepeatStyle> style_;
    std::unique_ptr<TFormBase> form_;
    std::unique_ptr<OpenCounter> counter_;
    std::unique_ptr<FieldEdit> scratch_;

    // Results of the last texts that did not overflow; the labels must still show them while an
    // overflowing text stands in a field.
    QStringList lastResults_;
    ErrorBoxCatcher boxes_;
    // Number of boxes at the last check, the mark from which AfterStep tells whether its own step
    // raised an error.
    int boxesAtStep_ = 0;
    int expectedOpened_ = 0;
    int stepsInEvent_ = 0;
    // The arrows whose press an error box ended, or null. Set in AfterStep, cleared by a new press
    // or by the next event.
    const UpDown* cancelledUpDown_ = nullptr;
    // Empty means that nothing has failed so far in this row.
    QString failure_;
    QStringList history_;
};

}  // namespace tuvek

TUVEK_WINDOW_TEST_MAIN(tuvek::RandomEventTest)

#include "RandomEventTest.moc"
