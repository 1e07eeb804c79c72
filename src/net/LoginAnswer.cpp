/*
 * Recognises the kinds of answer the login chain can get and takes single values from them.
 * Prefixed texts go through ParseError or ReadServiceCenterCount, which share ReadDecimal for the
 * number; JSON goes through Parse, whose result is then handed to the getters. The getters look up
 * a fixed path in that value, and those without "Strict" in their call pass a default along. No
 * state is kept between calls, so the getters may run in any order.
 */
#include "net/LoginAnswer.h"

#include <climits>
#include <memory>
#include <string>

#include "net/NetStringIds.h"
#include "net/JsonPath.h"
#include "net/UrlEscaping.h"
#include "platform/CodePage.h"
#include "net/JsonText.h"

namespace {

constexpr const wchar_t* kErrorPrefix = L"ERROR: ";
constexpr const wchar_t* kServiceCenterPrefix = L"SC-COUNT:";

struct SErrorText
{
    int number;
    UINT textId;
};

// A number without a row here gets the general authentication text from ErrorTextId, so a new row
// is needed only for an error with its own wording.
constexpr SErrorText kErrorTexts[] = {
    {2, IDS_LOGIN_ERROR_NO_SESSION},
    {CLoginAnswer::ErrorUnknownLogin, IDS_LOGIN_ERROR_UNKNOWN_LOGIN},
    {4, IDS_LOGIN_ERROR_SESSION_NOT_FILLED},
    {5, IDS_LOGIN_ERROR_TECHNICAL},
    {7, IDS_LOGIN_ERROR_SIGNED_IN_ELSEWHERE},
    {8, IDS_LOGIN_ERROR_NO_TERMINAL_ID},
};

bool IsBlank(wchar_t ch)
{
    return ch == L' ' || ch == L'\t' || ch == L'\r' || ch == L'\n' || ch == L'\v' || ch == L'\f';
}

}  // namespace

// The wide text is converted to UTF-8 first because the parser works on bytes. The parser's
// message is dropped; the caller learns only that there is no value.
std::optional<Json::Value> CLoginAnswer::Parse(const CString& answer)
{
    const std::string utf8 = WideToUtf8(answer.Std());
    Json::Value root;
    std::string errors;
    if (!ParseJsonText(utf8, root, errors))
        return std::nullopt;
    return root;
}

std::optional<SLoginErrorAnswer> CLoginAnswer::ParseError(const CString& answer)
{
    const CString prefix(kErrorPrefix);
    if (answer.Left(prefix.GetLength()) != prefix)
        return std::nullopt;
    SLoginErrorAnswer error;
    if (!ReadDecimal(answer, prefix.GetLength(), error.number))
        return std::nullopt;
    // The detail lies between the first and second "#", or runs to the end when there is no
    // second. In "ERROR: 5#a#b" the hashes are at 8 and 10, so Mid(9, 1) gives "a"; "ERROR: 5#a"
    // gives "a" as well. Without any "#" the detail stays empty.
    const int firstHash = answer.Find(L'#');
    if (firstHash >= 0) {
        const int secondHash = answer.Find(L'#', firstHash + 1);
        error.detail =
            secondHash < 0 ? answer.Mid(firstHash + 1) : answer.Mid(firstHash + 1, secondHash - firstHash - 1);
    }
    return error;
}

UINT CLoginAnswer::ErrorTextId(int number)
{
    for (const SErrorText& row : kErrorTexts) {
        if (row.number == number)
            return row.textId;
    }
    return IDS_LOGIN_AUTHENTICATION_FAILED;
}

int CLoginAnswer::ResetLevel(const Json::Value& answer)
{
    return JsonPathInt(answer, 0, ".resetlevel");
}

CString CLoginAnswer::UserName(const Json::Value& answer)
{
    CString name(JsonPathWString(answer, L"", ".user.name"));
    // Works in place on the copy, so the JSON value keeps its escaped form.
    UrlUnescapeSpecialChars(name);
    return name;
}

CString CLoginAnswer::AgencyName(const Json::Value& answer)
{
    return CString(JsonPathWString(answer, L"", ".agency.name"));
}

bool CLoginAnswer::IsLocked(const Json::Value& answer)
{
    return JsonPathBoolStrict(answer, ".is_locked");
}

CString CLoginAnswer::Country(const Json::Value& answer)
{
    return CString(JsonPathWStringStrict(answer, ".country"));
}

int CLoginAnswer::MaxVaCount(const Json::Value& answer)
{
    return JsonPathInt(answer, DefaultMaxVaCount, ".max_va_count");
}

unsigned CLoginAnswer::BwbMusterCount(const Json::Value& answer)
{
    return JsonPathUInt(answer, 0, ".bwb_muster_count");
}

CString CLoginAnswer::LastVersionText(const Json::Value& answer)
{
    return CString(JsonPathWString(answer, L"", ".update.lastversion"));
}

std::vector<WEBTAB> CLoginAnswer::StaticWebsites(const Json::Value& answer)
{
    std::vector<WEBTAB> tabs;
    const Json::Value* sites = JsonPath(".static_websites").Find(answer);
    // A missing list and a value of another kind both give an empty result, not an error.
    if (sites == nullptr || !sites->isArray())
        return tabs;
    for (const Json::Value& site : *sites) {
        const Json::Value* url = JsonPath(".url").Find(site);
        const Json::Value* title = JsonPath(".title").Find(site);
        // Both members must be text before asString is called below; one bad element is passed
        // over and the rest of the list is still read.
        if (url == nullptr || title == nullptr || !url->isString() || !title->isString())
            continue;
        tabs.push_back(WEBTAB{CString(Utf8ToWide(title->asString())), CString(Utf8ToWide(url->asString())), 0});
    }
    return tabs;
}

bool CLoginAnswer::ReadServiceCenterCount(const CString& answer, int& count)
{
    const CString prefix(kServiceCenterPrefix);
    if (answer.Left(prefix.GetLength()) != prefix)
        return false;
    return ReadDecimal(answer, prefix.GetLength(), count);
}

// Reads blanks, one optional sign and then digits, and stops at the first other character, so
// "12abc" gives 12. `value` is written only on success, which ReadServiceCenterCount relies on to
// leave its count untouched.
bool CLoginAnswer::ReadDecimal(const CString& text, int start, int& value)
{
    int position = start;
    while (position < text.GetLength() && IsBlank(text[position]))
        ++position;
    bool negative = false;
    if (position < text.GetLength() && (text[position] == L'+' || text[position] == L'-')) {
        negative = text[position] == L'-';
        ++position;
    }
    long long number = 0;
    int digits = 0;
    for (; position < text.GetLength() && text[position] >= L'0' && text[position] <= L'9'; ++position, ++digits) {
        number = number * 10 + (text[position] - L'0');
        // Checked at each digit, so a long row of digits cannot overflow the long long. The bound
        // is one above INT_MAX because the sign is applied later: "-2147483648" reaches 2147483648
        // here, passes, and becomes INT_MIN.
        if (number > static_cast<long long>(INT_MAX) + 1)
            return false;
    }
    if (digits == 0)
        return false;
    number = negative ? -number : number;
    // Refuses the one value the loop lets through too far, 2147483648 without a minus sign.
    if (number > INT_MAX || number < INT_MIN)
        return false;
    value = static_cast<int>(number);
    return true;
}
