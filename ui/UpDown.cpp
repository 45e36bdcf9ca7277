#include "UpDown.h"

#include <QEvent>
#include <QHideEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QStyleOption>
#include <QWheelEvent>

#include "UpDownAccessible.h"

namespace tuvek {

namespace {

// At most one arrow is held at a time in the whole program: the mouse has one left button.
QPointer<UpDown>& HeldUpDown() {
    static QPointer<UpDown> held;
    return held;
}

}  // namespace

UpDown::UpDown(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
    UpDownAccessible::Install();
    repeatTimer_.setTimerType(Qt::PreciseTimer);
    connect(&repeatTimer_, &QTimer::timeout, this, &UpDown::Repeat);
}

UpDown::~UpDown() = default;

void UpDown::Press(Button button) {
    Step(button);
}

void UpDown::CancelPress() {
    repeatTimer_.stop();
    if (held_) {
        held_.reset();
        pointerOnHeld_ = false;
        update();
    }
    if (HeldUpDown() == this) {
        HeldUpDown() = nullptr;
    }
}

void UpDown::CancelHeldPress() {
    if (UpDown* held = HeldUpDown()) {
        held->CancelPress();
    }
}

std::optional<UpDown::Button> UpDown::ButtonAt(const QPoint& position) const {
    for (const Button button : {Button::Up, Button::Down}) {
        if (ArrowRect(button).contains(position)) {
            return button;
        }
    }
    return std::nullopt;
}

QSize UpDown::sizeHint() const {
    return {16, 22};
}

QRect UpDown::ArrowRect(Button button) const {
    const int upperHeight = height() / 2;
    return button == Button::Up ? QRect(0, 0, width(), upperHeight)
                                : QRect(0, upperHeight, width(), height() - upperHeight);
}

void UpDown::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    for (const Button button : {Button::Up, Button::Down}) {
        const QRect half = ArrowRect(button);
        const bool sunken = held_ == button && pointerOnHeld_;

        QStyleOptionButton panel;
        panel.initFrom(this);
        panel.rect = half;
        panel.state |= sunken ? QStyle::State_Sunken : QStyle::State_Raised;
        style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &panel, &painter, this);

        QStyleOption arrow;
        arrow.initFrom(this);
        // A pressed arrow moves by a pixel, as on a pressed push button.
        arrow.rect = half.adjusted(3, 2, -3, -2).translated(sunken ? QPoint(1, 1) : QPoint());
        if (sunken) {
            arrow.state |= QStyle::State_Sunken;
        }
        style()->drawPrimitive(
            button == Button::Up ? QStyle::PE_IndicatorArrowUp : QStyle::PE_IndicatorArrowDown,
            &arrow, &painter, this);
    }
}

void UpDown::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    const std::optional<Button> button = ButtonAt(event->position().toPoint());
    if (!button) {
        return;
    }
    BeginPress(*button);
}

void UpDown::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a double click steps like the first.
    mousePressEvent(event);
}

void UpDown::mouseMoveEvent(QMouseEvent* event) {
    if (!held_) {
        return;
    }
    // The held arrow repeats only while the pointer stays on it, and again once it returns.
    const bool onHeld = ButtonAt(event->position().toPoint()) == held_;
    if (onHeld != pointerOnHeld_) {
        pointerOnHeld_ = onHeld;
        update();
    }
}

void UpDown::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        CancelPress();
    }
}

void UpDown::wheelEvent(QWheelEvent* event) {
    // A notch of a wheel is 120 eighths of a degree.
    constexpr int kNotch = 120;
    event->accept();
    wheelRemainder_ += event->angleDelta().y();
    while (wheelRemainder_ >= kNotch) {
        wheelRemainder_ -= kNotch;
        Press(Button::Up);
    }
    while (wheelRemainder_ <= -kNotch) {
        wheelRemainder_ += kNotch;
        Press(Button::Down);
    }
}

void UpDown::hideEvent(QHideEvent* event) {
    // A hidden button gets no release.
    CancelPress();
    QWidget::hideEvent(event);
}

void UpDown::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange && !isEnabled()) {
        CancelPress();
    }
    QWidget::changeEvent(event);
}

void UpDown::BeginPress(Button button) {
    if (UpDown* other = HeldUpDown(); other != nullptr && other != this) {
        other->CancelPress();
    }
    held_ = button;
    pointerOnHeld_ = true;
    HeldUpDown() = this;
    update();
    // Started before the step is reported, so that a handler that cancels the press stops
    // it for good.
    repeatTimer_.start(
        style()->styleHint(QStyle::SH_SpinBox_ClickAutoRepeatThreshold, nullptr, this));
    Step(button);
}

void UpDown::Repeat() {
    if (!held_) {
        repeatTimer_.stop();
        return;
    }
    const int rate = style()->styleHint(QStyle::SH_SpinBox_ClickAutoRepeatRate, nullptr, this);
    if (repeatTimer_.interval() != rate) {
        repeatTimer_.setInterval(rate);
    }
    if (pointerOnHeld_) {
        Step(*held_);
    }
}

void UpDown::Step(Button button) {
    if (button == Button::Up) {
        if (position_ >= kMax) {
            return;
        }
        ++position_;
    } else {
        if (position_ <= kMin) {
            return;
        }
        --position_;
    }
    emit Clicked(button);
}

}  // namespace tuvek
