#pragma once

// Gives a window a font like its own but for the weight (callers pass 700, bold). wx fonts
// share their data by reference counting, so the window keeps the new font alive for as long
// as it uses it and nobody has to free it.

class wxWindow;

// False when there is no window.
bool SetWindowFontWeight(wxWindow* window, int weight);
