#pragma once

#include <string>
#include <string_view>

namespace tuvek {

// `text` as a message can show it: a backslash doubled, tab, line feed and carriage
// return as \t, \n and \r, every other control character (C0, DEL and C1) and every byte
// that is no part of a well-formed UTF-8 character as \xHH; all else as it stands.
//
//   Escaped("a\tb")      "a\\tb"
//   Escaped("\x1B[31m")  "\\x1b[31m"
//   Escaped("\xC3\xA9")  "\xC3\xA9"   (é stays)
//   Escaped("\xFF")      "\\xff"
std::string Escaped(std::string_view text);

}  // namespace tuvek
