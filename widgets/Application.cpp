#include "Application.h"

#include <commctrl.h>

#include "ApplicationRules.h"
#include "FailureReport.h"

TApplication* Application = nullptr;

namespace {

std::wstring ExecutablePath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

int ScreenPixelsPerInch() {
    // A memory DC like the screen's, had without asking the window server.
    const UniqueMemoryDC screen(CreateCompatibleDC(nullptr));
    return GetDeviceCaps(screen.get(), LOGPIXELSY);
}

// The form of one of the program's windows: the window's top-level window,
// or the first of its owners, that is a form; null for none.
TForm* FormOf(HWND window) {
    for (HWND top = GetAncestor(window, GA_ROOT); top; top = GetWindow(top, GW_OWNER))
        if (auto* form = dynamic_cast<TForm*>(TWinControl::FromHandle(top)))
            return form;
    return nullptr;
}

BOOL CALLBACK FindShownForm(HWND window, LPARAM found) {
    auto* form = IsWindowVisible(window) ? FormOf(window) : nullptr;
    if (!form)
        return TRUE;
    *reinterpret_cast<TForm**>(found) = form;
    return FALSE;
}

int StartupShowCommand() {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    GetStartupInfoW(&startup);
    return (startup.dwFlags & STARTF_USESHOWWINDOW) ? startup.wShowWindow : SW_SHOWDEFAULT;
}

}  // namespace

TApplication::TApplication()
    : TComponent(nullptr),
      FTitle(ApplicationTitleFromPath(ExecutablePath())),
      FPixelsPerInch(ScreenPixelsPerInch()),
      FTaskbarCreated(RegisterWindowMessageW(L"TaskbarCreated")) {
    // Message-only: no window of the window system's to make, and no icon to
    // hand it, before the main form. The system's broadcasts come through the
    // main form (FormHeardBroadcast).
    FWindow = std::make_unique<TMessageWindow>(
        FTitle, [this](UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
            return HandleApplicationMessage(message, wParam, lParam, result);
        });
    Application = this;
    FPreviousHost = TForm::SetHost(this);
    FPreviousSink = SetFailureSink(
        [this](const std::exception_ptr& failure) { HandleException(failure); });
}

TApplication::~TApplication() {
    DestroyComponents();
    FMainForm = nullptr;
    SetFailureSink(std::move(FPreviousSink));
    TForm::SetHost(FPreviousHost);
    if (Application == this)
        Application = nullptr;
}

HICON TApplication::Icon() const {
    // Loaded when first asked for: nothing of the window shows it.
    if (!FIconLoaded) {
        FIcon = static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), L"MAINICON", IMAGE_ICON,
                                              0, 0, LR_DEFAULTSIZE | LR_SHARED));
        FIconLoaded = true;
    }
    return FIcon;
}

HWND TApplication::FormOwner() const { return MainFormOnTaskbar ? nullptr : Handle(); }

void TApplication::FormClosed(TForm& form) {
    if (&form == FMainForm)
        Terminate();
}

void TApplication::FormHeardBroadcast(TForm& form, UINT message, WPARAM wParam, LPARAM lParam) {
    // Each top-level window hears a broadcast: the main form's copy is the one.
    if (&form != FMainForm)
        return;
    LRESULT ignored = 0;
    HandleApplicationMessage(message, wParam, lParam, ignored);
}

void TApplication::Initialize() {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
}

const TAccessibilityLibrary* TApplication::Accessibility() {
    if (GetWindowThreadProcessId(Handle(), nullptr) != GetCurrentThreadId())
        return nullptr;
    // Tried once: a system without the libraries stays without them.
    if (!FAccessibility)
        FAccessibility = std::make_unique<TAccessibilityLibrary>();
    return FAccessibility->Loaded() ? FAccessibility.get() : nullptr;
}

void TApplication::Run() {
    if (FMainForm)
        FMainForm->Show(MainFormShowCommand(StartupShowCommand()));
    MSG message;
    while (!FTerminated && GetMessageW(&message, nullptr, 0, 0) > 0)
        ProcessMessage(message);
    FTerminated = true;
}

bool TApplication::ProcessMessages() {
    MSG message;
    while (!FTerminated && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT)
            FTerminated = true;
        else
            ProcessMessage(message);
    }
    return !FTerminated;
}

void TApplication::Terminate() {
    if (!FTerminated)
        PostQuitMessage(0);
}

void TApplication::ProcessMessage(MSG& message) {
    try {
        if (IsDialogKey(message))
            return;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    } catch (...) {
        ::HandleException(std::current_exception());
    }
}

// Keys that the form handles before its controls: shortcuts and the keys that
// move the focus.
bool TApplication::IsDialogKey(const MSG& message) {
    if (message.message != WM_KEYDOWN)
        return false;
    auto* form = dynamic_cast<TForm*>(TWinControl::FromHandle(GetAncestor(message.hwnd, GA_ROOT)));
    return form && form->DialogKey(message.wParam, message.lParam);
}

TForm* TApplication::ReportingForm() const {
    // The active window is this thread's, or none: another program's never counts.
    if (TForm* active = FormOf(GetActiveWindow()))
        return active;
    if (FMainForm && FMainForm->HandleAllocated())
        return FMainForm;
    TForm* shown = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindShownForm, reinterpret_cast<LPARAM>(&shown));
    return shown;
}

bool TApplication::HandleApplicationMessage(UINT message, WPARAM, LPARAM lParam, LRESULT& result) {
    if ((message == WM_SETTINGCHANGE &&
         IsIntlSettingsSection(reinterpret_cast<const wchar_t*>(lParam))) ||
        (message == FTaskbarCreated && FTaskbarCreated != 0)) {
        SetThreadLocale(LOCALE_USER_DEFAULT);
        RaiseEvent(OnRegionalSettingsChange, this);
        result = 0;
        return true;
    }
    return false;
}

void TApplication::HandleException(const std::exception_ptr& failure) {
    if (HWND capture = GetCapture())
        SendMessageW(capture, WM_CANCELMODE, 0, 0);
    const std::optional<std::wstring> text = FailureReportText(failure);
    if (!text)
        return;
    const auto show = [&](HWND owner) {
        MessageBoxW(owner, text->c_str(), FTitle.c_str(), MB_OK | MB_ICONERROR);
    };
    if (TForm* form = ReportingForm())
        form->ShowModalBox(show);
    else
        // No form to sit over: nothing of the program's takes input, and the
        // box stands by itself.
        show(nullptr);
}

int MainFormShowCommand(int startupShowCommand) {
    switch (startupShowCommand) {
    case SW_SHOWMAXIMIZED:
        return SW_SHOWMAXIMIZED;
    case SW_SHOWMINNOACTIVE:
        return SW_SHOWMINNOACTIVE;
    default:
        return SW_SHOWNORMAL;
    }
}
