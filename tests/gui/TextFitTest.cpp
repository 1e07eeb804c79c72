// Every text of the main window, its two search bars and the settings sheet has the room it
// needs in each of the five languages: no label, check box, radio button, button or list is
// narrower or lower than its text in the window's font, and no grid column is narrower than its
// header. The toolkit reports nothing while the windows are built, shown and laid out (GTK's
// warnings and criticals of allocations below a widget's minimum are what a cut control gives).
#include <gtest/gtest.h>
#include <glib.h>
#include <wx/anybutton.h>
#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <chrono>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "application/OfferViewApp.h"
#include "application/ui/MainFrame.h"
#include "application/ui/SheetSettings.h"
#include "common/AppStrings.h"
#include "platform/Profile.h"
#include "platform/wx/GridCtrl.h"
#include "platform/wx/WxConversions.h"
#include "platform/wx/WxMessagePump.h"
#include "support/TempHome.h"
#include "support/gui/WxTestSupport.h"
#include "support/gui/XTools.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using vel::test::RunLoopUntil;

namespace {

// GTK's complaints while the test runs ("Gtk-CRITICAL ... assertion 'size >= 0'").
class CToolkitWarnings
{
public:
    CToolkitWarnings()
    {
        for (const char* domain : {"Gtk", "Gdk", "GLib-GObject"})
            m_handlers.push_back({domain,
                g_log_set_handler(domain, static_cast<GLogLevelFlags>(G_LOG_LEVEL_WARNING | G_LOG_LEVEL_CRITICAL),
                    &CToolkitWarnings::Record, this)});
    }
    ~CToolkitWarnings()
    {
        for (const auto& [domain, id] : m_handlers)
            g_log_remove_handler(domain, id);
    }
    std::vector<std::string> Take()
    {
        std::lock_guard lock(m_mutex);
        return std::exchange(m_lines, {});
    }

private:
    static void Record(const gchar* domain, GLogLevelFlags, const gchar* message, gpointer self)
    {
        auto* warnings = static_cast<CToolkitWarnings*>(self);
        std::lock_guard lock(warnings->m_mutex);
        warnings->m_lines.push_back(std::string(domain != nullptr ? domain : "") + ": " + message);
    }

