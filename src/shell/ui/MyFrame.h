#pragma once

// A free-standing page window (the "Hotel Info" popup and its kin, the booking page of an
// offer): a frame filled by one browser view. Its owner keeps a pointer to it, which the frame
// clears when it goes, so the owner makes a new one next time.
//
// The frame is the page's window.external. The offer page reports through it its wanted size
// (PrayResize), its offer type, the vacancy status of the offer and whether the frame's
// hand-over stays disabled; a changed status goes to the command target as UM_OFFERSTATUS
// (the parsed JSON, valid during the call), a flight or family check as UM_AVAILABILITYCHECKED.
// Other external calls (SendMessage, Pray) go to the command target as UM_EXTERNALMSG.
//
// The view's page commands reach the frame, which hands them to its command target with its
// command context (unless SetCommandTarget made the target the view's owner). Escape closes
// the frame.
//
// An offer frame (kind 3) carries the transfer bar (CMyDialogBar) along its lower edge. Its
// transfer reads the page's booking session (page functions 2, 3, 9), checks it, and hands the
// offer to the target chosen in the bar (COfferFrameTransfer): the export hub of its command
// target, the ServiceCenter, the program's booking mask or the flight booking form. An offer
// whose vacancy the page confirmed joins the current workspace's vacancy list when the frame
// goes or shows the next offer.
//
// It lives with the other browser windows, below the subsystems that open it; it reaches the
// application's data through the application object.

#include <wx/frame.h>

#include <json/value.h>

#include <functional>
#include <string>

#include "export/ExportOutcomes.h"
#include "offers/OfferRecord.h"
#include "platform/CString.h"
#include "platform/MessageTarget.h"
#include "platform/WinTypes.h"
#include "shell/ui/KLHtmlView.h"

class CMyDialogBar;
class IShellContext;
class CPopupPlacement;

class CMyFrame : public wxFrame, public IExternalDispatch
{
public:
    // What Navigate found in the URL's "XMLModus=".
    enum EXmlModus
    {
        XmlModusNone = 0,
        XmlModusSair = 1,
        XmlModusSe3Flight = 2,
        XmlModusSe3Family = 3,
        XmlModusAltFlight = 4,
        XmlModusOther = 5
    };
    // wParam of UM_AVAILABILITYCHECKED.
    static constexpr WPARAM kFlightCheck = 0x8000000;
    static constexpr WPARAM kFamilyCheck = 0x4000000;

    // `kind` 0 is an information popup, 3 the offer frame; `commandTarget` hears the page's
    // commands. A frame with a parent and a style of its own is a pop-up of that window (no
    // caption, say).
    CMyFrame(IShellContext& context, int kind, HWND commandTarget, const wxString& title, const wxRect& rect,
        wxWindow* parent = nullptr, long style = wxDEFAULT_FRAME_STYLE);
    // With the running application's context, for the frames that libraries above the shell open.
    CMyFrame(int kind, HWND commandTarget, const wxString& title, const wxRect& rect, wxWindow* parent = nullptr,
        long style = wxDEFAULT_FRAME_STYLE);
    ~CMyFrame() override;

    // The placement remembers where the frame was before it goes.
    bool Destroy() override;

    // `owner` is cleared when this frame is destroyed; an owner registered before is cleared at
    // once; null: nobody is told.
    void SetOwnerReference(CMyFrame** owner);
    // Navigates the view; a pending POST text (SetPostData) makes it a form POST. With `noCache`
    // the page is asked of its server again instead of being taken from the browser's cache.
    void Navigate(const CString& url, const CString& headers = {}, bool noCache = false);
    // The POST text of the next navigation (each character's low byte is sent).
    void SetPostData(const CString& postData) { m_postData = postData; }
    // Shows the page of a new offer: `offerId` names it (the frame keeps it for the hand-over,
    // which takes only a booking session of that offer); the offer shown so far joins the vacancy
    // list first when its page confirmed it.
    void OpenOffer(const CString& url, const CString& offerId);
    void OpenOffer(const COfferRecord& offer, const CString& url, const CString& offerId, const CString& headers = {},
        bool noCache = false);
    // The view's page commands go to `target` with `context` as their command id, directly.
    void SetCommandTarget(HWND target, int context);
    HWND GetCommandTarget() const { return m_commandTarget; }
    // The id the view sends with its page commands (-1: none yet).
    void SetCommandContext(int context);
    int GetCommandContext() const { return m_commandContext; }
    // The result grid kind the frame belongs to (-1 none).
    void SetGridKind(int kind) { m_gridKind = kind; }
    int GetGridKind() const { return m_gridKind; }
    // The previous placement remembers the frame's rectangle; the new one (or none) is applied.
    void SetPlacement(CPopupPlacement* placement);
    CPopupPlacement* GetPlacement() const { return m_placement; }
    // Sizes the frame to a page of this size and its bar (nothing when either is below 1): at
    // most 85% of the screen high (a cut page gets the width of a scroll bar more), centred on
    // its monitor unless a placement holds it.
    void ResizeToContent(int width, int height);
    // The height the transfer bar takes below the page (0 without bar).
    int BarHeight() const;
    // The offer's booking parameters ("&Name=value..."); their "OfferDestination" is kept.
    void SetOfferParams(const CString& params);
    const CString& GetOfferParams() const { return m_offerParams; }
    const CString& GetOfferDestination() const { return m_destination; }
    // The offer's tour operator, a second text and its travel-type code.
    void SetOfferContext(const CString& tourOperator, const CString& second, int travelType);
    const CString& GetTourOperator() const { return m_tourOperator; }
    int GetTravelType() const { return m_travelType; }
    // The offer frame's hand-over button.
    void EnableTransferButton(BOOL enable);
    // The bar's transfer button shown or hidden (markets without an export choice).
    void SetExportEnabled(bool show);
    BOOL IsTransferEnabled() const { return m_transferEnabled; }
    // What the page reported.
    bool IsVacancyConfirmed() const { return m_vacancyConfirmed; }
    bool IsScheduledFlight() const { return m_scheduledFlight; }
    int GetXmlModusKind() const { return m_xmlModus; }
    const CString& GetOfferId() const { return m_offerId; }

