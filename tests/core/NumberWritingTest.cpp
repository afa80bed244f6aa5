// Writing numbers: expected texts are derived by hand or with exact arithmetic
// (tools/number_model.py), not from the code under test.
#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "FloatTesting.h"
#include "NumberWriting.h"

namespace ostrafel {
namespace {

// The expected texts treat a NaN of either sign alike, which is why both kNaN and -kNaN rows
// appear below.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Starts from the invariant settings and changes only the decimal separator, so any difference
// from the invariant rows comes from the separator alone.
TFormatSettings WithSeparator(char16_t separator) {
    TFormatSettings settings = TFormatSettings::Invariant();
    settings.DecimalSeparator = separator;
    return settings;
}

// One table row: the value to write and its whole expected text. The value is Extended so that
// rows can hold extended limits beside doubles.
struct WriteCase {
    Extended value;
    std::u16string_view expected;
};

// Each code unit is converted to a char. This keeps the ASCII expected texts whole and lets gtest
// print both sides of a mismatch readably.
std::string Narrow(std::u16string_view text) {
    return std::string(text.begin(), text.end());
}

// %La prints the value in hexadecimal floating form, so a failure names the exact value of its row
// rather than a rounded decimal.
std::string Describe(Extended value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%La", value);
    return buffer;
}

// The rows pin the general form: at most 15 significant digits, rounded, with trailing zeros
// dropped. It uses fixed notation while the integer part has at most 15 digits and the value is at
// least 0.0001; otherwise it writes a mantissa and an E exponent with no plus sign or leading
// zeros. For example 0.1 + 0.2 is 0.30000000000000004, whose 15 digits 300000000000000 lose their
// zeros and give 0.3. Negative zero writes 0.
TEST(FloatToStr, Table) {
    const WriteCase cases[] = {
        {12.5, u"12.5"},
        {3, u"3"},
        {100, u"100"},
        {0.0, u"0"},
        {-0.0, u"0"},
        {-2.5, u"-2.5"},
        {0.1 + 0.2, u"0.3"},
        {1.0 / 3, u"0.333333333333333"},
        {2.0 / 3, u"0.666666666666667"},
        {100000000000000.5, u"100000000000001"},
        {999999999999999.0, u"999999999999999"},
        {1e15, u"1E15"},
        {1e16, u"1E16"},
        {123456789012345678.0, u"1.23456789012346E17"},
        {1e100, u"1E100"},
        {1e23, u"1E23"},
        {0.0001, u"0.0001"},
        {0.00001, u"1E-5"},
        {1.5e-7, u"1.5E-7"},
        {-1.5e-7, u"-1.5E-7"},
        // Exactly 1607.933372928154994951910339295864105224609375: the working digits
        // 160793337292815500 round up at the sixteenth.
        {1607.933372928155, u"1607.93337292816"},
        {20.36, u"20.36"},
        {237.016, u"237.016"},
        {1234567.0, u"1234567"},
        {std::numeric_limits<double>::max(), u"1.79769313486232E308"},
        {-std::numeric_limits<double>::max(), u"-1.79769313486232E308"},
        {std::numeric_limits<double>::min(), u"2.2250738585072E-308"},
        {std::numeric_limits<double>::denorm_min(), u"4.94065645841247E-324"},
        {std::numeric_limits<Extended>::max(), u"1.18973149535723E4932"},
        {std::numeric_limits<Extended>::denorm_min(), u"3.64519953188247E-4951"},
        // 274 * 2^-16445 = 9.98784671735798041...E-4949: a denormal whose scaling to 18
        // digits comes out one digit short.
        {274 * std::numeric_limits<Extended>::denorm_min(), u"9.98784671735798E-4949"},
        {kInf, u"INF"},
        {-kInf, u"-INF"},
        {kNaN, u"NAN"},
        {-kNaN, u"NAN"},
    };
    // EXPECT rather than ASSERT, so every row is checked and each failing row is named by its
    // hexadecimal value.
    for (const WriteCase& c : cases)
        EXPECT_EQ(Narrow(FloatToStr(c.value, TFormatSettings::Invariant())), Narrow(c.expected))
            << Describe(c.value);
}

// The separator replaces the point in fixed and in E form alike, and any char16_t is written as
// given, U+066B included.
TEST(FloatToStr, WritesTheGivenSeparator) {
    EXPECT_EQ(FloatToStr(12.5, WithSeparator(u',')), u"12,5");
    EXPECT_EQ(FloatToStr(1.5e-7, WithSeparator(u',')), u"1,5E-7");
    EXPECT_EQ(FloatToStr(3.75, WithSeparator(u',')), u"3,75");
    EXPECT_EQ(FloatToStr(0.001, WithSeparator(u'\u066B')), u"0\u066B001");
    EXPECT_EQ(FloatToStr(1234567.5, WithSeparator(u',')), u"1234567,5");
}

// The pattern 0.00 gives fixed notation with exactly two decimals, rounding the double's exact
// binary value half away from zero. A result that rounds to zero loses its sign, as -0.004 shows.
// Integer parts up to 18 digits are written in full, past the 15 digits of the general form: 1e16
// + 2 is exactly a double, so all 17 of its digits appear.
TEST(FormatFloat, TwoDecimals) {
    const WriteCase cases[] = {
        // An exact half rounds away from zero.
        {3.125, u"3.13"},
        {-3.125, u"-3.13"},
        {0.125, u"0.13"},
        {0.005, u"0.01"},
        {-0.005, u"-0.01"},
        // These doubles lie just below the half...
        {2.675, u"2.67"},
        {1.005, u"1.00"},
        {0.015, u"0.01"},
        {1.115, u"1.11"},
        {0.045, u"0.04"},
        {9.995, u"9.99"},
        // ... and these just above.
        {12.345, u"12.35"},
        {99.995, u"100.00"},
        {0, u"0.00"},
        {-0.0, u"0.00"},
        {-0.004, u"0.00"},
        {std::numeric_limits<double>::denorm_min(), u"0.00"},
        {0.5, u"0.50"},
        {0.05, u"0.05"},
        {-1.5, u"-1.50"},
        {1234.5, u"1234.50"},
        {5000, u"5000.00"},
        {20.36, u"20.36"},
        {237.016, u"237.02"},
        {460.232, u"460.23"},
        {123456789.125, u"123456789.13"},
        {1e16 + 2, u"10000000000000002.00"},
        {1e17, u"100000000000000000.00"},
        // From 10^18 on, the general form.
        {1e18, u"1E18"},
        {-1e18, u"-1E18"},
        {std::numeric_limits<double>::max(), u"1.79769313486232E308"},
        {kInf, u"INF"},
        {-kInf, u"-INF"},
        {kNaN, u"NAN"},
    };
    // Same row-by-row checking as the FloatToStr table, with the pattern fixed at 0.00.
    for (const WriteCase& c : cases)
        EXPECT_EQ(Narrow(FormatFloat(u"0.00", c.value, TFormatSettings::Invariant())),
                  Narrow(c.expected))
            << Describe(c.value);
}

// Both forms use the separator: the two-decimal form gives 3,13 and the general form from 10^18 on
// gives 1,5E18. The -0.001 row shows the sign dropped here too.
TEST(FormatFloat, WritesTheGivenSeparator) {
    EXPECT_EQ(FormatFloat(u"0.00", 3.125, WithSeparator(u',')), u"3,13");
    EXPECT_EQ(FormatFloat(u"0.00", -0.001, WithSeparator(u',')), u"0,00");
    EXPECT_EQ(FormatFloat(u"0.00", 1e18, WithSeparator(u',')), u"1E18");
    EXPECT_EQ(FormatFloat(u"0.00", 1.5e18, WithSeparator(u',')), u"1,5E18");
}

// Patterns other than 0.00, the empty one included, give the same texts as FloatToStr for these
// values.
TEST(FormatFloat, OtherPatternsGiveTheGeneralForm) {
    EXPECT_EQ(FormatFloat(u"#,##0.000", 3.125, TFormatSettings::Invariant()), u"3.125");
    EXPECT_EQ(FormatFloat(u"", 1e18, TFormatSettings::Invariant()), u"1E18");
}

// A record holds the digits without a point or trailing zeros, and Exponent places the point: the
// value is 0.Digits times 10^Exponent, so 1607.93... has Exponent 4. precision caps the
// significant digits and decimals caps the digits after the point. Zero of either sign gives no
// digits and Exponent 0, infinity 32767 and NaN -32768, with Negative false for zero and NaN.
TEST(FloatToDecimal, Records) {
    struct Case {
        Extended value;
        int precision;
        int decimals;
        int exponent;
        bool negative;
        const char* digits;
    };
    // Trace of -0.005 with two decimals: it rounds away from zero to -0.01, which is digits 1 with
    // Exponent -1, and Negative is kept. -0.004 rounds to nothing, so its digits are empty and the
    // sign is dropped, while Exponent stays -2. At precision 18 the working digits
    // 160793337292815500 lose their trailing zeros, leaving 16 digits.
    const Case cases[] = {
        {1607.933372928155, 15, 9999, 4, false, "160793337292816"},
        {-1607.933372928155, 18, 9999, 4, true, "1607933372928155"},
        {0.0, 15, 9999, 0, false, ""},
        {-0.0, 15, 9999, 0, false, ""},
        {kInf, 15, 9999, 32767, false, ""},
        {-kInf, 15, 9999, 32767, true, ""},
        {-kNaN, 15, 9999, -32768, false, ""},
        // The first digit to drop lies before the number: zero.
        {-0.0004, 18, 2, 0, false, ""},
        // The first digit to drop is the first digit.
        {-0.004, 18, 2, -2, false, ""},
        // Rounds away at the first working digit, or to nothing.
        {-0.005, 18, 2, -1, true, "1"},
        {0.004, 18, 3, -2, false, "4"},
        {999.5, 18, 0, 4, false, "1"},
        {0.5, 18, 0, 1, false, "1"},
        {0.4, 18, 0, 0, false, ""},
        {123.456, 2, 9999, 3, false, "12"},
        {1e-5, 15, 9999, -4, false, "1"},
        {5e-324, 15, 9999, -323, false, "494065645841247"},
    };
    for (const Case& c : cases) {
        // Digits is a NUL-terminated char array: it is compared with EXPECT_STREQ here and wrapped
        // in a string_view in a later test.
        TFloatRec rec;
        FloatToDecimal(rec, c.value, c.precision, c.decimals);
        SCOPED_TRACE(Describe(c.value) + " " + std::to_string(c.precision) + " " +
                     std::to_string(c.decimals));
        EXPECT_EQ(rec.Exponent, c.exponent);
        EXPECT_EQ(rec.Negative, c.negative);
        EXPECT_STREQ(rec.Digits, c.digits);
    }
}

// The texts must match the invariant tables under every control word. 2.675 and 99.995 sit just
// either side of a half, and 1607.933372928155 rounds up at the sixteenth working digit, so a
// precision or rounding taken over from the caller could change them.
TEST(NumberWriting, SameTextsWhateverTheCallerX87State) {
    // The operands are extended before the caller's state changes: how a caller loads
    // its own doubles is the caller's business, only the writing is under test.
    constexpr std::array<Extended, 4> operands = {1607.933372928155, 1.0 / 3, 2.675, 99.995};
    for (const std::uint16_t word : test::kForeignX87ControlWords) {
        SCOPED_TRACE(::testing::Message() << "control word " << std::hex << word);
        // The lambda runs under the foreign word and its four texts come back as the array. The
        // settings are also built inside it, under that word.
        const auto texts = test::UnderX87ControlWord(word, [&] {
            const auto invariant = TFormatSettings::Invariant();
            return std::array{FloatToStr(operands[0], invariant),
                              FloatToStr(operands[1], invariant),
                              FormatFloat(u"0.00", operands[2], invariant),
                              FormatFloat(u"0.00", operands[3], invariant)};
        });
        EXPECT_EQ(texts[0], u"1607.93337292816");
        EXPECT_EQ(texts[1], u"0.333333333333333");
        EXPECT_EQ(texts[2], u"2.67");
        EXPECT_EQ(texts[3], u"100.00");
    }
}

// Digit development run without the scope, under whatever state the caller left:
// the digits may come out wrong, but the record keeps its shape.
TEST(FloatToDecimalInScope, RecordKeepsItsShapeUnderAnyX87State) {
    const Extended largest = std::numeric_limits<Extended>::max();
    const Extended smallest = std::numeric_limits<Extended>::denorm_min();
    // 0x112 * 2^-16445: rounding down scales it to fewer than 18 digits.
    const Extended denormal = 274 * smallest;
    // The values cover a short-scaling denormal, the extended limits, both ends of the double
    // range, and extended exponents near 4000 either way. They also include 99999999999999999.5,
    // whose eighteenth significant digit is its last.
    const std::array<Extended, 13> values = {
        denormal, 1607.933372928155, 1.0 / 3, 1e17L,    99999999999999999.5L,
        0.1L,     1e-300L,           1e300L,  1e-4000L, 1e4000L,
        largest,  -largest,          smallest};
    constexpr std::array<std::uint16_t, 7> words = {0x007F, 0x027F, 0x037F, 0x077F,
                                                    0x0B7F, 0x0F7F, 0x0C7F};
    for (const std::uint16_t word : words) {
        for (const Extended value : values) {
            // The two pairs the Records cases use: 15 significant digits with no decimal cap, and
            // 18 digits capped at two decimals.
            for (const auto& [precision, decimals] : {std::pair{15, 9999}, std::pair{18, 2}}) {
                const TFloatRec rec = test::UnderX87ControlWord(
                    word, [&] { return FloatToDecimalInScope(value, precision, decimals); });
                SCOPED_TRACE(::testing::Message() << std::hex << "control word " << word);
                const std::string_view digits(rec.Digits);
                // The shape every record must keep: at most 18 characters, all decimal digits,
                // and, when not empty, neither a leading nor a trailing zero.
                EXPECT_LE(digits.size(), 18u);
                EXPECT_EQ(digits.find_first_not_of("0123456789"), std::string_view::npos);
                if (!digits.empty()) {
                    EXPECT_NE(digits.front(), '0');
                    EXPECT_NE(digits.back(), '0');
                }
            }
        }
    }
}

// The int minimum is the only int whose magnitude no int can hold, so its row checks that the full
// text still comes out.
TEST(IntToStr, Table) {
    EXPECT_EQ(IntToStr(150), u"150");
    EXPECT_EQ(IntToStr(-5), u"-5");
    EXPECT_EQ(IntToStr(0), u"0");
    EXPECT_EQ(IntToStr(100), u"100");
    EXPECT_EQ(IntToStr(std::numeric_limits<int>::max()), u"2147483647");
    EXPECT_EQ(IntToStr(std::numeric_limits<int>::min()), u"-2147483648");
}

} // namespace
} // namespace ostrafel
