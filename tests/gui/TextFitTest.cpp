// Every text of the main window, its two search bars, the settings sheet and the login dialog
// has the room it needs in each of the five languages: no label, check box, radio button,
// button or list is narrower or lower than its text in the window's font, and no grid column is
// narrower than its header. The toolkit reports nothing while the windows are built, shown and laid out (GTK's
// warnings and criticals of allocations below a widget's minimum are what a cut control gives).
#include <gtest/gtest.h>
#include <glib.h>
#include <gtk/gtk.h>
#include <json/json.h>
#include <wx/anybutton.h>
#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/listctrl.h>
#include <wx/statbmp.h>
#include <wx/textctrl.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "GridTestSupport.h"
#include "application/OfferViewApp.h"
#include "application/ui/MainFrame.h"
#include "application/ApplicationStringIds.h"
#include "application/ui/SheetSettings.h"
#include "common/AppStrings.h"
#include "common/DeploymentSettings.h"
#include "common/SwitchBits.h"
#include "net/SessionContext.h"
#include "net/ui/LoginDlg.h"
#include "offers/VakanzData.h"
#include "offers/ui/PreisVergleich.h"
#include "offers/ui/ProduktVergleich.h"
#include "offers/ui/VakanzList.h"
#include "offers/ui/VakanzListView.h"
#include "platform/Profile.h"
#include "platform/wx/GridCtrl.h"
#include "search/SearchBarIds.h"
#include "search/ui/BarDates.h"
#include "search/ui/BarTemplate.h"
#include "search/ui/OfferDlgBarBase.h"
#include "shell/ui/ColorTabCtrl.h"
#include "shell/ui/ColourButton.h"
#include "shell/ui/LinkButton.h"
#include "shell/ui/ResourceImage.h"
#include "shell/ui/TabDlgBar.h"
#include "tags/TagStores.h"
#include "platform/wx/WxConversions.h"
#include "platform/wx/WxMessagePump.h"
#include "support/ChildProcess.h"
#include "support/LoopbackAgent.h"
#include "support/TempHome.h"
#include "support/TestServerProcess.h"
#include "support/gui/LoopWaits.h"
#include "support/gui/WxTestSupport.h"
#include "support/gui/XTools.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using vel::test::RunLoopUntil;

namespace {

// Feature word 1: the agency's own tags.
constexpr DWORD kAgencyTagsFeature = 0x800000;

// GTK's complaints while the test runs ("Gtk-CRITICAL ... assertion 'size >= 0'"). GTK logs
// through GLib's structured log, which passes by the handlers of g_log_set_handler: the
// process's log writer is replaced once (GLib allows only one), writes on as before and hands
// the toolkit's warnings to the catcher that listens.
class CToolkitWarnings
{
public:
    CToolkitWarnings()
    {
        static const bool writerSet = [] {
            g_log_set_writer_func(&CToolkitWarnings::Write, nullptr, nullptr);
            return true;
        }();
        (void)writerSet;
        std::lock_guard lock(Mutex());
        Listener() = this;
        for (const char* domain : {"Gtk", "Gdk", "GLib-GObject"})
            m_handlers.push_back({domain,
                g_log_set_handler(domain, static_cast<GLogLevelFlags>(G_LOG_LEVEL_WARNING | G_LOG_LEVEL_CRITICAL),
                    &CToolkitWarnings::Record, this)});
    }
    ~CToolkitWarnings()
    {
        for (const auto& [domain, id] : m_handlers)
            g_log_remove_handler(domain, id);
        std::lock_guard lock(Mutex());
        Listener() = nullptr;
    }
    std::vector<std::string> Take()
    {
        std::lock_guard lock(Mutex());
        return std::exchange(m_lines, {});
    }

private:
    static std::mutex& Mutex()
    {
        static std::mutex mutex;
        return mutex;
    }
    static CToolkitWarnings*& Listener()
    {
        static CToolkitWarnings* listener = nullptr;
        return listener;
    }
    static bool IsToolkitDomain(const std::string& domain)
    {
        return domain == "Gtk" || domain == "Gdk" || domain == "GLib-GObject";
    }
    void Add(const std::string& domain, const std::string& message) { m_lines.push_back(domain + ": " + message); }
    static GLogWriterOutput Write(GLogLevelFlags level, const GLogField* fields, gsize count, gpointer data)
    {
        if ((level & (G_LOG_LEVEL_WARNING | G_LOG_LEVEL_CRITICAL)) != 0) {
            std::string domain;
            std::string message;
            for (gsize i = 0; i < count; ++i) {
                const std::string key = fields[i].key;
                const auto* value = static_cast<const char*>(fields[i].value);
                const std::string text =
                    fields[i].length < 0 ? std::string(value) : std::string(value, fields[i].length);
                if (key == "GLIB_DOMAIN")
                    domain = text;
                else if (key == "MESSAGE")
                    message = text;
            }
            std::lock_guard lock(Mutex());
            if (Listener() != nullptr && IsToolkitDomain(domain))
                Listener()->Add(domain, message);
        }
        return g_log_writer_default(level, fields, count, data);
    }
    static void Record(const gchar* domain, GLogLevelFlags, const gchar* message, gpointer)
    {
        std::lock_guard lock(Mutex());
        if (Listener() != nullptr)
            Listener()->Add(domain != nullptr ? domain : "", message);
    }

