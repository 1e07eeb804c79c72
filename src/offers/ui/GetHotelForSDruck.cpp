/*
 * Checks a few chosen offers for vacancy one after another, lets the agent tick them and sends the
 * ticked ones to the ServiceCenter; a second use of the same dialog removes all offers there. An
 * Init method must run before DoModal. m_state leads the flow: 0 waits for the hotels' offers,
 * then come checking and the sent transfer, while remove-all is a state of its own. Answers of the
 * global request service arrive at m_requestTarget, those of the vacancy checker at m_checkTarget,
 * and m_currentRow tells which row a check belongs to.
 */
#include "offers/ui/GetHotelForSDruck.h"

#include <wx/bitmap.h>
#include <wx/checkbox.h>
#include <wx/dcclient.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include <ctime>

#include "common/AppStrings.h"
#include "net/SessionIdParameter.h"
#include "search/BarDateRules.h"
#include "common/ApplicationLog.h"
#include "common/ApplicationShell.h"
#include "common/LeadingNumber.h"
#include "common/RequestFailure.h"
#include "common/RequestService.h"
#include "offers/OffersStringIds.h"
#include "search/SearchStringIds.h"
#include "shell/ShellStringIds.h"
#include "common/SwitchBits.h"
#include "common/TextHelpers.h"
#include "common/WinInetErrorCodes.h"
#include "common/WindowMessageIds.h"
#include "application/OffersContext.h"
#include "net/LoginRequests.h"
#include "net/SslConnection.h"
#include "net/UrlDirectory.h"
#include "offers/BoardBit.h"
#include "offers/NewXmlAvailabilityAndPriceChecker.h"
#include "offers/RoomBit.h"
#include "offers/SCOfferBackuper.h"
#include "offers/ui/CheckStatusIcons.h"
#include "offers/ui/SessionVacancyChecker.h"
#include "offers/ui/TitleBarPainter.h"
#include "platform/MessagePayload.h"
#include "platform/wx/WxConversions.h"
#include "search/ui/OfferDlgBarBase.h"
#include "shell/ui/ColourButton.h"

namespace {

constexpr COLORREF kDialogBackground = CTitleBarPainter::Background;
constexpr COLORREF kDarkBlue = CTitleBarPainter::TitleColour;
constexpr UINT kIconInformation = 0x40;
constexpr UINT kIconExclamation = 0x30;
constexpr int kIconSize = CCheckStatusIcons::Size;
// A hotel record takes 25 lines; ParseHotelRecord reads them by index, up to 24. Both must change
// together, or the second record would be read from the wrong line.
constexpr int kHotelRecordLines = 25;

// Keeps empty lines in the middle, because the hotel list is read by line number, and drops
// carriage returns. "a\r\n\nb" gives "a", "" and "b"; "a\n" gives just "a", as an empty rest after
// the last line break is not added.
std::vector<CString> SplitLines(const CString& text)
{
    std::vector<CString> lines;
    CString line;
    for (int i = 0; i < text.GetLength(); ++i) {
        const wchar_t ch = text[i];
        if (ch == L'\n') {
            lines.push_back(line);
            line.Empty();
        } else if (ch != L'\r') {
            line += ch;
        }
    }
    if (!line.IsEmpty())
        lines.push_back(line);
    return lines;
}

void Log(const CString& text)
{
    WriteApplicationLog(text);
}

}  // namespace

CGetHotelForSDruck::CGetHotelForSDruck(IOffersContext& context, wxWindow* parent)
    : m_context(context)
    , m_requestTarget(
          [this](UINT message, WPARAM wParam, LPARAM lParam) { return OnRequestMessage(message, wParam, lParam); })
    , m_checkTarget(
          [this](UINT message, WPARAM wParam, LPARAM lParam) { return OnCheckMessage(message, wParam, lParam); })
{
    Create(
        parent, wxID_ANY, ToWx(LoadAppText(IDS_SC_TRANSFER_TITLE)), wxDefaultPosition, wxDefaultSize, wxBORDER_SIMPLE);
    SetBackgroundColour(ToWxColour(kDialogBackground));
    BuildControls();
    Bind(wxEVT_CHAR_HOOK, &CGetHotelForSDruck::OnCharHook, this);
    Bind(wxEVT_PAINT, &CGetHotelForSDruck::OnPaint, this);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { Cancel(); });
    // A GTK label may have no window of its own: its clicks then reach the dialog, which
    // finds the label; a label that hears the click itself says so.
    Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) {
        for (int row = 0; row < CSCTransferItems::kMaxRows; ++row) {
            if (m_labels[row]->IsShown() && m_labels[row]->GetRect().Contains(event.GetPosition()))
                OnLabelClick(row);
        }
        event.Skip();
    });
    for (int row = 0; row < CSCTransferItems::kMaxRows; ++row)
        m_labels[row]->Bind(wxEVT_LEFT_DOWN, [this, row](wxMouseEvent& event) {
            OnLabelClick(row);
            event.Skip();
        });
}

CGetHotelForSDruck::~CGetHotelForSDruck()
{
    // A request still running must not answer into a dialog that is gone.
    m_requestTarget.Destroy();
    m_checkTarget.Destroy();
}

