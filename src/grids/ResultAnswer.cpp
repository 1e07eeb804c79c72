/*
 * Decides what a result answer is, in two stages, and limits how many of its rows are shown.
 * ClassifyAnswerText judges the whole text before parsing; ClassifyReadAnswer judges the count,
 * header and records that a page's reader then found. The functions keep no state, so a reader can
 * call them in any order its own parsing needs.
 */
#include "grids/ResultAnswer.h"

#include <algorithm>
#include <climits>
#include <cwctype>

#include "grids/ResultPageRequest.h"

bool IsCancelledAnswer(const CString& answer)
{
    return answer.Std() == L"CANCELED";
}

bool IsServerErrorAnswer(const CString& answer)
{
    static constexpr std::wstring_view marker = L"ERROR";
    const std::wstring& text = answer.Std();
    std::size_t pos = 0;
    while (pos < text.size() && std::iswspace(static_cast<wint_t>(text[pos])))
        ++pos;
    // pos is at most text.size(), so the subtraction cannot wrap below zero.
    if (text.size() - pos < marker.size())
        return false;
    for (std::size_t i = 0; i < marker.size(); ++i) {
        if (std::towupper(static_cast<wint_t>(text[pos + i])) != static_cast<wint_t>(marker[i]))
            return false;
    }
    return true;
}

EResultAnswer ClassifyAnswerText(const CString& answer)
{
    if (IsCancelledAnswer(answer))
        return EResultAnswer::Cancelled;
    if (IsServerErrorAnswer(answer))
        return EResultAnswer::ServerError;
    const std::wstring& text = answer.Std();
    // all_of is true for an empty range, so an empty text counts as blank too.
    const bool blank =
        std::all_of(text.begin(), text.end(), [](wchar_t c) { return std::iswspace(static_cast<wint_t>(c)) != 0; });
    return blank ? EResultAnswer::NoResult : EResultAnswer::Rows;
}

std::optional<int> ParseCountLine(std::wstring_view line)
{
    // The CR is included because a line cut at LF may still carry it.
    const auto isBlank = [](wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r'; };
    while (!line.empty() && isBlank(line.front()))
        line.remove_prefix(1);
    while (!line.empty() && isBlank(line.back()))
        line.remove_suffix(1);
    bool negative = false;
    if (!line.empty() && (line.front() == L'+' || line.front() == L'-')) {
        negative = line.front() == L'-';
        line.remove_prefix(1);
    }
    // Also catches a lone sign: "-" is no number, while "-1" gives -1.
    if (line.empty())
        return std::nullopt;
    // A count beyond int saturates, as the reader of the records does.
    long long value = 0;
    for (const wchar_t c : line) {
        if (c < L'0' || c > L'9')
            return std::nullopt;
        // Capping at every digit keeps value at INT_MAX or less, so the next value * 10 + 9 fits a
        // long long however many digits follow.
        value = std::min(value * 10 + (c - L'0'), static_cast<long long>(INT_MAX));
    }
    return static_cast<int>(negative ? -value : value);
}

EResultAnswer ClassifyReadAnswer(std::optional<int> count, bool headerComplete, std::size_t records)
{
    // Must come first, as the tests below dereference the count.
    if (!count)
        return EResultAnswer::Unreadable;
    if (*count <= 0)
        return EResultAnswer::NoResult;
    return headerComplete && records > 0 ? EResultAnswer::Rows : EResultAnswer::Unreadable;
}

int RowsToShow(int announced, int recordsPresent, int pageSize)
{
    // For 500 announced, 3 present and a page of 100 the result is 3; a count of -1 is raised to
    // 0.
    return std::max(0, std::min({announced, recordsPresent, pageSize}));
}
