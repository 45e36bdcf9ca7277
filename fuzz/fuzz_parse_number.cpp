// ParseNumber on arbitrary bytes, with either decimal separator, and with any other that the
// separator rule allows (the first byte, when it is one, on the bytes after it). It may only
// ever fail with EConvertError or EOverflow, and the texts FormatGeneral writes for what it
// reads must read back as the same number. Where the x87 type exists, the software type must
// read every text to the same bits.
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>

#include "extended/Exception.h"
#include "text/NumberText.h"
#include "text/SeparatorRule.h"

namespace {

using tuvek::EConvertError;
using tuvek::EOverflow;
using tuvek::FormatGeneral;
using tuvek::ParseNumber;

[[noreturn]] void Fail(std::string_view text, char separator, const std::string& what) {
    std::fprintf(stderr, "text [%.*s], separator '%c': %s\n", static_cast<int>(text.size()),
                 text.data(), separator, what.c_str());
    std::abort();
}

// The largest double written with 15 digits, 1.79769313486232E308, lies above the largest
// double: that one text cannot be read back, by the rules of the number texts themselves.
constexpr double kLargestReadBack = 1.797693134862315e308;

bool IsShortPlainText(std::string_view text) {
    return text.size() <= 6 && text.find_first_of("eE") == std::string_view::npos;
}

std::string Describe(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.17g", value);
    return buffer;
}

void Check(std::string_view text, char separator) {
    double value = 0;
    try {
        value = ParseNumber(text, separator);
    } catch (const EConvertError& error) {
        if (error.Message() != "'" + std::string(text) + "' is not a valid floating point value") {
            Fail(text, separator, "conversion error with the message [" + error.Message() + "]");
        }
        return;
    } catch (const EOverflow&) {
        return;
    } catch (const std::exception& error) {
        Fail(text, separator, std::string("unexpected exception: ") + error.what());
    } catch (...) {
        Fail(text, separator, "unexpected exception of no standard type");
    }
    if (!std::isfinite(value)) {
        Fail(text, separator, "not finite: " + Describe(value));
    }

    const std::string written = FormatGeneral(value, separator);
    double readBack = 0;
    try {
        readBack = ParseNumber(written, separator);
    } catch (const EOverflow&) {
        if (std::fabs(value) >= kLargestReadBack) {
            return;
        }
        Fail(text, separator, "FormatGeneral gave [" + written + "], which overflows");
    } catch (const std::exception& error) {
        Fail(text, separator, "FormatGeneral gave [" + written + "], which fails: " + error.what());
    }

    // 15 digits cannot tell every double from its neighbours: what is read back is the
    // number as written, which FormatGeneral must then write the same way again.
    const std::string rewritten = FormatGeneral(readBack, separator);
    if (rewritten != written) {
        Fail(text, separator,
             "FormatGeneral gave [" + written + "], read back and written again [" + rewritten +
                 "]");
    }
    const double tolerance =
        1e-14 * std::fabs(value) + 2 * std::numeric_limits<double>::denorm_min();
    if (!(std::fabs(readBack - value) <= tolerance)) {
        Fail(text, separator,
             "read " + Describe(value) + ", written [" + written + "], read back " +
                 Describe(readBack));
    }
    // Short plain texts are read as the nearest double; so is the text of the same number
    // that FormatGeneral writes when it is short and plain too. Both then give one double.
    if (IsShortPlainText(text) && IsShortPlainText(written) && readBack != value) {
        Fail(text, separator,
             "read " + Describe(value) + ", written [" + written + "], read back " +
                 Describe(readBack));
    }
}

#if TUVEK_NATIVE_EXTENDED
// How one extended type reads a text: the bits of the double, or which error.
struct Reading {
    enum class Kind { Value, ConvertError, Overflow, Other } kind = Kind::Value;
    std::uint64_t bits = 0;

    friend bool operator==(const Reading&, const Reading&) = default;
};

template <class X>
Reading Read(std::string_view text, char separator) {
    try {
        return {Reading::Kind::Value,
                std::bit_cast<std::uint64_t>(tuvek::BasicParseNumber<X>(text, separator))};
    } catch (const EConvertError&) {
        return {Reading::Kind::ConvertError};
    } catch (const EOverflow&) {
        return {Reading::Kind::Overflow};
    } catch (...) {
        return {Reading::Kind::Other};
    }
}

void CompareTypes(std::string_view text, char separator) {
    const Reading soft = Read<tuvek::SoftExtended>(text, separator);
    const Reading native = Read<tuvek::NativeExtended>(text, separator);
    if (soft != native) {
        char buffer[128];
        std::snprintf(buffer, sizeof buffer,
                      "software type: kind %d bits %016llx, x87: kind %d bits %016llx",
                      static_cast<int>(soft.kind), static_cast<unsigned long long>(soft.bits),
                      static_cast<int>(native.kind), static_cast<unsigned long long>(native.bits));
        Fail(text, separator, buffer);
    }
}
#endif

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto checkWith = [](std::string_view checked, char separator) {
        Check(checked, separator);
#if TUVEK_NATIVE_EXTENDED
        CompareTypes(checked, separator);
#endif
    };
    for (const char separator : {',', '.'}) {
        checkWith(text, separator);
    }
    if (!text.empty() && tuvek::IsDecimalSeparator(text.front())) {
        checkWith(text.substr(1), text.front());
    }
    return 0;
}
