#include "UserDecimalPoint.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <optional>
#include <string>

namespace tuvek {
namespace {

// Sets one environment variable for the length of a test.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        Set(name, value);
    }
    ~ScopedEnvironment() { Set(name_.c_str(), old_ ? old_->c_str() : nullptr); }

private:
    // nullptr removes the variable.
    static void Set(const char* name, const char* value) {
#if defined(_WIN32)
        _putenv_s(name, value != nullptr ? value : "");
#else
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
#endif
    }

    std::string name_;
    std::optional<std::string> old_;
};

// On Windows the user's locale is the one of the regional settings, which the C runtime
// reads from the system; the environment's locale variables play no part there.
#if defined(_WIN32)
#define SKIP_WITHOUT_LOCALE_VARIABLES() \
    GTEST_SKIP() << "the locale comes from the regional settings, not from LC_ALL"
#else
#define SKIP_WITHOUT_LOCALE_VARIABLES() static_cast<void>(0)
#endif

TEST(UserDecimalPoint, CLocaleGivesFullStop) {
    SKIP_WITHOUT_LOCALE_VARIABLES();
    ScopedEnvironment all("LC_ALL", "C");
    EXPECT_EQ(UserDecimalPoint(), ".");
}

TEST(UserDecimalPoint, UnknownLocaleGivesFullStop) {
    SKIP_WITHOUT_LOCALE_VARIABLES();
    ScopedEnvironment all("LC_ALL", "xx_NOWHERE.UTF-8");
    EXPECT_EQ(UserDecimalPoint(), ".");
}

TEST(UserDecimalPoint, CzechLocaleGivesComma) {
    SKIP_WITHOUT_LOCALE_VARIABLES();
    ScopedEnvironment all("LC_ALL", "cs_CZ.UTF-8");
    if (std::setlocale(LC_NUMERIC, "") == nullptr) {
        GTEST_SKIP() << "the locale cs_CZ.UTF-8 is not installed";
    }
    std::setlocale(LC_NUMERIC, "C");
    EXPECT_EQ(UserDecimalPoint(), ",");
}

TEST(UserDecimalPoint, LeavesTheProcessLocaleAlone) {
    ScopedEnvironment all("LC_ALL", "C.UTF-8");
    const std::string before = std::setlocale(LC_ALL, nullptr);
    UserDecimalPoint();
    EXPECT_EQ(std::setlocale(LC_ALL, nullptr), before);
}

}  // namespace
}  // namespace tuvek
