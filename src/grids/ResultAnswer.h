#pragma once

// What an answer of a result-page request is before a grid reads its rows, and how many rows
// it may show.

#include <optional>
#include <string_view>

#include "common/RequestFailure.h"
#include "platform/CString.h"

enum class EResultAnswer
{
    Rows,         // a positive count and records: read them
    NoResult,     // count 0 or -1, or no text at all: "no offers"
    Cancelled,    // exactly "CANCELED": a search the server cancelled, nothing changes
    ServerError,  // the server's error text ("ERROR", "ERROR:0002", ...): logged and shown
    Unreadable,   // not of the page's form (no count line, header lines or records missing)
};

// The longest text a grid takes from one answer field (and keeps in one cell); a longer field
// is cut at read time.
constexpr int kMaxAnswerFieldLength = 1000;

// The answer "CANCELED" exactly.
bool IsCancelledAnswer(const CString& answer);
// The text begins with "ERROR" (after leading blanks; any case).
bool IsServerErrorAnswer(const CString& answer);
// What the text is before its lines are read: Cancelled, ServerError, NoResult for a text of
// blanks only, Rows for a text to be read by the page's reader.
EResultAnswer ClassifyAnswerText(const CString& answer);
// A count line: blanks, an optional sign, digits, blanks (a CR at its end included); nothing else.
std::optional<int> ParseCountLine(std::wstring_view line);
// The form of an answer whose count line, headers and records were read: no count line is
// unreadable, a count of 0 or less no result, a positive count without its header lines or
// without a single record unreadable.
EResultAnswer ClassifyReadAnswer(std::optional<int> count, bool headerComplete, std::size_t records);


// The rows a grid shows: the announced count, but never more than the records the text holds
// nor more than a page; an absurd count allocates nothing and no empty row can be chosen.
int RowsToShow(int announced, int recordsPresent, int pageSize);
