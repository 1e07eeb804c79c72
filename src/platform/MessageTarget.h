#pragma once

// The handle of one message target, held as a member by a window or a headless object that
// receives messages. It registers on construction (or Create) and unregisters on destruction
// (or Destroy), so a destroyed object never receives a late message or timer.
//
//   class CGridWindow { CMessageTarget m_target{[this](UINT m, WPARAM w, LPARAM l) { ... }}; };
//
// Construct and destroy it on the UI thread, like the window it stands for.

#include "platform/MessageRouter.h"
#include "platform/WinTypes.h"

class CMessageTarget
{
public:
    using Handler = CMessageRouter::Handler;

    explicit CMessageTarget(CMessageRouter& router = CMessageRouter::Global());
    explicit CMessageTarget(Handler handler, CMessageRouter& router = CMessageRouter::Global());
    ~CMessageTarget();
    CMessageTarget(const CMessageTarget&) = delete;
    CMessageTarget& operator=(const CMessageTarget&) = delete;

    // Registers with a new handle; a handle held before is destroyed first.
    void Create(Handler handler);
    // Unregisters early, as when a window is destroyed before its object; may be repeated.
    void Destroy();

    HWND GetSafeHwnd() const { return m_hwnd; }
    CMessageRouter& Router() const { return m_router; }

private:
    CMessageRouter& m_router;
    HWND m_hwnd = nullptr;
};
