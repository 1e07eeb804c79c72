#pragma once

// The toolkit's own texts in the interface language: the stock captions of wxWidgets (its
// "wxstd" catalogue, Debian's wx3.2-i18n) and whatever GTK draws itself, the file chooser's
// buttons and places among them, which GTK translates through gettext in the process's message
// locale. Only LC_MESSAGES changes: numbers, dates and characters keep the categories that
// start-up and the market chose.
//
// UI thread only.

#include "common/AppStrings.h"

class CToolkitLanguage
{
public:
    // Before the toolkit starts, while the process has one thread: a desktop's LANGUAGE would
    // outrank the message locale in gettext, so GTK would keep the desktop's language.
    static void LeaveLanguageToMessageLocale();

    // False (and a log line) when the machine has no locale for `language`: GTK then keeps its
    // texts, and the program's own captions still come from the string tables. The menus built
    // afterwards name their shortcut keys in the language ("Strg+N", "Ctrl+N").
    static bool Apply(AppLanguage language);

    // The locale of a language, without its encoding: "de_DE", "en_GB", "fr_FR", "pl_PL", "nl_NL".
    static const char* LocaleNameOf(AppLanguage language);
};
