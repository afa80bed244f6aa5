// Time stamps of a start-up, for the step-by-step programs that
// `startup-launcher --breakdown` starts: the launcher puts the moment it called
// CreateProcess in OSTRAFEL_STARTUP_T0 (milliseconds of the performance
// counter) and the file for the stamps in OSTRAFEL_BREAKDOWN_LOG; the program
// marks its steps, stamps each window made on its thread (a CBT hook), runs its
// messages until its window is painted, each dispatch stamped, and writes one
// line per stamp, "milliseconds since CreateProcess<TAB>what".
#pragma once

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace startup_stamps {

inline double NowMs() {
    LARGE_INTEGER frequency, count;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&count);
    return 1000.0 * static_cast<double>(count.QuadPart) / static_cast<double>(frequency.QuadPart);
}

struct Stamp {
    double Ms;
    std::string What;
};

inline std::vector<Stamp>& Stamps() {
    static std::vector<Stamp> stamps;
    return stamps;
}

inline void Mark(std::string what) { Stamps().push_back({NowMs(), std::move(what)}); }

// The first of the program's own static constructors (the libraries' follow).
struct FirstStaticConstructor {
    FirstStaticConstructor() {
        Stamps().reserve(256);
        Mark("static initialisation begins");
    }
};
__attribute__((init_priority(101))) inline FirstStaticConstructor gFirstStaticConstructor;

inline std::string ClassOf(HWND window) {
    char name[64] = "";
    GetClassNameA(window, name, sizeof name);
    return name;
}

inline LRESULT CALLBACK StampWindowCreation(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND) {
        const CREATESTRUCTW& create = *reinterpret_cast<CBT_CREATEWNDW*>(lParam)->lpcs;
        std::string what = "create window " + ClassOf(reinterpret_cast<HWND>(wParam));
        if (create.lpszName && !IS_INTRESOURCE(create.lpszName) && *create.lpszName) {
            char text[64] = "";
            WideCharToMultiByte(CP_UTF8, 0, create.lpszName, -1, text, sizeof text - 1, nullptr,
                                nullptr);
            what += std::string(" \"") + text + "\"";
        }
        Mark(what);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// Stamps the windows made on this thread while it lives.
class WindowCreationStamps {
  public:
    WindowCreationStamps()
        : FHook(SetWindowsHookExW(WH_CBT, StampWindowCreation, nullptr, GetCurrentThreadId())) {}
    ~WindowCreationStamps() { UnhookWindowsHookEx(FHook); }
    WindowCreationStamps(const WindowCreationStamps&) = delete;
    WindowCreationStamps& operator=(const WindowCreationStamps&) = delete;

  private:
    HHOOK FHook;
};

inline BOOL CALLBACK FindUnpainted(HWND window, LPARAM unpainted) {
    if (IsWindowVisible(window) && GetUpdateRect(window, nullptr, FALSE)) {
        *reinterpret_cast<bool*>(unpainted) = true;
        return FALSE;
    }
    return TRUE;
}

// The launcher's test: neither the window nor a visible control waits to be painted.
inline bool IsPainted(HWND window) {
    bool unpainted = false;
    FindUnpainted(window, reinterpret_cast<LPARAM>(&unpainted));
    if (!unpainted) {
        EnumChildWindows(window, FindUnpainted, reinterpret_cast<LPARAM>(&unpainted));
    }
    return !unpainted;
}

// Runs the messages until window is painted, each dispatch stamped with the
// message and the class of its window.
inline void DispatchUntilPainted(HWND window) {
    MSG message;
    while (!IsPainted(window) && GetMessageW(&message, nullptr, 0, 0) > 0) {
        std::string what = message.message == WM_PAINT ? "WM_PAINT"
                                                        : "message " + std::to_string(message.message);
        what += " " + (message.hwnd ? ClassOf(message.hwnd) : std::string("(thread)"));
        TranslateMessage(&message);
        DispatchMessageW(&message);
        Mark("dispatched " + what);
    }
    Mark("window painted");
}

inline void WriteStamps() {
    wchar_t path[MAX_PATH] = L"";
    char origin[64] = "";
    if (!GetEnvironmentVariableW(L"OSTRAFEL_BREAKDOWN_LOG", path, MAX_PATH) ||
        !GetEnvironmentVariableA("OSTRAFEL_STARTUP_T0", origin, sizeof origin)) {
        return;
    }
    const double t0 = std::strtod(origin, nullptr);
    if (FILE* log = _wfopen(path, L"w")) {
        for (const Stamp& stamp : Stamps()) {
            std::fprintf(log, "%.3f\t%s\n", stamp.Ms - t0, stamp.What.c_str());
        }
        std::fclose(log);
    }
}

} // namespace startup_stamps
