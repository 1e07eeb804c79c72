// Menu 128 in the five languages, and its rebuild for an account on a real wxMenuBar.
#include "application/ui/MainMenu.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/menu.h>
#include <wx/translation.h>

#include <clocale>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/AppStrings.h"
#include "platform/CodePage.h"
#include "platform/wx/ToolkitLanguage.h"

#include "support/gui/WxTestSupport.h"

namespace fs = std::filesystem;

namespace {

namespace Cmd = MainMenuCommand;

std::vector<int> Ids(const wxMenu& menu)
{
    std::vector<int> ids;
    for (const wxMenuItem* item : menu.GetMenuItems())
        ids.push_back(item->IsSeparator() ? 0 : static_cast<int>(CMainMenu::CommandOf(item->GetId())));
    return ids;
}

std::vector<std::string> Titles(const wxMenuBar& bar)
{
    std::vector<std::string> titles;
    for (size_t i = 0; i < bar.GetMenuCount(); ++i)
        titles.push_back(bar.GetMenuLabelText(i).utf8_string());
    return titles;
}

class MainMenuTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetAppStringFolder(fs::path(VEL_SOURCE_DIR) / "res" / "strings");
        SetAppLanguage(AppLanguage::German);
    }
    void TearDown() override { SetAppLanguage(AppLanguage::German); }
};

TEST_F(MainMenuTest, EachLanguageHasItsOwnMenu)
{
    struct SCase
    {
        AppLanguage language;
        const char* newCustomer;
    };
    const std::vector<SCase> cases = {
        {AppLanguage::German, "Neuer Kunde"},
        {AppLanguage::English, "New customer"},
        {AppLanguage::French, "Nouveau client"},
        {AppLanguage::Polish, "Nowy klient"},
        {AppLanguage::Dutch, "Nieuwe klant"},
    };
    for (const SCase& c : cases) {
        std::unique_ptr<wxMenuBar> bar(CMainMenu::CreateMenuBar(c.language));
        wxMenuItem* item = bar->FindItem(CMainMenu::ItemId(Cmd::NewCustomer));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->GetItemLabelText().utf8_string(), c.newCustomer);
        // "Strg+N" of the German table is the same key as "Ctrl+N" of the others.
        std::unique_ptr<wxAcceleratorEntry> accelerator(item->GetAccel());
        ASSERT_NE(accelerator, nullptr) << c.newCustomer;
        EXPECT_EQ(accelerator->GetKeyCode(), 'N');
        EXPECT_EQ(accelerator->GetFlags(), wxACCEL_CTRL);
    }
}

