#pragma once

// The choice of the user-interface language from the profile's language key ("Sprache") and,
// when the key names none of the five languages, from the user's own locale.
//
// Locale identifiers are the Windows numbers the keys were defined with (0x407 German, 0x809
// English (UK), 0x40C French, 0x415 Polish, 0x413 Dutch); the user's locale comes from the
// environment (LC_ALL, LC_MESSAGES, LANG, as POSIX orders them) and keeps its country, so a
// Swiss German desktop stays 0x807.

#include <optional>
#include <string_view>

#include "common/AppStrings.h"
#include "platform/CString.h"
#include "platform/WinTypes.h"

using LCID = DWORD;

class CLanguageChoice
{
public:
    struct Result
    {
        CString key;  // one of the five "LANG_..." keys
        LCID localeId = 0;
        AppLanguage language = AppLanguage::German;
        bool keyWasKnown = true;       // false: chosen from the user's locale
        bool englishFallback = false;  // the user's language has no string table
    };

    static Result Choose(const CString& key, LCID userDefaultLocale);

    // The language of a key; nullopt for any other text (compared exactly).
    static std::optional<AppLanguage> LanguageOfKey(const CString& key);

    // The user's default locale as a locale identifier: of the environment variables here, of
    // `posixLocale` ("de_CH.UTF-8", "pl_PL", "C") in the second form. A language the table
    // does not know gives 0x409.
    static LCID UserDefaultLocaleId();
    static LCID LocaleIdOf(std::string_view posixLocale);

    static WORD PrimaryLanguage(LCID localeId) { return static_cast<WORD>(localeId & 0x3FF); }
};
