#pragma once

// What an answer of a result-page request is before a grid reads its rows, and how many rows
// it may show.

#include "platform/CString.h"

enum class EResultAnswer
{
    Rows,         // a positive count: read the records
    NoResult,     // count 0 or -1 (or no number): "no offers"
    Cancelled,    // exactly "CANCELED": a search the server cancelled, nothing changes
    ServerError,  // the server's error text ("ERROR", "ERROR:0002", ...): logged and shown
};

// The answer "CANCELED" exactly.
bool IsCancelledAnswer(const CString& answer);
// The text begins with "ERROR" (after leading blanks; any case).
bool IsServerErrorAnswer(const CString& answer);
// Classifies by the text and the count of its line 0.
EResultAnswer ClassifyResultAnswer(const CString& answer, int count);

// The rows a grid shows: the announced count, but never more than the records the text holds
// nor more than a page; an absurd count allocates nothing and no empty row can be chosen.
int RowsToShow(int announced, int recordsPresent, int pageSize);
