#pragma once

#include <QRectF>

#include "AutoSizeLabel.h"

namespace tuvek {

// A result of the window. Its text is a number, or "∞" for a roll that never ends: fonts
// draw that as a small mathematical sign, about half as high as a digit and thin, which
// beside the other results reads as a blemish rather than a value. So the label draws it
// scaled to the digits' height, standing on their baseline; it is as high as its font
// still, and as wide as what it draws.
class ResultLabel : public AutoSizeLabel {
    Q_OBJECT

public:
    explicit ResultLabel(const QString& caption, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool ShowsInfinity() const;
    // Where the scaled sign stands, in the label's coordinates.
    QRectF InfinityRect() const;
};

}  // namespace tuvek
