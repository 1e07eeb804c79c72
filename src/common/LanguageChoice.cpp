/*
 * Turns a stored language key or, failing that, the user's locale into a key, a locale identifier
 * and a string-table language. Choose tries the exact key first, then the primary language of the
 * locale it is handed, and ends with English. UserDefaultLocaleId can supply that locale from the
 * environment by way of LocaleIdOf; Choose itself reads no environment. The tables are constants,
 * so no call depends on an earlier one.
 */
#include "common/LanguageChoice.h"

#include <array>
#include <cstdlib>
#include <string>

namespace {

struct KeyRow
{
    const wchar_t* key;
    LCID localeId;
    AppLanguage language;
};

constexpr std::array<KeyRow, 5> kKeys{{
    {L"LANG_DUTCH", 0x413, AppLanguage::Dutch},
    {L"LANG_ENGLISH", 0x809, AppLanguage::English},
    {L"LANG_FRENCH", 0x40C, AppLanguage::French},
    {L"LANG_GERMAN", 0x407, AppLanguage::German},
    {L"LANG_POLISH", 0x415, AppLanguage::Polish},
}};

constexpr WORD kGerman = 0x07;
constexpr WORD kFrench = 0x0C;
constexpr WORD kDutch = 0x13;
constexpr WORD kPolish = 0x15;
constexpr LCID kEnglishUnitedStates = 0x409;

struct PosixRow
{
    const char* name;  // language, or language_COUNTRY
    LCID localeId;
};

// Longer names first: "de_CH" must win over "de".
constexpr std::array<PosixRow, 24> kPosix{{
    {"de_AT", 0xC07},
    {"de_CH", 0x807},
    {"de_LI", 0x1407},
    {"de_LU", 0x1007},
    {"de", 0x407},
    {"fr_BE", 0x80C},
    {"fr_CA", 0xC0C},
    {"fr_CH", 0x100C},
    {"fr_LU", 0x140C},
    {"fr", 0x40C},
    {"nl_BE", 0x813},
    {"nl", 0x413},
    {"pl", 0x415},
    {"en_GB", 0x809},
    {"en_IE", 0x1809},
    {"en_AU", 0xC09},
    {"en_CA", 0x1009},
    {"en", 0x409},
    {"es", 0xC0A},
    {"it", 0x410},
    {"pt", 0x816},
    {"cs", 0x405},
    {"tr", 0x41F},
    {"da", 0x406},
}};

const KeyRow* FindKey(const CString& key)
{
    for (const KeyRow& row : kKeys) {
        if (key == row.key)
            return &row;
    }
    return nullptr;
}

// Choose passes in the low ten bits of a locale, so country variants of a language share one case:
// 0x807 & 0x3FF is 0x07, German.
const wchar_t* KeyOfPrimaryLanguage(WORD primary)
{
    switch (primary) {
    case kGerman:
        return L"LANG_GERMAN";
    case kFrench:
        return L"LANG_FRENCH";
    case kDutch:
        return L"LANG_DUTCH";
    case kPolish:
        return L"LANG_POLISH";
    default:
        return nullptr;
    }
}

}  // namespace

CLanguageChoice::Result CLanguageChoice::Choose(const CString& key, LCID userDefaultLocale)
{
    Result result;
    if (const KeyRow* row = FindKey(key)) {
        result.key = row->key;
        result.localeId = row->localeId;
        result.language = row->language;
        return result;
    }
    result.keyWasKnown = false;
    if (const wchar_t* userKey = KeyOfPrimaryLanguage(PrimaryLanguage(userDefaultLocale))) {
        // Used without a null test, so each key that KeyOfPrimaryLanguage returns must have a row
        // in kKeys.
        const KeyRow* row = FindKey(userKey);
        result.key = row->key;
        result.language = row->language;
        result.localeId = userDefaultLocale;
        return result;
    }
    // An English locale such as 0x409 also ends here, having no case in KeyOfPrimaryLanguage; the
    // result then carries the row's 0x809.
    const KeyRow* english = FindKey(L"LANG_ENGLISH");
    result.key = english->key;
    result.localeId = english->localeId;
    result.language = english->language;
    result.englishFallback = true;
    return result;
}

std::optional<AppLanguage> CLanguageChoice::LanguageOfKey(const CString& key)
{
    const KeyRow* row = FindKey(key);
    return row ? std::optional<AppLanguage>(row->language) : std::nullopt;
}

LCID CLanguageChoice::UserDefaultLocaleId()
{
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // An empty variable counts as unset. The first filled one decides even when its locale is
        // unknown: LC_ALL=C gives 0x409 and LANG is not consulted.
        if (value != nullptr && *value != '\0')
            return LocaleIdOf(value);
    }
    return kEnglishUnitedStates;
}

LCID CLanguageChoice::LocaleIdOf(std::string_view posixLocale)
{
    // "de_CH.UTF-8@euro" -> "de_CH"
    const std::string_view name = posixLocale.substr(0, posixLocale.find_first_of(".@"));
    for (const PosixRow& row : kPosix) {
        const std::string_view rowName(row.name);
        const bool languageOnly = rowName.size() == 2;
        // A two-letter row also takes countries without their own row: "de_DE" reaches "de" and
        // gives 0x407. "deu" does not match, and the size test keeps name[2] inside the text.
        if (languageOnly ? name.substr(0, 2) == rowName && (name.size() == 2 || name[2] == '_') : name == rowName)
            return row.localeId;
    }
    return kEnglishUnitedStates;
}
