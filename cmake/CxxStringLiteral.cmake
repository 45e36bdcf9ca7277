# tuvek_cxx_string_literal(<variable> <text>)
#
# Sets <variable> to a C++ string literal, quotes included, that holds exactly the bytes of
# <text>, whatever they are: printable ASCII stands as it is, with a backslash before "\",
# '"' and "?" (no trigraph can form); every other byte, control characters and the bytes of
# UTF-8 letters alike, becomes a three-digit octal escape, which no following digit can
# lengthen. The literal is thus plain ASCII and reads the same under any source character
# set. For example
#   A "B"<CR>č   gives   "A \"B\"\015\304\215"
function(tuvek_cxx_string_literal variable text)
  string(HEX "${text}" hex)
  string(LENGTH "${hex}" length)
  set(literal "")
  set(at 0)
  while(at LESS length)
    string(SUBSTRING "${hex}" ${at} 2 byte)
    math(EXPR code "0x${byte}")
    if(code GREATER_EQUAL 32 AND code LESS 127)
      string(ASCII ${code} character)
      if(character STREQUAL "\\" OR character STREQUAL "\"" OR character STREQUAL "?")
        string(APPEND literal "\\")
      endif()
      string(APPEND literal "${character}")
    else()
      math(EXPR high "${code} / 64")
      math(EXPR middle "${code} / 8 % 8")
      math(EXPR low "${code} % 8")
      string(APPEND literal "\\${high}${middle}${low}")
    endif()
    math(EXPR at "${at} + 2")
  endwhile()
  set(${variable} "\"${literal}\"" PARENT_SCOPE)
endfunction()
