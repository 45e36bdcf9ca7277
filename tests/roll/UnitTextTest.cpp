// Figures typed in inches, mils, micrometres, inches per second or metres per minute, and
// the pitch as a label length plus a gap, against the same roll typed in millimetres.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "TestRandom.h"
#include "calculation/RollCalculation.h"
#include "calculation/RollFields.h"
#include "text/NumberText.h"
#include "text/UnitText.h"

namespace tuvek {
namespace {

std::string WithSeparator(std::string text, char separator) {
    std::replace(text.begin(), text.end(), ',', separator);
    return text;
}

std::uint64_t Bits(double value) {
    return std::bit_cast<std::uint64_t>(value);
}

// The window's defaults with one field replaced.
RollTexts DefaultsWith(std::size_t field, const std::string& text, char separator) {
    std::string texts[] = {"200", "20", WithSeparator("0,12", separator), "63", "100"};
    texts[field] = text;
    return {texts[0], texts[1], texts[2], texts[3], texts[4]};
}

// What the calculation makes of a roll: its four texts, or the error's message.
std::string Outcome(const RollTexts& texts, char separator) {
    try {
        const RollResults results = CalculateRoll(texts, separator);
        return results.length + " " + results.labels + " " + results.turns + " " + results.time;
    } catch (const Exception& error) {
        return error.Message();
    }
}

constexpr char kSeparators[] = {',', '.', '\''};

// The call fails with ParseNumber's conversion error for `text`.
template <class Call>
void ExpectNoNumber(const Call& call, const std::string& text) {
    try {
        call();
        ADD_FAILURE() << "no error for '" << text << "'";
    } catch (const EConvertError& error) {
        EXPECT_EQ(error.Message(), "'" + text + "' is not a valid floating point value");
    }
}

struct ConversionCase {
    std::size_t field;  // in kRollFields
    Unit unit;
    const char* typed;
    const char* converted;      // written with ','
    const char* inMillimetres;  // the same figure as a user types it in mm (or mm/s)
};

// Each converted text reads as its figure typed in millimetres, and the roll gives the
// same four results.
const ConversionCase kConversionCases[] = {
    {0, Unit::Inch, "8", "203,2", "203,2"},
    {0, Unit::Inch, "7,875", "200,025", "200,025"},
    {0, Unit::Inch, "8,0", "203,2", "203,20"},
    {0, Unit::Inch, " +8 ", "203,2", "203,2"},
    {0, Unit::Inch, "0,8E1", "203,2", "2032E-1"},
    {0, Unit::Inch, "800e-2", "203,2", "203,2"},
    {0, Unit::Inch, "8E0000000000", "203,2", "203,2"},
    {1, Unit::Inch, "1", "25,4", "25,4"},
    {1, Unit::Inch, "3", "76,2", "76,2"},
    {1, Unit::Inch, "1e", "25,4", "25,4"},
    {1, Unit::Inch, "-3", "-76,2", "-76,2"},
    {2, Unit::Micrometre, "120", "0,12", "0,12"},
    {2, Unit::Micrometre, "125", "0,125", "0,125"},
    {2, Unit::Mil, "4,724", "0,1199896", "0,1199896"},
    {2, Unit::Mil, "5", "0,127", "0,127"},
    {2, Unit::Inch, "0,0047", "0,11938", "0,11938"},
    {2, Unit::Mil, ",5", "0,0127", "0,0127"},
    {2, Unit::Micrometre, "0", "0", "0"},
    {2, Unit::Micrometre, "-0", "-0", "-0"},
    {3, Unit::Inch, "2,5", "63,5", "63,5"},
    {3, Unit::Inch, "2,48", "62,992", "62,992"},
    {3, Unit::Inch, "2,", "50,8", "50,8"},
    {4, Unit::MetrePerMinute, "6", "100", "100"},
    {4, Unit::MetrePerMinute, "0,3", "5", "5"},
    {4, Unit::MetrePerMinute, "1234,5678", "20576,13", "20576,13"},
    {4, Unit::MetrePerMinute, "1", "16,666666666666668", "16,666666666666668"},
    {4, Unit::MetrePerMinute, "5", "83,33333333333333", "83,33333333333333"},
    {4, Unit::InchPerSecond, "4", "101,6", "101,6"},
    {4, Unit::InchPerSecond, "3,937", "99,9998", "99,9998"},
    {4, Unit::MillimetrePerSecond, "100,00", "100", "100"},
    // Digits far beyond 2^64: the converted text keeps every digit of the product, as the
    // same figure typed in millimetres with those digits has them.
    {0, Unit::Inch, "7,87500000000000000000000000000001", "200,025000000000000000000000000000254",
     "200,025000000000000000000000000000254"},
    {2, Unit::Mil, "4,72400000000000000000000000000", "0,119989600000000000000000000000000",
     "0,119989600000000000000000000000000"},
    // Exponents beyond the exact powers of ten: the product's digits and exponent.
    {0, Unit::Inch, "7,875E-40", "2,000250E-38", "2000250E-44"},
    {4, Unit::Inch, "1E300", "2,54E301", "2,54E301"},
};

TEST(BaseUnitText, ReadsAsTheFigureTypedInMillimetres) {
    for (const char separator : kSeparators) {
        for (const ConversionCase& c : kConversionCases) {
            const std::string typed = WithSeparator(c.typed, separator);
            const std::string inMillimetres = WithSeparator(c.inMillimetres, separator);
            SCOPED_TRACE(std::string(Describe(c.unit).identifier) + " [" + typed + "]");
            const std::string converted =
                BaseUnitText(typed, c.unit, separator, NoNumber::IsAnError);
            EXPECT_EQ(converted, WithSeparator(c.converted, separator));
            EXPECT_EQ(Bits(ParseNumber(converted, separator)),
                      Bits(ParseNumber(inMillimetres, separator)));
            EXPECT_EQ(Bits(ParseNumberIn(typed, c.unit, separator)),
                      Bits(ParseNumber(inMillimetres, separator)));
            EXPECT_EQ(Outcome(DefaultsWith(c.field, converted, separator), separator),
                      Outcome(DefaultsWith(c.field, inMillimetres, separator), separator));
        }
    }
}

// Every field's unit in the table of fields is the base unit of its quantity, which the
// conversions give.
TEST(BaseUnitText, EveryFieldIsInItsQuantitysBaseUnit) {
    for (const FieldDescription& field : kRollFields) {
        const std::optional<Quantity> quantity = QuantityOfField(field.identifier);
        ASSERT_TRUE(quantity.has_value()) << field.identifier;
        for (const Unit unit : UnitsOf(*quantity)) {
            EXPECT_EQ(Describe(unit).base, field.unit) << field.identifier;
        }
        EXPECT_EQ(Describe(UnitsOf(*quantity).front()).symbol, field.unit);
    }
    EXPECT_EQ(QuantityOfField(kRollResults[0].identifier), Quantity::WebLength);
    EXPECT_EQ(Describe(UnitsOf(Quantity::WebLength).front()).symbol, kRollResults[0].unit);
    EXPECT_EQ(QuantityOfField(kRollResults[1].identifier), std::nullopt);
}

// Multiplying the parsed double by the factor rounds twice, and the first rounding has
// already lost the typed digits: 3 in is 76.2 mm exactly, but 3 × 25.4 in doubles is
// 76.19999999999999; 0,7 in is 17,78 mm, but 0.7 × 254 / 10 is 17.779999999999998 even
// with every intermediate in extended precision; and so for m/min.
TEST(BaseUnitText, MultiplyingDoublesMissesTheTypedFigure) {
    const double three = ParseNumber("3", ',');
    const double inchInDoubles = ParseNumber("25,4", ',');
    EXPECT_NE(Bits(three * inchInDoubles), Bits(ParseNumber("76,2", ',')));
    EXPECT_EQ(Bits(ParseNumberIn("3", Unit::Inch, ',')), Bits(ParseNumber("76,2", ',')));

    const Extended seven(ParseNumber("0,7", ','));
    const double extendedProduct =
        StoreDouble(seven * Extended::FromUint64(254) / Extended::FromUint64(10));
    EXPECT_NE(Bits(extendedProduct), Bits(ParseNumber("17,78", ',')));
    EXPECT_EQ(Bits(ParseNumberIn("0,7", Unit::Inch, ',')), Bits(ParseNumber("17,78", ',')));

    // 1,1 m/min is 18,333… mm/s, nearest 18.333333333333332; the extended route lands above.
    const Extended eleventh(ParseNumber("1,1", ','));
    const double speedInExtended =
        StoreDouble(eleventh * Extended::FromUint64(1000) / Extended::FromUint64(60));
    EXPECT_EQ(speedInExtended, 0x1.2555555555556p+4);
    EXPECT_EQ(ParseNumberIn("1,1", Unit::MetrePerMinute, ','), 0x1.2555555555555p+4);
}

// The base unit itself changes nothing of how any text reads: not the digits beyond 2^64,
// not an exponent beyond the exact powers, not the sign of zero, not an error.
TEST(BaseUnitText, TheBaseUnitReadsEveryTextAsTyped) {
    const char* texts[] = {
        "200",
        " 0,12 ",
        "-0",
        "+,5",
        "5,",
        "1e",
        "1E-999",
        "1E400",
        "0E4999",
        "4,9E-324",
        "1,7976931348623157E308",
        "1,7976931348623159E308",
        "12345678901234567890123456789",
        "123456789012345678901234567890E-40",
        "1,2345678901234567890123456789E126",
        "0,000000000000000000000000000000000012300000000000000000000000",
        "99999999999999999999E288",
        "2,2250738585072011E-308",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        const std::string converted =
            BaseUnitText(text, Unit::Millimetre, ',', NoNumber::IsAnError);
        try {
            EXPECT_EQ(Bits(ParseNumber(converted, ',')), Bits(ParseNumber(text, ',')));
        } catch (const EOverflow&) {
            EXPECT_THROW(ParseNumber(text, ','), EOverflow);
        }
    }
}

struct SpeedCase {
    std::string typed;
    double expected;  // the double nearest to typed × 50/3, worked out exactly elsewhere
};

// Speeds in m/min whose mm/s figure is no finite decimal read as the double nearest the
// exact quotient, also next to a halfway point between two doubles and with thousands of
// digits.
TEST(BaseUnitText, MetresPerMinuteGiveTheNearestDouble) {
    // 1 + 2^-53, halfway between 1 and the next double, is this figure in m/min times 50/3;
    // a little more must give the double above, a little less 1.
    const std::string halfway = "0,060000000000000006661338147750939242541790008544921875";
    std::string below = halfway;
    below.back() = '4';
    const SpeedCase cases[] = {
        {"1", 0x1.0aaaaaaaaaaabp+4},
        {"-2", -0x1.0aaaaaaaaaaabp+5},
        {"0,1", 0x1.aaaaaaaaaaaabp+0},
        {"7", 0x1.d2aaaaaaaaaabp+6},
        // 1,1 × 1000 / 60 and 1,1 × (1000/60) in extended precision both give the double
        // above, 18.333333333333336; so does 1,9 the one below
        {"1,1", 0x1.2555555555555p+4},
        {"1,9", 0x1.faaaaaaaaaaabp+4},
        {"1E307", 0x1.daaeb3488f90bp+1023},
        {"1,078E307", 0x1.ffb528b1095afp+1023},
        {"2E-310", 0x0.2659cd2b34d9bp-1022},
        {"1E-322", 0x0.0000000000151p-1022},
        {"1E-326", 0.0},
        {"-1E-326", -0.0},
        {halfway + std::string(20, '0') + "1", 0x1.0000000000001p+0},
        {below + std::string(20, '9'), 1.0},
        {halfway + std::string(6000, '0') + "1", 0x1.0000000000001p+0},
        {below + std::string(6000, '9'), 1.0},
    };
    for (const SpeedCase& c : cases) {
        SCOPED_TRACE(c.typed.substr(0, 60));
        const std::string converted =
            BaseUnitText(c.typed, Unit::MetrePerMinute, ',', NoNumber::IsAnError);
        EXPECT_EQ(Bits(ParseNumber(converted, ',')), Bits(c.expected)) << converted;
        EXPECT_LE(converted.size(), 25u) << converted;
    }
}

struct ErrorCase {
    const char* typed;
    Unit unit;
    enum Reading { kConvertError, kOverflow } reading;
};

// Beyond the double range a converted figure overflows where it is read; beyond the
// extended range it is no number, as the same figure typed in millimetres.
TEST(BaseUnitText, FiguresBeyondTheRanges) {
    const ErrorCase cases[] = {
        {"1E308", Unit::Inch, ErrorCase::kOverflow},
        {"-1E308", Unit::Inch, ErrorCase::kOverflow},
        {"5E4931", Unit::Inch, ErrorCase::kConvertError},       // 1,27E4933 mm
        {"1E4930", Unit::Inch, ErrorCase::kOverflow},           // 2,54E4931 mm
        {"1E4931", Unit::Inch, ErrorCase::kConvertError},       // 2,54E4932 mm
        {"2E307", Unit::MetrePerMinute, ErrorCase::kOverflow},  // 3,3E308 mm/s
        {"-2E307", Unit::MetrePerMinute, ErrorCase::kOverflow},
        {"7E4930", Unit::MetrePerMinute, ErrorCase::kOverflow},       // 1,17E4932
        {"1E4931", Unit::MetrePerMinute, ErrorCase::kConvertError},   // 1,7E4932
        {"-3E4931", Unit::MetrePerMinute, ErrorCase::kConvertError},  // exact: -5E4932
        {"1E4935", Unit::Micrometre, ErrorCase::kOverflow},           // 1E4932 mm
        {"2E4935", Unit::Micrometre, ErrorCase::kConvertError},       // 2E4932 mm
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.typed);
        const std::string converted = BaseUnitText(c.typed, c.unit, ',', NoNumber::CountsAsZero);
        if (c.reading == ErrorCase::kOverflow) {
            EXPECT_THROW(ParseNumber(converted, ','), EOverflow);
            EXPECT_THROW(ParseNumberIn(c.typed, c.unit, ','), EOverflow);
            EXPECT_EQ(BaseUnitText(c.typed, c.unit, ',', NoNumber::IsAnError), converted);
        } else {
            EXPECT_THROW(ParseNumber(converted, ','), EConvertError);
            ExpectNoNumber([&c] { BaseUnitText(c.typed, c.unit, ',', NoNumber::IsAnError); },
                           c.typed);
        }
    }
}

struct NoNumberCase {
    const char* typed;
    Unit unit;
    const char* countedAsZero;  // what CountsAsZero gives: read as no number by the roll
};

// A text that is no number stays one, whatever the unit: as typed when it does not fit
// the syntax, converted when its figure is beyond the extended range.
TEST(BaseUnitText, TextsThatAreNoNumber) {
    const NoNumberCase cases[] = {
        {"", Unit::Inch, ""},
        {"   ", Unit::Inch, "   "},
        {"abc", Unit::Mil, "abc"},
        {"8 in", Unit::Inch, "8 in"},
        {"8in", Unit::Inch, "8in"},
        {"0.7", Unit::Inch, "0.7"},
        {"- 5", Unit::Micrometre, "- 5"},
        {"1,2,3", Unit::Inch, "1,2,3"},
        {"\t8", Unit::Inch, "\t8"},
        {"E5", Unit::MetrePerMinute, "E5"},
        {"1E5000", Unit::Inch, "1E5000"},
        {"1E4999", Unit::Millimetre, "1E4999"},
        {"1E4931", Unit::Inch, "2,54E4932"},
        {"1E4999", Unit::MetrePerMinute, "1E4999"},
    };
    for (const NoNumberCase& c : cases) {
        SCOPED_TRACE(c.typed);
        const std::string counted = BaseUnitText(c.typed, c.unit, ',', NoNumber::CountsAsZero);
        EXPECT_EQ(counted, c.countedAsZero);
        EXPECT_THROW(ParseNumber(counted, ','), EConvertError);
        EXPECT_EQ(Outcome(DefaultsWith(2, counted, ','), ','), "0 0 0 0");
        ExpectNoNumber([&c] { BaseUnitText(c.typed, c.unit, ',', NoNumber::IsAnError); }, c.typed);
        ExpectNoNumber([&c] { ParseNumberIn(c.typed, c.unit, ','); }, c.typed);
    }
}

struct PitchCase {
    const char* length;
    Unit lengthUnit;
    const char* gap;
    Unit gapUnit;
    std::string pitch;  // the sum's text, with ','
};

// The label length plus the gap reads as the pitch typed at once, and the roll gives what
// it gives for that pitch; in inches the sum is converted.
TEST(PitchText, TheSumReadsAsThePitchTypedAtOnce) {
    const Unit mm = Unit::Millimetre;
    const Unit in = Unit::Inch;
    const PitchCase cases[] = {
        {"60", mm, "3", mm, "63"},
        {"101,6", mm, "3,175", mm, "104,775"},
        {"60,0", mm, "3", mm, "63"},
        {" 60 ", mm, "+3", mm, "63"},
        {"6E1", mm, "3", mm, "63"},
        {"2,375", in, "0,125", in, "63,5"},
        {"2,5", in, "3", mm, "66,5"},
        {"60", mm, "0,125", in, "63,175"},
        {"4", in, "0,1", in, "104,14"},
        // Doubles would add to 0.30000000000000004, which is not the pitch typed as 0,3.
        {"0,1", mm, "0,2", mm, "0,3"},
        {"63", mm, "-3", mm, "60"},
        {"3", mm, "-3", mm, "0"},
        {"-0", mm, "-0", mm, "-0"},
        {"-0", mm, "0", mm, "0"},
        {"63", mm, "", mm, "63"},
        {"1E300", mm, "1E300", mm, "2E300"},
        {"1E300", mm, "1", mm, "1," + std::string(299, '0') + "1E300"},
        {"1E-300", mm, "1E-300", mm, "2E-300"},
        {"12345678901234567890", mm, "0,1", mm, "12345678901234567890,1"},
    };
    for (const char separator : kSeparators) {
        for (const PitchCase& c : cases) {
            const std::string length = WithSeparator(c.length, separator);
            const std::string gap = WithSeparator(c.gap, separator);
            const std::string expected = WithSeparator(c.pitch, separator);
            SCOPED_TRACE("[" + length + "] + [" + gap + "]");
            const NoNumber rule = *c.gap == 0 ? NoNumber::CountsAsZero : NoNumber::IsAnError;
            const std::string pitch =
                PitchText(length, c.lengthUnit, gap, c.gapUnit, separator, rule);
            EXPECT_EQ(pitch, expected);
            EXPECT_EQ(Outcome(DefaultsWith(3, pitch, separator), separator),
                      Outcome(DefaultsWith(3, expected, separator), separator));
        }
    }
    // Summing in inches and converting gives the very text of converting each and adding.
    EXPECT_EQ(PitchText("2,375", in, "0,125", in, ',', NoNumber::IsAnError),
              BaseUnitText("2,5", in, ',', NoNumber::IsAnError));
    EXPECT_THROW(PitchText("60", mm, "3", Unit::MillimetrePerSecond, ',', NoNumber::IsAnError),
                 std::invalid_argument);
}

struct PitchNoNumberCase {
    const char* length;
    const char* gap;
    const char* countedAsZero;  // the pitch under CountsAsZero
    const char* named;          // the text that IsAnError names
};

TEST(PitchText, TextsThatAreNoNumber) {
    const PitchNoNumberCase cases[] = {
        {"60", "abc", "60", "abc"},
        {"abc", "3", "3", "abc"},
        {"abc", "x", "0", "abc"},
        {"60", "3 mm", "60", "3 mm"},
        {"60", "0.5", "60", "0.5"},
        {"60", "1E4999", "60", "1E4999"},
        // Each a number, their sum beyond the extended range: the sum is named.
        {"1E4932", "1E4932", "2E4932", "2E4932"},
    };
    for (const PitchNoNumberCase& c : cases) {
        SCOPED_TRACE(std::string(c.length) + " + " + c.gap);
        EXPECT_EQ(PitchText(c.length, Unit::Millimetre, c.gap, Unit::Millimetre, ',',
                            NoNumber::CountsAsZero),
                  c.countedAsZero);
        ExpectNoNumber(
            [&c] {
                PitchText(c.length, Unit::Millimetre, c.gap, Unit::Millimetre, ',',
                          NoNumber::IsAnError);
            },
            c.named);
    }
}

struct WebLengthCase {
    double lengthSum;  // mm
    const char* metres;
    const char* feet;
};

TEST(WebLengthText, MetresAndFeet) {
    const double defaultsSum =
        RollCalculation({"200", "20", "0,12", "63", "100"}, ',').Loop().state.lengthSum;
    const WebLengthCase cases[] = {
        // the window's defaults: 258835.60009999643 mm, 849.19816305773... ft
        {defaultsSum, "258,836", "849,198"},
        {3048, "3,048", "10,000"},
        {304.8, "0,305", "1,000"},
        {152.4, "0,152", "0,500"},
        // 0.1524 as a double is a little above, and the quotient 5.00000000000000025e-4
        // rounds up at the third decimal
        {0.1524, "0,000", "0,001"},
        {0, "0,000", "0,000"},
        {1e300, "1E297", "3,28083989501312E297"},
        {std::numeric_limits<double>::max(), "1,79769313486232E305", "5,89794335584749E305"},
    };
    for (const WebLengthCase& c : cases) {
        SCOPED_TRACE(c.metres);
        EXPECT_EQ(WebLengthText(c.lengthSum, Unit::Metre, ','), c.metres);
        EXPECT_EQ(WebLengthText(c.lengthSum, Unit::Foot, ','), c.feet);
    }
    // In metres it is the window's result, over rolls of many sizes.
    TestRandom random(304);
    for (int i = 0; i < 300; ++i) {
        const std::string outer = std::to_string(random.Between(1, 2000));
        const std::string inner = std::to_string(random.Between(0, 100));
        const std::string thickness = "0," + std::to_string(random.Between(1, 999));
        const RollCalculation roll({outer, inner, thickness, "63", "100"}, ',');
        if (!roll.Rejected()) {
            ASSERT_EQ(WebLengthText(roll.Loop().state.lengthSum, Unit::Metre, ','),
                      roll.Results().length)
                << outer << " " << inner << " " << thickness;
        }
    }
    EXPECT_THROW(WebLengthText(1, Unit::Inch, ','), std::invalid_argument);
}

struct FindCase {
    Quantity quantity;
    const char* typed;
    std::optional<Unit> unit;
};

TEST(Units, FindUnit) {
    const FindCase cases[] = {
        {Quantity::Diameter, "mm", Unit::Millimetre},
        {Quantity::Diameter, "in", Unit::Inch},
        {Quantity::Diameter, "mil", std::nullopt},
        {Quantity::Diameter, "IN", std::nullopt},
        {Quantity::Diameter, "in ", std::nullopt},
        {Quantity::Diameter, "", std::nullopt},
        {Quantity::Thickness, "um", Unit::Micrometre},
        {Quantity::Thickness, "\xC2\xB5m", Unit::Micrometre},
        {Quantity::Thickness, "mil", Unit::Mil},
        {Quantity::Thickness, "in", Unit::Inch},
        {Quantity::Thickness, "cm", std::nullopt},
        {Quantity::Pitch, "in", Unit::Inch},
        {Quantity::Pitch, "um", std::nullopt},
        {Quantity::Speed, "mm/s", Unit::MillimetrePerSecond},
        {Quantity::Speed, "in/s", Unit::InchPerSecond},
        {Quantity::Speed, "m/min", Unit::MetrePerMinute},
        {Quantity::Speed, "in", std::nullopt},
        {Quantity::Speed, "ips", std::nullopt},
        {Quantity::WebLength, "ft", Unit::Foot},
        {Quantity::WebLength, "m", Unit::Metre},
        {Quantity::WebLength, "mm", std::nullopt},
    };
    for (const FindCase& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(FindUnit(c.quantity, c.typed), c.unit);
    }
}

// Each unit's factor is an exact decimal, and "1" in the unit converts to it.
TEST(Units, FactorsAreWhatOneOfTheUnitConvertsTo) {
    for (const UnitDescription& unit : kUnits) {
        SCOPED_TRACE(unit.identifier);
        if (unit.divisor == 1) {
            EXPECT_EQ(BaseUnitText("1", unit.unit, '.', NoNumber::IsAnError),
                      BaseUnitText(unit.factor, Unit::Millimetre, '.', NoNumber::IsAnError));
        }
    }
    EXPECT_EQ(FactorText(Unit::Inch, ','), "1 in = 25,4 mm");
    EXPECT_EQ(FactorText(Unit::Micrometre, '.'), "1 \xC2\xB5m = 0.001 mm");
    EXPECT_EQ(FactorText(Unit::MetrePerMinute, ','), "1 m/min = 1000/60 mm/s");
    EXPECT_EQ(FactorText(Unit::Foot, '.'), "1 ft = 0.3048 m");
}

TEST(Units, CaptionsAndMessages) {
    EXPECT_EQ(CaptionInUnit(kRollFields[2].caption, Unit::Mil), "Tloušťka etikety [mil]");
    EXPECT_EQ(CaptionInUnit(kRollFields[4].englishCaption, Unit::MetrePerMinute),
              "Print speed [m/min]");
    EXPECT_EQ(CaptionInUnit("Mezera", Unit::Inch), "Mezera [in]");
    EXPECT_EQ(UnknownUnitMessage(Quantity::Thickness, "cm", Language::English),
              "'cm' is not a unit of the thickness; use mm, um, mil or in");
    EXPECT_EQ(UnknownUnitMessage(Quantity::Thickness, "cm", Language::Czech),
              "'cm' není jednotka tloušťky; zadejte mm, \xC2\xB5m, mil nebo in");
    EXPECT_EQ(UnknownUnitMessage(Quantity::Diameter, "mil", Language::English),
              "'mil' is not a unit of the diameter; use mm or in");
    EXPECT_EQ(UnknownUnitMessage(Quantity::Speed, "ips", Language::Czech),
              "'ips' není jednotka rychlosti; zadejte mm/s, in/s nebo m/min");
    EXPECT_EQ(NotANumberMessage("Mezera [in]", "0.1x", ',', Language::English),
              "Mezera [in]: '0.1x' is not a number (the decimal separator is ',')");
    EXPECT_EQ(NotANumberMessage("Mezera [in]", "0.1x", ',', Language::Czech),
              "Mezera [in]: '0.1x' není číslo (desetinný oddělovač je ',')");
}

}  // namespace
}  // namespace tuvek
