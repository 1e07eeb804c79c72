// The answers of the login steps as the login check reads them: the error text of the login
// query ("ERROR: n", optionally "#"-separated details), the ServiceCenter restore's
// "SC-COUNT:n", and the values taken from the JSON answer. Each text is read as it came and
// once more behind each prefix, so that the numbers get their share of the runs. Checked: a
// number is taken exactly when "%d" would read one that fits an int, and it is the number its
// digits spell; a refused count leaves the count alone; the detail is the text between the
// first two "#"; every error number has a text; the web tabs never outnumber the elements of
// ".static_websites", and only the strict getters may throw.
//   ./build-fuzz/bin/fuzz_LoginStepAnswersFuzz -max_total_time=60

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>

#include "FuzzHome.h"
#include "FuzzWideInput.h"
#include "net/LoginAnswer.h"
#include "net/JsonPath.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

bool IsBlank(wchar_t ch)
{
    return ch == L' ' || ch == L'\t' || ch == L'\r' || ch == L'\n' || ch == L'\v' || ch == L'\f';
}

// What "%d" reads at `start`, written the way std::to_wstring writes an int: an optional "-"
// and the digits without leading zeros. Nothing when no digit follows the blanks and the sign.
std::optional<std::wstring> SpelledNumber(const std::wstring& text, std::size_t start)
{
    std::size_t at = start;
    while (at < text.size() && IsBlank(text[at]))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == L'+' || text[at] == L'-'))
        negative = text[at++] == L'-';
    const std::size_t first = at;
    while (at < text.size() && text[at] >= L'0' && text[at] <= L'9')
        ++at;
    if (at == first)
        return std::nullopt;
    std::wstring digits = text.substr(first, at - first);
    digits.erase(0, std::min(digits.find_first_not_of(L'0'), digits.size() - 1));
    return negative && digits != L"0" ? L"-" + digits : digits;
}

bool FitsInt(const std::wstring& spelled)
{
    const bool negative = spelled.front() == L'-';
    const std::wstring digits = negative ? spelled.substr(1) : spelled;
    const std::wstring limit = negative ? L"2147483648" : L"2147483647";
    return digits.size() < limit.size() || (digits.size() == limit.size() && digits <= limit);
}

// The number after `prefix` as the reader took it (or refused it), against its spelling.
void CheckNumber(const std::wstring& text, std::size_t prefixLength, bool taken, int value)
{
    const std::optional<std::wstring> spelled = SpelledNumber(text, prefixLength);
    Check(taken == (spelled && FitsInt(*spelled)));
    if (taken)
        Check(std::to_wstring(value) == *spelled);
}

void CheckErrorAnswer(const CString& answer)
{
    const std::wstring& text = answer.Std();
    const std::wstring prefix = L"ERROR: ";
    const std::optional<SLoginErrorAnswer> error = CLoginAnswer::ParseError(answer);
    if (!text.starts_with(prefix)) {
        Check(!error);
        return;
    }
    CheckNumber(text, prefix.size(), error.has_value(), error ? error->number : 0);
    if (!error)
        return;
    const std::wstring& detail = error->detail.Std();
    Check(detail.find(L'#') == std::wstring::npos);
    const std::size_t hash = text.find(L'#');
    if (hash == std::wstring::npos) {
        Check(detail.empty());
        return;
    }
    Check(text.compare(hash + 1, detail.size(), detail) == 0);
    Check(hash + 1 + detail.size() == text.size() || text[hash + 1 + detail.size()] == L'#');

    const UINT textId = CLoginAnswer::ErrorTextId(error->number);
    Check(textId >= 4433 && textId <= 4440);
}

void CheckServiceCenterCount(const CString& answer)
{
    const std::wstring& text = answer.Std();
    const std::wstring prefix = L"SC-COUNT:";
    constexpr int kUntouched = INT_MIN + 7;
    int count = kUntouched;
    const bool taken = CLoginAnswer::ReadServiceCenterCount(answer, count);
    if (!text.starts_with(prefix)) {
        Check(!taken && count == kUntouched);
        return;
    }
    CheckNumber(text, prefix.size(), taken, count);
    if (!taken)
        Check(count == kUntouched);
}

std::size_t ElementCount(const Json::Value& answer)
{
    const Json::Value* sites = JsonPath(".static_websites").Find(answer);
    return sites != nullptr && sites->isArray() ? sites->size() : 0;
}

void CheckJsonAnswer(const CString& answer)
{
    const std::optional<Json::Value> parsed = CLoginAnswer::Parse(answer);
    const Json::Value root = parsed ? *parsed : Json::Value(WideToUtf8(answer.Std()));
    CLoginAnswer::ResetLevel(root);
    CLoginAnswer::UserName(root);
    CLoginAnswer::AgencyName(root);
    CLoginAnswer::LastVersionText(root);
    CLoginAnswer::MaxVaCount(root);
    CLoginAnswer::BwbMusterCount(root);
    Check(CLoginAnswer::StaticWebsites(root).size() <= ElementCount(root));
    try {
        CLoginAnswer::IsLocked(root);
        CLoginAnswer::Country(root);
    } catch (const std::logic_error&) {
        // a missing or mistyped value: the login check aborts with "incomplete login data"
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzhome::DataFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const CString text(FuzzWideInput(data, size));
    for (const CString& answer : {text, CString(L"ERROR: ") + text, CString(L"SC-COUNT:") + text}) {
        CheckErrorAnswer(answer);
        CheckServiceCenterCount(answer);
    }
    CheckJsonAnswer(text);
    return 0;
}
