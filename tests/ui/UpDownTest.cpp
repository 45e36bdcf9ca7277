/*
 * Drives the step button inside a shown window and checks two records against each other: the
 * Clicked signals collected in steps_ and the counter that Position() returns. Qt Test runs init()
 * before each test function and cleanup() after it, so each one starts with new widgets and an
 * empty steps_. Mouse input mostly goes to the window, which leaves it to Qt to find the widget;
 * wheel and accessibility input goes to the button itself. Tests that wait for repeats mostly
 * install the quick style first, to keep the waits short.
 */
#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>
#include <memory>
#include <vector>

#include "RepeatStyle.h"
#include "UpDown.h"
#include "WindowTest.h"

namespace tuvek {

namespace {

using Button = UpDown::Button;

// A point on an arrow, in the coordinates of the button's window.
QPoint UpperArrow(const UpDown& upDown) {
    // For first_, 16 by 22 at (120, 10), this is (8, 5) in the button and (128, 15) in the window.
    return upDown.mapTo(upDown.window(), QPoint(upDown.width() / 2, upDown.height() / 4));
}

QPoint LowerArrow(const UpDown& upDown) {
    // Multiplying before dividing keeps the integer rounding small: 3 * 22 / 4 is 16, well inside
    // the lower half, which starts at 11.
    return upDown.mapTo(upDown.window(), QPoint(upDown.width() / 2, 3 * upDown.height() / 4));
}

}  // namespace

// The step button on its own, in a window of the test's, with the mouse driven through
// the window as the platform would drive it.
class UpDownTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        window_ = std::make_unique<QWidget>();
        window_->setObjectName(QStringLiteral("Window"));
        window_->resize(200, 100);
        // The window is the parent and deletes the edit and both buttons; the raw pointers are
        // valid only until cleanup() resets window_.
        edit_ = new QLineEdit(window_.get());
        edit_->setObjectName(QStringLiteral("Edit"));
        edit_->setGeometry(10, 10, 100, 21);
        first_ = new UpDown(window_.get());
        first_->setObjectName(QStringLiteral("First"));
        first_->setGeometry(120, 10, 16, 22);
        second_ = new UpDown(window_.get());
        second_->setObjectName(QStringLiteral("Second"));
        second_->setGeometry(120, 50, 16, 22);
        steps_.clear();
        // upDown is captured by value, since the loop variable is gone by the time a signal
        // arrives.
        for (UpDown* upDown : {first_, second_}) {
            connect(upDown, &UpDown::Clicked, this, [this, upDown](Button button) {
                steps_.push_back({upDown, button});
            });
        }
        window_->show();
        window_->activateWindow();
        // The focus checks depend on this: focusWidget() names a widget only while its window is
        // active.
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        edit_->setFocus();
    }

    void cleanup() {
        window_.reset();
        // Goes after the window: setStyle() takes no ownership, so the buttons must be destroyed
        // before the style they point to.
        fastStyle_.reset();
    }

    void IsANarrowPairOfArrowsWithoutFocus() {
        QCOMPARE(first_->sizeHint(), QSize(16, 22));
        QCOMPARE(first_->focusPolicy(), Qt::NoFocus);
        QCOMPARE(first_->Position(), 0);
        // A height of 22 splits at 11: rows 0 to 10 are the upper arrow, 11 to 21 the lower. Row
        // 22 is the first one outside and gives no button.
        QCOMPARE(first_->ButtonAt(QPoint(8, 0)), Button::Up);
        QCOMPARE(first_->ButtonAt(QPoint(8, 10)), Button::Up);
        QCOMPARE(first_->ButtonAt(QPoint(8, 11)), Button::Down);
        QCOMPARE(first_->ButtonAt(QPoint(8, 21)), Button::Down);
        QVERIFY(!first_->ButtonAt(QPoint(8, 22)));
        // Tab never reaches it.
        QTest::keyClick(edit_, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), edit_);
    }

    void PressStepsAtOnceAndReleaseEndsIt() {
        QTest::mousePress(Window(), Qt::LeftButton, {}, UpperArrow(*first_));
        // Counted before the release is sent, so the step must come from the press. A failed
        // QCOMPARE leaves the function, which also keeps steps_[0] from being read when empty.
        QCOMPARE(steps_.size(), std::size_t{1});
        QCOMPARE(steps_[0].button, Button::Up);
        QCOMPARE(steps_[0].upDown, first_);
        QTest::mouseRelease(Window(), Qt::LeftButton, {}, UpperArrow(*first_));
        QCOMPARE(steps_.size(), std::size_t{1});
        QCOMPARE(first_->Position(), 1);

        QTest::mouseClick(Window(), Qt::LeftButton, {}, LowerArrow(*first_));
        QCOMPARE(steps_.size(), std::size_t{2});
        QCOMPARE(steps_[1].button, Button::Down);
        QCOMPARE(first_->Position(), 0);
        // The focus stays where it was.
        QCOMPARE(QApplication::focusWidget(), edit_);
    }

    void OnlyTheLeftButtonPresses() {
        for (const Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
            QTest::mouseClick(Window(), button, {}, UpperArrow(*first_));
            QTest::mouseClick(Window(), button, {}, LowerArrow(*first_));
        }
        QVERIFY(steps_.empty());
        QCOMPARE(first_->Position(), 0);
    }

    void DoubleClickStepsTwice() {
        // Sends two presses with their releases. Qt hands the second press to a widget as a
        // double-click event, which has to count as a press too.
        QTest::mouseDClick(Window(), Qt::LeftButton, {}, UpperArrow(*first_));
        QCOMPARE(steps_.size(), std::size_t{2});
        QCOMPARE(steps_[0].button, Button::Up);
        QCOMPARE(steps_[1].button, Button::Up);
        QCOMPARE(first_->Position(), 2);
    }

    void HeldArrowRepeatsAtTheStylesRate() {
        // The delay and the rate of the style's spin boxes.
        const int delay = first_->style()->styleHint(QStyle::SH_SpinBox_ClickAutoRepeatThreshold,
                                                     nullptr, first_);
        QVERIFY(delay >= 200);
        QElapsedTimer held;
        // Started before the press, so the elapsed time is never shorter than the time the arrow
        // has been held.
        held.start();
        QTest::mousePress(Window(), Qt::LeftButton, {}, UpperArrow(*first_));
        QTest::qWait(delay / 2);
        // On a busy machine the wait may overrun the delay, and a repeat would then be right; the
        // single step is demanded only if the delay has surely not passed.
        if (held.elapsed() < delay) {
            QCOMPARE(steps_.size(), std::size_t{1});
        }
        QTRY_VERIFY_WITH_TIMEOUT(steps_.size() >= 3, 5000);
        QTest::mouseRelease(Window(), Qt::LeftButton, {}, UpperArrow(*first_));
        const std::size_t released = steps_.size();
        // Twice the delay leaves room for a repeat still pending after the release to show itself.
        QTest::qWait(2 * delay);
        QCOMPARE(steps_.size(), released);
        for (const Step& step : steps_) {
            QCOMPARE(step.button, Button::Up);
        }
        // One count per repetition.
        QCOMPARE(first_->Position(), static_cast<int>(released));
    }

    void HeldArrowRepeatsOnlyWhileThePointerIsOnIt() {
        UseFastRepeat();
        QTest::mousePress(Window(), Qt::LeftButton, {}, LowerArrow(*first_));
        QTRY_VERIFY(steps_.size() >= 3);
        // Onto the other arrow: the press goes on, without repeating.
        QTest::mouseMove(Window(), UpperArrow(*first_));
        // Lets the move and any repeat already due be handled before the count is taken.
        QTest::qWait(20);
        const std::size_t away = steps_.size();
        QTest::qWait(50);
        QCOMPARE(steps_.size(), away);
        // Back on it, the arrow repeats again.
        QTest::mouseMove(Window(), LowerArrow(*first_));
        QTRY_VERIFY(steps_.size() >= away + 3);
        QTest::mouseRelease(Window(), Qt::LeftButton, {}, LowerArrow(*first_));
        for (const Step& step : steps_) {
            QCOMPARE(step.button, Button::Down);
        }
        // The cast comes before the minus because size() is unsigned and negating it would wrap.
        // Seven steps down must give -7.
        QCOMPARE(first_->Position(), -static_cast<int>(steps_.size()));
    }

    void CounterStopsAtItsBoundsWithoutWrapping() {
        for (int press = 0; press < UpDown::kMax; ++press) {
            QTest::mouseClick(first_, Qt::LeftButton, {}, QPoint(8, 4));
        }
        // Written as a number, not as kMax, so that a changed bound fails here.
        QCOMPARE(first_->Position(), 30000);
        QCOMPARE(steps_.size(), std::size_t{30000});
        // At the bound, upwards reports nothing, however often.
        for (int press = 0; press < 5; ++press) {
            QTest::mouseClick(first_, Qt::LeftButton, {}, QPoint(8, 4));
        }
        QCOMPARE(first_->Position(), 30000);
        QCOMPARE(steps_.size(), std::size_t{30000});
        // Held there too.
        UseFastRepeat();
        QTest::mousePress(Window(), Qt::LeftButton, {}, UpperArrow(*first_));
        QTest::qWait(30);
        QTest::mouseRelease(Window(), Qt::LeftButton, {}, UpperArrow(*first_));
        QCOMPARE(steps_.size(), std::size_t{30000});
        // Downwards it steps at once.
        QTest::mouseClick(first_, Qt::LeftButton, {}, QPoint(8, 16));
        QCOMPARE(first_->Position(), 29999);
        QCOMPARE(steps_.back().button, Button::Down);
        QTest::mouseClick(first_, Qt::LeftButton, {}, QPoint(8, 4));
        QCOMPARE(first_->Position(), 30000);
        // The 30000 steps up, one down and one up again; the presses at the bound added none.
        QCOMPARE(steps_.size(), std::size_t{30002});

        // The other button counts on its own, and stops at the lower bound.
        steps_.clear();
        // kMin is negative, so this makes 30003 presses, three more than the counter can follow.
        for (int press = 0; press < -UpDown::kMin + 3; ++press) {
            QTest::mouseClick(second_, Qt::LeftButton, {}, QPoint(8, 16));
        }
        QCOMPARE(second_->Position(), -30000);
        QCOMPARE(steps_.size(), std::size_t{30000});
        QCOMPARE(first_->Position(), 30000);
        second_->Press(Button::Up);
        QCOMPARE(second_->Position(), -29999);
    }

    void CancelledPressRepeatsNoMore() {
        UseFastRepeat();
        QTest::mousePress(Window(), Qt::LeftButton, {}, UpperArrow(*first_));
        QTRY_VERIFY(steps_.size() >= 2);
        UpDown::CancelHeldPress();
        // No events run between the cancel and this reading, so a later step can only come from a
        // repeat that survived.
        const std::size_t cancelled = steps_.size();
        QTest::qWait(30);
        QCOMPARE(steps_.size(), cancelled);
        // Its release changes nothing, and the next press works as ever.
        QTest::mouseRelease(Window(), Qt::LeftButton, {}, UpperArrow(*first_));
        QTest::mouseClick(Window(), Qt::LeftButton, {}, UpperArrow(*first_));
        // One more covers both: nothing from the late release, one step from the click.
        QCOMPARE(steps_.size(), cancelled + 1);
        // Nothing held: nothing to cancel.
        UpDown::CancelHeldPress();
    }

    void PressCancelledByItsOwnHandlerStepsOnce() {
        UseFastRepeat();
        // Slots run in the order they were connected, so the one from init() records the step
        // before this one cancels the press, still inside the signal.
        connect(first_, &UpDown::Clicked, this, [] { UpDown::CancelHeldPress(); });
        QTest::mousePress(Window(), Qt::LeftButton, {}, UpperArrow(*first_));
        QTest::qWait(30);
        QTest::mouseRelease(Window(), Qt::LeftButton, {}, UpperArrow(*first_));
        QCOMPARE(steps_.size(), std::size_t{1});
    }

    void HiddenButtonStopsRepeating() {
        UseFastRepeat();
        QTest::mousePress(Window(), Qt::LeftButton, {}, UpperArrow(*first_));
        // The button is hidden with the press still held; no release is sent, so hiding alone must
        // end the repeats.
        first_->hide();
        const std::size_t hidden = steps_.size();
        QTest::qWait(30);
        QCOMPARE(steps_.size(), hidden);
    }

    void WheelPressesOncePerNotch() {
        Wheel(120);
        QCOMPARE(steps_.size(), std::size_t{1});
        QCOMPARE(steps_[0].button, Button::Up);
        // Qt counts 120 to a notch, so this is two steps down and the total goes from 1 to 3.
        Wheel(-240);
        QCOMPARE(steps_.size(), std::size_t{3});
        QCOMPARE(steps_[2].button, Button::Down);
        // A fine-grained wheel sends a notch in parts.
        Wheel(40);
        Wheel(40);
        // 40 + 40 = 80, short of a notch; the next 40 completes it.
        QCOMPARE(steps_.size(), std::size_t{3});
        Wheel(40);
        QCOMPARE(steps_.size(), std::size_t{4});
        QCOMPARE(steps_[3].button, Button::Up);
        // One up, two down, one up.
        QCOMPARE(first_->Position(), 0);
        QCOMPARE(QApplication::focusWidget(), edit_);
    }

    void AssistiveTechnologiesPressTheArrows() {
        first_->setAccessibleName(QStringLiteral("Krok: Pole"));
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(first_);
        QVERIFY(accessible != nullptr);
        QCOMPARE(accessible->role(), QAccessible::Button);
        QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Krok: Pole"));
        QAccessibleActionInterface* actions = accessible->actionInterface();
        QVERIFY(actions != nullptr);
        const QStringList names = actions->actionNames();
        // The extra parentheses keep the preprocessor from taking the comma in the braces as one
        // between macro arguments.
        QCOMPARE(names, (QStringList{QAccessibleActionInterface::increaseAction(),
                                     QAccessibleActionInterface::decreaseAction()}));
        QCOMPARE(actions->localizedActionName(names[0]), QStringLiteral("nahoru"));
        QCOMPARE(actions->localizedActionName(names[1]), QStringLiteral("dolů"));
        actions->doAction(names[0]);
        actions->doAction(names[0]);
        actions->doAction(names[1]);
        QCOMPARE(steps_.size(), std::size_t{3});
        QCOMPARE(steps_[1].button, Button::Up);
        QCOMPARE(steps_[2].button, Button::Down);
        // Two increases and one decrease leave 1.
        QCOMPARE(first_->Position(), 1);
        QCOMPARE(QApplication::focusWidget(), edit_);
    }

private:
    struct Step {
        UpDown* upDown;
        Button button;
    };

    // Null until the window has been created natively, which show() in init() sees to.
    QWindow* Window() const { return window_->windowHandle(); }

    // Takes the angle in Qt's units, positive for up. The event can live on the stack because
    // sendEvent() returns only after it has been handled.
    void Wheel(int delta) {
        const QPointF at(8, 11);
        QWheelEvent wheel(at, first_->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(first_, &wheel);
    }

    // fastStyle_ keeps ownership and must outlive its use by both buttons.
    void UseFastRepeat() {
        fastStyle_ = std::make_unique<RepeatStyle>(5, 2);
        first_->setStyle(fastStyle_.get());
        second_->setStyle(fastStyle_.get());
    }

    std::unique_ptr<QWidget> window_;
    std::unique_ptr<RepeatStyle> fastStyle_;
    QLineEdit* edit_ = nullptr;
    UpDown* first_ = nullptr;
    UpDown* second_ = nullptr;
    std::vector<Step> steps_;
};

}  // namespace tuvek

TUVEK_WINDOW_TEST_MAIN(tuvek::UpDownTest)

#include "UpDownTest.moc"
