#include "HandlerGuard.h"

#include <QtGlobal>
#include <exception>
#include <new>

#include "extended/Exception.h"

namespace tuvek {

namespace {

HandlerGuard::Reporter& InstalledReporter() {
    static HandlerGuard::Reporter reporter;
    return reporter;
}

}  // namespace

void HandlerGuard::SetReporter(Reporter reporter) {
    InstalledReporter() = std::move(reporter);
}

void HandlerGuard::Run(const std::function<void()>& handler) noexcept {
    try {
        handler();
    } catch (const Exception& error) {
        Report(error);
    } catch (const std::bad_alloc&) {
        Report(Exception("Out of memory"));
    } catch (const std::exception& error) {
        // Errors of the standard library are shown like the program's own.
        Report(Exception(error.what()));
    } catch (...) {
        Report(Exception("Unknown error"));
    }
}

void HandlerGuard::Report(const Exception& error) noexcept {
    // An error inside the error display itself has nowhere left to go but the warning
    // output; it must not unwind into the toolkit either.
    try {
        if (const Reporter& reporter = InstalledReporter()) {
            reporter(error);
            return;
        }
    } catch (...) {
    }
    qWarning("%s", error.Message().c_str());
}

}  // namespace tuvek