// Creates the controls of all possible rows at once and hides them; OnInitDialog shows the labels
// that are needed, and FinishRow the box and the icon. Positions are in dialog units, so they grow
// with the font.
void CGetHotelForSDruck::BuildControls()
{
    const auto at = [this](int x, int y) { return ConvertDialogToPixels(wxPoint(x, y)); };
    const auto size = [this](int w, int h) { return ConvertDialogToPixels(wxSize(w, h)); };
    SetClientSize(size(340, 136));

    m_title = new wxStaticText(this, IDC_TITLE, ToWx(LoadAppText(IDS_SC_TRANSFER_TITLE)), at(7, 7), size(326, 11));
    m_titleBar.Attach(m_title, 10);
    m_progress = new wxStaticText(this, IDC_PROGRESS, wxString(), at(20, 28), size(233, 11));
    m_progress->Hide();
    m_status = new wxStaticText(
        this, IDC_STATUS, wxString(), at(7, 114), size(236, 14), wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE);
    m_status->SetBackgroundColour(*wxWHITE);
    m_status->SetForegroundColour(ToWxColour(kDarkBlue));
    m_status->SetFont(wxFont(wxFontInfo(8).FaceName("Verdana").Bold()));

    using EIcon = CCheckStatusIcons::EIcon;
    const wxColour background = ToWxColour(kDialogBackground);
    const wxBitmap icons[3] = {CCheckStatusIcons::Draw(EIcon::Tick, background),
        CCheckStatusIcons::Draw(EIcon::Cross, background), CCheckStatusIcons::Draw(EIcon::Question, background)};
    const UINT tips[3] = {IDS_SC_TIP_FREE, IDS_SC_TIP_NOT_FREE, IDS_SC_TIP_UNCHECKED};
    for (int row = 0; row < CSCTransferItems::kMaxRows; ++row) {
        // Rows lie 13 units apart: row 0 at 42, row 1 at 55, row 2 at 68.
        const int y = 42 + 13 * row;
        m_checks[row] = new wxCheckBox(this, kRowCheckIds[row], wxString(), at(7, y), size(8, 8) + wxSize(6, 6));
        m_checks[row]->Hide();
        m_checks[row]->Bind(wxEVT_CHECKBOX, &CGetHotelForSDruck::OnCheckBox, this);
        m_labels[row] =
            new wxStaticText(this, kRowLabelIds[row], wxString(), at(20, y), size(233, 11), wxST_NO_AUTORESIZE);
        m_labels[row]->Hide();
        const int ids[3] = {kRowTickIds[row], kRowCrossIds[row], kRowQuestionIds[row]};
        // The order tick, cross, question is shared by the icons, the tips, the ids and ShowIcon;
        // a change in one place needs the same change in the others.
        for (int kind = 0; kind < 3; ++kind) {
            // The icon sits in the top left corner of its 20 x 20 box, at its own size.
            m_icons[row][kind] =
                new wxStaticBitmap(this, ids[kind], icons[kind], at(255, y), wxSize(kIconSize, kIconSize));
            m_icons[row][kind]->SetToolTip(ToWx(LoadAppText(tips[kind])));
            m_icons[row][kind]->Hide();
        }
    }
    // The button starts as "cancel" and gets its new label in TurnButtonGreen. The handler stays
    // the same: Confirm decides from the state whether a click sends or cancels.
    m_confirm = new CVRColorButton(this, IDC_CONFIRM, ToWx(LoadAppText(IDS_CANCEL)), at(245, 114), size(88, 14));
    m_confirm->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Confirm(); });
}

// Takes the offers as one text and turns them into rows; the rest of the set-up and the result are
// those of InitFromRows.
int CGetHotelForSDruck::InitFromOffers(
    COfferDlgBarBase* bar, const CString& items, int expected, const COfferRecord& templ, int mode)
{
    CString iffList;
    std::vector<SCTransferRow> rows = CSCTransferItems::Parse(items, templ, mode, iffList);
    return InitFromRows(bar, std::move(rows), expected, templ, mode);
}

// Returns 1 when the number of rows is acceptable against the expected one, else 0. The rows are
// stored in both cases, so the dialog may be run only after a 1: OnInitDialog uses the row number
// as an index into the fixed set of labels.
int CGetHotelForSDruck::InitFromRows(
    COfferDlgBarBase* bar, std::vector<SCTransferRow> rows, int expected, const COfferRecord& templ, int mode)
{
    m_bar = bar;
    // -1 stands before the first row, so the first AdvanceRow moves to row 0 without finishing a
    // row.
    m_currentRow = -1;
    m_mode = mode;
    m_rows = std::move(rows);
    m_iffList = mode == CSCTransferItems::kModeHotels ? CSCTransferItems::IffList(m_rows) : CString();
    // The search bar's travellers go before those of the template; the template fills in when
    // there is no bar or the bar names none.
    const CString travellers = bar != nullptr ? bar->GetPersonsParam(1) : CString();
    m_checker = CSessionVacancyChecker::Make(m_context, m_checkTarget.GetSafeHwnd(),
        bar != nullptr ? bar->GetPort() : templ.port, travellers.IsEmpty() ? templ.personen : travellers,
        CString(L"SCHandover"));
    const int count = static_cast<int>(m_rows.size());
    CString line;
    if (CSCTransferItems::IsAcceptable(m_rows.size(), expected)) {
        CString codes;
        for (const SCTransferRow& row : m_rows)
            codes += (codes.IsEmpty() ? L"" : L", ") + row.code;
        line.Format(L"Übertrag init AnzStruct: %d / AnzÜbergabe: %d / Codes: %s", count, expected, codes);
        Log(line);
        return 1;
    }
    line.Format(L"ERROR Übertrag SC: Array %d Elemente / Anzahl Datensätze %d / Maximal 5", count, expected);
    Log(line);
    return 0;
}

