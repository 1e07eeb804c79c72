#pragma once

// The keyboard's ways through a window, in wx's tab order (the order of the children, of a
// notebook only its shown page, of a grid none: its inner windows are the grid), which the
// windows that move the focus themselves (the grid kit, the main window's regions) share.

class wxKeyEvent;
class wxWindow;

namespace TabOrder {

// The first window of `window`'s subtree that takes the keyboard (the last one going
// backward), `window` itself included; nullptr when none does or `window` is hidden.
wxWindow* FirstIn(wxWindow* window, bool forward);

// The window after `from` (before it going backward) in the tab order of its top-level window,
// wrapping around at the end; nullptr when no other window takes the focus.
wxWindow* Next(wxWindow* from, bool forward);

// The window after `from` (before it going backward) inside `container`, without wrapping;
// nullptr when `from` is the last one there (the first going backward) or lies outside.
wxWindow* NextWithin(wxWindow* container, wxWindow* from, bool forward);

// Gives `window` the keyboard; a grid takes it in its cell area, where its keys are handled.
void Focus(wxWindow* window);

// The page keys: +1 for Ctrl+Tab and Ctrl+PageDown, -1 for Ctrl+Shift+Tab and Ctrl+PageUp,
// 0 for any other key.
int PageStep(const wxKeyEvent& event);

// +1 for Tab, -1 for Shift+Tab, 0 for any other key (Tab with Ctrl or Alt included).
int TabStep(const wxKeyEvent& event);

}  // namespace TabOrder
