#include "grids/ResultAnswer.h"

#include <algorithm>
#include <cwctype>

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
    if (text.size() - pos < marker.size())
        return false;
    for (std::size_t i = 0; i < marker.size(); ++i) {
        if (std::towupper(static_cast<wint_t>(text[pos + i])) != static_cast<wint_t>(marker[i]))
            return false;
    }
    return true;
}

EResultAnswer ClassifyResultAnswer(const CString& answer, int count)
{
    if (IsCancelledAnswer(answer))
        return EResultAnswer::Cancelled;
    if (IsServerErrorAnswer(answer))
        return EResultAnswer::ServerError;
    return count > 0 ? EResultAnswer::Rows : EResultAnswer::NoResult;
}

int RowsToShow(int announced, int recordsPresent, int pageSize)
{
    return std::max(0, std::min({announced, recordsPresent, pageSize}));
}