// Sets the dialog up for removing all offers. It needs no rows and no checker: the state alone
// makes OnInitDialog send the remove-all request and OnRequestMessage read the answer as one to
// it.
int CGetHotelForSDruck::InitFromSearchBar(COfferDlgBarBase* bar)
{
    m_bar = bar;
    m_currentRow = -1;
    m_mode = kModeRemoveAll;
    m_rows.clear();
    m_state = kStateRemoveAll;
    return 1;
}

namespace {
// One runner serves all dialogs of this class. As a static inside the function it is created at
// the first use, whichever of SetModalRunner and DoModal comes first.
CGetHotelForSDruck::ModalRunner& Runner()
{
    static CGetHotelForSDruck::ModalRunner runner;
    return runner;
}
}  // namespace

// The runner stays set for every later dialog; an empty one brings RunModal back.
void CGetHotelForSDruck::SetModalRunner(ModalRunner runner)
{
    Runner() = std::move(runner);
}

int CGetHotelForSDruck::DoModal()
{
    return Runner() ? Runner()(*this) : RunModal();
}

// The set-up starts the first request before the dialog is shown. A result other than IDOK is told
// to the caller as IDCANCEL.
int CGetHotelForSDruck::RunModal()
{
    if (!OnInitDialog())
        return IDCANCEL;
    CentreOnScreen();
    const int result = ShowModal();
    return result == IDOK ? IDOK : IDCANCEL;
}

// Starts the work that fits the way the dialog was set up: removing all offers, fetching the
// hotels' offers, or checking offers that are already complete.
bool CGetHotelForSDruck::OnInitDialog()
{
    if (m_state & kStateRemoveAll) {
        m_title->SetLabel(ToWx(LoadAppText(IDS_SC_REMOVE_ALL_TITLE)));
        m_status->Hide();
        m_confirm->SetFocus();
        StartRemoveAll();
        return true;
    }
    UpdateTransferCount();
    if (m_mode == CSCTransferItems::kModeHotels) {
        m_progress->SetLabel(ToWx(LoadAppText(IDS_SC_FETCHING_OFFERS) + LoadAppText(IDS_SC_BEING_CHECKED)));
        m_progress->Show();
    }
    for (std::size_t row = 0; row < m_rows.size(); ++row) {
        m_labels[row]->SetLabel(ToWx(FittedName(static_cast<int>(row), CSCTransferItems::EFit::SetUp)));
        m_labels[row]->Show();
    }
    m_confirm->SetFocus();
    // In hotel mode m_state must stay 0 until the list arrives, since OnRequestMessage knows the
    // answer to the hotel request by that value. The other modes have their offers already and
    // start checking at once.
    if (m_mode == CSCTransferItems::kModeHotels) {
        StartHotelsRequest();
    } else {
        m_state |= kStateChecking;
        CheckNext();
    }
    Log(L"SC -> Vormerken Anfragen starten...");
    return true;
}

// Leaves the dialog open when there is no connection; the button and Escape still close it. An
// agent with KID 4711 gives the query "?job=removeALLSCOFFERS&KID=4711", to which the session id
// is appended.
void CGetHotelForSDruck::StartRemoveAll()
{
    if (!g_sslConnection.Connect())
        return;
    CString path;
    CUrlDirectory::Instance().GetPath(
        URLID_API_LITTLEJOBS, path, m_context.Agent().m_strCountry, m_context.Program().m_strLanguage);
    CString query;
    query.Format(L"?job=removeALLSCOFFERS&KID=%u", static_cast<unsigned>(m_context.Agent().m_session.GetKid()));
    path += query;
    AppendSessionId(path, m_context.Agent().SessionId());
    Log(L"SC Export RemoveAllOffers");
    g_sslConnection.SetExtraHeaders(std::wstring());
    g_sslConnection.SetRequestPath(path.Std());
    RequestThreadData(m_requestTarget.GetSafeHwnd(), true, false);
}

// Needs a search bar, which StartHotelsRequest checks, and the m_iffList that InitFromRows builds
// from the rows: ParseHotelRecord accepts a record only if its code belongs to one of them.
CString CGetHotelForSDruck::HotelsRequestPath() const
{
    const CSessionContext& session = m_context.Agent().m_session;
    const CString heldBack = m_bar->GetParams(1) + L"&IFFFilter=" + m_iffList;
    CString path = m_context.Program().m_strSearchUrl;
    path += L"&port=" + m_bar->GetPortText();
    AppendSessionId(path, m_context.Agent().SessionId());
    path.AppendFormat(L"&KID=%u", static_cast<unsigned>(session.GetKid()));
    path += CString(session.GetAgencyIdParams());
    path += L"&zielgebiets_kenner=" + m_bar->State().strSelectedRegion;
    path += L"&anzahl_treffer_seite=200&hotelanzahl=0;200&header=2";
    path += heldBack;
    path += L"&country=" + CString(session.GetCountry());
    path += L"&formatierung=66&velmora=1";
    path.AppendFormat(L"&subagent=%d", m_context.Agent().m_nSubAgencyId);
    path.AppendFormat(L"&VRF_SCRequestGrid%d=1", m_mode);
    return path;
}

