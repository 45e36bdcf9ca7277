/*
 * Checks the arithmetic and the self-sizing label that window layout rests on, without showing a
 * window. Design measures are multiplied by text height over 13 and rounded to whole pixels, a
 * label must keep its size equal to its size hint, and a form's start position comes from the
 * desktop and form sizes alone. The tests share no state, so their order is free.
 */
#include <QTest>

#include "AutoSizeLabel.h"
#include "Base.h"
#include "DesignScale.h"
#include "WindowTest.h"

namespace tuvek {

// A label of the window has SetCaption only.
static_assert(HasQtSetText<QLabel>);
// The QLabel check above proves that the trait can detect setText, so this one cannot pass merely
// because the trait is always false.
static_assert(!HasQtSetText<AutoSizeLabel>);

class LayoutTest : public QObject {
    Q_OBJECT

private slots:
    void DesignScaleKeepsTheDesignAtThirteenPixels() {
        const DesignScale scale(13);
        QCOMPARE(scale.Pixels(316), 316);
        QCOMPARE(scale.Pixels(399), 399);
        QCOMPARE(scale.Rect(168, 8, 145, 361), QRect(168, 8, 145, 361));
        QCOMPARE(scale.Size(316, 399), QSize(316, 399));
    }

    void DesignScaleFollowsTheTextHeight() {
        const DesignScale larger(16);
        QCOMPARE(larger.Pixels(316), 389);  // 388.92
        QCOMPARE(larger.Pixels(399), 491);  // 491.08
        // Position and size are rounded separately: 16 * 16 / 13 = 19.69 gives width 20, while
        // scaling the edges would give 375 - 356 = 19.
        QCOMPARE(larger.Rect(289, 40, 16, 22), QRect(356, 49, 20, 27));
        const DesignScale smaller(12);
        QCOMPARE(smaller.Pixels(13), 12);
        QCOMPARE(smaller.Pixels(316), 292);  // 291.69
        QCOMPARE(DesignScale(26).Pixels(21), 42);
        QCOMPARE(DesignScale(19).Pixels(13), 19);
    }

    // Zero and negative heights fall back to 13, the height at which design measures stay
    // unchanged.
    void DesignScaleIgnoresANonsenseHeight() {
        QCOMPARE(DesignScale(0).Pixels(316), 316);
        QCOMPARE(DesignScale(-4).TextHeight(), 13);
    }

    void LabelIsAsLargeAsItsTextInAnyFont() {
        AutoSizeLabel label(QStringLiteral("Vnější průměr role [mm]"));
        QCOMPARE(label.size(), label.sizeHint());
        const QSize regular = label.size();
        QFont bold = label.font();
        bold.setBold(true);
        bold.setPointSize(bold.pointSize() + 4);
        label.setFont(bold);
        // Nothing here resizes the label, so the font change itself must do it.
        QVERIFY(label.width() > regular.width());
        QCOMPARE(label.size(), label.sizeHint());
        label.SetCaption(QStringLiteral("0"));
        QCOMPARE(label.size(), label.sizeHint());
        QCOMPARE(label.accessibleName(), QStringLiteral("0"));
    }

    void CentredOnTheDesktop() {
        // (1280 - 316) / 2 = 482 and (1024 - 399) / 2 = 312.5, cut to 312.
        QCOMPARE(TFormBase::CentredPosition(QSize(1280, 1024), QSize(316, 399)), QPoint(482, 312));
        // Truncated.
        QCOMPARE(TFormBase::CentredPosition(QSize(1281, 1025), QSize(316, 399)), QPoint(482, 313));
        // Two screens side by side make one desktop.
        QCOMPARE(TFormBase::CentredPosition(QSize(3840, 1080), QSize(322, 430)), QPoint(1759, 325));
        // Never above or left of the desktop.
        QCOMPARE(TFormBase::CentredPosition(QSize(300, 200), QSize(322, 430)), QPoint(0, 0));
    }
};

}  // namespace tuvek

QTEST_MAIN(tuvek::LayoutTest)
#include "LayoutTest.moc"
