#pragma once

#include <QAccessibleWidget>

namespace tuvek {

class MouseLabel;

// What assistive technologies see of a label that stands for a web address (the window's
// link): a link, named by its text, with the address as its value and one action, a
// press, that clicks it as the left mouse button does.
class LinkAccessible : public QAccessibleWidget {
public:
    explicit LinkAccessible(MouseLabel* label);

    // Makes the toolkit use this interface for every label with an address; once is
    // enough.
    static void Install();

    QString text(QAccessible::Text type) const override;
    QAccessible::State state() const override;

    QStringList actionNames() const override;
    QString localizedActionName(const QString& actionName) const override;
    QString localizedActionDescription(const QString& actionName) const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

private:
    MouseLabel* Label() const;
};

}  // namespace tuvek