void CGetHotelForSDruck::StartHotelsRequest()
{
    if (m_bar == nullptr || !g_sslConnection.Connect())
        return;
    g_sslConnection.SetExtraHeaders(std::wstring());
    g_sslConnection.SetRequestPath(HotelsRequestPath().Std());
    RequestThreadData(m_requestTarget.GetSafeHwnd(), true, false);
}

// ---- answers of the global request service

LRESULT CGetHotelForSDruck::OnRequestMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == UM_REQUESTDONE) {
        // The dialog stays open: the agent may try again or cancel.
        if (ClassifyRequestFailure(wParam, static_cast<DWORD>(lParam)) == ERequestFailure::Cancelled)
            return 0;
        ReportRequestFailure(wParam, static_cast<DWORD>(lParam));
        return 0;
    }
    // Messages of other kinds are ignored; from here on there is an answer to read.
    if (message != UM_REQUESTDATA)
        return 0;
    if (wParam == REQUESTDATA_MAYBE_CUT) {
        // The connection was closed under the answer: a cut "SC-COUNT:" would tell a wrong count.
        ReportRequestFailure(REQUESTDONE_WININET_ERROR, wininet::ERROR_INTERNET_CONNECTION_ABORTED);
        return 0;
    }
    const CString answer = g_strResponse;
    // The state tells which request the answer belongs to. The checks start only once the hotel
    // list has been read, because they need the offer ids from it; an answer that arrives during
    // the checks is dropped.
    if (m_state == 0) {
        if (ParseHotelList(answer)) {
            m_state |= kStateChecking;
            CheckNext();
        }
    } else if (m_state & kStateTransferSent) {
        HandleTransferAnswer(answer);
    } else if (m_state & kStateRemoveAll) {
        HandleRemoveAllAnswer(answer);
    }
    return 0;
}

// Tells the agent what went wrong and leaves the dialog open. kind and error belong together and
// are read as a pair by the helpers for the log text, the class of failure and the message.
void CGetHotelForSDruck::ReportRequestFailure(WPARAM kind, DWORD error)
{
    Log(L"SC -> Anfrage fehlgeschlagen: " + RequestFailureLogText(kind, error));
    // No connection at all keeps the program's connection text; a server error, a time-out and
    // a broken connection say what happened.
    if (ClassifyRequestFailure(kind, error) == ERequestFailure::NoConnection) {
        m_context.ShowConnectionError(error);
    } else {
        ShowMessage(RequestFailureText(kind, error), kIconExclamation);
    }
    // A failed transfer goes back to the checked state. Otherwise Confirm would take the next
    // click for a cancel instead of sending again.
    if (m_state == kStateTransferSent)
        m_state = kStateChecking;
}

// Ends the dialog, because without the hotels' offers there is nothing to check or to send.
void CGetHotelForSDruck::FailHotelList()
{
    Log(L"Unerwarteter Fehler - Kein Return von IBE");
    ShowMessage(L"ERROR", kIconExclamation);
    End(IDCANCEL);
}

// Reads the answer line by line: a number n, n lines that are passed over, the number of records,
// then the records. Returns true when the checks may start, which outside hotel mode is at once.
bool CGetHotelForSDruck::ParseHotelList(const CString& answer)
{
    m_progress->SetLabel(ToWx(LoadAppText(IDS_SC_FETCHING_OFFERS)));
    Log(L"SC -> Hotelliste wird gezogen ...");
    if (m_mode != CSCTransferItems::kModeHotels)
        return true;
    if (answer.GetLength() <= 2) {
        FailHotelList();
        return false;
    }
    const std::vector<CString> lines = SplitLines(answer);
    const std::size_t places = static_cast<std::size_t>(std::max(0, ReadLeadingInt(PartOf(lines, 0).Std())));
    std::size_t first = 1 + places;
    CString rest;
    // Collects text only until it is longer than two characters, which is enough to tell a list
    // from an answer that has nothing after its head.
    for (std::size_t i = first; i < lines.size() && rest.GetLength() <= 2; ++i)
        rest += lines[i];
    if (first >= lines.size() || rest.GetLength() <= 2) {
        FailHotelList();
        return false;
    }
    const int records = ReadLeadingInt(lines[first].Std());
    ++first;
    for (int record = 0; record < records && m_mode == CSCTransferItems::kModeHotels; ++record) {
        if (!ParseHotelRecord(lines, first))
            return false;
        first += kHotelRecordLines;
    }
    return true;
}

