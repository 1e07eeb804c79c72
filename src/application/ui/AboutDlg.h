#pragma once

// The about box (template 100): the program icon, the version line ("<application> Version
// 5.5.9"), the maker's line with the current year, a hidden terminal id, "Ini-Debug" (shown only
// when one of the ini files is there; it opens CIniDebug) and OK. Ctrl+C (and Ctrl+Insert), the
// box's command 32822, puts the system-information text (COfferViewApp::GetSystemInfoText) on
// the clipboard for the hotline. Enter and Escape close it.

#include <wx/dialog.h>

#include "platform/CString.h"

class COfferViewApp;
class IApplicationShell;
class wxButton;
class wxStaticText;

class CAboutDlg : public wxDialog
{
public:
    static constexpr int TemplateId = 100;
    static constexpr int IDC_VERSION = 1034;
    static constexpr int IDC_MAKER = 1035;
    static constexpr int IDC_TERMINAL_ID = 2278;
    static constexpr int IDC_INI_DEBUG = 2208;
    static constexpr int ID_COPY_VERSION_INFO = 32822;

    // The shell puts the text on the clipboard and shows the message of a failure.
    CAboutDlg(wxWindow* parent, const COfferViewApp& app, IApplicationShell* shell);

    // "<application> Version <short version>" of the version text.
    static CString VersionLine(const CString& version);
    // The maker's line with its "2007" replaced by `year`.
    static CString MakerLine(int year);

    void OnIniDebug();
    // False when the clipboard could not be had (logged and shown).
    bool OnCopyVersionInfo();

    wxStaticText* VersionText() const { return m_version; }
    wxStaticText* MakerText() const { return m_maker; }
    wxStaticText* TerminalIdText() const { return m_terminalId; }
    wxButton* IniDebugButton() const { return m_iniDebug; }

private:
    const COfferViewApp& m_app;
    IApplicationShell* m_shell;
    wxStaticText* m_version = nullptr;
    wxStaticText* m_maker = nullptr;
    wxStaticText* m_terminalId = nullptr;
    wxButton* m_iniDebug = nullptr;
};
