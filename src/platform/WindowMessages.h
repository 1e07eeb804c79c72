#pragma once

// The message calls of the program's windows and request owners, over the global router
// (platform/MessageRouter.h tells the threading and deadlock rules).

#include "platform/MessagePayload.h"
#include "platform/MessageRouter.h"
#include "platform/WinTypes.h"

// Any thread. FALSE when the target is not a live window; the message is then dropped.
BOOL PostMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
// Any thread; the handler sees the payload's address as lParam (see CMessagePayload).
BOOL PostMessage(HWND hWnd, UINT message, WPARAM wParam, CMessagePayload payload);
// On the UI thread a direct call; from a worker it blocks until the UI thread has handled it.
// 0 when the target is not, or stops being, a live window.
LRESULT SendMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
BOOL IsWindow(HWND hWnd);

// WM_TIMER with wParam = id, every `elapseMs`, until killed or the target is destroyed.
UINT_PTR SetTimer(HWND hWnd, UINT_PTR id, UINT elapseMs);
BOOL KillTimer(HWND hWnd, UINT_PTR id);
