/*
 * Walks a text from the front, one UTF-8 character or one stray byte at a time, and builds a copy
 * fit for a message. A helper measures the character at the front; its length decides whether the
 * bytes are copied, given a short escape or written in hex.
 */
#include "Escaped.h"

#include <cstddef>

namespace tuvek {

namespace {

// The length of the well-formed UTF-8 character at the start of `text`, or 0 when it starts
// with a byte that begins none.
std::size_t Utf8CharacterLength(std::string_view text) {
    // Plain char may be signed, and then 0xC3 would compare as a negative number.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    unsigned char low = 0x80;  // the range of the second byte
    unsigned char high = 0xBF;
    if (lead < 0x80) {
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;   // no overlong forms
        high = lead == 0xED ? 0x9F : 0xBF;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;  // nothing above U+10FFFF
    } else {
        return 0;
    }
    // The size is tested first, so a character cut off by the end of the text gives 0 before a
    // missing byte is read: E2 82 alone has size 2 against length 3.
    if (text.size() < length || byte(1) < low || byte(1) > high) {
        return 0;
    }
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF) {
            return 0;
        }
    }
    return length;
}

}  // namespace

std::string Escaped(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    const auto hex = [](std::string& out, unsigned char byte) {
        out += "\\x";
        out += kHex[byte >> 4];
        out += kHex[byte & 0xF];
    };
    std::string escaped;
    while (!text.empty()) {
        const auto lead = static_cast<unsigned char>(text.front());
        const std::size_t length = Utf8CharacterLength(text);
        // C1 controls are well-formed UTF-8 (U+0085 is C2 85), so the length alone does not reveal
        // them.
        const bool c1Control =
            length == 2 && lead == 0xC2 && static_cast<unsigned char>(text[1]) < 0xA0;
        if (length == 0 || c1Control) {
            // A stray byte is taken alone, so reading resumes at its neighbour: C3 followed by "("
            // gives \xc3 and then "(".
            const std::size_t taken = length == 0 ? 1 : length;
            for (const char byte : text.substr(0, taken)) {
                hex(escaped, static_cast<unsigned char>(byte));
            }
            text.remove_prefix(taken);
            continue;
        }
        if (lead == '\\') {
            escaped += "\\\\";
        } else if (lead == '\t') {
            escaped += "\\t";
        } else if (lead == '\n') {
            escaped += "\\n";
        } else if (lead == '\r') {
            escaped += "\\r";
        } else if (lead < 0x20 || lead == 0x7F) {
            hex(escaped, lead);
        } else {
            escaped.append(text.substr(0, length));
        }
        text.remove_prefix(length);
    }
    return escaped;
}

}  // namespace tuvek
