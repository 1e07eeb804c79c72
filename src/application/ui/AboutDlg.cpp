/*
 * Builds the about box and answers its two commands. The constructor does the whole set-up in one
 * pass: it picks the version text, creates the controls, lays them out in sizers and binds the
 * copy key and the ini button. OnCopyVersionInfo and OnIniDebug then run from those bindings. The
 * version and maker lines come from static methods that need no dialog. The app is held by
 * reference and the shell by plain pointer, so both must outlive the box; the shell may be null.
 */
#include "application/ui/AboutDlg.h"

#include <wx/accel.h>
#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include <ctime>

#include "application/OfferViewApp.h"
#include "application/ui/IniDebug.h"
#include "application/ui/MainFrame.h"
#include "common/AppStrings.h"
#include "common/ApplicationLog.h"
#include "common/ApplicationShell.h"
#include "application/ApplicationStringIds.h"
#include "shell/ShellStringIds.h"
#include "platform/wx/WxConversions.h"
#include "shell/ui/ResourceImage.h"

namespace {

constexpr int kMargin = 12;

// The year in local time. tm_year counts from 1900, so 126 gives 2026.
int CurrentYear()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_year + 1900;
}

CString AppText(UINT id)
{
    CString text;
    LoadAppString(text, id);
    return text;
}

}  // namespace

CAboutDlg::CAboutDlg(wxWindow* parent, const COfferViewApp& app, IApplicationShell* shell)
    : wxDialog(parent, TemplateId, ToWx(AppText(IDS_ABOUT_TITLE)))
    , m_app(app)
    , m_shell(shell)
{
    // An empty version in the program state falls back to the version built into the app class.
    const CString version =
        app.Program().m_strVersion.IsEmpty() ? CString(COfferViewApp::ProgramVersion) : app.Program().m_strVersion;
    const wxImage icon = LoadResourceImage("icons", "login.png");
    // An image that cannot be loaded leaves an empty bitmap; the control exists either way, as the
    // sizer below takes it.
    auto* picture = new wxStaticBitmap(this, wxID_ANY, icon.IsOk() ? wxBitmap(icon) : wxBitmap());
    m_version = new wxStaticText(this, IDC_VERSION, ToWx(VersionLine(version)));
    m_maker = new wxStaticText(this, IDC_MAKER, ToWx(MakerLine(CurrentYear())));
    m_terminalId = new wxStaticText(this, IDC_TERMINAL_ID, ToWx(LoadAppText(IDS_ABOUT_TERMINAL_ID)));
    // Hidden before the box is fitted, so the sizer reserves no room for it.
    m_terminalId->Hide();
    m_iniDebug = new wxButton(this, IDC_INI_DEBUG, ToWx(LoadAppText(IDS_ABOUT_INI_DEBUG)));
    // Decided once, here: an ini file that appears while the box is open does not bring the button
    // up.
    m_iniDebug->Show(CIniDebug::HasActiveIni());
    auto* ok = new wxButton(this, wxID_OK, ToWx(LoadAppText(IDS_OK)));
    ok->SetDefault();
    // The box has no cancel button, so Escape is mapped to OK.
    SetEscapeId(wxID_OK);

    auto* texts = new wxBoxSizer(wxVERTICAL);
    texts->Add(m_version, 0, wxBOTTOM, 6);
    texts->Add(m_maker, 0, wxBOTTOM, 6);
    texts->Add(m_terminalId, 0);
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(picture, 0, wxRIGHT, kMargin);
    top->Add(texts, 1);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(m_iniDebug, 0, wxRIGHT, 8);
    buttons->AddStretchSpacer();
    buttons->Add(ok, 0);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(top, 1, wxEXPAND | wxALL, kMargin);
    column->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, kMargin);
    SetSizerAndFit(column);

    // Accelerator table 339: the copy command.
    wxAcceleratorEntry keys[] = {
        {wxACCEL_CTRL, 'C', ID_COPY_VERSION_INFO}, {wxACCEL_CTRL, WXK_INSERT, ID_COPY_VERSION_INFO}};
    // The keys arrive as menu events with the copy command's id, which the binding below picks up.
    SetAcceleratorTable(wxAcceleratorTable(static_cast<int>(std::size(keys)), keys));
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OnCopyVersionInfo(); }, ID_COPY_VERSION_INFO);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnIniDebug(); }, IDC_INI_DEBUG);
    ok->SetFocus();
    CentreOnParent();
}

CString CAboutDlg::VersionLine(const CString& version)
{
    return AppText(IDS_ABOUT_VERSION_LINE) + L" " + CMainFrame::ShortVersion(version);
}

// Works by text replacement: a resource line without "2007" comes back unchanged, whatever the
// year.
CString CAboutDlg::MakerLine(int year)
{
    CString line = AppText(IDS_ABOUT_MAKER_LINE);
    CString yearText;
    yearText.Format(L"%d", year);
    line.Replace(L"2007", yearText);
    return line;
}

void CAboutDlg::OnIniDebug()
{
    CIniDebug dialog(this);
    dialog.ShowModal();
}

// A null shell counts as a failed copy: it is logged, but no message can be shown.
bool CAboutDlg::OnCopyVersionInfo()
{
    CString text;
    m_app.GetSystemInfoText(text);
    if (m_shell != nullptr && m_shell->SetClipboardText(text, nullptr))
        return true;
    WriteApplicationLog(L"Versioninfo Copy failed (OpenClipboard): ", false, false);
    if (m_shell != nullptr)
        m_shell->ShowMessage(LoadAppText(IDS_ABOUT_COPY_FAILED), 0x30);
    return false;
}
