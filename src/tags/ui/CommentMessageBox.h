#pragma once

// The message boxes of the comment windows (questions, failures). Tests answer them through
// SetCommentMessageBoxHandler and see what was asked.

#include <functional>

#include <wx/window.h>

#include "platform/CString.h"

// wx message box styles (wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION ...); returns wxYES, wxNO,
// wxOK or wxCANCEL.
int CommentMessageBox(wxWindow* parent, const CString& text, long style);

// Null: the real message box again.
void SetCommentMessageBoxHandler(std::function<int(const CString& text, long style)> handler);
