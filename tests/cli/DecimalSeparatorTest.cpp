/*
 * Checks how a locale's decimal separator string becomes one character, and how the user's locale
 * is asked for it. The UserDecimalSeparator tests choose the locale through LC_ALL, which outranks
 * LC_NUMERIC and LANG, so the settings of the machine do not decide the outcome.
 */
#include "DecimalSeparator.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <optional>
#include <string>

namespace tuvek {
namespace {

TEST(DecimalSeparatorOf, TakesTheOneCharacter) {
    EXPECT_EQ(DecimalSeparatorOf(","), ',');
    EXPECT_EQ(DecimalSeparatorOf("."), '.');
    EXPECT_EQ(DecimalSeparatorOf("'"), '\'');
}

TEST(DecimalSeparatorOf, FallsBackToFullStop) {
    EXPECT_EQ(DecimalSeparatorOf(""), '.');
    EXPECT_EQ(DecimalSeparatorOf(nullptr), '.');
    EXPECT_EQ(DecimalSeparatorOf("\xD9\xAB"), '.');  // the Arabic decimal separator, UTF-8
    EXPECT_EQ(DecimalSeparatorOf(",,"), '.');
}

// Sets one environment variable for the length of a test.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value) : name_(name) {
        // The old value is copied, as setenv may invalidate the pointer from getenv. An empty
        // optional means the variable was unset, which the destructor restores as unset and not as
        // "".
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

TEST(UserDecimalSeparator, CLocaleGivesFullStop) {
    ScopedEnvironment all("LC_ALL", "C");
    EXPECT_EQ(UserDecimalSeparator(), '.');
}

TEST(UserDecimalSeparator, UnknownLocaleGivesFullStop) {
    ScopedEnvironment all("LC_ALL", "xx_NOWHERE.UTF-8");
    EXPECT_EQ(UserDecimalSeparator(), '.');
}

TEST(UserDecimalSeparator, CzechLocaleGivesComma) {
    ScopedEnvironment all("LC_ALL", "cs_CZ.UTF-8");
    if (std::setlocale(LC_NUMERIC, "") == nullptr) {
        GTEST_SKIP() << "the locale cs_CZ.UTF-8 is not installed";
    }
    // Undoes the probe above, so that the comma must come from UserDecimalSeparator's own look at
    // the environment.
    std::setlocale(LC_NUMERIC, "C");
    EXPECT_EQ(UserDecimalSeparator(), ',');
}

TEST(UserDecimalSeparator, LeavesTheProcessLocaleAlone) {
    ScopedEnvironment all("LC_ALL", "C.UTF-8");
    // Copied, because a later setlocale call may overwrite the returned text.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    UserDecimalSeparator();
    EXPECT_EQ(std::setlocale(LC_ALL, nullptr), before);
}

}  // namespace
}  // namespace tuvek
