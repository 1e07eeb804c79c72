#pragma once

// What the export hub needs of the search bar it serves and of the program around it: the
// values of an export request, the global request, the windows that take a record (web booking
// mask, the program's own booking mask), the trip page, and the local clients that have no
// counterpart on this system.

#include <filesystem>
#include <optional>

#include "export/AutomationClient.h"
#include "export/CrsExportQuery.h"
#include "export/DdeClient.h"
#include "export/ExportFeedback.h"
#include "platform/CString.h"
#include "platform/CodePage.h"
#include "platform/WinTypes.h"

// Where a record of type 100 goes: by default the bar hands it to the main window, which opens
// the program's own booking mask filled with it; tests put a recorder here.
class IOwnMaskExport
{
public:
    virtual ~IOwnMaskExport() = default;
    // `requestWParam` is the request service's wParam of the answer (REQUESTDATA_MAYBE_CUT:
    // the record may be cut short).
    virtual void TakeExportRecord(const CString& record, WPARAM requestWParam) = 0;
};

struct SExportSettings
{
    bool crsLog = false;  // "log_crs_export=1"
    bool debug = false;   // "setdebug=1"
    DWORD clientTimeoutMs = 10000;
    CString sellingPlatformAccessKey;
    EAnsiCodePage codePage = EAnsiCodePage::Windows1252;
};

class IExportHubHost
{
public:
    virtual ~IExportHubHost() = default;
    virtual void Log(const CString& line) = 0;
    // A message for the agent about the export to `target` (the name the agent chose it by):
    // a failure, or a warning the channel goes on after.
    virtual void TellAbout(const CString& target, UINT stringId, const CString& detail) = 0;
    // A failure of the export to `target` told in a text of its own (a failed request, an
    // answer that is no record), shown under the heading that names the target.
    virtual void TellTextAbout(const CString& target, const CString& text) = 0;
    // No connection to the server at all: the program's connection text (hotline, clock).
    virtual void ShowConnectionError(DWORD error) = 0;
    // The record reached the client of `target`; on Windows its window would come to the front.
    virtual void ShowDelivered(const CString& target) = 0;
    // The export ended: its record was handed over, or it failed (told or refused before).
    virtual void ExportEnded(bool delivered) = 0;
    // The session's and the bar's part of the request for `exportType` and `params`.
    virtual SCrsExportInput ExportInput(int exportType, const CString& params) = 0;
    virtual SExportSettings Settings() = 0;
    // Opens the connection and prepares the export request (a GET to `url`, no form headers);
    // the hub starts it with the program's credential and hears its answer. False when no
    // connection can be opened.
    virtual bool PrepareExportRequest(const CString& url) = 0;
    // The web-mask start is used up by its refusal.
    virtual void ClearWebMaskStart() = 0;
    virtual std::filesystem::path DataFolder() = 0;
    // "sabreexport.log" and its siblings: written only when the agent created them.
    virtual void WriteDetailLog(const CString& fileName, const CString& text) = 0;

    virtual IAutomationClient& AutomationClient() = 0;
    virtual IDdeClient& DdeClient() = 0;
    virtual std::optional<CString> GetAmadeusVersion() = 0;
    // Opens the Airob page of the record in the desktop's browser; false when it cannot.
    virtual bool ExportToAirob(const CString& record) = 0;
    // The web booking mask of the main window; false without main window.
    virtual bool OpenTaqMask(const CString& record) = 0;
    virtual IOwnMaskExport& OwnMask() = 0;

    // After a hand-over: the trip page when the booking data asks for one, else the booking
    // data is reset.
    virtual bool WantsTripPage() = 0;
    virtual void PostTripPage(int exportType) = 0;
    virtual void ResetBookingData() = 0;
};
