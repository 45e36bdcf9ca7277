#pragma once

#include <cstddef>

// One literal made from a text, and the bytes of the text, each with a final null byte.
struct StringLiteralCase {
    const char* name;
    const char* literal;
    std::size_t literalSize;
    const unsigned char* bytes;
    std::size_t bytesSize;
};
