// A top-level window with a dialog frame that holds the controls.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "WinControl.h"

// Sent by Windows 8.1 and later, which the headers for the oldest supported
// system do not name; a form keeps its pixel sizes when it comes.
#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0
#endif

class TAccessibilityLibrary;
class TForm;

// What a form asks of the program around it; the application answers.
class TFormHost {
  public:
    // The window that owns the forms; null for an unowned form with its own
    // taskbar button.
    virtual HWND FormOwner() const = 0;
    // The user or the program closed form.
    virtual void FormClosed(TForm& form) = 0;
    // form, a top-level window, heard a message that the system broadcasts to
    // such windows: WM_SETTINGCHANGE, or a registered message (the system's
    // "TaskbarCreated" among them).
    virtual void FormHeardBroadcast(TForm& form, UINT message, WPARAM wParam, LPARAM lParam) = 0;
    // The platform's accessibility functions for the forms' controls, asked
    // when an assistive program first asks a control for its object; null
    // leaves the controls to the platform. They outlive the forms.
    virtual const TAccessibilityLibrary* Accessibility() = 0;

  protected:
    ~TFormHost() = default;
};

class TForm : public TWinControl {
  public:
    // Installs the host of the forms made from now on (null for none) and
    // returns the one it replaces.
    static TFormHost* SetHost(TFormHost* host);

    // Makes the window at once, hidden, at the screen origin.
    explicit TForm(TComponent* AOwner);
    ~TForm() override;

    // Shows the window; the first time, OnShow runs before it is drawn.
    void Show(int showCommand = SW_SHOWNORMAL);
    // Asks the window to close, as its close button does.
    void Close();

    int ClientWidth() const;
    int ClientHeight() const;
    void SetClientSize(int width, int height);
    // The client size last asked for with SetClientSize, which the platform may
    // have cut to fit the screen; the real one before any was asked for.
    SIZE RequestedClientSize() const;

    // Runs once, when the window is first shown, before it is drawn.
    TNotifyEvent OnShow;
    // Sees each key pressed in the window before the control with the focus
    // does, and before the keys that move the focus.
    TShortCutEvent OnShortCut;

    // The control that has, or last had, the focus on this form.
    TWinControl* ActiveControl() const { return FActiveControl; }
    // The controls that Tab visits, in order.
    std::vector<TWinControl*> TabCycle() const;
    // Moves the focus to the next control of the cycle, or the previous one.
    void SelectNext(bool forward);
    // Handles a key pressed in the window (WM_KEYDOWN's key and key data)
    // before the control with the focus: OnShortCut, then the keys that move
    // the focus. False for a key left to the control, and for every key while
    // the window takes no input.
    bool DialogKey(WPARAM key, LPARAM keyData);

    // Runs action from the message loop once the message handled now, and
    // what it set off (a change of focus), is done. Actions run once each, in
    // the order they were posted; each message of the form runs all that are
    // waiting. Without a window they wait for the next one, and a rebuilt
    // window takes them along; they are dropped if the form goes first.
    void Post(std::function<void()> action);

    // The user can work in the window now: it is enabled and no modal box of
    // the program's is up over it. Otherwise nothing acts on the user's behalf:
    // keys, clicks and presses that reach the form's controls (queued, or sent
    // by another program) are dropped, and so are the shortcuts.
    bool TakesInput() const override;
    // The one way the program's modal boxes open over the form (the error box,
    // the failure report): show(owner) opens the box with the form's window as
    // its owner and returns when the box is closed, and until then the form
    // takes no input. The form may be destroyed while the box is up: false
    // then, and the caller touches nothing of it. A form without a window
    // shows no box.
    bool ShowModalBox(const std::function<void(HWND owner)>& show);

  protected:
    // For a form that first sets what its window is made with (caption,
    // colour, font, client size) and then makes it itself with CreateHandle:
    // the window is made once, as it is meant to be, and not changed after.
    struct TWindowLater {};
    TForm(TComponent* AOwner, TWindowLater);

    void CreateParams(TCreateParams& params) override;
    void HandleCreated() override;
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void FocusChanged(TWinControl* control) override;
    void ControlDestroying(TWinControl* control) override;
    const TAccessibilityLibrary* Accessibility() override;

  private:
    // Counts as a modal box of the program's over the form while it lives;
    // holds the form by Alive(), since the form may die under the box.
    class TModalBox {
      public:
        explicit TModalBox(TForm& form);
        ~TModalBox();
        TModalBox(const TModalBox&) = delete;
        TModalBox& operator=(const TModalBox&) = delete;
        bool FormAlive() const { return !FAlive.expired(); }

      private:
        TForm* FForm;  // not owned; dead once FAlive expires
        std::weak_ptr<const void> FAlive;
    };

    void FocusActiveControl();
    // Hands a broadcast the form heard to the host; false when the form died
    // of what the host did with it.
    bool PassBroadcast(UINT message, WPARAM wParam, LPARAM lParam);
    // Posts the message that runs the waiting actions, when there is a window.
    void AskToRunPosted();
    void RunPosted();

    TWinControl* FActiveControl = nullptr;  // one of the controls, not owned
    bool FShown = false;
    int FModalBoxes = 0;
    std::deque<std::function<void()>> FPosted;
    std::optional<SIZE> FRequestedClientSize;
};
