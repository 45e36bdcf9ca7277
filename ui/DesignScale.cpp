#include "DesignScale.h"

#include <QFontMetrics>
#include <cmath>

namespace tuvek {

DesignScale::DesignScale(int textHeight) noexcept
    : textHeight_(textHeight > 0 ? textHeight : kDesignTextHeight) {}

DesignScale DesignScale::Of(const QFont& font) {
    return DesignScale(QFontMetrics(font).height());
}

int DesignScale::Pixels(int designPixels) const noexcept {
    // Halves round away from zero, as the design tools that set the layout did.
    return static_cast<int>(
        std::lround(static_cast<double>(designPixels) * textHeight_ / kDesignTextHeight));
}

QSize DesignScale::Size(int width, int height) const noexcept {
    return {Pixels(width), Pixels(height)};
}

QRect DesignScale::Rect(int left, int top, int width, int height) const noexcept {
    return {Pixels(left), Pixels(top), Pixels(width), Pixels(height)};
}

}  // namespace tuvek
