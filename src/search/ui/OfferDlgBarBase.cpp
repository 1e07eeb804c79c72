#include "search/ui/OfferDlgBarBase.h"

#include <wx/radiobut.h>

#include "app/AppStrings.h"
#include "app/ApplicationLog.h"
#include "app/WindowMessageIds.h"
#include "platform/wx/WxConversions.h"

COfferDlgBarBase::COfferDlgBarBase(wxWindow* parent, int templateId)
    : wxPanel(parent, templateId, wxDefaultPosition, wxSize(-1, 64))
    , m_templateId(templateId)
{
    SetBackgroundColour(wxColour(229, 232, 239));
    m_target.Create([this](UINT message, WPARAM wParam, LPARAM lParam) { return OnMessage(message, wParam, lParam); });
}

void COfferDlgBarBase::AddRadio(int id, int port, UINT labelId)
{
    auto* radio = new wxRadioButton(this, id, ToWx(LoadAppText(labelId)), wxPoint(m_nextRadioX, 8));
    m_nextRadioX += radio->GetBestSize().x + 12;
    radio->Bind(wxEVT_RADIOBUTTON, [this, port](wxCommandEvent&) {
        SetPort(port);
        if (m_onPortChanged)
            m_onPortChanged(port);
    });
}

void COfferDlgBarBase::ClickRadio(int id)
{
    auto* radio = dynamic_cast<wxRadioButton*>(FindWindow(id));
    if (radio == nullptr)
        return;
    radio->SetValue(true);
    wxCommandEvent click(wxEVT_RADIOBUTTON, id);
    click.SetEventObject(radio);
    click.SetInt(1);
    radio->GetEventHandler()->ProcessEvent(click);
}

void COfferDlgBarBase::ClosePopups(int) { }
int COfferDlgBarBase::HideCalendarButtons()
{
    return 1;
}

CString COfferDlgBarBase::GetFirstTourOperator() const
{
    return {};
}

int COfferDlgBarBase::GetAdultCount() const
{
    return m_record.nErw + 1;
}

int COfferDlgBarBase::GetChildAges() const
{
    return 0;
}

void COfferDlgBarBase::ClosePopupOutside(POINT) { }

void COfferDlgBarBase::GetSearchData(ODDLGDATA& data)
{
    data = m_record;
    data.strVRort = GetPortText();
}

void COfferDlgBarBase::ApplySearchData(const ODDLGDATA& data, int)
{
    m_record = data;
    ++m_appliedSearches;
}

void COfferDlgBarBase::InitSearchData(ODDLGDATA& data)
{
    data.Clear();
    data.strVRort = GetPortText();
}

void COfferDlgBarBase::GetDlgData(ODDLGDATA& data)
{
    GetSearchData(data);
}

void COfferDlgBarBase::SetDlgData(const ODDLGDATA& data, int)
{
    m_record = data;
}

void COfferDlgBarBase::LayoutControls() { }
void COfferDlgBarBase::UpdateTravelTypeLabels(int) { }
int COfferDlgBarBase::ShowTravelType(int, int)
{
    return 1;
}

CString COfferDlgBarBase::GetParams(int, int, const CString&)
{
    return CString(L"&port=") + GetPortText();
}

CString COfferDlgBarBase::GetSearchContextJson(const CString& params, int trigger)
{
    m_searchContexts.emplace_back(trigger, params);
    return params;
}

void COfferDlgBarBase::ResetSelection() { }

void COfferDlgBarBase::SetPriceLabel(const CString& label)
{
    m_priceLabel = label;
}

void COfferDlgBarBase::ApplyUserDefaults() { }

void COfferDlgBarBase::SetPort(int port)
{
    m_port = port;
    m_portText.Format(L"%d", port);
}

CString COfferDlgBarBase::GetPortText() const
{
    return m_portText;
}

void COfferDlgBarBase::SetPortText(const CString& text)
{
    m_portText = text;
}

bool COfferDlgBarBase::UsesFlightGrids() const
{
    return m_port == 652 || m_port == 666;
}

void COfferDlgBarBase::OpenCarRental() { }

void COfferDlgBarBase::SetDestinationText(const CString& record, int)
{
    m_destination = record;
}

// ---------------------------------------------------------------- hand-overs

LRESULT COfferDlgBarBase::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    SReceived received{message, wParam, {}};
    const bool carriesText = message == UM_BOOKINGHANDOVER || message == UM_CRSEXPORTREQUEST ||
        message == UM_SHOWWEBPAGE || message == UM_TITLECOMMAND || message == UM_REGIONCHOSEN ||
        message == UM_ROWINFOPAGE;
    if (carriesText && lParam != 0)
        received.text = *reinterpret_cast<const CString*>(lParam);
    m_received.push_back(received);
    if (message == UM_BARCLICK)
        ClickRadio(static_cast<int>(wParam));
    if (message == UM_TITLECOMMAND)
        return OnPageCommand(static_cast<int>(wParam), lParam != 0 ? &received.text : nullptr);
    return 0;
}

LRESULT COfferDlgBarBase::OnPageCommand(int context, const CString* command)
{
    if (command == nullptr)
        return -1;
    WriteApplicationLog(L"Return aus HTMLView: '" + *command + L"'");
    if (m_onPageCommand)
        m_onPageCommand(context, *command);
    return 1;
}

CString COfferDlgBarBase::GetPersonsParam(const CString& prefix, int) const
{
    CString persons = prefix;
    for (int adult = 0; adult <= m_record.nErw; ++adult)
        persons += L"25;";
    for (int age : {m_record.nKinder0, m_record.nKinder1, m_record.nKinder2, m_record.nKinder3}) {
        if (age > 0)
            persons.AppendFormat(L"%d;", age);
    }
    return persons;
}

void COfferDlgBarBase::WriteExportLog()
{
    ++m_exportLogs;
}

void COfferDlgBarBase::SetExportType(int exportType, int travelType)
{
    m_exportType = exportType;
    m_exportTravelType = travelType;
}
