// The program's window as it first shows, made with plain Win32 calls: the same
// controls in their places with their texts, cue texts, fonts and colours, the
// same captions drawn in the same fonts, the rounded button and the logo (the
// picture prepared at build time at its size), but no widget layer. Started
// beside the program, it shows what the window costs the platform by itself.
// Built with OSTRAFEL_STARTUP_STAMPS (startup-same-window-breakdown), it stamps
// its steps as the program's step-by-step twin does, and ends once painted.
#include <windows.h>

#include <commctrl.h>

#include <cstdint>
#include <iterator>
#include <vector>

#include "PreparedPicture.h"
#include "ReferenceWindow.h"

#ifdef OSTRAFEL_STARTUP_STAMPS
#include "StartupStamps.h"
// With stamps enabled, each step records its label; otherwise STAMP expands to nothing.
#define STAMP(what) startup_stamps::Mark(what)
#else
#define STAMP(what)
#endif

// Supplies the logo's Width, Height and Pixels. It is called on every paint for the size.
TPreparedPicture PreparedLogo();

namespace {

constexpr COLORREF kCoral = 0x00507FFF;
constexpr COLORREF kWhite = 0x00FFFFFF;
constexpr COLORREF kButtonFill = 0x00F0F0F0;
// Marks a control whose text colour is its Fixed value instead of a system colour index.
constexpr int kSystem = -1; // a colour that follows the system: see Colour

// Returns fixed when the first argument is kSystem, and otherwise the current system colour at
// that index. For example, Colour(COLOR_WINDOWTEXT, 0) gives the system text colour.
COLORREF Colour(int systemIndexOrColour, COLORREF fixed) {
    return systemIndexOrColour == kSystem ? fixed : GetSysColor(systemIndexOrColour);
}

struct Font {
    const wchar_t* Face;
    int Height;
    BYTE Charset = DEFAULT_CHARSET;
    int Weight = FW_NORMAL;
};

// The height is negated so CreateFontW matches the character height in pixels instead of the cell
// height. Width 0 lets the system derive the width from the height.
HFONT MakeFont(const Font& font) {
    return CreateFontW(-font.Height, 0, 0, 0, font.Weight, FALSE, FALSE, FALSE, font.Charset, 0, 0,
                       0, 0, font.Face);
}

constexpr Font kCaptionFont{L"B Nazanin", 29, ARABIC_CHARSET};

// One child window: its class, text, cue text, styles, place in the parent's client area, font and
// colours.
struct Control {
    const wchar_t* ClassName;
    const wchar_t* Text;
    const wchar_t* Cue;
    DWORD Style;
    DWORD ExStyle;
    int Left, Top, Width, Height;
    Font TextFont;
    int TextColour; // a system colour's index, or kSystem for Fixed
    COLORREF Fixed;
    int BackColour; // a system colour's index
    // After showing, focus goes to the last control marked this way.
    bool TakesFocus = false;
};

constexpr DWORD kEntry = ES_CENTER | ES_AUTOHSCROLL | WS_TABSTOP;
constexpr DWORD kCheck = BS_AUTOCHECKBOX | WS_TABSTOP;
constexpr Font kSmall{L"Segoe UI", 18};
constexpr Font kLarge{L"Segoe UI", 36};
constexpr Font kCopy{L"Segoe UI", 29};
// Children are created in this order, which also sets the tab order. gWindow's Children and Fonts
// use the same indices, and kRoundButton points into this table.
const Control kControls[] = {
    {L"EDIT", L"", L"SCALE", kEntry, WS_EX_CLIENTEDGE, 0, 0, 61, 33, kSmall, kSystem, kWhite,
     COLOR_BACKGROUND},
    {L"EDIT", L"", L"Enter SFU", kEntry, WS_EX_CLIENTEDGE, 75, 113, 450, 56, kLarge,
     COLOR_WINDOWTEXT, 0, COLOR_WINDOW, true},
    {L"SameWindowButton", L"محاسبه", nullptr, 0, 0, 75, 215, 450, 60,
     {L"2  Titr", 36, ARABIC_CHARSET, FW_BOLD}, kSystem, 0, COLOR_BACKGROUND},
    {L"EDIT", L"", L"GPM Result", kEntry, WS_EX_CLIENTEDGE | WS_EX_RTLREADING, 75, 318, 450, 56,
     kLarge, COLOR_WINDOWTEXT, 0, COLOR_WINDOW},
    {L"BUTTON", L"FORM 1", nullptr, BS_PUSHBUTTON | WS_TABSTOP, 0, 75, 480, 450, 38, kCopy,
     COLOR_WINDOWTEXT, 0, COLOR_BACKGROUND},
    {L"BUTTON", L"FORM 2", nullptr, BS_PUSHBUTTON | WS_TABSTOP, 0, 75, 623, 450, 37, kCopy,
     COLOR_WINDOWTEXT, 0, COLOR_BACKGROUND},
    {L"BUTTON", L"FORM 3", nullptr, BS_PUSHBUTTON | WS_TABSTOP, 0, 75, 765, 450, 38, kCopy,
     COLOR_WINDOWTEXT, 0, COLOR_BACKGROUND},
    {L"BUTTON", L"", nullptr, kCheck, 0, 228, 827, 26, 27, kSmall, kSystem, kWhite,
     COLOR_BACKGROUND},
    {L"BUTTON", L"", nullptr, kCheck, 0, 498, 827, 27, 27, kSmall, kSystem, kWhite,
     COLOR_BACKGROUND},
    {L"BUTTON", L"", nullptr, kCheck, 0, 498, 891, 150, 25, kSmall, COLOR_WINDOWTEXT, 0,
     COLOR_BACKGROUND},
    {L"EDIT", L"", nullptr, ES_MULTILINE | ES_RIGHT | ES_READONLY | WS_TABSTOP, WS_EX_RTLREADING,
     25, 930, 552, 78, {L"Segoe UI", 22}, COLOR_WINDOW, 0, COLOR_BACKGROUND},
};
// The index of the "SameWindowButton" entry in kControls; it has to move whenever that entry
// moves.
constexpr int kRoundButton = 2;

// Box is in the parent's client coordinates. Alignment is a DT_ horizontal flag added to the flags
// every caption is drawn with.
struct Caption {
    const wchar_t* Text;
    RECT Box;
    UINT Alignment;
};

// The window's captions, drawn on its background; the title first.
const Caption kCaptions[] = {
    {L"CONVERT OSTRAFEL", {0, 25, 600, 85}, DT_CENTER},
    {L"کپی به اتوکد فرمت 1", {344, 413, 600, 470}, DT_LEFT},
    {L"کپی به اتوکد فرمت 2", {344, 555, 600, 612}, DT_LEFT},
    {L"کپی به اتوکد فرمت 3", {344, 698, 600, 755}, DT_LEFT},
    {L"آب سرد مصرفی", {75, 820, 300, 877}, DT_LEFT},
    {L"آبگرم مصرفی", {368, 820, 600, 877}, DT_LEFT},
    {L"نرم\u200Cافزار روی صفحه باشد", {0, 882, 490, 939}, DT_RIGHT},
};
// The top-left corner of the logo in the client area.
constexpr POINT kLogoAt{25, 990};

// State shared between wWinMain, which fills it, and the window procedures, which read it while
// painting and colouring.
struct Window {
    HWND Children[std::size(kControls)] = {};
    HFONT Fonts[std::size(kControls)] = {};
    HFONT TitleFont = nullptr;
    HFONT CaptionFont = nullptr;
    // The logo laid over the background, filled on the first paint.
    std::vector<std::uint32_t> Logo;
};
Window gWindow;

// The logo over the window's colour, once: its pixels are premultiplied.
std::vector<std::uint32_t> LogoOverBackground() {
    // Compositing adds the background weighted by the remaining transparency: out = src + round(bg
    // × (255 − alpha) / 255), clamped to 255, with alpha set opaque. For a channel of 64 with
    // alpha 128 over a background channel of 200, transparency is 127 and (200×127+127)/255 = 100,
    // giving 164.
    const TPreparedPicture logo = PreparedLogo();
    const COLORREF background = GetSysColor(COLOR_BACKGROUND);
    // Ordered blue, green, red because channel 0 is the lowest byte of a 32-bit DIB pixel.
    const std::uint32_t channels[3] = {GetBValue(background), GetGValue(background),
                                       GetRValue(background)};
    std::vector<std::uint32_t> pixels(logo.Pixels.begin(), logo.Pixels.end());
    for (std::uint32_t& pixel : pixels) {
        const std::uint32_t transparency = 255 - (pixel >> 24);
        std::uint32_t result = 0xFF000000u;
        for (int channel = 0; channel < 3; ++channel) {
            const std::uint32_t value =
                ((pixel >> (8 * channel)) & 0xFF) + (channels[channel] * transparency + 127) / 255;
            // Clamps any sum above 255.
            result |= (value > 255 ? 255 : value) << (8 * channel);
        }
        pixel = result;
    }
    return pixels;
}

void PaintWindow(HWND window) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    SetBkMode(dc, TRANSPARENT);
    for (const Caption& caption : kCaptions) {
        // The title is told apart from the other captions only by being the first element.
        const bool title = &caption == kCaptions;
        HGDIOBJ old = SelectObject(dc, title ? gWindow.TitleFont : gWindow.CaptionFont);
        SetTextColor(dc, title ? GetSysColor(COLOR_MENU) : kCoral);
        RECT box = caption.Box;
        DrawTextW(dc, caption.Text, -1, &box, DT_SINGLELINE | DT_TOP | DT_NOPREFIX | caption.Alignment);
        SelectObject(dc, old);
    }
    const TPreparedPicture logo = PreparedLogo();
    // Composes the logo once and keeps it, so later paints reuse the pixels and keep the
    // background colour of the first paint.
    if (gWindow.Logo.empty()) {
        gWindow.Logo = LogoOverBackground();
    }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = logo.Width;
    info.bmiHeader.biHeight = -logo.Height; // rows top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    // SetDIBitsToDevice copies pixels without blending, which is why the logo was composed over
    // the background beforehand.
    SetDIBitsToDevice(dc, kLogoAt.x, kLogoAt.y, static_cast<DWORD>(logo.Width),
                      static_cast<DWORD>(logo.Height), 0, 0, 0, static_cast<UINT>(logo.Height),
                      gWindow.Logo.data(), &info, DIB_RGB_COLORS);
    EndPaint(window, &paint);
}

