#include "Form.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "TabCycle.h"

namespace {

TFormHost* Host = nullptr;  // the application, not owned

// RegisterWindowMessage gives the messages from here to 0xFFFF.
constexpr UINT kFirstRegisteredMessage = 0xC000;

void CollectTabStops(const TWinControl& parent, std::vector<TWinControl*>& stops) {
    for (TControl* control : parent.Controls())
        if (auto* windowed = dynamic_cast<TWinControl*>(control)) {
            if (windowed->TabStop() && windowed->CanFocus())
                stops.push_back(windowed);
            CollectTabStops(*windowed, stops);
        }
}

// Tells the form to run the first of its posted actions.
UINT PostedActionMessage() {
    static const UINT message = RegisterWindowMessageW(L"Ostrafel.PostedAction");
    return message;
}

}  // namespace

TFormHost* TForm::SetHost(TFormHost* host) { return std::exchange(Host, host); }

TForm::TForm(TComponent* AOwner) : TForm(AOwner, TWindowLater{}) { CreateHandle(); }

TForm::TForm(TComponent* AOwner, TWindowLater) : TWinControl(AOwner) { SetColor(clBtnFace); }

TForm::~TForm() {
    // The window goes first, so that no message reaches the form or its
    // handlers while the controls go.
    DestroyHandle();
    DestroyComponents();
}

void TForm::CreateParams(TCreateParams& params) {
    TWinControl::CreateParams(params);
    params.ClassName = L"OstrafelForm";
    // A dialog frame: caption with the close button only, no icon, fixed size.
    params.Style = WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    params.ExStyle = WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE | WS_EX_CONTROLPARENT;
    if (HWND owner = Host ? Host->FormOwner() : nullptr)
        params.WndParent = owner;
    else
        params.ExStyle |= WS_EX_APPWINDOW;
}

void TForm::Show(int showCommand) {
    ShowWindow(Handle(), showCommand);
}

void TForm::Close() { PostMessageW(Handle(), WM_CLOSE, 0, 0); }

int TForm::ClientWidth() const {
    RECT client{};
    GetClientRect(Handle(), &client);
    return client.right;
}

int TForm::ClientHeight() const {
    RECT client{};
    GetClientRect(Handle(), &client);
    return client.bottom;
}

void TForm::SetClientSize(int width, int height) {
    FRequestedClientSize = SIZE{width, height};
    if (!HandleAllocated()) {
        // The window to be made gets the frame that the platform computes for
        // its styles; HandleCreated measures it.
        TCreateParams params;
        CreateParams(params);
        RECT bounds{0, 0, width, height};
        AdjustWindowRectEx(&bounds, params.Style, FALSE, params.ExStyle);
        SetBounds(Left(), Top(), bounds.right - bounds.left, bounds.bottom - bounds.top);
        return;
    }
    // The frame's size depends on the monitor's density; measure it rather
    // than compute it.
    RECT window{};
    GetWindowRect(Handle(), &window);
    const int frameWidth = (window.right - window.left) - ClientWidth();
    const int frameHeight = (window.bottom - window.top) - ClientHeight();
    SetBounds(window.left, window.top, width + frameWidth, height + frameHeight);
}

SIZE TForm::RequestedClientSize() const {
    return FRequestedClientSize.value_or(SIZE{ClientWidth(), ClientHeight()});
}

std::vector<TWinControl*> TForm::TabCycle() const {
    std::vector<TWinControl*> stops;
    CollectTabStops(*this, stops);
    std::stable_sort(stops.begin(), stops.end(), [](const TWinControl* a, const TWinControl* b) {
        return a->TabOrder() < b->TabOrder();
    });
    return stops;
}

void TForm::SelectNext(bool forward) {
    const std::vector<TWinControl*> cycle = TabCycle();
    if (cycle.empty())
        return;
    std::optional<std::size_t> current;
    if (auto found = std::find(cycle.begin(), cycle.end(), FActiveControl); found != cycle.end())
        current = static_cast<std::size_t>(found - cycle.begin());
    cycle[NextInCycle(cycle.size(), current, forward)]->SetFocus();
}

void TForm::Post(std::function<void()> action) {
    FPosted.push_back(std::move(action));
    AskToRunPosted();
}

void TForm::AskToRunPosted() {
    // Never to a null window: that would be a message of the thread's, which
    // no window receives.
    if (HandleAllocated())
        PostMessageW(Handle(), PostedActionMessage(), 0, 0);
}

void TForm::HandleCreated() {
    TWinControl::HandleCreated();
    // A client size asked for before the window was made: where the frame is
    // not as computed (another density on the form's monitor), it is put right.
    if (FRequestedClientSize) {
        RECT client{};
        GetClientRect(Handle(), &client);
        if (client.right != FRequestedClientSize->cx || client.bottom != FRequestedClientSize->cy)
            SetClientSize(FRequestedClientSize->cx, FRequestedClientSize->cy);
    }
    // What waited for a window, or was posted to the window this one replaces.
    if (!FPosted.empty())
        AskToRunPosted();
}

