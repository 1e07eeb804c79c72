#pragma once

// A popup window and its remembered placement: apply the placement when the window opens,
// remember the window's rectangle when it closes.

#include "shell/PopupPlacement.h"

class wxWindow;

// Moves and sizes the window to the placement's valid rectangle, keeping its Z order; nothing
// for no window.
void ApplyPlacement(CPopupPlacement& placement, wxWindow* window);
// Takes the window's screen rectangle, unless it is minimised or maximised; nothing for no window.
void RememberPlacement(CPopupPlacement& placement, wxWindow* window);