// Fills the first row whose code equals the record's second line, so the server may send the
// hotels in another order than the dialog shows them. Fields that are not set here keep the value
// the row came with.
bool CGetHotelForSDruck::ParseHotelRecord(const std::vector<CString>& lines, std::size_t first)
{
    const auto line = [&lines, first](std::size_t index) { return PartOf(lines, first + index); };
    const CString code = line(1);
    auto found =
        std::find_if(m_rows.begin(), m_rows.end(), [&code](const SCTransferRow& row) { return row.code == code; });
    if (found == m_rows.end())
        return false;
    COfferRecord& record = found->record;
    record.iff = ReadLeadingInt(code.Std());
    record.GiataID = m_context.GetGiataImageClipId(code);
    record.hotelname = line(0);
    // Cuts the place at the first colon: "Palma:12" gives "Palma", and a text without a colon is
    // taken whole.
    const int colon = line(5).Find(L':');
    record.zielort = colon < 0 ? line(5) : line(5).Left(colon);
    record.zfl = line(8);
    CString airport;
    // The long name is replaced only when the airport is known; otherwise the row keeps the one it
    // has.
    if (m_context.GetAirportName(record.zfl, airport))
        record.zfl_lang = airport;
    record.dauer = line(11);
    record.prices.total = m_context.ConvertPriceValue(ReadLeadingInt(line(12).Std()), false);
    record.prices.price = record.prices.total;
    record.prices.currency = m_context.GetCurrencyCode(true);
    const std::vector<CString> rating = SplitParts(line(13), L';');
    record.Hotelbewertung = PartOf(rating, 3);
    // Parts 1 and 2 are compared: "3-4;3;4;85" has different ones and gives the stars "3-4", while
    // "4;4;4;85" gives "4". Part 3, here 85, is the rating.
    record.sterne = PartOf(rating, 1) == PartOf(rating, 2) ? PartOf(rating, 1) : PartOf(rating, 0);
    if (!record.Hotelbewertung.IsEmpty()) {
        CString rated;
        // The hotel's number is put before the rating: number 1234 and rating 85 give "1234_85".
        // An empty rating stays empty, so no text such as "1234_" arises.
        rated.Format(L"%d_%s", record.iff, record.Hotelbewertung);
        record.Hotelbewertung = rated;
    }
    const std::vector<CString> departure = SplitParts(line(15), L';');
    // A record without a departure airport leaves the row's own departure as it was.
    if (!PartOf(departure, 0).IsEmpty()) {
        record.hfl = PartOf(departure, 0);
        record.hfl_lang = PartOf(departure, 1);
    }
    // The date comes as seconds since 1970 and is turned into local time, so the day depends on
    // the time zone of the computer. The value 0 gives "01.01.70" in UTC.
    const std::time_t seconds = static_cast<std::time_t>(ReadLeadingInt(line(16).Std()));
    std::tm local{};
    localtime_r(&seconds, &local);
    wchar_t date[16] = {};
    std::wcsftime(date, std::size(date), L"%d.%m.%y", &local);
    record.datum = date;
    // tm_wday starts with 0 for Sunday and the weekday names with 1, so a Thursday goes in as 5.
    record.wochentag = CBarDateRules::WeekdayShortName(local.tm_wday + 1);
    const DWORD room = static_cast<DWORD>(ReadLeadingInt(line(17).Std()));
    record.zimmer = CRoomBit::GetShortText(room);
    record.meerblick = CRoomBit::GetSeaViewText(room);
    CBoardBit board;
    board.m_nValue = ReadLeadingInt(line(18).Std());
    record.verpflegung = board.GetShortText(m_context.Agent().m_strCountry);
    record.verplang = board.GetLongText(m_context.Agent().m_strCountry);
    const std::vector<CString> operatorParts = SplitParts(line(20), L';');
    const CString vera = PartOf(operatorParts, 0);
    // The operator's code ends at the first hyphen: "ABC-1;Name" gives the code "ABC" and the long
    // name "Name".
    const int dash = vera.Find(L'-');
    record.vera = dash < 0 ? vera : vera.Left(dash);
    record.veralang = PartOf(operatorParts, 1);
    record.zimmerlang = line(21);
    record.BaString = line(24);
    record.leistung = PartOf(SplitParts(line(24), L';'), 0);
    record.OfferID = line(23);
    return true;
}

// ---- the checks

LRESULT CGetHotelForSDruck::OnCheckMessage(UINT message, WPARAM, LPARAM lParam)
{
    // The kind of message is tested before lParam is touched, since only these two messages carry
    // a check reply.
    if (message != UM_CHECKRESULT && message != UM_REQUESTDONE)
        return 0;
    const auto& reply = CMessagePayload::Get<SVacancyCheckReply>(lParam);
    // Drops replies that nobody waits for any more: those of an earlier check, recognised by their
    // generation, and those that arrive after the dialog has ended.
    if (m_state == 0 || !m_checker || !m_checker->IsCurrent(reply.generation) || m_ended)
        return 0;
    if (message == UM_CHECKRESULT)
        OnCheckResult();
    else
        OnCheckFailed();
    return 0;
}

// Stores the result in the current row and moves on. The record must be filled before CheckNext,
// which finishes the row by its vacancy value; the same record later gives the text that is sent.
void CGetHotelForSDruck::OnCheckResult()
{
    // Without this test a reply after the last row would push m_currentRow past the number of
    // rows, and AllChecksDone would turn false again.
    if (m_currentRow < 0 || m_currentRow >= static_cast<int>(m_rows.size()))
        return;
    SCTransferRow& row = m_rows[m_currentRow];
    COfferRecord& record = row.record;
    // An answer that leaves the vacancy open (Undefined) is no booked-out offer: it shows the
    // question mark and stays ticked, as the agent asked for it.
    record.vakanz = m_checker->GetStatus(1, 0, 1, 2, 2);
    row.ticked = record.vakanz != 0;
    SetRowTicked(m_currentRow, row.ticked);
    m_checker->GetFlightDestination(record.zfl, record.zfl_lang);
    record.prices.FromVacancyJson(m_checker->GetPriceInformation(), record.CountTravellers());
    record.FlightTimes = m_checker->GetFlightJson();
    CheckNext();
}

