/*
 * Forwards each Windows-style call to the one global message router and turns its yes-or-no
 * answers into TRUE or FALSE; no state is kept here.
 */
#include "platform/WindowMessages.h"

#include <utility>

BOOL PostMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return CMessageRouter::Global().Post(hWnd, message, wParam, lParam) ? TRUE : FALSE;
}

BOOL PostMessage(HWND hWnd, UINT message, WPARAM wParam, CMessagePayload payload)
{
    // The payload parameter belongs to this call, so it is moved on to the router and must not be
    // read afterwards.
    return CMessageRouter::Global().Post(hWnd, message, wParam, std::move(payload)) ? TRUE : FALSE;
}

LRESULT SendMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return CMessageRouter::Global().Send(hWnd, message, wParam, lParam);
}

BOOL IsWindow(HWND hWnd)
{
    return CMessageRouter::Global().IsWindow(hWnd) ? TRUE : FALSE;
}

UINT_PTR SetTimer(HWND hWnd, UINT_PTR id, UINT elapseMs)
{
    return CMessageRouter::Global().SetTimer(hWnd, id, elapseMs);
}

BOOL KillTimer(HWND hWnd, UINT_PTR id)
{
    return CMessageRouter::Global().KillTimer(hWnd, id) ? TRUE : FALSE;
}