// GTK draws the shortcut beside a menu entry itself, naming the modifier keys in the message
// locale's words, which it reads once, for the first menu. A menu built after a switch of the
// interface language names them in the new language, also after a German start.
TEST_F(MainMenuTest, ShortcutsNameTheirKeysInTheLanguageOfTheSwitch)
{
    const std::string messageLocale = std::setlocale(LC_MESSAGES, nullptr);
    ASSERT_TRUE(CToolkitLanguage::Apply(AppLanguage::German)) << "run scripts/install-deps";
    // The first menu of the process, as at a German start.
    std::unique_ptr<wxMenuBar> german(CMainMenu::CreateMenuBar(AppLanguage::German));
    struct SCase
    {
        AppLanguage language;
        const char* shortcut;  // Shift+Ctrl+N as the menu shows it
    };
    const SCase cases[] = {
        {AppLanguage::Polish, "Shift+Ctrl+N"},
        {AppLanguage::French, "Maj+Ctrl+N"},
        {AppLanguage::German, "Umschalt+Strg+N"},
        {AppLanguage::English, "Shift+Ctrl+N"},
        {AppLanguage::Dutch, "Shift+Ctrl+N"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(CToolkitLanguage::LocaleNameOf(c.language));
        ASSERT_TRUE(CToolkitLanguage::Apply(c.language));
        std::unique_ptr<wxMenuBar> bar(CMainMenu::CreateMenuBar(c.language));
        gchar* shortcut = gtk_accelerator_get_label(GDK_KEY_N, GdkModifierType(GDK_CONTROL_MASK | GDK_SHIFT_MASK));
        EXPECT_STREQ(shortcut, c.shortcut);
        g_free(shortcut);
    }
    // The process as it was for the tests that follow.
    CToolkitLanguage::Apply(AppLanguage::German);
    std::setlocale(LC_MESSAGES, messageLocale.c_str());
    wxTranslations::Set(nullptr);
}

TEST_F(MainMenuTest, RebuildForAGermanAccount)
{
    std::unique_ptr<wxMenuBar> bar(CMainMenu::CreateMenuBar());
    SMainMenuInput input;
    input.account.market = L"DE";
    input.account.languageKey = L"LANG_GERMAN";
    input.account.switches = 0x400000;
    input.account.features = 0x100000 | 0x400;
    input.account.loginCustomerNames = {L"Reisen+am+Meer", L"Sonne+&+Meer+GmbH"};
    input.showAll = 2;

    for (int pass = 0; pass < 2; ++pass) {  // a second login rebuilds the same menus
        SCOPED_TRACE(pass);
        const SMainMenuFollowUp followUp = CMainMenu::BuildMenus(*bar, input);
        EXPECT_FALSE(followUp.sendAllBookedOut);
        EXPECT_EQ(
            Titles(*bar), (std::vector<std::string>{"Datei", "Bearbeiten", "Extras", "Module", "Sprache", "Hilfe"}));
        EXPECT_EQ(Ids(*bar->GetMenu(0)), (std::vector<int>{32771, 57600, 10500, 10501, 57602, 0, 57665}))
            << "no Buchung anzeigen without 0x8";
        EXPECT_EQ(bar->FindItem(10500)->GetItemLabelText(), wxS("Reisen am Meer"));
        EXPECT_EQ(bar->FindItem(10501)->GetItemLabelText(), wxS("Sonne & Meer GmbH")) << "a name's '&' is no mnemonic";
        EXPECT_EQ(Ids(*bar->GetMenu(1)), (std::vector<int>{57635, 57634, 57637}));
        EXPECT_EQ(Ids(*bar->GetMenu(3)), (std::vector<int>{32772, 32801}));
        EXPECT_EQ(
            Ids(*bar->GetMenu(2)), (std::vector<int>{32780, 32796, 32819, 0, 32806, 0, 32795, 32803, 32805, 32804}));
        EXPECT_TRUE(bar->IsChecked(CMainMenu::ItemId(32803))) << "the bar's show-all mode 2";
        EXPECT_FALSE(bar->IsChecked(CMainMenu::ItemId(32795)));
        EXPECT_EQ(Ids(*bar->GetMenu(4)), (std::vector<int>{10510}));
        EXPECT_EQ(Ids(*bar->GetMenu(5)), (std::vector<int>{57670, 32794, 32787, 32802, 32825, 32832, 0, 57664}));
    }

    // Logged into France: no Modules, no booked-out filters; the All mark shows the bar's mode
    // and the frame applies it.
    input.account.market = L"FR";
    input.account.features = 0;
    input.showAll = 0;
    SMainMenuFollowUp followUp = CMainMenu::BuildMenus(*bar, input);
    EXPECT_EQ(Titles(*bar), (std::vector<std::string>{"Datei", "Bearbeiten", "Extras", "Sprache", "Hilfe"}));
    EXPECT_TRUE(followUp.sendAllBookedOut);
    EXPECT_FALSE(bar->IsChecked(CMainMenu::ItemId(32795)));
    input.showAll = 1;
    followUp = CMainMenu::BuildMenus(*bar, input);
    EXPECT_TRUE(followUp.sendAllBookedOut);
    EXPECT_TRUE(bar->IsChecked(CMainMenu::ItemId(32795)));
    EXPECT_EQ(Ids(*bar->GetMenu(4)), (std::vector<int>{57670, 32787, 32825, 0, 57664}));
}

TEST_F(MainMenuTest, TheSettingsCommandIsEnabledWithoutATooltipInEachLanguage)
{
    // It opens the settings sheet now; the greyed stand-in with its tooltip is gone.
    for (AppLanguage language :
        {AppLanguage::German, AppLanguage::English, AppLanguage::French, AppLanguage::Polish, AppLanguage::Dutch}) {
        SetAppLanguage(language);
        std::unique_ptr<wxMenuBar> bar(CMainMenu::CreateMenuBar(language));
        SMenuUpdateState state;
        state.market = L"DE";
        CMainMenu::ApplyUpdate(*bar, state);
        wxMenuItem* item = bar->FindItem(CMainMenu::ItemId(Cmd::Settings));
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->IsEnabled());
        EXPECT_EQ(gtk_widget_get_tooltip_text(item->GetMenuItem()), nullptr);
        EXPECT_TRUE(item->GetHelp().empty());
    }
}

TEST_F(MainMenuTest, UpdateKeepsVizeDivOffUnderExclusiveOffers)
{
    std::unique_ptr<wxMenuBar> bar(CMainMenu::CreateMenuBar());
    bar->Check(CMainMenu::ItemId(Cmd::VizeDiv), true);
    SMenuUpdateState state;
    state.switches = Switch0::ExOffers;
    state.exclusiveChecked = true;
    state.vizeDivChecked = true;
    state.languageKey = L"LANG_ENGLISH";
    CMainMenu::ApplyUpdate(*bar, state);
    EXPECT_TRUE(bar->IsChecked(CMainMenu::ItemId(Cmd::ExclusiveOnly)));
    EXPECT_FALSE(bar->IsChecked(CMainMenu::ItemId(Cmd::VizeDiv)));
    EXPECT_TRUE(bar->IsChecked(10511));
    EXPECT_FALSE(bar->IsEnabled(10511)) << "the language in use is no choice";
    EXPECT_FALSE(bar->IsChecked(10510));
    EXPECT_TRUE(bar->IsEnabled(10510));
}

}  // namespace