    std::vector<std::pair<const char*, guint>> m_handlers;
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

// The height a control's best size may have without its text being cut at the top or bottom:
// GTK's own controls and the labels their own height; the program's drawn button centres its
// caption inside its 2-pixel outline and asks for 5 pixels above and below it.
int HeightFor(wxWindow* window, int height)
{
    if (dynamic_cast<CVRColorButton*>(window) != nullptr)
        return height - 4 + 10;
    return height;
}

// Each grid row holds its font's whole line: accents above capitals and descenders included.
void CollectCutRows(CGridCtrl& grid, const std::string& where, std::vector<std::string>& cuts)
{
    wxClientDC dc(grid.GetGridWindow());
    dc.SetFont(grid.GetDefaultCellFont());
    const int line = dc.GetCharHeight();
    if (grid.GetDefaultRowSize() < line + 2)
        cuts.push_back(where + ": grid " + std::to_string(grid.GetId()) + " rows of " +
            std::to_string(grid.GetDefaultRowSize()) + " pixels for a line of " + std::to_string(line));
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
        wxSize best = window->GetBestSize();
        // The program's drawn button: its caption whole and clear of its drop-down arrow.
        if (auto* drawn = dynamic_cast<CVRColorButton*>(window))
            best.x = drawn->CaptionNeed();
        window->SetWindowStyleFlag(style);
        window->SetMinSize(least);
        window->InvalidateBestSize();
        const wxSize size = window->GetSize();
        if (best.x > size.x + 1 || best.y > HeightFor(window, size.y) + 1)
            cuts.push_back(where + ": " + NameOf(window) + " \"" + Utf8(text) + "\" needs " + std::to_string(best.x) +
                "x" + std::to_string(best.y) + ", has " + std::to_string(size.x) + "x" + std::to_string(size.y));
    }
    if (auto* grid = dynamic_cast<CGridCtrl*>(window)) {
        CollectCutRows(*grid, where, cuts);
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

// A bar's shown controls lie within the bar and the bar within its window: what lies past the
// window's edge is cut off, or not there at all for the agent.
void CollectOutsideTheWindow(wxWindow* bar, const std::string& where, std::vector<std::string>& cuts)
{
    const wxSize room = bar->GetClientSize();
    for (wxWindow* child : bar->GetChildren()) {
        if (child->IsTopLevel() || !child->IsShown())
            continue;
        const wxRect rect = child->GetRect();
        if (rect.x < 0 || rect.GetRight() >= room.x || rect.GetBottom() >= room.y)
            cuts.push_back(where + ": " + NameOf(child) + " at " + std::to_string(rect.x) + "," +
                std::to_string(rect.y) + " " + std::to_string(rect.width) + "x" + std::to_string(rect.height) +
                " outside the bar of " + std::to_string(room.x) + "x" + std::to_string(room.y));
    }
    wxWindow* window = wxGetTopLevelParent(bar);
    const wxRect placed(window->ScreenToClient(bar->GetScreenPosition()), bar->GetSize());
    if (!wxRect(window->GetClientSize()).Contains(placed))
        cuts.push_back(where + ": the bar reaches " + std::to_string(placed.GetRight() + 1) + ", the window is " +
            std::to_string(window->GetClientSize().x) + " wide");
}

// The hotel tags' check boxes show the tags' names whole (and, where `four`, all four are there).
void CollectCutTagNames(wxWindow* bar, bool four, const std::string& where, std::vector<std::string>& cuts)
{
    int shown = 0;
    for (wxWindow* child : bar->GetChildren()) {
        auto* box = dynamic_cast<CBarTagCheckBox*>(child);
        if (box == nullptr || !box->IsShown())
            continue;
        ++shown;
        if (box->GetLabelText() != box->GetTagText())
            cuts.push_back(
                where + ": the tag \"" + Utf8(box->GetTagText()) + "\" shows as \"" + Utf8(box->GetLabelText()) + "\"");
    }
    if (four && shown != 4)
        cuts.push_back(where + ": " + std::to_string(shown) + " tag check boxes shown, not 4");
}

// Every pane of the status bar shows its text whole (the bar cuts a longer one with "...").
void CollectCutStatusPanes(wxStatusBar& statusBar, const std::string& where, std::vector<std::string>& cuts)
{
    for (int pane = 0; pane < statusBar.GetFieldsCount(); ++pane)
        if (statusBar.GetField(pane).IsEllipsized())
            cuts.push_back(where + ": status pane " + std::to_string(pane) + " \"" +
                Utf8(statusBar.GetStatusText(pane)) + "\" cut in " +
                std::to_string(statusBar.GetField(pane).GetWidth()) + " pixels");
}

// Shown controls side by side in one window that are drawn over each other.
void CollectOverlaps(wxWindow* window, const std::string& where, std::vector<std::string>& cuts)
{
    std::vector<wxWindow*> shown;
    for (wxWindow* child : window->GetChildren())
        if (!child->IsTopLevel() && child->IsShown())
            shown.push_back(child);
    for (std::size_t i = 0; i < shown.size(); ++i)
        for (std::size_t j = i + 1; j < shown.size(); ++j)
            if (shown[i]->GetRect().Intersects(shown[j]->GetRect()))
                cuts.push_back(where + ": " + NameOf(shown[i]) + " and " + NameOf(shown[j]) + " overlap");
}

// Until what a change queued is handled and GTK has laid the windows out and painted them anew.
void Settle()
{
    EXPECT_TRUE(vel::test::RunLoopUntilQueueHandled()) << "what a change queued was not handled";
    EXPECT_TRUE(vel::test::RunLoopUntilFramesPainted()) << "the windows were not painted anew";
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
        LogInWithEveryPage();
        DefineHotelTags();
    }

    // An agent whose settings sheet shows every page: operator sets, hotel tags and the
    // agency's tags (which need the agency handling 2 of the fixture).
    void LogInWithEveryPage()
    {
        Json::Value answer;
        std::ifstream(fs::path(VEL_SOURCE_DIR) / "tests" / "data" / "login" / "complete.json") >> answer;
        answer["country"] = "de";
        answer["features"][1] = Json::UInt(answer["features"][1].asUInt() | Feature1::HotelTags | kAgencyTagsFeature);
        CSessionContext session;
        session.ParseLoginJson(answer);
        m_app.ApplyLoginData(answer, session);
    }
    // The agency's hotel tags of the demo data: the bar shows the first four as check boxes.
    void DefineHotelTags()
    {
        Json::Value update;
        std::istringstream(R"({"hoteltags": {
            "tags": {"last_change": 1, "full_update": true, "data": [
                {"id": 1, "text": "Strandnah", "readonly": false},
                {"id": 2, "text": "Familienfreundlich", "readonly": false},
                {"id": 3, "text": "Łódź – polecane", "readonly": true},
                {"id": 4, "text": "Cœur de ville", "readonly": false},
                {"id": 5, "text": "Ruhige Lage", "readonly": false}]},
            "defined_tags": {"last_change": 1, "full_update": true, "data": [
                {"tag_id": 1, "icon_id": 0}, {"tag_id": 2, "icon_id": 0}, {"tag_id": 3, "icon_id": 0},
                {"tag_id": 4, "icon_id": 0}, {"tag_id": 5, "icon_id": 0}]}}})") >>
            update;
        std::wstring log;
        m_app.TagStores().ApplyLoginUpdate(update, log);
        ASSERT_EQ(m_app.TagStores().HotelTags().GetDefinedTagCount(), 5);
    }
    void TearDown() override
    {
        SetAppLanguage(AppLanguage::German);
        CProfile::Close();
    }

