#include "GroupBoxStyle.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>
#include <algorithm>

namespace tuvek {

namespace {

// A plain group box: the frame and its title, without a check box.
const QStyleOptionGroupBox* PlainGroupBox(QStyle::ComplexControl control,
                                          const QStyleOptionComplex* option) {
    const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
    if (control != QStyle::CC_GroupBox || box == nullptr ||
        box->subControls.testFlag(QStyle::SC_GroupBoxCheckBox)) {
        return nullptr;
    }
    return box;
}

// How far below the top of the rectangle it is given a style draws the top edge of a group
// box frame: Fusion, for one, leaves room for a title above the frame itself. Found by
// drawing a narrow strip of the frame.
int FrameTopInset(const QStyle& style, const QStyleOptionFrame& frame, const QWidget* widget) {
    QStyleOptionFrame probe(frame);
    probe.rect = QRect(0, 0, std::min(frame.rect.width(), 32), frame.rect.height());
    QImage strip(probe.rect.size(), QImage::Format_ARGB32_Premultiplied);
    strip.fill(Qt::transparent);
    {
        QPainter painter(&strip);
        style.drawPrimitive(QStyle::PE_FrameGroupBox, &probe, &painter, widget);
    }
    const int middle = strip.width() / 2;
    for (int y = 0; y < strip.height(); ++y) {
        if (qAlpha(strip.pixel(middle, y)) != 0) {
            return y;
        }
    }
    return 0;
}

// The thickness of a group box frame's edge, in the styles that draw it with two lines.
constexpr int kEdgeWidth = 2;

// The room left clear of the frame on either side of the title.
int TitleGap(const QStyleOptionGroupBox& box) {
    return box.fontMetrics.horizontalAdvance(QLatin1Char(' ')) / 2 + 1;
}

}  // namespace

GroupBoxStyle::GroupBoxStyle()
    : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}

QRect GroupBoxStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                    SubControl subControl, const QWidget* widget) const {
    const QStyleOptionGroupBox* box = PlainGroupBox(control, option);
    if (box == nullptr) {
        return QProxyStyle::subControlRect(control, option, subControl, widget);
    }
    const int titleHeight = box->fontMetrics.height();
    switch (subControl) {
        case SC_GroupBoxFrame:
            return box->rect.adjusted(0, titleHeight / 2, 0, 0);
        case SC_GroupBoxLabel: {
            if (box->text.isEmpty()) {
                return {};
            }
            // In from the corner by half the title's height, as far as the frame's top edge
            // is down.
            const int width = box->fontMetrics.size(Qt::TextShowMnemonic, box->text).width();
            return QRect(box->rect.left() + titleHeight / 2 + TitleGap(*box), box->rect.top(),
                         width, titleHeight);
        }
        default:
            return QProxyStyle::subControlRect(control, option, subControl, widget);
    }
}

void GroupBoxStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                       QPainter* painter, const QWidget* widget) const {
    const QStyleOptionGroupBox* box = PlainGroupBox(control, option);
    if (box == nullptr) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    const QRect title = subControlRect(control, option, SC_GroupBoxLabel, widget);
    if (box->subControls.testFlag(SC_GroupBoxFrame)) {
        QStyleOptionFrame frame;
        frame.QStyleOption::operator=(*box);
        frame.features = box->features;
        frame.lineWidth = box->lineWidth;
        frame.midLineWidth = box->midLineWidth;
        const int top = subControlRect(control, option, SC_GroupBoxFrame, widget).top();
        frame.rect = subControlRect(control, option, SC_GroupBoxFrame, widget);
        frame.rect.setTop(top - FrameTopInset(*proxy(), frame, widget));
        painter->save();
        if (title.isValid()) {
            // The gap takes the frame's top edge away behind the title, not what the style
            // paints inside the frame.
            const int gap = TitleGap(*box);
            const QRect behindTitle(title.left() - gap, box->rect.top(), title.width() + 2 * gap,
                                    top - box->rect.top() + kEdgeWidth);
            painter->setClipRegion(QRegion(box->rect) - behindTitle);
        }
        proxy()->drawPrimitive(PE_FrameGroupBox, &frame, painter, widget);
        painter->restore();
    }
    if (box->subControls.testFlag(SC_GroupBoxLabel) && title.isValid()) {
        int alignment = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic;
        if (!proxy()->styleHint(SH_UnderlineShortcut, option, widget)) {
            alignment |= Qt::TextHideMnemonic;
        }
        proxy()->drawItemText(painter, title, alignment, box->palette,
                              box->state.testFlag(State_Enabled), box->text, QPalette::WindowText);
    }
}

}  // namespace tuvek
