#include "platform/wx/ToolkitLanguage.h"

#include <gtk/gtk.h>
#include <wx/intl.h>
#include <wx/translation.h>

#include <clocale>
#include <cstdlib>
#include <initializer_list>
#include <string>

#include "common/ApplicationLog.h"

namespace {

wxLanguage WxLanguageOf(AppLanguage language)
{
    switch (language) {
    case AppLanguage::English:
        return wxLANGUAGE_ENGLISH_UK;
    case AppLanguage::French:
        return wxLANGUAGE_FRENCH;
    case AppLanguage::Polish:
        return wxLANGUAGE_POLISH;
    case AppLanguage::Dutch:
        return wxLANGUAGE_DUTCH;
    case AppLanguage::German:
        break;
    }
    return wxLANGUAGE_GERMAN;
}

// The installed UTF-8 spelling of the locale set as LC_MESSAGES; false when none is installed.
bool SetMessageLocale(const char* locale)
{
    for (const char* encoding : {".UTF-8", ".utf8"}) {
        const std::string name = std::string(locale) + encoding;
        if (std::setlocale(LC_MESSAGES, name.c_str()) != nullptr)
            return true;
    }
    return false;
}

// wx's stock texts: a fresh set of catalogues, since wxTranslations keeps the catalogues it
// loaded in the language they were loaded in. The set this made last, still in place, already
// speaks `language`: the start applies the language more than once, and each load reads the
// catalogue files again before the login dialog can show.
void LoadWxCatalogue(AppLanguage language)
{
    static const wxTranslations* loaded = nullptr;
    static AppLanguage loadedLanguage = AppLanguage::German;
    if (loaded != nullptr && wxTranslations::Get() == loaded && loadedLanguage == language)
        return;
    auto* translations = new wxTranslations;
    translations->SetLanguage(WxLanguageOf(language));
    // English is wx's own language: there is no catalogue to find.
    translations->AddStdCatalog();
    wxTranslations::Set(translations);
    loaded = translations;
    loadedLanguage = language;
}

// GTK translates the modifier names of accelerator labels once, when the first menu is built,
// and keeps them in the label class: without this every later menu would show the start's
// language ("Strg+N" in a Polish menu). They are translated again here as GTK does it.
void RetranslateAcceleratorModifiers()
{
    auto* labels = static_cast<GtkAccelLabelClass*>(g_type_class_ref(GTK_TYPE_ACCEL_LABEL));
    const auto retranslate = [](gchar*& name, const char* english) {
        g_free(name);
        name = g_strdup(g_dpgettext2("gtk30", "keyboard label", english));
    };
    retranslate(labels->mod_name_shift, "Shift");
    retranslate(labels->mod_name_control, "Ctrl");
    retranslate(labels->mod_name_alt, "Alt");
    g_type_class_unref(labels);
}

}  // namespace

void CToolkitLanguage::LeaveLanguageToMessageLocale()
{
    unsetenv("LANGUAGE");
}

bool CToolkitLanguage::Apply(AppLanguage language)
{
    LoadWxCatalogue(language);
    if (SetMessageLocale(LocaleNameOf(language))) {
        RetranslateAcceleratorModifiers();
        return true;
    }
    CString text;
    text.Format(
        L"Locale '%hs' ist nicht installiert: die Dialoge von GTK bleiben in ihrer Sprache.", LocaleNameOf(language));
    WriteApplicationLog(text, false, false);
    return false;
}

const char* CToolkitLanguage::LocaleNameOf(AppLanguage language)
{
    switch (language) {
    case AppLanguage::English:
        return "en_GB";
    case AppLanguage::French:
        return "fr_FR";
    case AppLanguage::Polish:
        return "pl_PL";
    case AppLanguage::Dutch:
        return "nl_NL";
    case AppLanguage::German:
        break;
    }
    return "de_DE";
}