// One failed check does not stop the others: its row gets the value 2, which FinishRow shows as a
// question mark, and the next row follows.
void CGetHotelForSDruck::OnCheckFailed()
{
    if (m_currentRow < 0 || m_currentRow >= static_cast<int>(m_rows.size()))
        return;
    CString line;
    line.Format(L"SC -> Vakanzprüfung von Zeile %d fehlgeschlagen", m_currentRow + 1);
    Log(line);
    m_rows[m_currentRow].record.vakanz = 2;
    SetRowTicked(m_currentRow, false);
    CheckNext();
}

// Finishes the current row and starts the next check, one at a time; the reply to it calls this
// method again. Of three rows where the second has no offer id, the first is checked, its reply
// finishes the first and second rows and starts the third, and the third reply ends the round.
void CGetHotelForSDruck::CheckNext()
{
    if (!AdvanceRow())
        return;
    while (m_currentRow < static_cast<int>(m_rows.size())) {
        COfferRecord& record = m_rows[m_currentRow].record;
        // A row without an offer id cannot be checked, so it is finished at once with the vacancy
        // it came with.
        if (!record.OfferID.IsEmpty()) {
            if (m_checker &&
                m_checker->StartCheckForDate(
                    record.OfferID, record.vera, record.datum, ReadLeadingInt(record.dauer.Std())))
                return;
            // A check that cannot start ends its row with the question mark.
            Log(L"SC -> Vakanzprüfung konnte nicht gestartet werden");
            record.vakanz = 2;
            SetRowTicked(m_currentRow, false);
        }
        if (!AdvanceRow())
            return;
    }
}

// Closes the row just checked and moves to the next one. Returns false when no row is left;
// m_currentRow then equals the number of rows, which is what AllChecksDone looks for.
bool CGetHotelForSDruck::AdvanceRow()
{
    const int rows = static_cast<int>(m_rows.size());
    if (m_currentRow >= 0 && m_currentRow < rows)
        FinishRow(m_currentRow);
    ++m_currentRow;
    if (m_currentRow < rows) {
        m_state |= kStateChecking;
        Log(L"SC -> Anfrage Angebotsvakanz");
        m_labels[m_currentRow]->SetLabel(ToWx(FittedName(m_currentRow, CSCTransferItems::EFit::Checking)));
        if (m_mode == CSCTransferItems::kModeHotels)
            m_progress->SetForegroundColour(ToWxColour(kDarkBlue));
        return true;
    }
    if (m_currentRow == rows) {
        Log(L"SC -> Alle Vakanzen angefragt");
        TurnButtonGreen();
    }
    return false;
}

// Shows the result of a row and opens it to the agent: its box appears only now, and OnLabelClick
// takes a visible box as leave to change the tick.
void CGetHotelForSDruck::FinishRow(int row)
{
    Log(L"SC -> Wechsel Beschrieftung");
    m_labels[row]->SetLabel(ToWx(FittedName(row, CSCTransferItems::EFit::Finished)));
    m_labels[row]->SetForegroundColour(ToWxColour(kDarkBlue));
    m_labels[row]->SetFont(wxFont(wxFontInfo(8).FaceName("Verdana").Bold()));
    const int vakanz = m_rows[row].record.vakanz;
    // 0 shows the cross, 1 the tick and 2 the question mark; another value shows no icon.
    ShowIcon(row, vakanz == 0 ? EIcon::Cross : vakanz == 1 ? EIcon::Tick : vakanz == 2 ? EIcon::Question : EIcon::None);
    SetRowTicked(row, m_rows[row].ticked);
    m_checks[row]->Show();
    if (m_rows[row].ticked) {
        // The count grows as rows finish, so the status line counts only rows that are already
        // checked.
        ++m_transferCount;
        UpdateTransferCount();
    }
}

// Sets all three icons each time, so at most one is visible and EIcon::None hides them all.
void CGetHotelForSDruck::ShowIcon(int row, EIcon icon)
{
    m_icons[row][0]->Show(icon == EIcon::Tick);
    m_icons[row][1]->Show(icon == EIcon::Cross);
    m_icons[row][2]->Show(icon == EIcon::Question);
}

// Setting the box from code sends no checkbox event, so m_transferCount does not follow; a caller
// that wants it counted must do so itself.
void CGetHotelForSDruck::SetRowTicked(int row, bool ticked)
{
    m_checks[row]->SetValue(ticked);
}

void CGetHotelForSDruck::UpdateTransferCount()
{
    const int rows = static_cast<int>(m_rows.size());
    CString text;
    text.Format(
        LoadAppText(rows == 1 ? IDS_SC_TRANSFER_COUNT_ONE : IDS_SC_TRANSFER_COUNT).GetString(), m_transferCount, rows);
    m_status->SetLabel(ToWx(text));
}

// Changes only the look of the button. That a click now sends comes from AllChecksDone, which
// becomes true at the same moment.
void CGetHotelForSDruck::TurnButtonGreen()
{
    m_confirm->SetLabel(ToWx(LoadAppText(IDS_SC_OK)));
    m_confirm->SetColors(RGB(0, 153, 0), RGB(0, 153, 0), RGB(0, 173, 0), RGB(0, 153, 0), kDialogBackground,
        RGB(183, 255, 183), 5, false, false);
    m_confirm->Refresh();
}

