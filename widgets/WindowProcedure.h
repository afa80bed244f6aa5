// The window procedure of every window of the widget layer, in one place.
//
// A window leads to the object that made it through a window property, named
// for the kind of object, set as the window is made and removed before it is
// gone (a platform control that the object subclassed may go without one, and
// be found through its parent instead: each property set asks the window
// server once); the window's user data (GWLP_USERDATA) hold the same object, for the
// messages of a window known to be of this kind: read in the process, without
// the round trip that a property costs under Wine, where each message would
// otherwise wait for the window server. (The platform's edit and button
// controls leave their user data to the program.) Each message of a bound
// window goes to its object's WndProc; a failure
// that escapes it goes to the failure sink, and the message's answer is 0.
// After the window's last message, WM_NCDESTROY, the object lets it go.
//
// A handler may destroy the object, or rebuild its window: nothing of a dead
// object is touched afterwards, and a rebuilt object keeps its new window.
//
// The object's class T gives this template access to:
//   void Attach(HWND window)  takes the window and binds it (Bind)
//   void Detach()             lets its window go and unbinds it (Unbind)
//   HWND Handle() const       its window
//   std::weak_ptr<const void> Alive() const
//                             expires when the object dies
//   LRESULT Receive(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
//                             handles a message of window, default handling included
#pragma once

#include <windows.h>

#include <exception>
#include <memory>

#include "FailureSink.h"

// Registers a window class of the program's own the first time; asking again
// would be a round trip to the window server for nothing.
inline void RegisterClassOnce(const WNDCLASSEXW& windowClass) {
    WNDCLASSEXW registered{};
    registered.cbSize = sizeof registered;
    if (!GetClassInfoExW(windowClass.hInstance, windowClass.lpszClassName, &registered))
        RegisterClassExW(&windowClass);
}

template <class T> class TWindowProcedure {
  public:
    explicit constexpr TWindowProcedure(const wchar_t* property) : FProperty(property) {}

    void Bind(HWND window, T* object) const {
        SetPropW(window, FProperty, object);
        BindWithoutProperty(window, object);
    }
    // Find will not know the window.
    void BindWithoutProperty(HWND window, T* object) const {
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(object));
    }
    void Unbind(HWND window) const {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        RemovePropW(window, FProperty);
    }
    // The object of window, or null for a null window or one of another kind.
    T* Find(HWND window) const {
        return window ? static_cast<T*>(GetPropW(window, FProperty)) : nullptr;
    }
    // The object of a window of this kind (of the class, or subclassed, of
    // this procedure), or null once it is unbound.
    static T* Bound(HWND window) {
        return reinterpret_cast<T*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    }

    // A message of a window of the program's own class, which is made with its
    // object as the creation parameter; a window without one gets default handling.
    LRESULT ClassMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) const {
        if (message == WM_NCCREATE)
            static_cast<T*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams)
                ->Attach(window);
        if (T* object = Bound(window))
            return Dispatch(*object, window, message, wParam, lParam);
        return DefWindowProcW(window, message, wParam, lParam);
    }

    // A message of window, bound to object, subclassed windows included.
    static LRESULT Dispatch(T& object, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        const std::weak_ptr<const void> alive = object.Alive();
        LRESULT result = 0;
        try {
            result = object.Receive(window, message, wParam, lParam);
        } catch (...) {
            HandleException(std::current_exception());
        }
        if (message == WM_NCDESTROY && !alive.expired() && object.Handle() == window)
            object.Detach();
        return result;
    }

  private:
    const wchar_t* FProperty;
};
