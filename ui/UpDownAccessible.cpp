/*
 * Exposes each step button to assistive technologies through a factory registered with
 * QAccessible, whose interface turns the increase and decrease actions into single presses of the
 * widget.
 */
#include "UpDownAccessible.h"

#include "UpDown.h"

namespace tuvek {

namespace {

QAccessibleInterface* CreateFor(const QString& className, QObject* object) {
    auto* upDown = qobject_cast<UpDown*>(object);
    // Qt may ask with a base class's name too; only "tuvek::UpDown", namespace included, matches,
    // and nullptr leaves the object to other factories.
    if (upDown == nullptr || className != QLatin1String(UpDown::staticMetaObject.className())) {
        return nullptr;
    }
    return new UpDownAccessible(upDown);
}

}  // namespace

UpDownAccessible::UpDownAccessible(UpDown* upDown)
    : ActionAccessible(
          upDown, QAccessible::Button,
          {{increaseAction(), QStringLiteral("nahoru"),
            QStringLiteral("Přičte krok k hodnotě pole"),
            [upDown] { upDown->Press(UpDown::Button::Up); }},
           {decreaseAction(), QStringLiteral("dolů"), QStringLiteral("Odečte krok od hodnoty pole"),
            [upDown] { upDown->Press(UpDown::Button::Down); }}}) {}

void UpDownAccessible::Install() {
    // The static's initialiser runs once, so repeated calls register the factory only once.
    static const bool installed = [] {
        QAccessible::installFactory(&CreateFor);
        return true;
    }();
    (void)installed;
}

}  // namespace tuvek
