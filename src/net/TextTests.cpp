/*
 * Tests texts and maps language names to codes, by comparing with constant tables or by searching
 * with regular expressions. The two number tests share Compile and Search, and an expression that
 * failed to compile makes its test answer false. Apart from these compiled expressions nothing is
 * kept between calls.
 */
#include "net/TextTests.h"

#include <boost/regex.hpp>

#include <optional>

namespace {

constexpr const wchar_t* kSpecialAgencyCodes[] = {
    L"FRBFN", L"FRBFL", L"TRCFN", L"TRCFL", L"HLRFL", L"HLRFN", L"DISFL", L"TUI", L"FER", L"TUI_AP", L"TLTTEST"};

struct LanguageCode
{
    const wchar_t* name;
    const wchar_t* upper;
    const wchar_t* lower;
};

constexpr LanguageCode kLanguageCodes[] = {
    {L"LANG_FRENCH", L"FR", L"fr"},
    {L"LANG_POLISH", L"PL", L"pl"},
    {L"LANG_ENGLISH", L"GB", L"gb"},
    {L"LANG_GERMAN", L"DE", L"de"},
};

std::optional<boost::wregex> Compile(const wchar_t* expression)
{
    try {
        return boost::wregex(expression);
    } catch (const boost::regex_error&) {
        return std::nullopt;
    }
}

// A search, not a whole-text match; an expression that does not compile finds nothing.
bool Search(const std::optional<boost::wregex>& expression, const CString& text)
{
    if (!expression) {
        return false;
    }
    try {
        return boost::regex_search(text.Std(), *expression);
    } catch (const std::runtime_error&) {
        return false;  // Boost gives up on pathological texts rather than looping for ever
    }
}

}  // namespace

bool IsSpecialAgencyCode(const CString& agencyCode)
{
    for (const wchar_t* code : kSpecialAgencyCodes) {
        if (agencyCode == code) {
            return true;
        }
    }
    return false;
}

bool IsUnsignedNumberText(const CString& text)
{
    // Compiled on the first call and then kept; this runs once even when several threads call at
    // the same time.
    static const std::optional<boost::wregex> expression = Compile(LR"(^\s*[+]?\d+)");
    return Search(expression, text);
}

bool IsDecimalNumberText(const CString& text)
{
    // For "155" the first \d+ takes all the digits and then gives back two, one for the dot and
    // one for the last \d+; "12" is too short for that.
    static const std::optional<boost::wregex> expression = Compile(LR"(^\s*[+]?\d+.\d+)");
    return Search(expression, text);
}

void LanguageNameToCode(CString& language, bool upperCase)
{
    if (language.IsEmpty()) {
        language = L"de";
        return;
    }
    // A text that is no name in the table is left alone, so a second call on "fr" changes nothing.
    for (const LanguageCode& entry : kLanguageCodes) {
        if (language == entry.name) {
            language = upperCase ? entry.upper : entry.lower;
            return;
        }
    }
}
