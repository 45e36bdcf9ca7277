#pragma once

#include <functional>

namespace tuvek {

class Exception;

// Every event handler of the window runs inside Run, so that no error ever unwinds through
// the toolkit's own frames (Qt is not built to survive that). What escapes a handler goes
// to the reporter that the application installs, its error display, and the event then
// ends as if the handler had finished: whatever the handler changed before the error stays.
class HandlerGuard {
public:
    using Reporter = std::function<void(const Exception& error)>;

    // Without a reporter, errors are written to the toolkit's warning output.
    static void SetReporter(Reporter reporter);

    // Runs `handler`; whatever escapes it is reported, and Run returns as if it had finished.
    static void Run(const std::function<void()>& handler) noexcept;

    // Reports `error` as if it had escaped a handler: for an error that is met rather than
    // thrown where it arises.
    //
    //   HandlerGuard::Report(EOverflow())   the error box "Floating point overflow."
    static void Report(const Exception& error) noexcept;
};

}  // namespace tuvek