// Measures the text in the label's present font and lets FitName shorten the name for the label's
// width. The name goes in with its doubled ampersands, while "Sun && Sea" is measured as "Sun &
// Sea".
CString CGetHotelForSDruck::FittedName(int row, CSCTransferItems::EFit fit) const
{
    const CString& name = m_rows[row].name;
    const CString checking = LoadAppText(IDS_SC_BEING_CHECKED);
    wxStaticText* label = m_labels[row];
    // The label shows "&&" as one ampersand; measure what it shows.
    CString shown = fit == CSCTransferItems::EFit::Checking ? name + checking : name;
    shown.Replace(L"&&", L"&");
    const int textWidth = label->GetTextExtent(ToWx(shown)).x;
    return CSCTransferItems::FitName(name, label->GetSize().x, textWidth, fit, checking);
}

// Both parts are needed: the row number alone would also fit a dialog without rows whose checks
// have not begun.
bool CGetHotelForSDruck::AllChecksDone() const
{
    return (m_state & kStateChecking) != 0 && m_currentRow == static_cast<int>(m_rows.size());
}

// ---- ticking by the agent

void CGetHotelForSDruck::OnCheckBox(wxCommandEvent& event)
{
    // The box has already changed when its event arrives, so only the count is brought up to date.
    m_transferCount += event.IsChecked() ? 1 : -1;
    UpdateTransferCount();
}

void CGetHotelForSDruck::OnLabelClick(int row)
{
    // A hidden box belongs to a row that is not finished. A tick set now would be overwritten by
    // FinishRow and counted twice.
    if (!m_checks[row]->IsShown())
        return;
    const bool ticked = !m_checks[row]->GetValue();
    m_checks[row]->SetValue(ticked);
    m_transferCount += ticked ? 1 : -1;
    UpdateTransferCount();
}

// Takes Enter and Escape before the focused control gets them, so Enter confirms even from a
// checkbox. Other keys are passed on, such as the space bar that changes a tick.
void CGetHotelForSDruck::OnCharHook(wxKeyEvent& event)
{
    switch (event.GetKeyCode()) {
    case WXK_ESCAPE:
        Cancel();
        return;
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
        Confirm();
        return;
    default:
        event.Skip();
    }
}

void CGetHotelForSDruck::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    m_titleBar.Paint(dc);
}

// ---- confirming, cancelling, sending

void CGetHotelForSDruck::Confirm()
{
    // One button serves both ends: it sends when every row is checked and no transfer is under
    // way, and otherwise it cancels, also while the transfer waits for its answer.
    if (m_ended)
        return;
    if (AllChecksDone() && m_state != kStateTransferSent) {
        CString line;
        line.Format(L"Übertrag startet mit %d von %d Angeboten", m_transferCount, static_cast<int>(m_rows.size()));
        Log(line);
        SendTransfer();
        return;
    }
    Cancel();
}

void CGetHotelForSDruck::Cancel()
{
    if (m_ended)
        return;
    Log(L"Übertrag abbruch");
    if (m_checker)
        m_checker->Cancel();
    // The checks run on the checker; only the hotels' offers, the transfer and the remove-all
    // are requests of the global service, and only those are this dialog's to cancel.
    const bool ownRequest = m_state == 0 || (m_state & (kStateTransferSent | kStateRemoveAll)) != 0;
    if (ownRequest && IsRequestRunning())
        RequestThreadData(nullptr, false, false);
    End(IDCANCEL);
}

// Closes the dialog once; later calls do nothing. The flag is set before closing, so replies and
// clicks that still arrive are turned away.
void CGetHotelForSDruck::End(int result)
{
    if (m_ended)
        return;
    m_ended = true;
    // EndModal is allowed only inside a modal loop. A replaced runner may work without one, and
    // then the dialog is just hidden.
    if (IsModal())
        EndModal(result);
    else
        Hide();
}

// Builds the transfer from the boxes as they stand now, not from the ticks the checks gave, so the
// agent's own changes count. It runs again in full on each new try.
void CGetHotelForSDruck::SendTransfer()
{
    const ETransferForm form = TransferFormFor(m_context.Switches().m_dwSwitches, m_context.Switches().m_dwSwitches2);
    std::vector<CString> offers;
    std::vector<std::wstring> texts;
    CString iffSet;
    CString line;
    // The names are collected anew on each try; otherwise the status text would name the offers of
    // a failed try as well.
    m_sentNames.clear();
    for (std::size_t row = 0; row < m_rows.size(); ++row) {
        if (!m_checks[row]->GetValue()) {
            line.Format(L"%d. Checkbox inaktiv & continue", static_cast<int>(row + 1));
            Log(line);
            continue;
        }
        line.Format(L"%d. Checkbox aktiv", static_cast<int>(row + 1));
        Log(line);
        const CString text = m_rows[row].record.FormatForTransfer(form);
        Log(L"Übertrag SC => '" + text + L"'");
        offers.push_back(text);
        m_sentNames.push_back(m_rows[row].name);
        texts.push_back(text.Std());
        // The separator goes between the numbers: 101 and 205 give "101#205".
        if (!iffSet.IsEmpty())
            iffSet += L'#';
        iffSet.AppendFormat(L"%d", m_rows[row].record.iff);
    }
    // The local copy is written on the first try only, so a second try after a failure does not
    // add the same offers again.
    if (!texts.empty() && !m_backupWritten) {
        CSCOfferBackuper backup;
        backup.AddOffers(texts);
        m_backupWritten = true;
    }
    if (offers.empty()) {
        Log(L"SC ERROR => Übergabestring ist leer");
        ShowMessage(LoadAppText(IDS_SC_NOTHING_TICKED), kIconInformation);
        End(IDCANCEL);
        return;
    }
    const DWORD kid = m_context.Agent().m_session.GetKid();
    const CString& sessionId = m_context.Agent().SessionId();
    const CString& version = m_context.Program().m_strVersion;
    // In this market the search frame sends the offers. No answer comes back to this dialog, so it
    // ends at once with IDOK and m_state is not changed.
    if (m_context.Switches().m_dwSwitches2 & Switch1::MarketUk) {
        const CString body = CSCTransferItems::PageTransferBody(kid, offers, sessionId, version);
        CString url;
        CUrlDirectory::Instance().GetUrl(1, url, m_context.Agent().m_strCountry, m_context.Program().m_strLanguage);
        if (m_bar != nullptr && m_bar->GetFrame() != nullptr)
            m_bar->GetFrame()->SendToServiceCenter(-1, body, url);
        End(IDOK);
        return;
    }
    const CString body = CSCTransferItems::TransferBody(kid, offers, sessionId, version, iffSet);
    Log(L"SC Export Parameter => '" + body + L"'");
    // The headers take the length of the body, so the body must be complete before this line.
    g_sslConnection.SetExtraHeaders(
        CLoginRequests::ServiceCenterHeaders(CString(g_sslConnection.m_strServerName), body.GetLength()).Std());
    // The dialog stays open when the connection fails: the button tries again.
    if (!g_sslConnection.Connect())
        return;
    // Set only after the connection stands, so that a failed one leaves Confirm able to try again,
    // and before the request starts, because OnRequestMessage finds the right reader by this
    // state.
    m_state = kStateTransferSent;
    CString path;
    CUrlDirectory::Instance().GetPath(
        URLID_API_LITTLEJOBS, path, m_context.Agent().m_strCountry, m_context.Program().m_strLanguage);
    g_sslConnection.SetRequestPath(path.Std());
    g_strRequestBody = body;
    RequestThreadData(m_requestTarget.GetSafeHwnd(), false, false);
}

