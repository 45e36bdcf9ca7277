/*
 * Presents labels that carry an address to assistive technologies as links. Install registers
 * CreateFor with Qt; the interface it makes reads the name and address from the label on each
 * query and sends its action to MouseLabel::Press.
 */
#include "LinkAccessible.h"

#include "MouseLabel.h"

namespace tuvek {

namespace {

QAccessibleInterface* CreateFor(const QString& className, QObject* object) {
    auto* label = qobject_cast<MouseLabel*>(object);
    // Qt asks once per class name up the inheritance chain; null, as for a label without an
    // address, leaves it to look further.
    if (label == nullptr || label->Address().isEmpty() ||
        className != QLatin1String(MouseLabel::staticMetaObject.className())) {
        return nullptr;
    }
    return new LinkAccessible(label);
}

}  // namespace

LinkAccessible::LinkAccessible(MouseLabel* label)
    : ActionAccessible(
          label, QAccessible::Link,
          {{pressAction(), QStringLiteral("otevřít"),
            QStringLiteral("Otevře adresu ve webovém prohlížeči"), [label] { label->Press(); }}}),
      label_(label) {}

void LinkAccessible::Install() {
    // Every MouseLabel constructor comes here; the static's initialiser registers the factory only
    // once.
    static const bool installed = [] {
        QAccessible::installFactory(&CreateFor);
        return true;
    }();
    (void)installed;
}

QString LinkAccessible::text(QAccessible::Text type) const {
    switch (type) {
        case QAccessible::Name:
            return label_->accessibleName().isEmpty() ? label_->text() : label_->accessibleName();
        case QAccessible::Value:
            return label_->Address().toString();
        default:
            return ActionAccessible::text(type);
    }
}

QAccessible::State LinkAccessible::state() const {
    QAccessible::State state = ActionAccessible::state();
    state.linked = true;
    return state;
}

}  // namespace tuvek