void TForm::RunPosted() {
    // All that waits now; what these actions post comes with its own message.
    std::deque<std::function<void()>> due;
    due.swap(FPosted);
    const std::weak_ptr<const void> alive = Alive();
    while (!due.empty()) {
        // Off the queue first: the action may destroy the form.
        const std::function<void()> action = std::move(due.front());
        due.pop_front();
        try {
            action();
        } catch (...) {
            if (!alive.expired() && !due.empty()) {
                // The rest run with a message of their own, before later ones.
                FPosted.insert(FPosted.begin(), std::make_move_iterator(due.begin()),
                               std::make_move_iterator(due.end()));
                AskToRunPosted();
            }
            throw;
        }
        if (alive.expired())
            return;
    }
}

bool TForm::PassBroadcast(UINT message, WPARAM wParam, LPARAM lParam) {
    if (!Host)
        return true;
    // What the host does with it may close the program, and the form with it.
    const std::weak_ptr<const void> alive = Alive();
    Host->FormHeardBroadcast(*this, message, wParam, lParam);
    return !alive.expired();
}

bool TForm::TakesInput() const {
    return HandleAllocated() && IsWindowEnabled(Handle()) && FModalBoxes == 0;
}

TForm::TModalBox::TModalBox(TForm& form) : FForm(&form), FAlive(form.Alive()) {
    ++FForm->FModalBoxes;
}

TForm::TModalBox::~TModalBox() {
    if (FormAlive())
        --FForm->FModalBoxes;
}

bool TForm::ShowModalBox(const std::function<void(HWND owner)>& show) {
    if (!HandleAllocated())
        return true;
    const TModalBox modal(*this);
    show(Handle());
    return modal.FormAlive();
}

bool TForm::DialogKey(WPARAM key, LPARAM keyData) {
    if (!TakesInput())
        return false;
    if (OnShortCut) {
        const std::weak_ptr<const void> alive = Alive();
        bool handled = false;
        // Bit 30 of the key data: the key was already down.
        RaiseEvent(OnShortCut, this, static_cast<unsigned>(key), (keyData & (1 << 30)) != 0,
                   handled);
        // A shortcut that closed the form for good has been handled.
        if (handled || alive.expired())
            return true;
    }
    if (key != VK_TAB || GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0)
        return false;
    // Keyboard use: let the controls show their focus cues.
    SendMessageW(Handle(), WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
    SelectNext(GetKeyState(VK_SHIFT) >= 0);
    return true;
}

void TForm::FocusChanged(TWinControl* control) {
    TWinControl* previous = std::exchange(FActiveControl, control);
    if (previous && previous != control)
        Exit(*previous);
}

void TForm::ControlDestroying(TWinControl* control) {
    if (FActiveControl == control)
        FActiveControl = nullptr;
}

const TAccessibilityLibrary* TForm::Accessibility() {
    return Host ? Host->Accessibility() : nullptr;
}

void TForm::FocusActiveControl() {
    // A control whose window is being rebuilt gets the focus back itself.
    if (FActiveControl && !FActiveControl->HandleAllocated())
        return;
    if (FActiveControl && FActiveControl->CanFocus()) {
        FActiveControl->SetFocus();
        return;
    }
    const std::vector<TWinControl*> cycle = TabCycle();
    if (!cycle.empty())
        cycle.front()->SetFocus();
}

LRESULT TForm::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == PostedActionMessage()) {
        RunPosted();
        return 0;
    }
    switch (message) {
    case WM_SHOWWINDOW:
        if (wParam && !FShown) {
            FShown = true;
            const std::weak_ptr<const void> alive = Alive();
            RaiseEvent(OnShow, this);
            if (alive.expired())
                return 0;
        }
        break;
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam)) {
            FocusActiveControl();
            return 0;
        }
        break;
    case WM_SETFOCUS:
        FocusActiveControl();
        return 0;
    case WM_CLOSE:
        ShowWindow(Handle(), SW_HIDE);
        if (Host)
            Host->FormClosed(*this);
        return 0;
    case WM_DPICHANGED:
        // The window keeps its pixel sizes on every monitor.
        return 0;
    case WM_SETTINGCHANGE:
        if (!PassBroadcast(message, wParam, lParam))
            return 0;
        break;
    default:
        if (message >= kFirstRegisteredMessage && !PassBroadcast(message, wParam, lParam))
            return 0;
        break;
    }
    return TWinControl::WndProc(message, wParam, lParam);
}
