#include "UpDownAccessible.h"

#include "UpDown.h"

namespace tuvek {

namespace {

QAccessibleInterface* CreateFor(const QString& className, QObject* object) {
    auto* upDown = qobject_cast<UpDown*>(object);
    if (upDown == nullptr || className != QLatin1String(UpDown::staticMetaObject.className())) {
        return nullptr;
    }
    return new UpDownAccessible(upDown);
}

}  // namespace

UpDownAccessible::UpDownAccessible(UpDown* upDown)
    : QAccessibleWidget(upDown, QAccessible::Button) {}

void UpDownAccessible::Install() {
    static const bool installed = [] {
        QAccessible::installFactory(&CreateFor);
        return true;
    }();
    (void)installed;
}

QStringList UpDownAccessible::actionNames() const {
    return {increaseAction(), decreaseAction()};
}

QString UpDownAccessible::localizedActionName(const QString& actionName) const {
    if (actionName == increaseAction()) {
        return QStringLiteral("nahoru");
    }
    if (actionName == decreaseAction()) {
        return QStringLiteral("dolů");
    }
    return QAccessibleWidget::localizedActionName(actionName);
}

QString UpDownAccessible::localizedActionDescription(const QString& actionName) const {
    if (actionName == increaseAction()) {
        return QStringLiteral("Přičte krok k hodnotě pole");
    }
    if (actionName == decreaseAction()) {
        return QStringLiteral("Odečte krok od hodnoty pole");
    }
    return QAccessibleWidget::localizedActionDescription(actionName);
}

void UpDownAccessible::doAction(const QString& actionName) {
    UpDown* upDown = StepButton();
    if (upDown == nullptr || !upDown->isEnabled()) {
        return;
    }
    if (actionName == increaseAction()) {
        upDown->Press(UpDown::Button::Up);
    } else if (actionName == decreaseAction()) {
        upDown->Press(UpDown::Button::Down);
    }
}

QStringList UpDownAccessible::keyBindingsForAction(const QString& /*actionName*/) const {
    return {};
}

UpDown* UpDownAccessible::StepButton() const {
    return qobject_cast<UpDown*>(object());
}

}  // namespace tuvek
