#pragma once

// CKLVariable: one place on a gateway's terminal screen where the agent may type (or that is
// only shown), as the answer's "FieldEntry" describes it, with its current value and its box.

#include "platform/CString.h"

struct CKLVariable
{
    int column = 0;     // 1-based column of the first character
    int row = 0;        // 1-based screen line, counted with the row offset
    int display = 0;    // 0: the agent may type here; else shown only
    int length = 0;     // characters
    int rowOffset = 0;  // subtracted from `row` to find the line in the screen text
    CString text;
    // Box in client pixels, placed by the window that draws the screen.
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool IsInput() const { return display == 0; }
    // The screen line (0-based) that holds the variable.
    int ScreenLine() const { return row - rowOffset - 1; }
};
