#include "NoDisplayExit.h"

#include <QByteArray>
#include <QStringList>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace tuvek {

namespace {

// A message as Qt gave it, with copies of the context's texts, which live no longer than
// the call.
struct HeldMessage {
    QtMsgType type;
    QByteArray file;
    int line;
    QByteArray function;
    QByteArray category;
    QString text;
};

struct Held {
    std::mutex mutex;
    QtMessageHandler previous = nullptr;
    std::vector<HeldMessage> messages;
};

Held& TheHeld() {
    static Held held;
    return held;
}

void Handle(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        // While the application object is built, Qt's only fatal message is the one that
        // says that no platform could be started.
        const QByteArray line = NoDisplayExit::Message(qEnvironmentVariable("DISPLAY"),
                                                       qEnvironmentVariable("WAYLAND_DISPLAY"),
                                                       qEnvironmentVariable("QT_QPA_PLATFORM"))
                                    .toLocal8Bit() +
                                '\n';
        std::fputs(line.constData(), stderr);
        std::fflush(stderr);
        // Qt is half built: nothing of it may be torn down.
        std::_Exit(NoDisplayExit::kExitCode);
    }
    Held& held = TheHeld();
    const std::lock_guard lock(held.mutex);
    held.messages.push_back(
        {type, context.file, context.line, context.function, context.category, text});
}

}  // namespace

NoDisplayExit::NoDisplayExit() {
    Held& held = TheHeld();
    const std::lock_guard lock(held.mutex);
    held.previous = qInstallMessageHandler(&Handle);
}

NoDisplayExit::~NoDisplayExit() {
    Held& held = TheHeld();
    std::vector<HeldMessage> messages;
    QtMessageHandler previous = nullptr;
    {
        const std::lock_guard lock(held.mutex);
        qInstallMessageHandler(held.previous);
        previous = held.previous;
        messages.swap(held.messages);
    }
    // The start went well: its messages go where they would have gone.
    for (const HeldMessage& message : messages) {
        const QMessageLogContext context(message.file.constData(), message.line,
                                         message.function.constData(),
                                         message.category.constData());
        previous(message.type, context, message.text);
    }
}

QString NoDisplayExit::Message(const QString& display, const QString& waylandDisplay,
                               const QString& platform) {
    QStringList names;
    for (const QString& name : {display, waylandDisplay}) {
        if (!name.isEmpty()) {
            names << QLatin1Char('"') + name + QLatin1Char('"');
        }
    }
    QString line = names.isEmpty()
                       ? QStringLiteral(
                             "tuvek: cannot open a display: neither DISPLAY nor WAYLAND_DISPLAY "
                             "is set")
                       : QStringLiteral("tuvek: cannot open the display ") +
                             names.join(QStringLiteral(" or "));
    if (!platform.isEmpty()) {
        line += QStringLiteral(" (QT_QPA_PLATFORM=") + platform + QLatin1Char(')');
    }
    return line;
}

}  // namespace tuvek
