#pragma once

#include <QRect>
#include <QSize>

class QFont;

namespace tuvek {

// The window is laid out in design pixels: 96 pixels per inch and a window font whose text
// is 13 pixels high. Where the font measures another height, every position and size
// follows it in proportion, rounded to whole pixels.
//
//   DesignScale(13).Pixels(316)   316
//   DesignScale(16).Pixels(316)   389
class DesignScale {
public:
    static constexpr int kDesignTextHeight = 13;

    explicit DesignScale(int textHeight) noexcept;

    // The scale of a font: its text height (ascent plus descent) on the screen.
    static DesignScale Of(const QFont& font);

    int TextHeight() const noexcept { return textHeight_; }
    int Pixels(int designPixels) const noexcept;
    QSize Size(int width, int height) const noexcept;
    QRect Rect(int left, int top, int width, int height) const noexcept;

private:
    int textHeight_;
};

}  // namespace tuvek
