/*
 * Switches the C locale of the whole process to a market's language, for dates and character
 * handling only; number formatting keeps its locale. Apply maps the language name to a locale,
 * lets SetTimeLocale find an installed spelling by setting LC_TIME, and then gives LC_CTYPE the
 * same one.
 */
#include "common/MarketLocale.h"

#include <clocale>
#include <cwchar>
#include <string>
#include <initializer_list>

#include "common/ApplicationLog.h"

namespace {

struct LocaleRow
{
    const wchar_t* languageName;
    const char* locale;  // language_COUNTRY
};

constexpr LocaleRow kLocales[] = {
    {L"German", "de_DE"},
    {L"French", "fr_FR"},
    {L"Polish", "pl_PL"},
    {L"English", "en_GB"},
};

const char* LocaleOf(const wchar_t* languageName)
{
    for (const LocaleRow& row : kLocales) {
        if (languageName != nullptr && std::wcscmp(row.languageName, languageName) == 0)
            return row.locale;
    }
    return nullptr;
}

// The installed UTF-8 spelling of the locale, tried on LC_TIME; null when none is installed.
const char* SetTimeLocale(const char* locale)
{
    // Outlives the call because its c_str() is returned; the pointer holds until the next call on
    // the same thread.
    static thread_local std::string name;
    for (const char* encoding : {".UTF-8", ".utf8"}) {
        name = std::string(locale) + encoding;
        if (std::setlocale(LC_TIME, name.c_str()) != nullptr)
            return name.c_str();
    }
    return nullptr;
}

}  // namespace

bool CMarketLocale::Apply(const wchar_t* languageName)
{
    const char* locale = LocaleOf(languageName);
    const char* installed = locale != nullptr ? SetTimeLocale(locale) : nullptr;
    // Covers an unknown or null name as well as a locale that is not installed. A failed setlocale
    // changes nothing, so both categories keep their former value.
    if (installed == nullptr) {
        CString text;
        text.Format(L"Locale '%s' ist nicht installiert; die bisherige bleibt.", languageName ? languageName : L"");
        WriteApplicationLog(text, false, false);
        return false;
    }
    std::setlocale(LC_CTYPE, installed);
    return true;
}

const wchar_t* CMarketLocale::LanguageNameOfMarket(const CString& country)
{
    if (country.CompareNoCase(L"FR") == 0)
        return L"French";
    if (country.CompareNoCase(L"PL") == 0)
        return L"Polish";
    if (country.CompareNoCase(L"GB") == 0)
        return L"English";
    // Any other country, "DE" included, gives null, which Apply would log and refuse.
    return nullptr;
}
