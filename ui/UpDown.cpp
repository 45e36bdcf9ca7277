#include "UpDown.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace tuvek {

UpDown::UpDown(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
}

QSize UpDown::sizeHint() const {
    return {16, 22};
}

void UpDown::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    const int upperHeight = height() / 2;
    const QRect halves[] = {QRect(0, 0, width(), upperHeight),
                            QRect(0, upperHeight, width(), height() - upperHeight)};
    const QStyle::PrimitiveElement arrows[] = {QStyle::PE_IndicatorArrowUp,
                                               QStyle::PE_IndicatorArrowDown};
    for (int half = 0; half < 2; ++half) {
        QStyleOptionButton button;
        button.initFrom(this);
        button.rect = halves[half];
        button.state |= QStyle::State_Raised;
        style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &button, &painter, this);

        QStyleOption arrow;
        arrow.initFrom(this);
        arrow.rect = halves[half].adjusted(3, 2, -3, -2);
        style()->drawPrimitive(arrows[half], &arrow, &painter, this);
    }
}

}  // namespace tuvek
