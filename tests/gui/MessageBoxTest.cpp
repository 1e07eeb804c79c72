// The program's message boxes and GTK's own dialogs in the five interface languages: a question
// box labels its buttons in the agent's language (never GTK's English), a box without a caption
// of its own is titled with the name of the agent's edition, and the toolkit's stock texts, which
// the file chooser's buttons use, follow the interface language.
#include "common/AppStrings.h"
#include "platform/wx/MessageBox.h"
#include "platform/wx/ToolkitLanguage.h"
#include "support/gui/WxTestSupport.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/msgdlg.h>
#include <wx/translation.h>

#include <clocale>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

struct SShownBox
{
    std::string title;
    std::string yes;
    std::string no;
    bool seen = false;
};

GtkDialog* ShownMessageDialog()
{
    GList* windows = gtk_window_list_toplevels();
    GtkDialog* found = nullptr;
    for (GList* item = windows; item != nullptr && found == nullptr; item = item->next) {
        if (GTK_IS_MESSAGE_DIALOG(item->data) && gtk_widget_get_visible(GTK_WIDGET(item->data)))
            found = GTK_DIALOG(item->data);
    }
    g_list_free(windows);
    return found;
}

std::string ButtonLabel(GtkDialog* dialog, int response)
{
    GtkWidget* button = gtk_dialog_get_widget_for_response(dialog, response);
    const gchar* label =
        button != nullptr && GTK_IS_BUTTON(button) ? gtk_button_get_label(GTK_BUTTON(button)) : nullptr;
    return label != nullptr ? label : "";
}

// Reads the box while it waits for the agent, then answers No.
gboolean ReadAndAnswer(gpointer data)
{
    auto* shown = static_cast<SShownBox*>(data);
    GtkDialog* dialog = ShownMessageDialog();
    if (dialog == nullptr)
        return G_SOURCE_CONTINUE;
    shown->seen = true;
    const gchar* title = gtk_window_get_title(GTK_WINDOW(dialog));
    shown->title = title != nullptr ? title : "";
    shown->yes = ButtonLabel(dialog, GTK_RESPONSE_YES);
    shown->no = ButtonLabel(dialog, GTK_RESPONSE_NO);
    gtk_dialog_response(dialog, GTK_RESPONSE_NO);
    return G_SOURCE_REMOVE;
}

// The texts as the agent reads them, in the language of `code`.
struct SLanguageCase
{
    AppLanguage language;
    const char* yes;  // GTK's spelling: the mnemonic marked with "_"
    const char* no;
    const char* stockCancel;  // GTK's own stock texts (the file chooser's buttons), as read
    const char* stockOpen;
};

const SLanguageCase kLanguages[] = {
    {AppLanguage::German, "_Ja", "_Nein", "Abbrechen", "Öffnen"},
    {AppLanguage::English, "_Yes", "_No", "Cancel", "Open"},
    {AppLanguage::French, "_Oui", "_Non", "Annuler", "Ouvrir"},
    {AppLanguage::Polish, "_Tak", "_Nie", "Anuluj", "Otwórz"},
    {AppLanguage::Dutch, "_Ja", "_Nee", "Annuleren", "Openen"},
};

std::string StockLabel(const char* stockId)
{
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    GtkStockItem item;
    const bool found = gtk_stock_lookup(stockId, &item);
    G_GNUC_END_IGNORE_DEPRECATIONS
    std::string label = found && item.label != nullptr ? item.label : "";
    // Without the mnemonic mark, whose place each translation chooses.
    std::erase(label, '_');
    return label;
}

class MessageBoxLanguages : public ::testing::TestWithParam<SLanguageCase>
{
protected:
    void SetUp() override
    {
        SetAppStringFolder(fs::path(VEL_SOURCE_DIR) / "res" / "strings");
        m_messageLocale = std::setlocale(LC_MESSAGES, nullptr);
    }
    // The process as it was: later tests of the program read system texts in its language.
    void TearDown() override
    {
        SetAppLanguage(AppLanguage::German);
        std::setlocale(LC_MESSAGES, m_messageLocale.c_str());
        wxTranslations::Set(nullptr);
        SetOrvadoMarket(false);
    }

    std::string m_messageLocale;
};

TEST_P(MessageBoxLanguages, AQuestionBoxAsksInTheAgentsLanguage)
{
    SetAppLanguage(GetParam().language);
    CToolkitLanguage::Apply(GetParam().language);
    SShownBox shown;
    g_timeout_add(50, ReadAndAnswer, &shown);
    const int answer = CMessageBox::Show(wxS("?"), wxYES_NO | wxICON_QUESTION);
    ASSERT_TRUE(shown.seen);
    EXPECT_EQ(answer, wxNO);
    EXPECT_EQ(shown.yes, GetParam().yes);
    EXPECT_EQ(shown.no, GetParam().no);
    EXPECT_EQ(shown.title, "Velmora");
}

TEST_P(MessageBoxLanguages, GtksOwnDialogsSpeakTheAgentsLanguage)
{
    ASSERT_TRUE(CToolkitLanguage::Apply(GetParam().language))
        << CToolkitLanguage::LocaleNameOf(GetParam().language) << " is not installed: run scripts/install-deps";
    EXPECT_EQ(StockLabel("gtk-cancel"), GetParam().stockCancel);
    EXPECT_EQ(StockLabel("gtk-open"), GetParam().stockOpen);
}

INSTANTIATE_TEST_SUITE_P(FiveLanguages, MessageBoxLanguages, ::testing::ValuesIn(kLanguages),
    [](const ::testing::TestParamInfo<SLanguageCase>& info) {
        return std::string(CToolkitLanguage::LocaleNameOf(info.param.language));
    });

TEST(ToolkitLanguage, TheSameLanguageAgainKeepsItsCataloguesAndAnotherLoadsItsOwn)
{
    ASSERT_TRUE(CToolkitLanguage::Apply(AppLanguage::French));
    const wxTranslations* french = wxTranslations::Get();
    CToolkitLanguage::Apply(AppLanguage::French);
    EXPECT_EQ(wxTranslations::Get(), french) << "the catalogues were read again";
    CToolkitLanguage::Apply(AppLanguage::Dutch);
    EXPECT_NE(wxTranslations::Get(), french);
    EXPECT_EQ(StockLabel("gtk-cancel"), std::string("Annuleren"));
    CToolkitLanguage::Apply(AppLanguage::German);
}

TEST(MessageBoxCaption, ABoxWithoutCaptionNamesTheAgentsEdition)
{
    SetAppStringFolder(fs::path(VEL_SOURCE_DIR) / "res" / "strings");
    EXPECT_EQ(CMessageBox::DefaultCaption(), wxS("Velmora"));
    // A Polish agency's login makes the program Orvado to the agent.
    SetOrvadoMarket(true);
    EXPECT_EQ(CMessageBox::DefaultCaption(), wxS("Orvado"));
    SShownBox shown;
    g_timeout_add(50, ReadAndAnswer, &shown);
    CMessageBox::Show(wxS("?"), wxYES_NO | wxICON_QUESTION);
    EXPECT_EQ(shown.title, "Orvado");
    SetOrvadoMarket(false);
}

}  // namespace
