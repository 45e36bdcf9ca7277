/*
 * Serves an accessibility client from the table of actions given at construction. The client takes
 * a name from actionNames() and hands it back to the other methods, which look it up through
 * Find(); for an unknown name the texts come from Qt's base class and doAction() does nothing.
 */
#include "ActionAccessible.h"

#include <QWidget>
#include <utility>

namespace tuvek {

ActionAccessible::ActionAccessible(QWidget* widget, QAccessible::Role role,
                                   std::vector<Action> actions)
    : QAccessibleWidget(widget, role), actions_(std::move(actions)) {}

QStringList ActionAccessible::actionNames() const {
    QStringList names;
    for (const Action& action : actions_) {
        names << action.name;
    }
    return names;
}

QString ActionAccessible::localizedActionName(const QString& actionName) const {
    const Action* action = Find(actionName);
    return action != nullptr ? action->localizedName
                             : QAccessibleWidget::localizedActionName(actionName);
}

QString ActionAccessible::localizedActionDescription(const QString& actionName) const {
    const Action* action = Find(actionName);
    return action != nullptr ? action->description
                             : QAccessibleWidget::localizedActionDescription(actionName);
}

void ActionAccessible::doAction(const QString& actionName) {
    const Action* action = Find(actionName);
    // Checked on each call, because the widget may have been disabled or destroyed since the
    // client listed its actions.
    if (action != nullptr && widget() != nullptr && widget()->isEnabled()) {
        action->run();
    }
}

QStringList ActionAccessible::keyBindingsForAction(const QString& /*actionName*/) const {
    return {};
}

// The pointer leads into actions_, so it holds only while that vector is unchanged; of duplicate
// names the first wins.
const ActionAccessible::Action* ActionAccessible::Find(const QString& actionName) const {
    for (const Action& action : actions_) {
        if (action.name == actionName) {
            return &action;
        }
    }
    return nullptr;
}

}  // namespace tuvek