    CKLHtmlView* GetView() const { return m_view; }
    int GetKind() const { return m_kind; }
    // The transfer bar; null for an information frame (kind 0).
    CMyDialogBar* GetBar() const { return m_bar; }
    const COfferRecord& GetOfferRecord() const { return m_offer; }

    // The bar's commands: 2 closes, 1030 transfers, 2243 hands the offer to IRIS.plus.
    void OnBarCommand(int id);
    // The transfer button: the page's offer to the bar's target; the frame goes when it was sent
    // and takes no further press meanwhile; a refused export keeps it for another try.
    void OnTransfer();
    // The IRIS.plus button: the offer to the IRIS.plus page, or to the IRIS.plus export (kept
    // open, as the transfer, when the export is refused).
    void OnIrisPlus();
    // Adds the offer to the current workspace's vacancy list when its page confirmed vacancy.
    void CollectVacancyOffer();
    // Who shows the frame's messages to the agent (tests record them); null: a message box.
    static void SetMessageSink(std::function<void(UINT stringId)> sink);

    // The kind of an address by its "XMLModus=" (the first that matches wins).
    static int ClassifyXmlModus(const CString& url);
    // The value of the first "OfferDestination=" item of a parameter text.
    static CString OfferDestinationOf(const CString& params);

    // IExternalDispatch: the offer page's methods; others as the view's own.
    bool InvokeExternal(const std::string& method, const Json::Value& args, Json::Value& result) override;

private:
    LRESULT OnViewMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnTitleCommand(LPARAM lParam);
    void OnCharHook(wxKeyEvent& event);
    void ShowPrayerDebug(const wchar_t* prefix, const CString& argument) const;
    bool PrayResize(const CString& text);
    bool PrayOfferType(const CString& text);
    bool PrayVacancyStatus(const CString& text, bool changed);
    bool PrayerSetXMLVakanzfenster(int value);
    void SetTourOperatorFromPage(const CString& tourOperator);
    bool ReadBookingSession(const CString& expectedOfferId);
    bool RebuildParamsFromPage(int& exportType, CString& pageOfferId);
    bool HandOver(int exportType);
    void WaitForTheExport();
    void TellAgent(UINT stringId);
    bool SessionSwitch1(DWORD bit) const;
    bool SessionDebugSwitch() const;

    IShellContext& m_context;
    CMessageTarget m_target;
    CKLHtmlView* m_view = nullptr;
    CMyDialogBar* m_bar = nullptr;
    COfferRecord m_offer;
    bool m_transferring = false;  // a transfer runs or was handed over: a further click is ignored
    // Active while the export the frame started runs: the frame goes once the record was handed
    // over and stays for another try when the export failed.
    CExportOutcomes::CListening m_exportWait;
    bool m_ownHandling = false;  // kind 4: the transfer sends nothing
    CMyFrame** m_owner = nullptr;
    int m_kind = 0;
    HWND m_commandTarget = nullptr;
    int m_commandContext = -1;
    int m_gridKind = -1;
    CPopupPlacement* m_placement = nullptr;
    BOOL m_transferEnabled = TRUE;
    CString m_offerParams;
    CString m_destination;
    CString m_postData;
    CString m_tourOperator;
    CString m_secondText;
    CString m_offerId;
    int m_travelType = 0;
    int m_xmlModus = XmlModusNone;
    bool m_vacancyConfirmed = false;
    bool m_scheduledFlight = false;
};