    // For the login dialog: nothing answers on this session bus, so no keyring does, and no
    // bus is started for the asking (a started one would outlive the test).
    void NoKeyringAnswers()
    {
        m_home.Environment().Set("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (m_home.Root() / "no-bus").string());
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
        // The package form, which shows the most controls (a frame starts with the travel type
        // the one before ended with).
        CProfile::Instance().WriteInt(L"UI", L"RA", 4);
        auto* frame = new CMainFrame();
        frame->Show();
        Settle();
        // The agent's pane as a login of the demo agency with exclusive offers sets it.
        frame->SetStatusText(
            ToWx(L"Premiumpartner " + LoadAppText(IDS_STATUS_EXCLUSIVE) + L" - mia.demo"), CMainFrame::PaneAgent);
        Settle();
        std::vector<std::string> cuts;
        CollectCutTexts(frame, std::string(code) + " main window", cuts);
        CollectOutsideTheWindow(frame->Bars().GetCurrentBar(), std::string(code) + " main bar", cuts);
        // Only the run's first frame shows the tag check boxes (as the agent's one frame does);
        // later frames of the same process come without them.
        CollectCutTagNames(
            frame->Bars().GetCurrentBar(), language == kLanguages[0].language, std::string(code) + " main bar", cuts);
        CollectCutStatusPanes(*frame->GetStatusBar(), std::string(code) + " main window", cuts);
        vel::test::Screenshot(std::string("textfit-main-") + code);

        frame->SwitchSearchBarTo(652);  // the flight bar with its charter tab
        Settle();
        CollectCutTexts(frame, std::string(code) + " flight bar", cuts);
        vel::test::Screenshot(std::string("textfit-flightbar-") + code);

        {
            CSheetSettings sheet(frame, nullptr);
            sheet.Show();
            Settle();
            // Over the main window, not at the screen's corner (at any text size and scale).
            const wxRect over = sheet.GetScreenRect();
            EXPECT_TRUE(frame->GetScreenRect().Contains(over.GetPosition() + over.GetSize() / 2))
                << "the sheet at " << over.x << "," << over.y;
            wxBookCtrlBase* book = sheet.GetBookCtrl();
            EXPECT_EQ(book->GetPageCount(), 8u) << "every page, the tag pages too";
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

// The login dialog's status line: its text, wrapped to the line's width, within its two lines.
void CollectCutStatusLine(wxStaticText& status, const std::string& where, std::vector<std::string>& cuts)
{
    status.InvalidateBestSize();
    const wxSize best = status.GetBestSize();
    const wxSize size = status.GetSize();
    if (best.x > size.x || best.y > size.y)
        cuts.push_back(where + ": status line \"" + Utf8(status.GetLabelText()) + "\" needs " +
            std::to_string(best.x) + "x" + std::to_string(best.y) + ", has " + std::to_string(size.x) + "x" +
            std::to_string(size.y));
}

// Fields that hold a line of their font inside their frame (a pixel of border and one of room
// above and below it): a field of fixed pixels cuts the typed text under larger text.
void CollectLowFields(wxWindow& window, const std::string& where, std::vector<std::string>& cuts)
{
    for (wxWindow* child : window.GetChildren()) {
        auto* field = dynamic_cast<wxTextCtrl*>(child);
        if (field == nullptr || !field->IsShown())
            continue;
        const int line = field->GetCharHeight();
        if (line + 4 > field->GetSize().y)
            cuts.push_back(where + ": field " + Utf8(field->GetName()) + " of " + std::to_string(field->GetSize().y) +
                " pixels for a line of " + std::to_string(line));
    }
}

// The login dialog as an agent sees it whose profile remembers the user but whose keyring does
// not answer: the labels, the fields, both buttons, both boxes, the status link and, in the
// status line, the note that the password cannot be kept.
TEST_F(TextFitTest, EveryTextOfTheLoginDialogFitsInEachLanguage)
{
    NoKeyringAnswers();
    CProfile::Instance().WriteInt(CLoginProfile::SaveSection, L"SAVE", 1);
    CProfile::Instance().WriteString(L"LOGIN", L"Name", L"mia.demo");
    CProfile::Instance().WriteString(L"LOGIN", L"Agent", L"sonne");
    for (const auto& [language, code] : kLanguages) {
        SCOPED_TRACE(code);
        SetAppLanguage(language);
        const std::string where = std::string(code) + " login dialog";
        std::vector<std::string> cuts;
        {
            CLoginDlg dialog(nullptr, m_app.NetContext());
            dialog.PrepareForShow();
            dialog.Show();
            Settle();
            auto& status = *dynamic_cast<wxStaticText*>(dialog.FindWindow(CLoginDlg::IDC_STATUS));
            wxString note = status.GetLabel();
            note.Replace("\n", " ");
            EXPECT_EQ(FromWx(note), LoadAppText(IDS_LOGIN_KEYRING_MISSING)) << "the keyring note is shown";
            for (const int id : {CLoginDlg::IDC_RETAIN, CLoginDlg::IDC_AUTOLOGIN, CLoginDlg::IDC_SYSTEMSTATUS})
                EXPECT_TRUE(dialog.FindWindow(id)->IsShown()) << id;
            CollectCutTexts(&dialog, where, cuts);
            CollectCutStatusLine(status, where, cuts);
            CollectLowFields(dialog, where, cuts);
            CollectOverlaps(&dialog, where, cuts);
            if (!wxRect(dialog.GetClientSize()).Contains(status.GetRect()))
                cuts.push_back(where + ": the status line reaches past the dialog");
            vel::test::Screenshot(std::string("textfit-login-") + code);
            dialog.Hide();
        }
        Settle();
        for (const std::string& cut : cuts)
            ADD_FAILURE() << cut;
        for (const std::string& warning : m_warnings.Take())
            ADD_FAILURE() << code << " toolkit: " << warning;
    }
}

// Runs the cases of this program that `filter` names again, in a program of its own with
// `variable` set (GTK reads it when it opens the display) on an X screen of its own of `screen`.
void RerunWith(const char* filter, const char* variable, const char* value, const char* screen)
{
    vel::test::ChildProcess::Options options;
    options.arguments = {vel::test::ChildProcess::SelfPath().string(), std::string("--gtest_filter=") + filter};
    options.environment = {{variable, value}, {"VEL_DISPLAY_SIZE", screen}};
    if (const char* folder = std::getenv("VEL_SCREENSHOT_DIR"); folder != nullptr && *folder != '\0')
        options.environment.emplace_back(
            "VEL_SCREENSHOT_DIR", (fs::path(folder) / (std::string(variable) + "-" + value)).string());
    vel::test::ChildProcess child(fs::path(VEL_SOURCE_DIR) / "tests" / "support" / "with-own-display", options);
    EXPECT_EQ(child.Wait(std::chrono::seconds(200)), 0) << "the run of " << filter << " at " << variable << "=" << value;
}

constexpr const char* kDeviceScaleTwoScreen = "2560x1600x24";

// The same windows with the desktop's text half as large again (GDK_DPI_SCALE; the heights,
// paddings and drawn fonts must grow with it) and at a device scale of 2: the cases above in a
// program of their own, on a screen of its own as large as such a desktop's (a 1600 by 1000
// laptop screen for the larger text; at scale 2 the screen has half its pixels' width for the
// windows).
TEST(TextFitAtScale, EveryTextFitsWithLargerTextAndAtDeviceScaleTwo)
{
    const struct
    {
        const char* variable;
        const char* value;
        const char* screen;
    } scales[] = {{"GDK_DPI_SCALE", "1.5", "1600x1000x24"}, {"GDK_SCALE", "2", kDeviceScaleTwoScreen}};
    for (const auto& [variable, value, screen] : scales) {
        SCOPED_TRACE(variable);
        RerunWith("TextFitTest.EveryText*", variable, value, screen);
    }
}

// ---- the pictures at a device scale of 2

bool NearlyEqual(int a, int b)
{
    return std::abs(a - b) <= 3;
}

// How many pixels of `picture` the drawing `drawn` shows otherwise at `at`. A drawing with its
// own alpha is compared as it is; one on screen shows the picture blended over what lies under
// it, which a clear pixel of the picture shows unchanged.
int PixelsUnlike(const wxImage& drawn, const wxPoint& at, const wxImage& picture)
{
    const bool blended = picture.HasAlpha() && !drawn.HasAlpha();
    wxColour under;
    for (int y = 0; blended && !under.IsOk() && y < picture.GetHeight(); ++y)
        for (int x = 0; !under.IsOk() && x < picture.GetWidth(); ++x)
            if (picture.GetAlpha(x, y) == 0 && at.x + x < drawn.GetWidth() && at.y + y < drawn.GetHeight())
                under = vel::test::PixelAt(drawn, at.x + x, at.y + y);
    int unlike = 0;
    for (int y = 0; y < picture.GetHeight(); ++y)
        for (int x = 0; x < picture.GetWidth(); ++x) {
            const int dx = at.x + x;
            const int dy = at.y + y;
            const int alpha = picture.HasAlpha() ? picture.GetAlpha(x, y) : 255;
            if (dx >= drawn.GetWidth() || dy >= drawn.GetHeight()) {
                unlike += alpha != 0 ? 1 : 0;  // a clear margin may lie past a small button's edge
                continue;
            }
            if (!blended && drawn.HasAlpha() && !NearlyEqual(drawn.GetAlpha(dx, dy), alpha)) {
                ++unlike;
                continue;
            }
            if (!blended && alpha == 0)
                continue;
            const auto shown = [&](unsigned char channel, unsigned char background) {
                return blended && under.IsOk() ? (channel * alpha + background * (255 - alpha) + 127) / 255 : channel;
            };
            if (!NearlyEqual(drawn.GetRed(dx, dy), shown(picture.GetRed(x, y), under.IsOk() ? under.Red() : 0)) ||
                !NearlyEqual(drawn.GetGreen(dx, dy), shown(picture.GetGreen(x, y), under.IsOk() ? under.Green() : 0)) ||
                !NearlyEqual(drawn.GetBlue(dx, dy), shown(picture.GetBlue(x, y), under.IsOk() ? under.Blue() : 0)))
                ++unlike;
        }
    return unlike;
}

// The window as GTK put it on the screen, in device pixels.
wxImage OnScreen(wxWindow& window)
{
    GtkWidget* widget = window.GetHandle();
    GtkWidget* top = gtk_widget_get_toplevel(widget);
    int x = 0;
    int y = 0;
    gtk_widget_translate_coordinates(widget, top, 0, 0, &x, &y);
    GdkPixbuf* pixbuf = gdk_pixbuf_get_from_window(
        gtk_widget_get_window(top), x, y, gtk_widget_get_allocated_width(widget), gtk_widget_get_allocated_height(widget));
    if (pixbuf == nullptr)
        return wxImage();
    const int width = gdk_pixbuf_get_width(pixbuf);
    const int height = gdk_pixbuf_get_height(pixbuf);
    const int channels = gdk_pixbuf_get_n_channels(pixbuf);
    const guchar* pixels = gdk_pixbuf_get_pixels(pixbuf);
    wxImage image(width, height);
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column) {
            const guchar* pixel = pixels + row * gdk_pixbuf_get_rowstride(pixbuf) + column * channels;
            image.SetRGB(column, row, pixel[0], pixel[1], pixel[2]);
        }
    g_object_unref(pixbuf);
    return image;
}

// Where in `drawn` the picture lies, if anywhere.
std::optional<wxPoint> PlaceOf(const wxImage& drawn, const wxImage& picture)
{
    for (int y = 0; y + picture.GetHeight() <= drawn.GetHeight(); ++y)
        for (int x = 0; x + picture.GetWidth() <= drawn.GetWidth(); ++x)
            if (PixelsUnlike(drawn, wxPoint(x, y), picture) == 0)
                return wxPoint(x, y);
    return std::nullopt;
}

// The button as it draws itself on a device of twice the pixels.
wxImage DrawnAtDeviceScaleTwo(const CVRLinkButton& button)
{
    wxBitmap bitmap;
    bitmap.CreateScaled(button.GetClientSize().x, button.GetClientSize().y, 24, 2.0);
    {
        wxMemoryDC dc(bitmap);
        button.Render(dc);
    }
    return bitmap.ConvertToImage();
}

template <class Window> Window* FindDescendant(wxWindow* window)
{
    for (wxWindow* child : window->GetChildren()) {
        if (auto* found = dynamic_cast<Window*>(child))
            return found;
        if (auto* found = FindDescendant<Window>(child))
            return found;
    }
    return nullptr;
}

struct SDrawnPicture
{
    const char* name;
    wxImage drawn;  // in device pixels
    wxPoint at;     // where the picture lies in them
    wxImage doubled;
    wxImage plain;
};

// At a device scale of 2 the login picture, the tab strip's close icon, the settings cog and the
// calendar button's picture are drawn from pictures of twice the pixels (the shipped @2x files;
// the calendar's is drawn anew at 32 pixels), not from the plain ones enlarged.
TEST_F(TextFitTest, AtDeviceScaleTwoThePicturesAreDrawnFromTheDoubleSet)
{
    if (const char* scale = std::getenv("GDK_SCALE"); scale == nullptr || std::string(scale) != "2") {
        RerunWith("TextFitTest.AtDeviceScaleTwoThePicturesAreDrawnFromTheDoubleSet", "GDK_SCALE", "2",
            kDeviceScaleTwoScreen);
        return;
    }
    NoKeyringAnswers();
    auto* frame = new CMainFrame();
    frame->Show();
    Settle();
    ASSERT_EQ(frame->GetContentScaleFactor(), 2.0);
    std::vector<SDrawnPicture> pictures;
    {
        CLoginDlg dialog(nullptr, m_app.NetContext());
        dialog.PrepareForShow();
        const wxBitmap login = dynamic_cast<wxStaticBitmap*>(dialog.FindWindow("icon"))->GetBitmap();
        EXPECT_EQ(login.GetScaleFactor(), 2.0) << "login";
        pictures.push_back({"login.png", login.ConvertToImage(), wxPoint(), LoadResourceImage2x("icons", "login.png"),
            LoadResourceImage("icons", "login.png")});
    }
    auto* tabBar = FindDescendant<CTabDlgBar>(frame);
    ASSERT_NE(tabBar, nullptr);
    // A link button centres its icon in its height (at its top when it is lower), at its left edge.
    const auto drawnButton = [](const char* name, const CVRLinkButton& button) {
        const wxImage doubled = LoadResourceImage2x("icons", name);
        const int room = button.GetClientSize().y - doubled.GetHeight() / 2;
        const int top = room > 0 ? room / 2 : 0;
        return SDrawnPicture{
            name, DrawnAtDeviceScaleTwo(button), wxPoint(0, 2 * top), doubled, LoadResourceImage("icons", name)};
    };
    pictures.push_back(drawnButton("tab-close.png", *tabBar->GetTabControl()->GetCloseButton()));
    pictures.push_back(drawnButton("settings.png", *tabBar->GetSettingsButton()));
    // GTK draws the button's picture itself: it is looked for on the screen.
    auto* calendar = frame->Bars().GetCurrentBar()->FindWindow(BarId::CalendarHin);
    ASSERT_NE(calendar, nullptr);
    const wxBitmapBundle calendarPicture = CBarDates::CalendarPicture();
    const wxImage calendarOnScreen = OnScreen(*calendar);
    ASSERT_EQ(calendarOnScreen.GetSize(), calendar->GetSize() * 2) << "the screen in device pixels";
    // Its face inside the outline (the design's pixels 2 to 13 across, 3 to 13 down), which the
    // button shows whole whatever its padding covers of the picture's edge.
    const wxRect face(2, 3, 12, 11);
    const wxImage calendarDoubled = calendarPicture.GetBitmap(calendarPicture.GetDefaultSize() * 2)
                                        .ConvertToImage()
                                        .GetSubImage(wxRect(face.GetPosition() * 2, face.GetSize() * 2));
    const std::optional<wxPoint> calendarAt = PlaceOf(calendarOnScreen, calendarDoubled);
    EXPECT_TRUE(calendarAt.has_value()) << "the calendar's picture of 32 pixels is not on its button";
    pictures.push_back({"the calendar", calendarOnScreen, calendarAt.value_or(wxPoint()), calendarDoubled,
        calendarPicture.GetBitmap(calendarPicture.GetDefaultSize()).ConvertToImage().GetSubImage(face)});

    for (const SDrawnPicture& picture : pictures) {
        SCOPED_TRACE(picture.name);
        ASSERT_TRUE(picture.doubled.IsOk() && picture.plain.IsOk());
        ASSERT_EQ(picture.doubled.GetSize(), picture.plain.GetSize() * 2);
        vel::test::KeepScreenshot(picture.drawn, (std::string("scale2-") + picture.name + ".png").c_str());
        EXPECT_EQ(PixelsUnlike(picture.drawn, picture.at, picture.doubled), 0);
        // The comparison tells the two sets apart: the plain picture with each pixel doubled, as
        // a device of scale 2 would show it, is not the double one.
        wxImage enlarged = picture.plain;
        enlarged.Rescale(enlarged.GetWidth() * 2, enlarged.GetHeight() * 2, wxIMAGE_QUALITY_NEAREST);
        EXPECT_GT(PixelsUnlike(enlarged, wxPoint(), picture.doubled), 0);
    }
    frame->Destroy();
    Settle();
}

// ---- the comparisons and the vacancy list, with the test server's offers

// What the generic list of wx takes from a column for its drawing: a header's label sits
// between margins of 5 pixels, a cell's text has the column's width less 8 (less the image and
// its margin of 5 in a column with an image). A text wider than that is drawn with an ellipsis.
constexpr int kListHeaderMargins = 2 * 5;
constexpr int kListCellMargins = 8;
constexpr int kListImageMargin = 5;

void CollectListCuts(wxListCtrl& list, const std::string& where, std::vector<std::string>& cuts)
{
    int imageWidth = 0;
    int imageHeight = 0;
    if (wxImageList* images = list.GetImageList(wxIMAGE_LIST_SMALL); images != nullptr && images->GetImageCount() > 0)
        images->GetSize(0, imageWidth, imageHeight);
    for (int col = 0; col < list.GetColumnCount(); ++col) {
        const int width = list.GetColumnWidth(col);
        if (width <= 0)
            continue;
        wxListItem header;
        header.SetMask(wxLIST_MASK_TEXT);
        list.GetColumn(col, header);
        if (list.GetTextExtent(header.GetText()).x + kListHeaderMargins > width)
            cuts.push_back(where + ": header \"" + Utf8(header.GetText()) + "\" wider than its column (" +
                std::to_string(width) + ")");
        const int room = width - kListCellMargins - (col == 0 && imageWidth > 0 ? imageWidth + kListImageMargin : 0);
        for (long row = 0; row < list.GetItemCount(); ++row) {
            const wxString value = list.GetItemText(row, col);
            if (!value.empty() && list.GetTextExtent(value).x > room)
                cuts.push_back(where + ": row " + std::to_string(row) + " \"" + Utf8(value) +
                    "\" wider than its column (" + std::to_string(width) + ")");
        }
    }
}

// The vacancy list draws its own cells: a text starts kTextInset into its cell and keeps a
// pixel to the cell's right line; the total is bold. Every column lies within the list; the
// hotel names are whole when the list is as wide as it asks to be.
void CollectVacancyListCuts(
    CVakanzList& list, bool namesWhole, const std::string& where, std::vector<std::string>& cuts)
{
    wxClientDC dc(&list);
    const int inset = CVakanzList::kTextInset + 1;
    int right = 0;
    for (int column = 1; column < vakanz::ColumnCount; ++column) {
        const wxRect cell = list.CellRect(0, column);
        right = std::max(right, cell.GetRight());
        if (column == vakanz::ColRemove)
            continue;
        dc.SetFont(list.GetFont());
        const UINT caption = vakanz::Column(column).captionId;
        const wxString header = caption != 0 ? ToWx(LoadAppText(caption)) : wxString();
        if (dc.GetTextExtent(header).x + inset > cell.width)
            cuts.push_back(
                where + ": header \"" + Utf8(header) + "\" wider than its column (" + std::to_string(cell.width) + ")");
        dc.SetFont(column == vakanz::ColTotal ? list.GetFont().Bold() : list.GetFont());
        for (int item = 0; item < list.GetItemCount() && (namesWhole || column != vakanz::ColHotel); ++item) {
            const wxString text = ToWx(list.GetItemText(item, column));
            if (dc.GetTextExtent(text).x + inset > cell.width)
                cuts.push_back(where + ": line " + std::to_string(item) + " \"" + Utf8(text) +
                    "\" wider than its column (" + std::to_string(cell.width) + ")");
        }
    }
    if (right >= list.GetClientSize().x)
        cuts.push_back(where + ": the columns reach " + std::to_string(right + 1) + ", the list is " +
            std::to_string(list.GetClientSize().x) + " wide");
}

constexpr int kComparedHotel = 1001001;
constexpr int kComparedPort = 650;
constexpr int kComparedDeparture = 1814349600;  // 30.06.27, 10:00 UTC
// Feature word 1: the trip-page option ("Paginar vorbereiten") beside the comparisons' rows.
constexpr DWORD kTripPageFeature = 0x40000;

class ComparisonTextFitTest : public vel::test::GridTestBase
{
protected:
    void SetUp() override
    {
        m_server.Start();
        vel::test::UseLoopbackServer(m_server.Port());
        SetBuiltInCredential(SDeploymentSettings{}.basicCredential);
        m_sid = LogIn();
        ASSERT_EQ(m_sid.size(), 32u);
        Json::Value login;
        std::ifstream(std::string(VEL_TEST_DATA_DIR) + "/login/minimal.json") >> login;
        login["country"] = "de";
        login["kid"] = 123456;
        login["kid_original"] = 4242;
        login["cid"] = "CID-9";
        login["features"][1] = Json::UInt(login["features"][1].asUInt() | kTripPageFeature);
        m_app.MutableAgent().m_session.ParseLoginJson(login);
        m_app.MutableAgent().SetSessionId(CString(Utf8ToWide(m_sid)));
        m_app.MutableAgent().m_strCountry = L"DE";
        m_app.MutableProgram().m_strLanguage = L"LANG_GERMAN";
        m_app.MutableProgram().m_strVersion = L"5.5.9.1937";
        CString messages;
        m_app.MutableReferenceData().m_paginar2Lists.Parse(R"({"PortWhitelist": [650, 654]})", messages);
        m_frame->Show();
    }
    void TearDown() override
    {
        CPreisVergleich::SetModalRunner(nullptr);
        SetAppLanguage(AppLanguage::German);
    }

    std::string LogIn() const
    {
        auto client = m_server.NewClient();
        client->set_basic_auth("nora.web", "Seiten-2024");
        const auto result = client->Get("/vr-scripts/api/login.php?version=5.5.9.1937&agent=BRISE");
        if (!result)
            return {};
        Json::Value answer;
        std::istringstream(result->body) >> answer;
        return answer["session"]["id"].asString();
    }

    CString PriceRequest() const
    {
        CString base;
        base.Format(L"/vr-scripts/api/search.php?VERSION=5.5.9.1937&KID=123456&port=%d&hardsearch=1&country=DE"
                    L"&velmora=1&SID=%s&VRF_PreisVG=1&dauer=6;100;7&IFF=%d&personen=25;25",
            kComparedPort, Utf8ToWide(m_sid).c_str(), kComparedHotel);
        return base;
    }

    // The price comparison of the test server's hotel, shown until every row is checked.
    void CheckPriceComparison(const std::string& where, std::vector<std::string>& cuts)
    {
        CPreisVergleich dialog(m_app.OffersContext(), nullptr, PriceRequest(), kComparedDeparture, nullptr, nullptr,
            L"MUC", L"Hotel Sol", kComparedPort, L"25;25");
        COfferRecord offer;
        offer.hotelname = L"Hotel Sol";
        offer.vera = L"TUI";
        offer.hfl = L"MUC";
        offer.personen = L"25;25";
        offer.port = kComparedPort;
        dialog.SetOffer(offer);
        CPreisVergleich::SetModalRunner([&](CPreisVergleich& shown) {
            shown.Show();
            EXPECT_TRUE(RunLoopUntil([&] { return shown.GetState() == CPreisVergleich::kStateAllChecked; }, 30s))
                << where << ": the checks did not end";
            Settle();
            EXPECT_TRUE(shown.FindWindow(CPreisVergleich::IDC_PAGINAR)->IsShown()) << where;
            EXPECT_GT(shown.GetRowCount(), 0) << where;
            CollectCutTexts(&shown, where, cuts);
            CollectOverlaps(&shown, where, cuts);
            CollectListCuts(*dynamic_cast<wxListCtrl*>(shown.FindWindow(CPreisVergleich::IDC_LIST)), where, cuts);
            vel::test::Screenshot("textfit-" + where);
            shown.Hide();
            return IDCANCEL;
        });
        dialog.DoModal();
        CPreisVergleich::SetModalRunner(nullptr);
    }

    // The product comparison of the test server's offer 1004 with its first check done.
    void CheckProductComparison(const std::string& where, std::vector<std::string>& cuts)
    {
        SProductComparisonSetup setup;
        setup.parent = m_frame;
        setup.travelType = L"654";
        setup.request.kind = 2;
        setup.request.caption = L"Produktvergleich - Hotel Playa Sol, 4* - Mallorca";
        setup.request.requestText = L"&KID=123456&VRF_ProduktVG=1";
        setup.request.offer.OfferID = L"1004";
        setup.request.offer.hfl = L"FRA";
        setup.request.offer.zfl = L"PMI";
        setup.request.offer.personen = L"25;25";
        setup.request.departure = 1798156800;  // 24.12.2026
        setup.request.duration = 7;
        setup.request.operatorSetBits = 5;
        auto* dialog = new CProduktVergleich(m_app.OffersContext(), setup);
        dialog->Show();
        dialog->SendRequest();
        EXPECT_TRUE(RunLoopUntil(
            [&] { return dialog->GetState() == CProduktVergleich::EState::Idle && dialog->Answer().NextCheck() > 0; },
            20s))
            << where << ": the comparison did not come";
        Settle();
        EXPECT_TRUE(dialog->FindWindow(CProduktVergleich::IDC_TRIP_PAGE)->IsShown()) << where;
        CollectCutTexts(dialog, where, cuts);
        CollectOverlaps(dialog, where, cuts);
        // The drawn info line and foot note within the window.
        dialog->Update();
        if (dialog->LastPaint().infoLineWidth > 0 || dialog->LastPaint().footNoteWidth > 0)
            cuts.push_back(where + ": a drawn line needs " +
                std::to_string(std::max(dialog->LastPaint().infoLineWidth, dialog->LastPaint().footNoteWidth)) +
                ", the window is " + std::to_string(dialog->GetClientSize().x) + " wide");
        vel::test::Screenshot("textfit-" + where);
        dialog->Destroy();
        wxTheApp->ProcessIdle();
    }

    // The vacancy list at the size the main window gives its pane, with offers of long names.
    void CheckVacancyList(const std::string& where, std::vector<std::string>& cuts)
    {
        auto data = std::make_shared<CVakanzData>();
        auto* view = new CVakanzListView(m_app.OffersContext(), m_frame, wxID_ANY, wxPoint(0, 0), wxSize(586, 200));
        view->Attach(data);
        int number = 0;
        for (const wchar_t* hotel : {L"Hotel Sol y Mar Resort & Spa", L"Iberostar Playa de Palma", L"Hotel Sol"}) {
            COfferRecord record;
            record.vera = L"TUI";
            record.hotelname = hotel;
            record.wochentag = L"Mi";
            record.datum = L"01.07.26";
            record.dauer = L"14";
            record.hfl = L"FRA";
            record.zfl = L"PMI";
            record.zimmer = L"DZ";
            record.verpflegung = L"HP";
            record.port = 654;
            record.personen = L"25;25;8;";
            record.OfferID = CString((L"B" + std::to_wstring(++number)).c_str());
            record.prices.unitPrices = {11420, 11520, 200};
            record.prices.price = 11520;
            record.prices.total = 23049;
            data->AddOffer(record, 1);
        }
        CVakanzList& list = *view->GetList();
        for (const bool asked : {false, true}) {
            // The pane's first size, then the width the list asks for.
            const int width = asked ? list.GetBestSize().x : 586;
            m_frame->SetClientSize(width, 200);
            view->SetSize(width, 200);
            view->Show();
            list.Refresh();
            Settle();
            EXPECT_EQ(list.GetItemCount(), 3) << where;
            const std::string at = where + (asked ? " at its best width" : " at 586");
            CollectVacancyListCuts(list, asked, at, cuts);
            vel::test::Screenshot("textfit-" + where + (asked ? "-best" : ""));
        }
        view->Destroy();
        wxTheApp->ProcessIdle();
    }

    vel::test::TestServerProcess m_server;
    std::string m_sid;
    CToolkitWarnings m_warnings;
};

TEST_F(ComparisonTextFitTest, TheComparisonsAndTheVacancyListFitTheirTextsInEachLanguage)
{
    for (const auto& [language, code] : kLanguages) {
        SCOPED_TRACE(code);
        SetAppLanguage(language);
        std::vector<std::string> cuts;
        CheckPriceComparison(std::string("price-comparison-") + code, cuts);
        CheckProductComparison(std::string("product-comparison-") + code, cuts);
        CheckVacancyList(std::string("vacancy-list-") + code, cuts);
        for (const std::string& cut : cuts)
            ADD_FAILURE() << cut;
        for (const std::string& warning : m_warnings.Take())
            ADD_FAILURE() << code << " toolkit: " << warning;
    }
}

}  // namespace
