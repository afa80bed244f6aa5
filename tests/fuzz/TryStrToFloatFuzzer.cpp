// TryStrToFloat and TextToFloat on arbitrary texts under both separators:
// - a false result leaves Value untouched;
// - TextToFloat gives the same bits as the reading rules spelt out literally, with an
//   extended multiply and add for every digit (the library accumulates short digit
//   strings in an integer);
// - TryStrToFloat is TextToFloat's value rounded to double, or false beyond the doubles.
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "FuzzText.h"
#include "NumberReading.h"

namespace {

using namespace ostrafel;

// Compares the first ten bytes only, so bytes past them play no part. Any two NaNs count as equal
// whatever their bits.
bool SameExtended(Extended a, Extended b) {
    return std::memcmp(&a, &b, 10) == 0 || (std::isnan(a) && std::isnan(b));
}

[[gnu::noinline]] bool LiteralReadInScope(std::u16string_view text, char16_t sep, Extended& out) {
    // Reading stops at the first NUL; when there is none, find gives npos and substr keeps the
    // whole text.
    text = text.substr(0, text.find(u'\0'));
    std::size_t p = 0;
    // at yields NUL past the end, so every look-ahead below stops at the text's end without its
    // own bounds check.
    auto at = [&](std::size_t i) -> char16_t { return i < text.size() ? text[i] : u'\0'; };
    auto isDigit = [&](std::size_t i) { return at(i) >= u'0' && at(i) <= u'9'; };

    while (at(p) == u' ')
        ++p;
    // wordStart comes after the leading blanks but keeps the sign, so the special words below are
    // matched together with it.
    const std::size_t wordStart = p;
    const bool minus = at(p) == u'-';
    if (at(p) == u'+' || at(p) == u'-')
        ++p;
    Extended a = 0;
    long digits = 0;
    long fraction = 0;
    // Every digit, before or after the separator, costs one extended multiply by ten and then one
    // add. digits counts both kinds, so .5 and 5. are numbers while a lone separator is not.
    auto take = [&] {
        a = a * 10;
        a = a + (at(p) - u'0');
        ++p;
        ++digits;
    };
    while (isDigit(p))
        take();
    if (sep != u'\0' && at(p) == sep) {
        ++p;
        for (; isDigit(p); ++fraction)
            take();
    }
    bool number = digits > 0;
    int exponent = 0;
    if (number && (at(p) == u'E' || at(p) == u'e')) {
        ++p;
        const bool exponentMinus = at(p) == u'-';
        if (at(p) == u'+' || at(p) == u'-')
            ++p;
        number = isDigit(p);
        // Exponent digits stop being taken once the value reaches 500. For 1E5000 it builds 5, 50,
        // 500, the last 0 is left over, p misses the end and the text is not a number.
        while (isDigit(p) && exponent < 500)
            exponent = exponent * 10 + (at(p++) - u'0');
        if (exponentMinus)
            exponent = -exponent;
    }
    while (at(p) == u' ')
        ++p;
    // A number must use up the whole text after its trailing blanks. An accumulation that
    // overflowed to infinity is refused before any scaling.
    if (number && p == text.size()) {
        if (std::isinf(a))
            return false;
        // The scale is the exponent minus the count of fraction digits, clamped at -5120: 12.5E1
        // accumulates 125 and is scaled by 10^0.
        const Extended x = Pow10InScope(a, static_cast<int>(std::max(exponent - fraction, -5120L)));
        if (std::isinf(x))
            return false;
        out = minus ? -x : x;
        return true;
    }
    std::u16string word(text.substr(wordStart));
    for (char16_t& c : word)
        if (c >= u'a' && c <= u'z')
            c = static_cast<char16_t>(c - u'a' + u'A');
    constexpr Extended inf = std::numeric_limits<Extended>::infinity();
    // Only NAN, INF, +INF and -INF, in any letter case, are accepted; trailing blanks or a signed
    // NAN are not.
    if (word == u"NAN")
        out = std::numeric_limits<Extended>::quiet_NaN();
    else if (word == u"INF" || word == u"+INF")
        out = inf;
    else if (word == u"-INF")
        out = -inf;
    else
        return false;
    return true;
}

bool LiteralRead(std::u16string_view text, char16_t sep, Extended& out) {
    // The whole literal read runs while this scope object lives.
    ExtendedPrecisionScope scope;
    return LiteralReadInScope(text, sep, out);
}

void Check(bool condition) {
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::u16string text = test::TextFromFuzzBytes(data, size);
    for (const char16_t sep : {u'.', u','}) {
        TFormatSettings settings = TFormatSettings::Invariant();
        settings.DecimalSeparator = sep;

        // Both outputs start at 7. LiteralRead writes nothing when it fails, so the SameExtended
        // check also demands that a failing TextToFloat leave its value untouched.
        Extended extended = 7;
        Extended literal = 7;
        const bool extendedOk = TextToFloat(text, extended, settings);
        Check(extendedOk == LiteralRead(text, sep, literal));
        Check(SameExtended(extended, literal));

        // An exactly representable value, compared bit for bit after a failure.
        constexpr double kUntouched = -123.0625;
        double value = kUntouched;
        const bool ok = TryStrToFloat(text, value, settings);
        if (!ok) {
            Check(std::bit_cast<std::uint64_t>(value) == std::bit_cast<std::uint64_t>(kUntouched));
            // A failure beside a successful TextToFloat is allowed only for a finite value beyond
            // the double range, so NaN and infinity texts must succeed.
            Check(!extendedOk || (std::isfinite(extended) &&
                                  std::fabs(extended) > std::numeric_limits<double>::max()));
        } else {
            Check(extendedOk);
            const auto rounded = static_cast<double>(extended);
            // Any NaN matches any NaN here; every other result must equal the rounded extended
            // value bit for bit.
            Check(std::bit_cast<std::uint64_t>(value) == std::bit_cast<std::uint64_t>(rounded) ||
                  (std::isnan(value) && std::isnan(rounded)));
        }
    }
    return 0;
}
