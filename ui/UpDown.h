#pragma once

#include <QTimer>
#include <QWidget>
#include <optional>

namespace tuvek {

// The step button beside a field: a narrow vertical pair of arrows, up above and down
// below. A press on an arrow is reported the moment the left button goes down, and again
// at the style's spin box repeat rate for as long as the button stays down with the
// pointer on that arrow; the second press of a double click is a press of its own.
//
// Each button keeps a counter between kMin and kMax that the presses move by one. A press
// that would move it past a bound is not reported at all, and the counter never wraps, so
// a button reports at most kMax more up-steps than down-steps. The counter is tied to no
// field: the handler of Clicked reads and writes its field itself.
//
// A turn of the mouse wheel over it presses the upper arrow, or the lower one turned the
// other way, once per notch. It never takes the focus, so it is no stop of the Tab order;
// its field's keys press it instead.
class UpDown : public QWidget {
    Q_OBJECT

public:
    // Which arrow was pressed: the upper arrow raises the counter, the lower one lowers it.
    enum class Button { Up, Down };
    Q_ENUM(Button)

    static constexpr int kMin = -30000;
    static constexpr int kMax = 30000;

    explicit UpDown(QWidget* parent = nullptr);
    ~UpDown() override;

    int Position() const noexcept { return position_; }
    // Whether an arrow is held down: the press that repeats.
    bool IsHeld() const noexcept { return held_.has_value(); }

    // One press of an arrow, without holding it: what the wheel, the field's step keys and
    // assistive technologies trigger.
    void Press(Button button);

    // Ends the press in progress, if any: the arrow comes up and repeats no more until it
    // is pressed again. The release that follows is ignored.
    void CancelPress();
    // Ends the press of whichever step button is held. An error shown in the middle of a
    // press ends it, or a held arrow would raise the same error at every repetition.
    static void CancelHeldPress();

    // The arrow under a point of the button, if any.
    std::optional<Button> ButtonAt(const QPoint& position) const;

    QSize sizeHint() const override;

signals:
    // A press that moved the counter, with its direction.
    void Clicked(tuvek::UpDown::Button button);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void BeginPress(Button button);
    void Repeat();
    // Moves the counter and reports the step, unless the counter stands at the bound.
    void Step(Button button);
    QRect ArrowRect(Button button) const;

    int position_ = 0;
    // The arrow held down, and whether the pointer is still on it.
    std::optional<Button> held_;
    bool pointerOnHeld_ = false;
    QTimer repeatTimer_;
    // What the wheel turned short of a notch: a fine-grained wheel sends a notch in parts.
    int wheelRemainder_ = 0;
};

}  // namespace tuvek
