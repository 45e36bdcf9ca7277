#pragma once

#include <QAccessibleWidget>
#include <QString>
#include <functional>
#include <vector>

namespace tuvek {

// What assistive technologies see of a control with actions of its own: the actions come
// from a short table, each with its standard name, the Czech name and description that a
// screen reader says, and what it does. A disabled control does nothing; no action has a
// key of its own.
class ActionAccessible : public QAccessibleWidget {
public:
    struct Action {
        QString name;  // QAccessibleActionInterface's, such as pressAction()
        QString localizedName;
        QString description;
        std::function<void()> run;
    };

    ActionAccessible(QWidget* widget, QAccessible::Role role, std::vector<Action> actions);

    QStringList actionNames() const override;
    QString localizedActionName(const QString& actionName) const override;
    QString localizedActionDescription(const QString& actionName) const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

private:
    const Action* Find(const QString& actionName) const;

    std::vector<Action> actions_;
};

}  // namespace tuvek