// Draws the custom button: a borderless rounded rectangle with 8-pixel corner ellipses filling the
// client area, then its text centred in black with the font made for kRoundButton.
void PaintRoundButton(HWND button) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(button, &paint);
    RECT client;
    GetClientRect(button, &client);
    HBRUSH fill = CreateSolidBrush(kButtonFill);
    HGDIOBJ oldBrush = SelectObject(dc, fill);
    // NULL_PEN leaves the rounded rectangle without an outline.
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    RoundRect(dc, client.left, client.top, client.right, client.bottom, 8, 8);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    // The brush is deleted only after the old brush has been selected back.
    DeleteObject(fill);
    HGDIOBJ oldFont = SelectObject(dc, gWindow.Fonts[kRoundButton]);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, 0);
    DrawTextW(dc, kControls[kRoundButton].Text, -1, &client, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    SelectObject(dc, oldFont);
    EndPaint(button, &paint);
}

// The control's colours for the platform's drawing.
LRESULT ControlColours(HWND child, HDC dc) {
    // Looks the child up in the table. A window that is not found yields 0, so WindowProcedure
    // falls back to default handling. The returned brush is a system brush, which is not deleted.
    for (size_t i = 0; i < std::size(kControls); ++i) {
        if (gWindow.Children[i] == child) {
            const Control& control = kControls[i];
            SetTextColor(dc, Colour(control.TextColour, control.Fixed));
            SetBkColor(dc, GetSysColor(control.BackColour));
            return reinterpret_cast<LRESULT>(GetSysColorBrush(control.BackColour));
        }
    }
    return 0;
}

