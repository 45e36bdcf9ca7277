#pragma once

#include <QString>

namespace tuvek {

// For as long as it lives, Qt's failing to open a window system, because there is no
// display or none that answers, ends the program with one line on standard error, in the
// user's terms, and exit status kExitCode, where Qt itself would abort with its own advice
// ("Reinstalling the application may fix this problem"). It is made just before the
// application object and dropped once that is built:
//
//   {
//       const NoDisplayExit noDisplayExit;
//       application = std::make_unique<Application>(argc, argv);
//   }
//
// Qt ends a failed start with a fatal message after the warnings of the platforms it
// tried; the messages that Qt gives while it lives are therefore held, and handed on to
// the handler that was there before once it is dropped. Whatever platform Qt chooses
// (QT_QPA_PLATFORM, the session's), the failure is caught the same way. One at a time.
class NoDisplayExit {
public:
    static constexpr int kExitCode = 1;

    NoDisplayExit();
    ~NoDisplayExit();
    NoDisplayExit(const NoDisplayExit&) = delete;
    NoDisplayExit& operator=(const NoDisplayExit&) = delete;

    // The line, from the values of DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM (empty
    // where unset); an empty one counts as unset.
    //
    //   Message(":99", "", "")           tuvek: cannot open the display ":99"
    //   Message(":0", "wayland-0", "")   tuvek: cannot open the display ":0" or "wayland-0"
    //   Message("", "", "")              tuvek: cannot open a display: neither DISPLAY nor
    //                                    WAYLAND_DISPLAY is set
    //   Message(":99", "", "xcb")        tuvek: cannot open the display ":99"
    //                                    (QT_QPA_PLATFORM=xcb)
    static QString Message(const QString& display, const QString& waylandDisplay,
                           const QString& platform);
};

}  // namespace tuvek
