/*
 * Answers two spin box hints, the delay before repetition and the time between repeats, from its
 * own numbers and leaves the rest to the base style.
 */
#include "RepeatStyle.h"

#include <QApplication>
#include <QStyleFactory>

namespace tuvek {

// The base is a fresh style created by name, because QProxyStyle takes ownership of it.
RepeatStyle::RepeatStyle(int delayMs, int intervalMs)
    : QProxyStyle(QStyleFactory::create(QApplication::style()->name())),
      delayMs_(delayMs),
      intervalMs_(intervalMs) {}

int RepeatStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                           QStyleHintReturn* returnData) const {
    switch (hint) {
        case SH_SpinBox_ClickAutoRepeatThreshold:
            return delayMs_;
        case SH_SpinBox_ClickAutoRepeatRate:
            return intervalMs_;
        default:
            return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
}

}  // namespace tuvek
