#pragma once

// The export hub's link to a search bar and the program around it: the session's and the bar's
// values of an export request, the shared connection prepared for it, message boxes and the
// status bar, the main window's booking masks and trip page, and the local clients that have no
// counterpart on this system. It owns the bar's export hub; the one that composes the bar makes
// both and hands the hub to the bar (COfferDlgBarBase::SetExportHub), and keeps them while the
// bar lives.

#include <functional>

#include "export/CrsExportHub.h"
#include "export/ExportHubHost.h"

class COfferDlgBarBase;
class IExportContext;

class CBarExportHost : public IExportHubHost
{
public:
    CBarExportHost(IExportContext& context, COfferDlgBarBase& bar);
    CBarExportHost(const CBarExportHost&) = delete;
    CBarExportHost& operator=(const CBarExportHost&) = delete;

    CCrsExportHub& Hub() { return m_hub; }
    // Records of type 100 go to this hook; null: to the main window, which opens the booking
    // mask filled with them.
    static void SetOwnMaskExport(IOwnMaskExport* mask);
    // Tests: messages go here instead of a message box (`stringId` 0 for a text of its own).
    static void SetMessageSink(std::function<void(UINT stringId, const CString& text)> sink);

    void Log(const CString& line) override;
    // Both in the program's message box, under the program's own name.
    void TellAbout(const CString& target, UINT stringId, const CString& detail) override;
    void TellTextAbout(const CString& target, const CString& text) override;
    void ShowConnectionError(DWORD error) override;
    // In the status bar of the program's window, through the application's desktop.
    void ShowDelivered(const CString& target) override;
    // Tells the windows that wait for the bar's export (CExportOutcomes).
    void ExportEnded(bool delivered) override;
    SCrsExportInput ExportInput(int exportType, const CString& params) override;
    SExportSettings Settings() override;
    bool PrepareExportRequest(const CString& url) override;
    void ClearWebMaskStart() override;
    std::filesystem::path DataFolder() override;
    void WriteDetailLog(const CString& fileName, const CString& text) override;
    IAutomationClient& AutomationClient() override { return m_automation; }
    IDdeClient& DdeClient() override { return m_dde; }
    std::optional<CString> GetAmadeusVersion() override { return std::nullopt; }
    bool ExportToAirob(const CString& record) override;
    bool OpenTaqMask(const CString& record) override;
    IOwnMaskExport& OwnMask() override;
    bool WantsTripPage() override;
    void PostTripPage(int exportType) override;
    void ResetBookingData() override;

private:
    void Show(UINT stringId, const CString& text, UINT icon);

    // The default route: the main window gets the record and fills its booking mask with it.
    class CMainWindowMask : public IOwnMaskExport
    {
    public:
        explicit CMainWindowMask(COfferDlgBarBase& bar)
            : m_bar(bar)
        { }
        void TakeExportRecord(const CString& record, WPARAM requestWParam) override;

    private:
        COfferDlgBarBase& m_bar;
    };

    IExportContext& m_context;
    COfferDlgBarBase& m_bar;
    CMainWindowMask m_mainWindowMask;
    CUnavailableAutomationClient m_automation;
    CUnavailableDdeClient m_dde;
    // Last: it goes first, waiting for its channel's worker while everything it uses still lives.
    CCrsExportHub m_hub;
};
