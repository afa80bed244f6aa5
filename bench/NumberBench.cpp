// Number reading and writing against the standard library's conversions on the same
// numbers: std::from_chars for TryStrToFloat, std::to_chars (shortest, and fixed with two
// decimals) plus the UTF-16 text for FloatToStr and FormatFloat.
#include <charconv>
#include <string>
#include <string_view>

#include <benchmark/benchmark.h>

#include "NumberReading.h"
#include "NumberWriting.h"
#include "RatioReporter.h"

namespace {

using namespace ostrafel;

// Texts as the entry box holds them; the baseline reads the same number with ".".
struct ReadSample {
    // The part of the benchmark name after "TryStrToFloat/".
    const char* Name;
    std::u16string_view Text;
    // The decimal separator placed in the settings TryStrToFloat reads with.
    char16_t Separator;
    // The same number written with '.', since std::from_chars accepts no other separator.
    std::string_view BaselineText;
};
// The comma sample is the one where the entry text and the baseline text differ.
constexpr ReadSample kReadSamples[] = {
    {"22", u"22", u'.', "22"},
    {"1234.5", u"1234.5", u'.', "1234.5"},
    {"12,5", u"12,5", u',', "12.5"},
    {"2.5E-1", u"2.5E-1", u'.', "2.5E-1"},
};

// The settings are built once, before timing, so only the reading is measured. DoNotOptimize on
// the text stops the constant input from being folded, and on the result and value keeps the work
// from being dropped.
void ReadOurs(benchmark::State& state, const ReadSample& sample) {
    TFormatSettings settings = TFormatSettings::Invariant();
    settings.DecimalSeparator = sample.Separator;
    double value = 0;
    for (auto _ : state) {
        std::u16string_view text = sample.Text;
        benchmark::DoNotOptimize(text);
        benchmark::DoNotOptimize(TryStrToFloat(text, value, settings));
        benchmark::DoNotOptimize(value);
    }
}

void ReadBaseline(benchmark::State& state, const ReadSample& sample) {
    double value = 0;
    for (auto _ : state) {
        std::string_view text = sample.BaselineText;
        benchmark::DoNotOptimize(text);
        benchmark::DoNotOptimize(std::from_chars(text.data(), text.data() + text.size(), value));
        benchmark::DoNotOptimize(value);
    }
}

// Typical demands and loads as the result box shows them.
constexpr double kWriteSamples[] = {20.36, 237.016, 3.125, 460.232};

// Cycles through the samples so that no value is a compile-time constant. As i counts 0, 1, 2, 3,
// 4, the samples used are 0, 1, 2, 3, 0.
template <class Write> void WriteEach(benchmark::State& state, Write write) {
    std::size_t i = 0;
    for (auto _ : state) {
        double x = kWriteSamples[i++ % std::size(kWriteSamples)];
        benchmark::DoNotOptimize(x);
        benchmark::DoNotOptimize(write(x));
    }
}

// Widens each byte to one char16_t, which is enough because to_chars writes only ASCII. This way
// the baselines also build a UTF-16 string, as FloatToStr and FormatFloat do.
std::u16string Widen(const char* first, const char* last) {
    return std::u16string(first, last);
}

// Registers each measured benchmark beside one with the same name prefixed "baseline/", the
// pairing RunBenchmarksWithRatios uses to print ratios.
void Register() {
    for (const ReadSample& sample : kReadSamples) {
        const std::string name = std::string("TryStrToFloat/") + sample.Name;
        benchmark::RegisterBenchmark(name.c_str(), ReadOurs, sample);
        benchmark::RegisterBenchmark(("baseline/" + name).c_str(), ReadBaseline, sample);
    }
    const TFormatSettings invariant = TFormatSettings::Invariant();
    // The lambda holds its own copy of invariant, so it outlives Register's local.
    benchmark::RegisterBenchmark("FloatToStr", [=](benchmark::State& state) {
        WriteEach(state, [&](double x) { return FloatToStr(x, invariant); });
    });
    benchmark::RegisterBenchmark("baseline/FloatToStr", [](benchmark::State& state) {
        WriteEach(state, [](double x) {
            char buffer[32];
            // The shortest text that reads back to the same double, the counterpart of FloatToStr.
            return Widen(buffer, std::to_chars(buffer, buffer + sizeof buffer, x).ptr);
        });
    });
    benchmark::RegisterBenchmark("FormatFloat", [=](benchmark::State& state) {
        WriteEach(state, [&](double x) { return FormatFloat(u"0.00", x, invariant); });
    });
    benchmark::RegisterBenchmark("baseline/FormatFloat", [](benchmark::State& state) {
        WriteEach(state, [](double x) {
            char buffer[32];
            const auto end =
                std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed, 2).ptr;
            return Widen(buffer, end);
        });
    });
}

} // namespace

int main(int argc, char** argv) {
    // Benchmarks are registered at run time, so registration has to come before running them.
    Register();
    return ostrafel::bench::RunBenchmarksWithRatios(argc, argv);
}