// Paints the captions and the logo itself. It answers the WM_CTLCOLOR messages, where wParam is
// the child's device context and lParam the child, with the table's colours. Every other message,
// including WM_DESTROY, goes to QuitWhenDestroyed.
LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        PaintWindow(window);
        return 0;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
        if (LRESULT brush = ControlColours(reinterpret_cast<HWND>(lParam), reinterpret_cast<HDC>(wParam))) {
            return brush;
        }
        break;
    default:
        break;
    }
    return QuitWhenDestroyed(window, message, wParam, lParam);
}

// Window procedure of the "SameWindowButton" class, where only painting is custom.
LRESULT CALLBACK RoundButtonProcedure(HWND button, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        PaintRoundButton(button);
        return 0;
    }
    return DefWindowProcW(button, message, wParam, lParam);
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
    STAMP("entry point (static initialisation done)");
#ifdef OSTRAFEL_STARTUP_STAMPS
    const startup_stamps::WindowCreationStamps windows;
#endif
    // Loads the standard control classes before any child is created.
    INITCOMMONCONTROLSEX classes{sizeof classes, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&classes);
    STAMP("common controls initialised");
    // Both classes must be registered before the window and its round button are made; if either
    // fails, the program exits with 1.
    if (!RegisterReferenceClass(instance, L"SameWindow", WindowProcedure) ||
        !RegisterReferenceClass(instance, L"SameWindowButton", RoundButtonProcedure)) {
        return 1;
    }
    constexpr DWORD style = WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    constexpr DWORD exStyle = WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE | WS_EX_CONTROLPARENT | WS_EX_APPWINDOW;
    RECT bounds{0, 0, 600, 1125};
    // Turns the 600 by 1125 client area into the outer window size for this style.
    AdjustWindowRectEx(&bounds, style, FALSE, exStyle);
    HWND window = CreateWindowExW(exStyle, L"SameWindow", L"CONVERT OSTRAFEL 1.0", style,
                                  CW_USEDEFAULT, CW_USEDEFAULT, bounds.right - bounds.left,
                                  bounds.bottom - bounds.top, nullptr, nullptr, instance, nullptr);
    if (!window) {
        return 1;
    }
    // Fonts are left to the system when the program ends.
    gWindow.TitleFont = MakeFont({L"Segoe UI", 41});
    gWindow.CaptionFont = MakeFont(kCaptionFont);
    HWND entry = nullptr;
    for (size_t i = 0; i < std::size(kControls); ++i) {
        const Control& control = kControls[i];
        // Each child is made at its table place, with its table style plus visibility and sibling
        // clipping.
        HWND child = CreateWindowExW(control.ExStyle, control.ClassName, control.Text,
                                     WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | control.Style,
                                     control.Left, control.Top, control.Width, control.Height, window,
                                     nullptr, instance, nullptr);
        gWindow.Children[i] = child;
        gWindow.Fonts[i] = MakeFont(control.TextFont);
        // Passing FALSE means no redraw, since the window is not shown yet.
        SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(gWindow.Fonts[i]), FALSE);
        if (control.Cue) {
            // wParam FALSE hides the cue text while the control has focus.
            SendMessageW(child, EM_SETCUEBANNER, FALSE, reinterpret_cast<LPARAM>(control.Cue));
        }
        if (control.TakesFocus) {
            entry = child;
        }
    }
    STAMP("window made (all controls)");
    ShowWindow(window, show);
    STAMP("ShowWindow returned");
    // Focus is set after showing, on the control marked TakesFocus.
    SetFocus(entry);
#ifdef OSTRAFEL_STARTUP_STAMPS
    // With stamps, the program dispatches until its first paint, writes the stamps and ends
    // without entering the message loop.
    startup_stamps::DispatchUntilPainted(window);
    startup_stamps::WriteStamps();
    return 0;
#endif

    MSG message;
    // GetMessageW returns 0 on WM_QUIT and -1 on error; either ends the loop.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    // Returns the exit code carried by WM_QUIT.
    return static_cast<int>(message.wParam);
}
