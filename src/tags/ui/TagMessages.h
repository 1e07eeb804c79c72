#pragma once

// The message boxes of the tag windows: a string-table text under the program's name. The
// answerer can be replaced (tests answer the questions and record what was asked).

#include <functional>

#include "platform/WinTypes.h"

class wxWindow;

// Returns what wxMessageBox returns (wxOK, wxYES, wxNO, wxCANCEL).
using TagMessageBox = std::function<int(UINT stringId, long style, wxWindow* parent)>;

// Empty: back to the real message box.
void SetTagMessageBox(TagMessageBox box);
int ShowTagMessage(UINT stringId, long style, wxWindow* parent);
// Closing with unsent tag edits: asks whether to send them (Yes runs `send`, No `discard`,
// Cancel keeps the window open).
void AskAboutUnsentTagEdits(wxWindow* parent, const std::function<void()>& send, const std::function<void()>& discard);
