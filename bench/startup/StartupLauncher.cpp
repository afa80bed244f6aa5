// Start-up time of a Windows program: from CreateProcess until its main window is
// on screen and painted, then the window is closed. The program and its
// references are started in turn, so that all meet the same machine load, and
// the program's median is compared with each reference's. A reference written
// REFERENCE.exe@RATIO carries a target: the program's median at most RATIO
// times the reference's; without any, the first reference carries 1.10. The
// others are shown for comparison. The fastest
// start of each is shown too: where other work loads the machine, the medians
// scatter, and the fastest starts come closest to an unloaded machine.
//
//   startup-launcher RUNS PROGRAM.exe REFERENCE.exe[@RATIO] [REFERENCE.exe[@RATIO]...]
//   startup-launcher --breakdown RUNS BREAKDOWN.exe [BREAKDOWN.exe...]
//
// With --breakdown it starts programs that stamp their steps (StartupStamps.h:
// the program's step-by-step twin, the same window's) in turn, RUNS times, and
// prints for each the median time of each stamp since CreateProcess and the
// median step before it.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "KernelObject.h"

namespace {

constexpr DWORD kTimeoutMs = 30000;
constexpr double kDefaultTargetRatio = 1.10;

double NowMs() {
    LARGE_INTEGER frequency, count;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&count);
    return 1000.0 * static_cast<double>(count.QuadPart) / static_cast<double>(frequency.QuadPart);
}

struct WindowSearch {
    DWORD ProcessId;
    HWND Found = nullptr;
};

BOOL CALLBACK MatchVisibleWindow(HWND window, LPARAM search) {
    auto& wanted = *reinterpret_cast<WindowSearch*>(search);
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    if (processId == wanted.ProcessId && IsWindowVisible(window) && !GetWindow(window, GW_OWNER)) {
        wanted.Found = window;
        return FALSE;
    }
    return TRUE;
}

// The first visible unowned top-level window of the process, or null.
HWND VisibleMainWindow(DWORD processId) {
    WindowSearch search{processId};
    EnumWindows(MatchVisibleWindow, reinterpret_cast<LPARAM>(&search));
    return search.Found;
}

BOOL CALLBACK FindUnpainted(HWND window, LPARAM unpainted) {
    if (IsWindowVisible(window) && GetUpdateRect(window, nullptr, FALSE)) {
        *reinterpret_cast<bool*>(unpainted) = true;
        return FALSE;
    }
    return TRUE;
}

// True once neither the window nor any of its visible controls waits to be painted.
bool IsPainted(HWND window) {
    bool unpainted = false;
    FindUnpainted(window, reinterpret_cast<LPARAM>(&unpainted));
    if (!unpainted) {
        EnumChildWindows(window, FindUnpainted, reinterpret_cast<LPARAM>(&unpainted));
    }
    return !unpainted;
}

template <class Condition> void WaitUntil(Condition condition, double deadline, const char* what) {
    while (!condition()) {
        if (NowMs() > deadline) {
            throw std::runtime_error(std::string("timed out waiting until ") + what);
        }
        Sleep(1);
    }
}

// A started program: its process, its first thread and the process's id.
struct Started {
    UniqueKernelObject Process;
    UniqueKernelObject Thread;
    DWORD ProcessId;
};

Started Start(const std::wstring& program) {
    std::wstring commandLine = L"\"" + program + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION created{};
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &created)) {
        throw std::runtime_error("cannot start the program, error " +
                                 std::to_string(GetLastError()));
    }
    return {UniqueKernelObject(created.hProcess), UniqueKernelObject(created.hThread),
            created.dwProcessId};
}

