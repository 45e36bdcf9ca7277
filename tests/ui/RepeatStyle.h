#pragma once

#include <QProxyStyle>

namespace tuvek {

// The style of the test's step buttons: the application's own, with a repeat delay and a
// repeat rate of the test's choice, so that holding an arrow takes milliseconds.
class RepeatStyle : public QProxyStyle {
    Q_OBJECT

public:
    RepeatStyle(int delayMs, int intervalMs);

    int styleHint(StyleHint hint, const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;

private:
    int delayMs_;
    int intervalMs_;
};

}  // namespace tuvek
