#pragma once

// The texts the main frame builds for the web content of its workspaces: the widgets document
// of the web booking-mask tab, the addresses of the info, notepad, settings, admin-tool and
// update pages, the rental-car form, and how a workspace's web view is navigated. Headless, so
// each text is checked as it stands.
//
// Every value put into a query or form is percent-encoded (UTF-8). The session id, the
// workspace's Basic header and the page credential go only to the program's own hosts, and
// only over HTTPS unless the host is a loopback host (tests and local runs).

#include <string>

#include "net/ODR_OfferData.h"
#include "net/OwnHosts.h"
#include "platform/CString.h"
#include "platform/WinTypes.h"

// The widgets document of the web booking-mask tab, byte for byte as the widget frame reads it:
// the mask widget "KLWebMask" on the left (posted), the notepad "MZettel" in the side bar.
CString BookingMaskWidgetsXml(const CString& maskUrl, const CString& notepadUrl);
// The notepad page of the info pages (endpoint 28) with the widget frame's placeholders.
CString NotepadWidgetUrl(const CString& infoPagesUrl);

// What the info pages of a grid view need of the session.
struct SInfoPageSession
{
    CString infoPagesUrl;  // endpoint 28
    CString version;
    CString sessionId;
    DWORD kid = 0;
    std::wstring agentParam;      // "&agent=..." as the session context builds it (encoded)
    std::wstring agencyIdParams;  // "&unteragentur_id=..&agentur_id=.."
};
CString OneWayInfoUrl(const SInfoPageSession& session);
CString NewsPageUrl(const SInfoPageSession& session);

// The city-trip page of a workspace: endpoint 15 + "?VERSION=..", the agent parameters
// ("&agent=..", encoded by the session context) and "&SID=..".
CString CityTripPageUrl(
    const CString& cityTripsUrl, const CString& version, const std::wstring& agentParam, const CString& sessionId);
// The scheduled-flight page: endpoint 24 + "?token=" and the session id.
CString ScheduledFlightPageUrl(const CString& fareWizardUrl, const CString& sessionId);

// Endpoint 12 + "?SID=".
CString SettingsPageUrl(const CString& optionsUrl, const CString& sessionId);
// "SID=..&mietwagen=<agencies><key>&dlc=<place>".
CString RentalCarFormData(
    const CString& sessionId, const CString& carRentalAgencies, const CString& key, const CString& place);
// Endpoint 30 + "?target=admintool&KID=..".
CString AdminToolUrl(const CString& forwardUrl, DWORD kid, const CString& bookingId, const CString& adminPath,
    const CString& processNumber, const CString& brand);
CString UpdateCheckUrl(const CString& infoPagesUrl, const CString& sessionId);
CString RemoteSupportUrl(const CString& forwardUrl, const CString& sessionId);
// What the search bar is given to load a booking into the terminal mask.
CString ShowBookingRequest(const CString& bookingNumber);
// What the search bar is given to take a page's offer into the terminal mask (when there is no
// web booking mask): "&Buchungs_ID=" and the offer's id, then "&port=" with the travel type of
// a known offer kind and "&personen=" with its travellers when it names them.
CString OwnMaskOfferRequest(const CODR_OfferData& offer);
// The body a ServiceCenter page is posted: the text with a leading "&" turned into "?".
CString ServiceCenterPostData(const CString& text);

// Form data as bytes: characters up to 0xFF as one byte each (Latin-1, what the servers read);
// a character beyond that is sent as its percent-encoded UTF-8 instead of being cut.
std::string FormDataBytes(const CString& formData);

// Whether a URL may carry the session id, a Basic header or the page credential.
bool MayCarryCredentials(const COwnHosts& ownHosts, const std::wstring& url);

// How a freshly made workspace web view is navigated.
struct SWebViewNavigation
{
    enum class EKind
    {
        None,  // stays hidden and unloaded until the workspace is shown
        Post,
        Get
    };
    EKind kind = EKind::None;
    std::string postData;
    CString headers;
    bool show = false;
};
// `credentialAllowed`: MayCarryCredentials of the URL. A page that may not carry the credential
// is still shown, without the header.
SWebViewNavigation PlanWorkspaceNavigation(
    DWORD flags, const CString& formData, const CString& pageCredential, bool credentialAllowed);
// The Content-Type header line of a form POST.
inline constexpr const wchar_t* kFormPostHeader = L"Content-Type: application/x-www-form-urlencoded\n";

// The session values the widget frame puts into its widgets' URLs.
struct SGadgetPlaceholders
{
    CString sessionId;
    CString agencyName;  // upper case
    CString subAgencyName;
    CString version;
    CString serverRoot;
    DWORD kid = 0;
    std::wstring agencyIdParams;
    int customerTabId = 0;
};
// Replaces every "%KL_SESSION%", "%KL_AGENT%", "%KL_BUERO%", "%|KL_BUERO%", "%KL_VERSION%",
// "%KL_SERVER%", "%KID%", "%AGENTIDS%" and "%CUSTOMER_TAB_ID%", in that order; the session id
// and the names are percent-encoded.
void ReplaceGadgetUrlPlaceholders(CString& url, const SGadgetPlaceholders& values);
// Rewrites the value after "&CustomerTabId=" (up to the next "&" or the end); no such
// parameter: unchanged.
CString WithCustomerTabId(const CString& url, int tabId);
