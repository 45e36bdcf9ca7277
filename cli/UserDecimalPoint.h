#pragma once

#include <string>

namespace tuvek {

// The decimal point of the user's locale as the C library gives it (localeconv), from the
// locale that the environment names (LC_ALL, LC_NUMERIC, LANG): "," in a Czech locale, "."
// in the C locale or where the named locale is not installed. It is given as it stands,
// whatever it is; the rule of SeparatorRule.h decides whether it can serve.
//
// The process's own locale is left as it was: nothing else here depends on it, and
// formatting elsewhere must not start following the user's.
std::string UserDecimalPoint();

}  // namespace tuvek
