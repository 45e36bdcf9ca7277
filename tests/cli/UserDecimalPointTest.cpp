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
        setenv(name, value, 1);
    }
    ~ScopedEnvironment() {
        if (old_) {
            setenv(name_.c_str(), old_->c_str(), 1);
        } else {
            unsetenv(name_.c_str());
        }
    }

private:
    std::string name_;
    std::optional<std::string> old_;
};

TEST(UserDecimalPoint, CLocaleGivesFullStop) {
    ScopedEnvironment all("LC_ALL", "C");
    EXPECT_EQ(UserDecimalPoint(), ".");
}

TEST(UserDecimalPoint, UnknownLocaleGivesFullStop) {
    ScopedEnvironment all("LC_ALL", "xx_NOWHERE.UTF-8");
    EXPECT_EQ(UserDecimalPoint(), ".");
}

TEST(UserDecimalPoint, CzechLocaleGivesComma) {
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