    std::vector<std::pair<const char*, guint>> m_handlers;
    std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

std::string Utf8(const wxString& text)
{
    return text.ToStdString(wxConvUTF8);
}

std::string NameOf(wxWindow* window)
{
    return Utf8(wxString(window->GetClassInfo()->GetClassName())) + " " + std::to_string(window->GetId());
}

// A control whose text decides its size: labels, check boxes, radio buttons, buttons (the
// program's drawn ones too) and lists. Edits show what is typed; texts the window cuts on
// purpose end in an ellipsis.
bool ShowsItsOwnText(wxWindow* window, wxString& text)
{
    if (dynamic_cast<wxTextCtrl*>(window) != nullptr || dynamic_cast<wxBookCtrlBase*>(window) != nullptr)
        return false;
    if (auto* choice = dynamic_cast<wxChoice*>(window)) {
        text = choice->GetStringSelection();
        return true;
    }
    if (auto* combo = dynamic_cast<wxComboBox*>(window)) {
        text = combo->GetValue();
        return true;
    }
    auto* control = dynamic_cast<wxControl*>(window);
    if (control == nullptr)
        return false;
    text = control->GetLabelText();
    if (text.empty() || text.Contains("\n") || text.EndsWith(wxString::FromUTF8("\u2026")))
        return false;
    return !(dynamic_cast<wxStaticTextBase*>(window) != nullptr && window->HasFlag(wxST_ELLIPSIZE_END));
}

void CollectCutTexts(wxWindow* window, const std::string& where, std::vector<std::string>& cuts)
{
    if (!window->IsShown())
        return;
    wxString text;
    if (ShowsItsOwnText(window, text)) {
        // What the text needs, not the least size a control was made with (wx counts it in).
        // What the text needs: neither the least size a control was made with (wx counts it
        // in) nor GTK's default width of a button.
        const wxSize least = window->GetMinSize();
        const long style = window->GetWindowStyleFlag();
        window->SetMinSize(wxDefaultSize);
        if (dynamic_cast<wxButton*>(window) != nullptr)
            window->SetWindowStyleFlag(style | wxBU_EXACTFIT);
        window->InvalidateBestSize();
        const wxSize best = window->GetBestSize();
        window->SetWindowStyleFlag(style);
        window->SetMinSize(least);
        window->InvalidateBestSize();
        const wxSize size = window->GetSize();
        // GTK's own controls have a least height; a label's height is its row's, and the
        // program's drawn buttons centre their text in any height.
        const bool native = dynamic_cast<wxCheckBox*>(window) != nullptr ||
            dynamic_cast<wxRadioButton*>(window) != nullptr || dynamic_cast<wxChoice*>(window) != nullptr ||
            dynamic_cast<wxComboBox*>(window) != nullptr || dynamic_cast<wxAnyButton*>(window) != nullptr;
        if (best.x > size.x + 1 || (native && best.y > size.y + 1))
            cuts.push_back(where + ": " + NameOf(window) + " \"" + Utf8(text) + "\" needs " + std::to_string(best.x) +
                "x" + std::to_string(best.y) + ", has " + std::to_string(size.x) + "x" + std::to_string(size.y));
    }
    if (auto* grid = dynamic_cast<CGridCtrl*>(window)) {
        for (int col = 1; col <= grid->Model().GetColCount(); ++col) {
            const CString header = grid->GetCutOffText(0, col);
            if (!header.IsEmpty())
                cuts.push_back(where + ": grid " + std::to_string(grid->GetId()) + " header \"" + Utf8(ToWx(header)) +
                    "\" wider than its column (" + std::to_string(grid->GetColWidthPixels(col)) + ")");
        }
    }
    for (wxWindow* child : window->GetChildren())
        if (!child->IsTopLevel())
            CollectCutTexts(child, where, cuts);
}

void Settle()
{
    RunLoopUntil([] { return false; }, 300ms);
}

const struct
{
    AppLanguage language;
    const char* code;
} kLanguages[] = {
    {AppLanguage::German, "de"},
    {AppLanguage::English, "en"},
    {AppLanguage::French, "fr"},
    {AppLanguage::Polish, "pl"},
    {AppLanguage::Dutch, "nl"},
};

class TextFitTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetAppStringFolder(fs::path(VEL_SOURCE_DIR) / "res" / "strings");
        fs::create_directories(m_home.Home());
        CProfile::OpenFile(m_home.Home() / "profile.sqlite");
    }
    void TearDown() override
    {
        SetAppLanguage(AppLanguage::German);
        CProfile::Close();
    }

    vel::test::TempHome m_home;
    COfferViewApp m_app;
    CWxMessagePump m_pump;
    CToolkitWarnings m_warnings;
};

TEST_F(TextFitTest, EveryTextOfTheMainWindowBarsAndSettingsFitsInEachLanguage)
{
    for (const auto& [language, code] : kLanguages) {
        SCOPED_TRACE(code);
        SetAppLanguage(language);
        auto* frame = new CMainFrame();
        frame->Show();
        Settle();
        std::vector<std::string> cuts;
        CollectCutTexts(frame, std::string(code) + " main window", cuts);
        vel::test::Screenshot(std::string("textfit-main-") + code);

        frame->SwitchSearchBarTo(652);  // the flight bar with its charter tab
        Settle();
        CollectCutTexts(frame, std::string(code) + " flight bar", cuts);
        vel::test::Screenshot(std::string("textfit-flightbar-") + code);

        {
            CSheetSettings sheet(frame, nullptr);
            sheet.Show();
            Settle();
            wxBookCtrlBase* book = sheet.GetBookCtrl();
            int tallest = 0;
            for (size_t page = 0; page < book->GetPageCount(); ++page) {
                book->ChangeSelection(page);
                Settle();
                CollectCutTexts(&sheet, std::string(code) + " settings page " + Utf8(book->GetPageText(page)), cuts);
                tallest = std::max(tallest, book->GetPage(page)->GetBestSize().y);
                if (page == 0)
                    vel::test::Screenshot(std::string("textfit-settings-") + code);
            }
            // The sheet is as tall as its tallest page with the buttons needs (at least its
            // smallest size), not as the screen.
            EXPECT_GE(book->GetCurrentPage()->GetSize().y, tallest);
            EXPECT_EQ(sheet.GetSize().y, std::max(sheet.GetSizer()->GetMinSize().y, 520));
            sheet.Hide();
        }
        frame->Destroy();
        Settle();
        for (const std::string& cut : cuts)
            ADD_FAILURE() << cut;
        for (const std::string& warning : m_warnings.Take())
            ADD_FAILURE() << code << " toolkit: " << warning;
    }
}

}  // namespace
