/*
 * Keeps a single frame for the calendar page: the first Show creates it, later ones move it and
 * load the page again, and Finish only hides it. The page answers with a command split at '#',
 * from which ChosenDate takes the day and Finish the holidays. Those go into the profile, and the
 * next Show reads them back into the URL.
 */
#include "offers/ui/ComparisonCalendarPopup.h"

#include <vector>

#include "application/OffersContext.h"
#include "common/TextHelpers.h"
#include "net/UrlDirectory.h"
#include "offers/PriceComparisonRequests.h"
#include "platform/Profile.h"
#include "shell/ui/MyFrame.h"

namespace {

constexpr int kCalendarWidth = 208;
constexpr int kCalendarHeight = 260;

}  // namespace

CComparisonCalendarPopup::CComparisonCalendarPopup(IOffersContext& context, wxWindow* owner, HWND commandTarget)
    : m_context(context)
    , m_owner(owner)
    , m_commandTarget(commandTarget)
{ }

CComparisonCalendarPopup::~CComparisonCalendarPopup()
{
    Close();
}

void CComparisonCalendarPopup::Show(const wxRect& anchor, int port)
{
    m_context.HideInfoBalloon();
    // The bottom of a wxRect is its last row inside, hence the 1: an anchor at y 100 with height
    // 20 ends at 119 and the frame starts at 120.
    const wxRect place(anchor.GetBottomLeft() + wxPoint(0, 1), wxSize(kCalendarWidth, kCalendarHeight));
    if (m_popup == nullptr) {
        m_popup = new CMyFrame(0, m_commandTarget, wxString(), place, m_owner,
            wxBORDER_SIMPLE | wxFRAME_NO_TASKBAR | wxFRAME_FLOAT_ON_PARENT);
        // The frame gets the address of the member so that it can clear it, which is why this
        // object must stay where it is and cannot be copied.
        m_popup->SetOwnerReference(&m_popup);
    } else {
        m_popup->Hide();
        m_popup->SetSize(place);
    }
    m_popup->SetCommandTarget(m_commandTarget, 1);
    m_popup->SetCommandContext(1);
    const CString& market = m_context.Agent().m_strCountry;
    const CString& language = m_context.Program().m_strLanguage;
    CString url;
    CUrlDirectory::Instance().GetUrl(URLID_KALENDER, url, market, language);
    const CString holidays = CProfile::Instance().GetString(L"Initialisierung", L"BL_Ferien", L"-1");
    url += CPriceComparisonRequests::CalendarQuery(holidays, market, port, language);
    m_popup->Navigate(url);
    m_popup->Show();
}

std::optional<CString> CComparisonCalendarPopup::ChosenDate(const CString& command)
{
    const std::vector<CString> parts = SplitParts(command, L'#');
    // "a#3#b" gives "b"; "a#2#b" and "a#3" give nothing.
    if (parts.size() > 2 && parts[1] == L"3")
        return parts[2];
    return std::nullopt;
}

void CComparisonCalendarPopup::Finish(const CString& command)
{
    if (m_popup != nullptr)
        m_popup->Hide();
    const std::vector<CString> parts = SplitParts(command, L'#');
    // The holidays are the fourth part and are stored whether or not a day was chosen. A shorter
    // command leaves the saved value alone.
    if (parts.size() > 3)
        CProfile::Instance().WriteString(L"Initialisierung", L"BL_Ferien", parts[3].GetString());
}

void CComparisonCalendarPopup::Close()
{
    if (m_popup != nullptr) {
        CMyFrame* popup = m_popup;
        // Detached first: wxWidgets may delete a frame some time after Destroy, when this object
        // and its m_popup may already be gone.
        popup->SetOwnerReference(nullptr);
        m_popup = nullptr;
        popup->Destroy();
    }
}
