// A message-only window of the program's own: the application's hidden window
// and the timers' windows. It gets the messages posted and sent to it, never
// the system's broadcasts, and is never shown.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Handles.h"

template <class T> class TWindowProcedure;

class TMessageWindow {
  public:
    // Answers true with result set for a message it handled.
    using Handler = std::function<bool(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)>;

    TMessageWindow(const std::wstring& title, Handler handler);
    ~TMessageWindow();
    TMessageWindow(const TMessageWindow&) = delete;
    TMessageWindow& operator=(const TMessageWindow&) = delete;

    HWND Handle() const { return FHandle.get(); }
    // Expires when this object dies.
    std::weak_ptr<const void> Alive() const { return FAlive; }

  private:
    friend class TWindowProcedure<TMessageWindow>;
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void Attach(HWND window);
    void Detach();
    LRESULT Receive(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    Handler FHandler;
    UniqueHwnd FHandle;
    std::shared_ptr<const void> FAlive = std::make_shared<char>();
};