// Only a count ends the dialog with IDOK. The other readable answers show their message and end it
// with IDCANCEL; an unreadable one keeps it open.
void CGetHotelForSDruck::HandleTransferAnswer(const CString& answer)
{
    if (!IsTextAnswer(answer)) {
        // No answer of the ServiceCenter at all (random bytes): said as such, and the dialog
        // stays with its offers for another try.
        Log(L"SC -> Anfrage fehlgeschlagen: unreadable answer \"" + EscapedAnswerStart(answer) + L"\"");
        ShowMessage(UnreadableAnswerText(), kIconExclamation);
        // Back in the checked state, with m_currentRow still at the end, AllChecksDone holds and
        // the button can send again.
        m_state = kStateChecking;
        return;
    }
    const CSCTransferItems::SAnswer read = CSCTransferItems::ReadTransferAnswer(answer);
    switch (read.kind) {
    case CSCTransferItems::EAnswer::Count: {
        m_context.MarkServiceCenterForReload(read.number);
        CString line;
        line.Format(L"Übertrag beendet mit %d von %d Angeboten", m_transferCount, static_cast<int>(m_rows.size()));
        Log(line);
        if (m_context.Shell() != nullptr)
            m_context.Shell()->ShowStatusText(CSCTransferItems::TransferredText(m_sentNames, read.number));
        End(IDOK);
        return;
    }
    case CSCTransferItems::EAnswer::UpdateNeeded:
        ShowMessage(LoadAppText(IDS_SC_UPDATE_FIRST), kIconInformation);
        UncheckAll();
        break;
    case CSCTransferItems::EAnswer::Limit: {
        CString text;
        text.Format(LoadAppText(IDS_SC_LIMIT_REACHED).GetString(), read.limitText.GetString());
        ShowMessage(text, kIconExclamation);
        // A refusal at the limit still tells how many offers the ServiceCenter holds, so the
        // application gets that number.
        m_context.AnnounceServiceCenterCount(read.number);
        break;
    }
    case CSCTransferItems::EAnswer::Unexpected:
        ShowMessage(LoadAppText(IDS_SC_CHECK_FAILED), kIconExclamation);
        Log(LoadAppText(IDS_SC_CHECK_FAILED) + answer);
        UncheckAll();
        break;
    }
    End(IDCANCEL);
}

// Ends the dialog with IDOK only after a success. After an error it stays open, and the agent
// closes it with the button or Escape.
void CGetHotelForSDruck::HandleRemoveAllAnswer(const CString& answer)
{
    // Only a recognised success empties the local copy: after an error the ServiceCenter still
    // holds the offers, and the next login must be able to restore them.
    const std::optional<int> count = CSCTransferItems::ReadRemoveAllAnswer(answer);
    if (!count) {
        Log(L"SC RemoveAllOffers: " + answer);
        ShowMessage(L"ERROR", kIconExclamation);
        return;
    }
    {
        // The block ends the backuper's life before the reload is asked for.
        CSCOfferBackuper backup;
        backup.Clear();
    }
    m_context.MarkServiceCenterForReload(*count);
    End(IDOK);
}

// m_transferCount stays as it is, which does no harm here: the dialog ends right after both calls.
void CGetHotelForSDruck::UncheckAll()
{
    for (wxCheckBox* check : m_checks)
        check->SetValue(false);
}

// Without a shell the text goes to the log, so the message is not lost.
void CGetHotelForSDruck::ShowMessage(const CString& text, UINT type) const
{
    if (m_context.Shell() != nullptr)
        m_context.Shell()->ShowMessage(text, type);
    else
        Log(L"Meldung: " + text);
}
