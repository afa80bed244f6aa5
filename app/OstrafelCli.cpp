// ostrafel-cli: the whole calculation without a window, for scripts.
//
//   ostrafel-cli [--decimal-separator=C] [ENTRY...]
//
// Each ENTRY is one entry text; with none, entries are read from standard input,
// one per line. Each entry gives one line of JSON on standard output.
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "CalculationOutcome.h"
#include "CliText.h"
#include "FormatSettings.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace ostrafel::cli {
namespace {

using Json = nlohmann::ordered_json;

// Maps each outcome kind to the name written under "kind". A value outside the three enumerators
// falls out of the switch and yields an empty name.
const char* KindName(OutcomeKind kind) {
    switch (kind) {
    case OutcomeKind::InvalidEntry:
        return "InvalidEntry";
    case OutcomeKind::OutOfRange:
        return "OutOfRange";
    case OutcomeKind::Computed:
        return "Computed";
    }
    return "";
}

// Evaluates one entry and renders it as one JSON object whose keys keep insertion order
// (ordered_json). InvalidEntry gives entry, kind, message and writeBack. OutOfRange adds sfu.
// Computed drops message and adds sfu, gpm, writeBack, result and captions.
std::string DescribeOutcome(std::u16string_view entry) {
    const CalculationOutcome outcome = EvaluateEntry(entry);
    Json line;
    line["entry"] = Utf16ToUtf8(entry);
    line["kind"] = KindName(outcome.Kind);
    // Only the two failing kinds carry a message.
    if (outcome.Kind != OutcomeKind::Computed)
        line["message"] = Utf16ToUtf8(outcome.MessageText);
    // A load outside the table has no demand: its "gpm" is left out rather than
    // printed as a number that a reader could take for one.
    if (outcome.Kind != OutcomeKind::InvalidEntry)
        line["sfu"] = ShortestText(outcome.SFU);
    if (outcome.Kind == OutcomeKind::Computed)
        line["gpm"] = ShortestText(outcome.GPM);
    // writeBack is present for every kind, as null when the outcome proposes no replacement text.
    line["writeBack"] =
        outcome.EntryWriteBack ? Json(Utf16ToUtf8(*outcome.EntryWriteBack)) : Json(nullptr);
    if (outcome.Kind == OutcomeKind::Computed) {
        line["result"] = Utf16ToUtf8(outcome.ResultText);
        // Starts with an empty array, so a computed outcome with no captions still prints
        // "captions":[].
        line["captions"] = Json::array();
        for (const auto& caption : outcome.CopyCaptions)
            line["captions"].push_back(Utf16ToUtf8(caption));
    }
    // Indent -1 keeps the object on one line, which the one-line-per-entry output needs. The
    // replace handler writes U+FFFD for invalid UTF-8 instead of throwing.
    return line.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// The command line after parsing. An empty decimalSeparator keeps the separator read from the
// system settings.
struct Options {
    std::optional<char16_t> decimalSeparator;
    std::vector<std::u16string> entries;
};

// Returns an error message for a usage error.
std::optional<std::string> ParseArguments(const std::vector<std::u16string>& args,
                                          Options& options) {
    const std::u16string separatorOption = u"--decimal-separator=";
    bool optionsEnded = false;
    for (const auto& arg : args) {
        // An argument counts as an option only when "--" is followed by a letter, so entries such
        // as "-5" or "--5" stay entries.
        const bool looksLikeOption =
            arg.size() > 2 && arg[0] == u'-' && arg[1] == u'-' &&
            ((arg[2] >= u'a' && arg[2] <= u'z') || (arg[2] >= u'A' && arg[2] <= u'Z'));
        // After "--", every argument is an entry, even one that looks like an option.
        if (!optionsEnded && arg == u"--") {
            optionsEnded = true;
        } else if (!optionsEnded && arg.starts_with(separatorOption)) {
            const std::u16string value = arg.substr(separatorOption.size());
            // Accepts exactly one UTF-16 unit that is not a surrogate half. "," passes, while "ab"
            // and any character needing two units fail. A repeated option overrides the earlier
            // one.
            if (value.size() != 1 || (value[0] >= 0xD800 && value[0] <= 0xDFFF))
                return "--decimal-separator takes exactly one character";
            options.decimalSeparator = value[0];
        } else if (!optionsEnded && looksLikeOption) {
            return "unknown option " + Utf16ToUtf8(arg);
        } else {
            options.entries.push_back(arg);
        }
    }
    // No message means success, with entries and separator left in options.
    return std::nullopt;
}

// Writes the bytes by length, then a bare '\n'.
void PrintLine(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
}

int Run(const std::vector<std::u16string>& args) {
    Options options;
    if (const auto error = ParseArguments(args, options)) {
        std::fprintf(stderr, "ostrafel-cli: %s (usage: ostrafel-cli [--decimal-separator=C] "
                             "[ENTRY...])\n",
                     error->c_str());
        // Usage errors exit with 2 before any entry is evaluated.
        return 2;
    }

    // Reads the system's number settings first, so the separator from the command line overrides
    // them instead of being overwritten by them.
    GetFormatSettings();
    if (options.decimalSeparator)
        FormatSettings.DecimalSeparator = *options.decimalSeparator;

    // Entries given as arguments mean standard input is not read.
    if (!options.entries.empty()) {
        for (const auto& entry : options.entries)
            PrintLine(DescribeOutcome(entry));
    } else {
        std::string line;
        while (std::getline(std::cin, line)) {
            // Strips a trailing CR so that CR LF input gives the same entry as LF input. On
            // Windows, standard input is in binary mode and keeps the CR.
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            PrintLine(DescribeOutcome(Utf8ToUtf16(line)));
        }
    }
    // Output goes through stdio, so it is flushed once at the end.
    std::fflush(stdout);
    return 0;
}

} // namespace
} // namespace ostrafel::cli

#ifdef _WIN32
// On Windows, wchar_t holds UTF-16 units, so arguments are taken as char16_t without conversion.
int wmain(int argc, wchar_t** argv) {
    // Exact bytes in both directions: no CR LF translation.
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    std::vector<std::u16string> args;
    for (int i = 1; i < argc; ++i)
        args.emplace_back(reinterpret_cast<const char16_t*>(argv[i]));
    return ostrafel::cli::Run(args);
}
#else
// Arguments are taken as UTF-8 and converted to UTF-16 for the parser.
int main(int argc, char** argv) {
    std::vector<std::u16string> args;
    for (int i = 1; i < argc; ++i)
        args.push_back(ostrafel::cli::Utf8ToUtf16(argv[i]));
    return ostrafel::cli::Run(args);
}
#endif
