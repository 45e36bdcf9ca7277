/*
 * Draws the infinity text as a scaled outline and leaves other texts to AutoSizeLabel.
 * InfinityRect works out the sign's place from the font's metrics; sizeHint takes the label's
 * width from it and paintEvent maps the outline onto it, so the two agree.
 */
#include "ResultLabel.h"

#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "calculation/RollCalculation.h"

namespace tuvek {

namespace {

QString InfinityText() {
    return QString::fromUtf8(kInfinityText.data(), static_cast<qsizetype>(kInfinityText.size()));
}

// The outline of the sign in `font`, with its baseline at 0.
QPainterPath InfinityPath(const QFont& font) {
    QPainterPath path;
    path.addText(0, 0, font, InfinityText());
    return path;
}

}  // namespace

ResultLabel::ResultLabel(const QString& caption, QWidget* parent)
    : AutoSizeLabel(caption, parent) {}

bool ResultLabel::ShowsInfinity() const {
    return text() == InfinityText();
}

QRectF ResultLabel::InfinityRect() const {
    const QFontMetricsF metrics(font());
    // The digits' ink, about the baseline, which stands an ascent below the top.
    const QRectF digit = metrics.tightBoundingRect(QStringLiteral("0"));
    const QRectF sign = InfinityPath(font()).boundingRect();
    // One factor serves both directions: a sign 8 wide and 4 high beside a digit 10 high gets 2.5
    // and becomes 20 wide. An outline without height keeps 1 rather than dividing by zero.
    const qreal scale = sign.height() > 0 ? digit.height() / sign.height() : 1;
    const QRectF contents = contentsRect();
    // digit.top() is negative above the baseline: with an ascent of 12 and a top of -10 the sign
    // starts 2 below the contents' top.
    return {contents.left() + digit.left(), contents.top() + metrics.ascent() + digit.top(),
            sign.width() * scale, digit.height()};
}

QSize ResultLabel::sizeHint() const {
    QSize size = AutoSizeLabel::sizeHint();
    if (ShowsInfinity()) {
        const QRectF sign = InfinityRect();
        // A right edge at 21.3 without a margin gives 22 + 1 = 23.
        size.setWidth(static_cast<int>(std::ceil(sign.right())) + contentsMargins().right() + 1);
    }
    return size;
}

QSize ResultLabel::minimumSizeHint() const {
    return sizeHint();
}

void ResultLabel::paintEvent(QPaintEvent* event) {
    if (!ShowsInfinity()) {
        AutoSizeLabel::paintEvent(event);
        return;
    }
    const QPainterPath path = InfinityPath(font());
    const QRectF from = path.boundingRect();
    const QRectF to = InfinityRect();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // These act on the path last to first: its corner goes to the origin, it is scaled, then moved
    // into place.
    painter.translate(to.topLeft());
    painter.scale(to.width() / from.width(), to.height() / from.height());
    painter.translate(-from.topLeft());
    painter.fillPath(path, palette().brush(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                           foregroundRole()));
}

}  // namespace tuvek
