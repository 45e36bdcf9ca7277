#pragma once

#include <QAccessibleWidget>

namespace tuvek {

class UpDown;

// What assistive technologies see of a step button: a button named by the window (after
// its field) with two actions, "nahoru" and "dolů", each one press of its arrow. The
// button itself takes no focus, so this is the way to step a field without a mouse.
class UpDownAccessible : public QAccessibleWidget {
public:
    explicit UpDownAccessible(UpDown* upDown);

    // Makes the toolkit use this interface for every step button; once is enough.
    static void Install();

    QStringList actionNames() const override;
    QString localizedActionName(const QString& actionName) const override;
    QString localizedActionDescription(const QString& actionName) const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

private:
    UpDown* StepButton() const;
};

}  // namespace tuvek
