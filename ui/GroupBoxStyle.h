#pragma once

#include <QProxyStyle>

namespace tuvek {

// The application's style, but with the group box the window's design was laid out for:
// its frame's top edge runs through the middle of the title, which stands in a gap of the
// line, a little in from the left corner. The styles' own group boxes put the title above
// the frame instead, so that the frame's top edge comes down to where the design has the
// first caption inside, and crosses the accents on its letters.
//
// Meant for one widget (QWidget::setStyle); everything but the group box is the
// application's style as it is.
class GroupBoxStyle : public QProxyStyle {
    Q_OBJECT

public:
    GroupBoxStyle();

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                         SubControl subControl, const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget = nullptr) const override;
};

}  // namespace tuvek
