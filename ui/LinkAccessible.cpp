#include "LinkAccessible.h"

#include "MouseLabel.h"

namespace tuvek {

namespace {

QAccessibleInterface* CreateFor(const QString& className, QObject* object) {
    auto* label = qobject_cast<MouseLabel*>(object);
    if (label == nullptr || label->Address().isEmpty() ||
        className != QLatin1String(MouseLabel::staticMetaObject.className())) {
        return nullptr;
    }
    return new LinkAccessible(label);
}

}  // namespace

LinkAccessible::LinkAccessible(MouseLabel* label) : QAccessibleWidget(label, QAccessible::Link) {}

void LinkAccessible::Install() {
    static const bool installed = [] {
        QAccessible::installFactory(&CreateFor);
        return true;
    }();
    (void)installed;
}

QString LinkAccessible::text(QAccessible::Text type) const {
    const MouseLabel* label = Label();
    if (label == nullptr) {
        return {};
    }
    switch (type) {
        case QAccessible::Name:
            return label->accessibleName().isEmpty() ? label->text() : label->accessibleName();
        case QAccessible::Value:
            return label->Address().toString();
        default:
            return QAccessibleWidget::text(type);
    }
}

QAccessible::State LinkAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.linked = true;
    return state;
}

QStringList LinkAccessible::actionNames() const {
    return {pressAction()};
}

QString LinkAccessible::localizedActionName(const QString& actionName) const {
    if (actionName == pressAction()) {
        return QStringLiteral("otevřít");
    }
    return QAccessibleWidget::localizedActionName(actionName);
}

QString LinkAccessible::localizedActionDescription(const QString& actionName) const {
    if (actionName == pressAction()) {
        return QStringLiteral("Otevře adresu ve webovém prohlížeči");
    }
    return QAccessibleWidget::localizedActionDescription(actionName);
}

void LinkAccessible::doAction(const QString& actionName) {
    MouseLabel* label = Label();
    if (label != nullptr && label->isEnabled() && actionName == pressAction()) {
        label->Press();
    }
}

QStringList LinkAccessible::keyBindingsForAction(const QString& /*actionName*/) const {
    return {};
}

MouseLabel* LinkAccessible::Label() const {
    return qobject_cast<MouseLabel*>(object());
}

}  // namespace tuvek
