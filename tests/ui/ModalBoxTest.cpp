// Nothing of the window acts under the error box: no key, shortcut, click or
// press reaches a control, however it comes; and the window may even be
// destroyed while the box is up.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "Application.h"
#include "DialogWatch.h"
#include "Exceptions.h"
#include "MainWindowFixture.h"
#include "UiTesting.h"

namespace {

// PostPresses, and Ctrl+Enter through the program's own message loop, which
// sees the shortcuts.
void PostEverything(TWinControl& control) {
    PostPresses(control);
    const CtrlHeld ctrl;
    PostMessageW(control.Handle(), WM_KEYDOWN, VK_RETURN, 1);
    Application->ProcessMessages();
}

class ModalBox : public ::testing::Test, public MainWindowFixture {};

TEST_F(ModalBox, NothingOfTheWindowActsUnderTheErrorBox) {
    TForm1& window = Window();
    SetClipboardText(L"untouched");
    window.EditSFU->SetText(L"5+");
    TWinControl* const controls[] = {window.Button2,      window.Button3,     window.Button4,
                                     window.CheckBoxCold, window.CheckBoxHot, window.CheckBoxTop,
                                     window.Calculate};
    DialogWatch watch;
    watch.OnSeen = [&](HWND) {
        for (TWinControl* control : controls) {
            control->SetFocus();
            PostEverything(*control);
        }
    };
    window.Calculate->SetFocus();
    PressChord({VK_CONTROL, VK_RETURN});
    PumpMessages();

    ASSERT_EQ(watch.Seen().size(), 1u);
    EXPECT_FALSE(watch.Seen()[0].Forced);
    EXPECT_EQ(watch.Seen()[0].Owner, window.Handle());
    EXPECT_EQ(ClipboardText(), L"untouched");
    EXPECT_EQ(window.EditSFU->Text(), L"5+");
    EXPECT_EQ(window.EditGPM->Text(), L"");
    EXPECT_EQ(window.Button2->Caption(), L"FORM 1");
    EXPECT_FALSE(window.CheckBoxCold->Checked());
    EXPECT_FALSE(window.CheckBoxHot->Checked());
    EXPECT_FALSE(window.CheckBoxTop->Checked());
    EXPECT_FALSE(GetWindowLongW(window.Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_TRUE(window.TakesInput());

    // Once the box is closed, the copy buttons copy again.
    window.Button2->SetFocus();
    PressKey(VK_RETURN);
    EXPECT_EQ(ClipboardText(), L"SFU=5+");
}

// The main window, whose memory is filled with a pattern once it is destroyed
// and kept until the test has looked whether anything wrote to it since.
class QuarantinedWindow : public TForm1 {
  public:
    using TForm1::TForm1;

    static constexpr unsigned char kPattern = 0xA5;
    static void* operator new(std::size_t size) { return ::operator new(size); }
    static void operator delete(void* memory, std::size_t size) {
        std::memset(memory, kPattern, size);
        gKept = memory;
        gKeptSize = size;
    }
    // Whether the kept memory still holds the pattern alone; then lets it go.
    static bool UntouchedSinceDestroyed() {
        const auto* bytes = static_cast<const unsigned char*>(gKept);
        const bool untouched =
            bytes && std::all_of(bytes, bytes + gKeptSize, [](unsigned char b) { return b == kPattern; });
        ::operator delete(gKept);
        gKept = nullptr;
        return untouched;
    }

  private:
    static inline void* gKept = nullptr;
    static inline std::size_t gKeptSize = 0;
};

TEST(ModalBoxOverADyingWindow, NothingTouchesTheWindowOnceItIsGone) {
    const ThreadLocaleGuard locale(kEnglishUS);
    auto owner = std::make_unique<TComponent>(nullptr);
    auto* window = MakeOwned<QuarantinedWindow>(owner.get());
    LeaveTheNetworkAlone(*window);
    window->Show();
    SetForegroundWindow(window->Handle());
    PumpMessages();
    window->EditSFU->SetText(L"1a");
    window->EditSFU->SetFocus();
    PumpMessages();

    DialogWatch watch;
    // The window goes while its error box is up, as when the program is ended.
    watch.OnSeen = [&owner](HWND) { owner.reset(); };
    PressChord({VK_CONTROL, VK_RETURN});
    PumpMessages();
    ASSERT_EQ(watch.Seen().size(), 1u);
    EXPECT_FALSE(owner);
    EXPECT_TRUE(QuarantinedWindow::UntouchedSinceDestroyed());
}

}  // namespace