// Milliseconds from the start of the program until its window is painted.
double TimeOneStart(const std::wstring& program) {
    double start = NowMs();
    Started created = Start(program);
    const UniqueKernelObject& process = created.Process;
    double deadline = start + kTimeoutMs;

    WaitForInputIdle(process.get(), kTimeoutMs);
    HWND window = nullptr;
    WaitUntil([&] { return (window = VisibleMainWindow(created.ProcessId)) != nullptr; },
              deadline, "the window is shown");
    WaitUntil([&] { return IsPainted(window); }, deadline, "the window is painted");
    double elapsed = NowMs() - start;

    PostMessageW(window, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(process.get(), kTimeoutMs) != WAIT_OBJECT_0) {
        TerminateProcess(process.get(), 1);
        throw std::runtime_error("the program did not end when its window was closed");
    }
    DWORD exitCode = 0;
    GetExitCodeProcess(process.get(), &exitCode);
    if (exitCode != 0) {
        throw std::runtime_error("the program ended with exit code " + std::to_string(exitCode));
    }
    return elapsed;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

std::wstring FileName(const std::wstring& path) {
    size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

double Fastest(const std::vector<double>& values) {
    return *std::min_element(values.begin(), values.end());
}

void PrintTimes(const std::wstring& program, const std::vector<double>& times) {
    std::wprintf(L"%-28ls median %8.1f ms, fastest %8.1f ms  (runs:", FileName(program).c_str(),
                 Median(times), Fastest(times));
    for (double t : times) {
        std::wprintf(L" %.1f", t);
    }
    std::wprintf(L")\n");
}

// One start of the breakdown program: its stamps, in order, as milliseconds
// since CreateProcess and what each marks.
std::vector<std::pair<double, std::string>> BreakdownOfOneStart(const std::wstring& program,
                                                                 const std::wstring& log) {
    DeleteFileW(log.c_str());
    SetEnvironmentVariableW(L"OSTRAFEL_BREAKDOWN_LOG", log.c_str());
    SetEnvironmentVariableW(L"OSTRAFEL_STARTUP_T0", std::to_wstring(NowMs()).c_str());
    const UniqueKernelObject process = Start(program).Process;
    if (WaitForSingleObject(process.get(), kTimeoutMs) != WAIT_OBJECT_0) {
        TerminateProcess(process.get(), 1);
        throw std::runtime_error("the breakdown program did not end");
    }
    std::vector<std::pair<double, std::string>> stamps;
    std::ifstream lines(log.c_str());
    double ms = 0;
    std::string what;
    while (lines >> ms && lines.get() && std::getline(lines, what)) {
        stamps.emplace_back(ms, what);
    }
    if (stamps.empty()) {
        throw std::runtime_error("the breakdown program wrote no stamps");
    }
    return stamps;
}

// The median of each stamp over the starts, in the order of the first start;
// a stamp that repeats within a start (a message dispatched twice) is told
// apart by its count.
class Breakdown {
  public:
    void Add(const std::vector<std::pair<double, std::string>>& stamps) {
        std::map<std::string, int> seen;
        double previous = 0;
        for (const auto& [ms, what] : stamps) {
            const int count = ++seen[what];
            const std::string key = count == 1 ? what : what + " (" + std::to_string(count) + ")";
            if (!FAt.count(key)) {
                FOrder.push_back(key);
            }
            FAt[key].push_back(ms);
            FStep[key].push_back(ms - previous);
            previous = ms;
        }
        ++FStarts;
    }

    void Print(const std::wstring& program) {
        std::wprintf(L"%ls, %d starts: median ms since CreateProcess, median ms since the stamp"
                     L" before\n", FileName(program).c_str(), FStarts);
        for (const std::string& key : FOrder) {
            std::wprintf(L"%9.2f %8.2f  %hs%ls\n", Median(FAt[key]), Median(FStep[key]),
                         key.c_str(),
                         static_cast<int>(FAt[key].size()) < FStarts ? L"  [not in every start]" : L"");
        }
    }

  private:
    int FStarts = 0;
    std::vector<std::string> FOrder;
    std::map<std::string, std::vector<double>> FAt, FStep;
};

// Starts each breakdown program in turn, RUNS times, and prints each one's stamps.
int PrintBreakdowns(int runs, const std::vector<std::wstring>& programs) {
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    const std::wstring log = std::wstring(folder) + L"ostrafel-startup-breakdown.txt";
    std::vector<Breakdown> breakdowns(programs.size());
    for (const std::wstring& program : programs) {
        BreakdownOfOneStart(program, log); // unmeasured, as the timed starts' first
    }
    for (int run = 0; run < runs; ++run) {
        for (size_t i = 0; i < programs.size(); ++i) {
            breakdowns[i].Add(BreakdownOfOneStart(programs[i], log));
        }
    }
    for (size_t i = 0; i < programs.size(); ++i) {
        breakdowns[i].Print(programs[i]);
    }
    DeleteFileW(log.c_str());
    return 0;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc >= 4 && std::wstring(argv[1]) == L"--breakdown" && _wtoi(argv[2]) > 0) {
        try {
            return PrintBreakdowns(_wtoi(argv[2]), std::vector<std::wstring>(argv + 3, argv + argc));
        } catch (const std::exception& failure) {
            std::fprintf(stderr, "startup-launcher: %s\n", failure.what());
            return 1;
        }
    }
    int runs = argc >= 4 ? _wtoi(argv[1]) : 0;
    if (runs < 1) {
        std::fwprintf(
            stderr, L"usage: startup-launcher RUNS PROGRAM.exe REFERENCE.exe[@RATIO] [REFERENCE.exe[@RATIO]...]\n"
                    L"       startup-launcher --breakdown RUNS BREAKDOWN.exe [BREAKDOWN.exe...]\n");
        return 2;
    }
    std::vector<std::wstring> programs(argv + 2, argv + argc);
    // The target ratio of each reference; 0 for none.
    std::vector<double> targets(programs.size());
    for (size_t i = 1; i < programs.size(); ++i) {
        if (size_t at = programs[i].rfind(L'@'); at != std::wstring::npos) {
            targets[i] = _wtof(programs[i].c_str() + at + 1);
            programs[i].resize(at);
        }
    }
    if (std::all_of(targets.begin(), targets.end(), [](double target) { return target == 0; })) {
        targets[1] = kDefaultTargetRatio;
    }
    std::vector<std::vector<double>> times(programs.size());
    try {
        // One unmeasured start each: the first start also loads the system's DLLs from disk.
        for (const std::wstring& program : programs) {
            TimeOneStart(program);
        }
        for (int run = 0; run < runs; ++run) {
            for (size_t i = 0; i < programs.size(); ++i) {
                times[i].push_back(TimeOneStart(programs[i]));
            }
        }
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "startup-launcher: %s\n", failure.what());
        return 1;
    }
    for (size_t i = 0; i < programs.size(); ++i) {
        PrintTimes(programs[i], times[i]);
    }
    const double program = Median(times[0]);
    for (size_t i = 1; i < programs.size(); ++i) {
        double ratio = program / Median(times[i]);
        std::wprintf(L"start-up ratio %ls / %ls: %.2f", FileName(programs[0]).c_str(),
                     FileName(programs[i]).c_str(), ratio);
        if (targets[i] > 0) {
            std::wprintf(L" (target <= %.2f: %ls)", targets[i],
                         ratio <= targets[i] ? L"met" : L"NOT met");
        }
        std::wprintf(L"; fastest starts %.2f\n", Fastest(times[0]) / Fastest(times[i]));
    }
    return 0;
}
