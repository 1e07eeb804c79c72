/*
 * Runs the booking mask's exchange with the gateway. A Send from the grid is checked, turned from
 * model fields into XML and a form, and handed to the request service; the reply comes back
 * through OnMessage, and FillFromAnswer lets the session apply it to the model before the grid is
 * synced. Connection, request body and response are program-wide globals, so a new Send is refused
 * while a request is under way. Login, gateway, status bar and messages come from the host's
 * callbacks, which are tested before use because they may be unset.
 */
#include "export/ui/MaskeView.h"

#include <wx/sizer.h>

#include "common/AppStrings.h"
#include "common/ApplicationLog.h"
#include "common/RequestFailure.h"
#include "common/RequestService.h"
#include "export/ExportStringIds.h"
#include "common/WindowMessageIds.h"
#include "export/GridKLModel.h"
#include "export/MaskAnswer.h"
#include "export/MaskLayout.h"
#include "export/MaskXmlWriter.h"
#include "export/ui/GridKL.h"
#include "shell/ui/KLHtmlView.h"
#include "net/LoginRequests.h"
#include "net/SslConnection.h"
#include "platform/WindowMessages.h"
#include "platform/wx/WxConversions.h"

namespace {

constexpr const wchar_t* kMaskLog = L"klmask.log";
constexpr int kBookingPane = 0;
constexpr int kSystemPane = 2;

}  // namespace

CMaskeView::CMaskeView(wxWindow* parent, wxWindowID id, HWND frame, SMaskHost host)
    : wxPanel(parent, id, wxDefaultPosition, wxSize(100, 100), wxBORDER_SIMPLE)
    , m_frame(frame)
    , m_host(std::move(host))
    , m_model(std::make_unique<CGridKLModel>(CMaskLayout::kMaskRows, 0, 0))
{
    SetBackgroundColour(*wxWHITE);
    m_target.Create([this](UINT message, WPARAM wParam, LPARAM lParam) { return OnMessage(message, wParam, lParam); });
    CMaskLayout::BuildMask(*m_model);
    m_grid = new CGridKL(this, *m_model, [this](int command) { OnCommand(command); });
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_grid, 1, wxEXPAND);
    SetSizer(sizer);
    // Kept from before the first answer, so that RestoreStatus can put it back when the session
    // ends.
    if (m_host.statusText)
        m_savedStatusText = m_host.statusText(kSystemPane);
}

CMaskeView::~CMaskeView()
{
    // Covers a window destroyed without RequestClose; if the session has already been ended,
    // nothing is sent.
    SendEndSession();
}

SMaskLogin CMaskeView::Login() const
{
    // Asked of the host anew for each request; a host without the callback yields a default login.
    return m_host.login ? m_host.login() : SMaskLogin{};
}

SMaskGateway CMaskeView::Gateway() const
{
    return m_host.gateway ? m_host.gateway() : SMaskGateway{};
}

void CMaskeView::SetTravelTypeText(const CString& text)
{
    // Goes into the forms of later send and end requests; the mask's fields do not change.
    m_port = text;
}

void CMaskeView::SetFocus()
{
    if (m_documentView != nullptr)
        m_documentView->SetFocus();
    else if (m_grid->SubMaskWindow() != nullptr)
        m_grid->SubMaskWindow()->SetFocus();
    else
        m_grid->SetFocus();
}

void CMaskeView::SuspendGridEdit()
{
    m_grid->SuspendEdit();
}

void CMaskeView::ResumeGridEdit()
{
    m_grid->ResumeEdit();
}

void CMaskeView::Restart()
{
    ++m_restarts;
    m_model->CloseSubMask();
    m_grid->Sync();
    // The grid empties its fields and then posts Clear back to OnCommand here, which ends the
    // session.
    m_grid->OnCommand(CMaskLayout::kCmdClear);
}

void CMaskeView::RequestClose()
{
    EndSession();
    // Posted: the frame destroys this window, which must not happen inside its own handler.
    if (m_frame != nullptr)
        PostMessage(m_frame, UM_CLOSEMASKREQUEST, 0, 0);
}

void CMaskeView::ShowDocument(const CString& url)
{
    // A second document replaces the first.
    if (m_documentView == nullptr) {
        m_documentView = new CKLHtmlView(this, wxID_ANY);
        m_documentView->SetSilent(true);
        GetSizer()->Add(m_documentView, 1, wxEXPAND);
    }
    m_grid->CommitEdit(true, false);
    m_grid->Disable();
    // A sizer leaves out hidden windows, so the Layout() below gives the document the whole area.
    m_grid->Hide();
    m_documentView->Show();
    Layout();
    m_documentView->Navigate(url);
    m_documentView->SetFocus();
}

// Goes back one level per call: an open document first, then a sub-mask, then the session. True
// means the mask goes on; false means the session has been ended and the status bar restored.
bool CMaskeView::CloseSubMaskOrSession()
{
    if (m_documentView != nullptr) {
        GetSizer()->Detach(m_documentView);
        m_documentView->Destroy();
        m_documentView = nullptr;
        m_grid->Enable();
        m_grid->Show();
        Layout();
        m_grid->SetFocus();
        return true;
    }
    if (m_model->SubMask() != nullptr) {
        m_model->CloseSubMask();
        m_model->SetClicksBlocked(false);
        m_grid->Sync();
        m_grid->SetFocus();
        return true;
    }
    SendEndSession();
    RestoreStatus();
    return false;
}

void CMaskeView::RestoreStatus()
{
    if (m_host.setStatusText) {
        m_host.setStatusText(kSystemPane, m_savedStatusText);
        m_host.setStatusText(kBookingPane, CString());
    }
}

void CMaskeView::EndSession()
{
    SendEndSession();
    RestoreStatus();
}

// ---------------------------------------------------------------- commands

void CMaskeView::OnCommand(int command)
{
    switch (command) {
    case CMaskLayout::kCmdSend:
        OnSend();
        break;
    case CMaskLayout::kCmdClear:
        // The grid has emptied its fields by now; the session is what remains to be ended.
        SendEndSession();
        break;
    case CMaskLayout::kCmdEscape:
        if (m_requestRunning) {
            RequestThreadData(nullptr, false, false);
            m_requestRunning = false;
        }
        break;
    case CMaskLayout::kCmdClose:
        RequestClose();
        break;
    default:
        break;
    }
}

void CMaskeView::WriteMaskLog(const CString& text) const
{
    // The detail log exists only where support made it; it never holds a secret or personal data.
    CApplicationLog::Instance().WriteDetail(kMaskLog, text, false, false);
}

// The first text is for the agent, logLine for the log. Without a showProblem callback the text
// goes to the booking pane.
void CMaskeView::ShowProblem(const CString& text, const CString& logLine)
{
    m_lastProblem = text;
    WriteApplicationLog(L"Buchungsmaske: " + logLine);
    if (m_host.showProblem)
        m_host.showProblem(m_lastProblem);
    else if (m_host.setStatusText)
        m_host.setStatusText(kBookingPane, m_lastProblem);
}

void CMaskeView::NoteInStatus(const CString& text, const CString& logLine)
{
    // The cursor goes to the field as well: a box would only stand in the agent's way.
    m_lastProblem = text;
    WriteApplicationLog(L"Buchungsmaske: " + logLine);
    if (m_host.setStatusText)
        m_host.setStatusText(kBookingPane, m_lastProblem);
}

void CMaskeView::OnSend()
{
    // Connection settings and request body are globals, so no second request may be prepared while
    // one is running, whether the mask's own or another's.
    if (m_requestRunning || IsRequestRunning()) {
        wxBell();
        return;
    }
    if (const SGridLookup* missing = m_model->FirstEmptyMandatory()) {
        // The agent learns which field the gateway needs, not just where the cursor went.
        CString text;
        text.Format(LoadAppText(IDS_MASK_FIELD_MISSING).GetString(),
            CMaskLayout::FieldLabel(CString(missing->name)).GetString());
        NoteInStatus(text, L"Pflichtfeld " + CString(missing->name) + L" ist leer");
        m_grid->BeginEdit(missing->field, missing->row);
        return;
    }
    const SMaskGateway gateway = Gateway();
    if (!gateway.IsSetUp()) {
        ShowProblem(LoadAppText(IDS_MASK_GATEWAY_NOT_SET_UP), L"kein Zugang zum Buchungssystem eingerichtet");
        m_grid->RefocusCurrent();
        return;
    }
    const SMaskLogin login = Login();
    CMaskXmlWriter body;
    m_model->WriteInputXml(body, 0);
    // The input is wrapped in steps: body, session document, form. The headers come afterwards
    // because they are given the form's length, so the form must not change after them.
    const CString document = m_session.RequestDocument(body.Document(), login, gateway);
    WriteMaskLog(L"XML:\n" + CMaskSession::MaskForLog(document) + L"\n");
    const CString form = CMaskSession::SendForm(document, login, m_port);
    WriteMaskLog(L"Request:\n" + CMaskSession::MaskFormForLog(document, form) + L"\n");

    g_sslConnection.SetExtraHeaders(
        CLoginRequests::ServiceCenterHeaders(CString(g_sslConnection.m_strServerName), form.GetLength()).Std());
    // Without a connection the running flag stays down, so it does not hold up the next Send.
    if (!g_sslConnection.Connect()) {
        m_grid->RefocusCurrent();
        return;
    }
    g_sslConnection.SetRequestPath(gateway.path.Std());
    g_strRequestBody = form;
    SetCursor(wxCursor(wxCURSOR_WAIT));
    // Set before the request starts; OnMessage takes it down when the answer or the failure
    // arrives.
    m_requestRunning = true;
    RequestThreadData(GetSafeHwnd(), false, false);
}

void CMaskeView::SendEndSession()
{
    // Clear, closing and the destructor can all lead here; the first call closes the session and
    // later ones end at this test.
    if (!m_session.IsOpen())
        return;
    const SMaskGateway gateway = Gateway();
    const SMaskLogin login = Login();
    // Built before Close(), while the session is still open.
    const CString document = m_session.EndSessionDocument(gateway);
    // The session counts as ended from here: the request goes once, whatever becomes of it.
    m_session.Close();
    // With no gateway set up nothing is sent, but the session stays closed.
    if (!gateway.IsSetUp())
        return;
    WriteMaskLog(L"XML:\n" + CMaskSession::MaskForLog(document) + L"\n");
    const CString form = CMaskSession::EndSessionForm(document, login, m_port);
    WriteMaskLog(L"Request:\n" + CMaskSession::MaskFormForLog(document, form) + L"\n");
    g_sslConnection.SetExtraHeaders(
        CLoginRequests::ServiceCenterHeaders(CString(g_sslConnection.m_strServerName), form.GetLength()).Std());
    if (!g_sslConnection.Connect())
        return;
    g_sslConnection.SetRequestPath(gateway.path.Std());
    g_strRequestBody = form;
    // On the request service's worker and heard by nobody: a silent gateway never holds up the
    // window that is closing.
    m_requestRunning = false;
    RequestThreadData(REQUEST_NO_WINDOW, false, false);
}

// ---------------------------------------------------------------- answers

LRESULT CMaskeView::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case UM_REQUESTDATA:
        m_requestRunning = false;
        // REQUESTDATA_MAYBE_CUT marks a text that may lack its end; the second argument passes
        // this on to ApplyAnswer.
        FillFromAnswer(g_strResponse, wParam != REQUESTDATA_MAYBE_CUT);
        return 0;
    case UM_REQUESTDONE:
        m_requestRunning = false;
        // FillFromAnswer resets the wait cursor itself; after a failure it has to happen here.
        SetCursor(wxNullCursor);
        OnRequestFailed(wParam, static_cast<DWORD>(lParam));
        m_grid->RefocusCurrent();
        return 0;
    default:
        return 0;
    }
}

void CMaskeView::OnRequestFailed(WPARAM kind, DWORD error)
{
    // The mask stays as it was; the agent learns what happened to the request, as a search
    // tells it: the gateway's error status, no answer in time, a broken connection.
    switch (ClassifyRequestFailure(kind, error)) {
    case ERequestFailure::Cancelled:
        return;
    // Here error is the status number: 503 gives "Fehler 503 des Buchungssystems" in the log, and
    // the agent's text gets the same number.
    case ERequestFailure::ServerError: {
        CString line;
        line.Format(L"Fehler %d des Buchungssystems", static_cast<int>(error));
        CString text;
        text.Format(LoadAppText(IDS_MASK_SERVER_ERROR).GetString(), static_cast<int>(error));
        ShowProblem(text, line);
        return;
    }
    case ERequestFailure::NoConnection:
        // The program's connection text (hotline, or the clock for a certificate out of date).
        WriteApplicationLog(L"Buchungsmaske: Anfrage fehlgeschlagen: " + RequestFailureLogText(kind, error));
        if (m_host.showConnectionError)
            m_host.showConnectionError(error);
        return;
    case ERequestFailure::TimedOut:
    case ERequestFailure::ConnectionLost:
    case ERequestFailure::TooLarge:
        ShowProblem(RequestFailureText(kind, error), L"Anfrage fehlgeschlagen: " + RequestFailureLogText(kind, error));
        return;
    }
}

// Adds the service rows of a hand-over to the mask. A text that is no document, or one the model
// does not join, is treated as a full answer instead. left counts the rows that found no free
// line: with 2 joined and 1 left, the log names both numbers and the agent is told about the
// shortage.
void CMaskeView::JoinPackage(const CString& handOver)
{
    const CMaskAnswer document(handOver);
    int left = 0;
    const std::optional<int> joined = document.IsDocument() ? m_model->JoinServiceRows(document, &left) : std::nullopt;
    if (!joined) {
        FillFromAnswer(handOver, true);
        return;
    }
    m_grid->CommitEdit(true, true);
    WriteMaskLog(L"Hand-over:\n" + CMaskSession::MaskForLog(handOver) + L"\n");
    CString line;
    line.Format(L"%d Leistungszeile(n) zum Paket hinzugefuegt, %d ohne freie Zeile", *joined, left);
    if (left > 0) {
        ShowProblem(LoadAppText(IDS_MASK_NO_FREE_SERVICE_ROW), line);
    } else {
        m_lastProblem.Empty();
        WriteApplicationLog(L"Buchungsmaske: " + line);
    }
    m_grid->Sync();
    m_grid->RefocusCurrent();
    m_grid->Refresh(false);
}

void CMaskeView::FillFromAnswer(const CString& answerText, bool complete)
{
    ++m_answers;
    // The open edit is stored before the answer is applied, so that after a problem the field can
    // reopen with what was typed.
    m_grid->CommitEdit(true, true);
    WriteMaskLog(L"BUMA-Return:\n" + CMaskSession::MaskForLog(answerText) + L"\n");
    SetCursor(wxNullCursor);
    const CMaskAnswer answer(answerText);
    const SMaskAnswerOutcome outcome = m_session.ApplyAnswer(answer, complete, *m_model);
    switch (outcome.problem) {
    case SMaskAnswerOutcome::EProblem::Empty:
        ShowProblem(LoadAppText(IDS_MASK_ANSWER_EMPTY), L"leere Antwort");
        break;
    case SMaskAnswerOutcome::EProblem::NotXml:
        ShowProblem(LoadAppText(IDS_MASK_ANSWER_NOT_XML), L"Antwort ist kein XML-Dokument");
        break;
    case SMaskAnswerOutcome::EProblem::Unreadable:
        ShowProblem(LoadAppText(IDS_MASK_ANSWER_UNREADABLE), L"Antwort nicht lesbar: " + CString(answer.Error()));
        break;
    case SMaskAnswerOutcome::EProblem::Cut:
        ShowProblem(LoadAppText(IDS_MASK_ANSWER_CUT), L"Antwort unvollstaendig");
        break;
    // Neither case shows a message here, but Rejected still leaves by the return below, before the
    // status bar and the grid's layout are touched.
    case SMaskAnswerOutcome::EProblem::Rejected:
    case SMaskAnswerOutcome::EProblem::None:
        break;
    }
    if (outcome.problem != SMaskAnswerOutcome::EProblem::None) {
        m_grid->RefocusCurrent();
        return;
    }
    m_lastProblem.Empty();
    if (m_host.setStatusText) {
        // A missing system name keeps the pane's text, while the booking id is written as it
        // comes, so an empty one clears its pane.
        if (outcome.systemName)
            m_host.setStatusText(kSystemPane, *outcome.systemName);
        m_host.setStatusText(kBookingPane, outcome.bookingId);
    }
    // Has to run before SubMaskWindow() is asked, because it makes or removes the child window to
    // match the model.
    m_grid->Sync();
    // A document hides the grid and takes the focus itself, so the focus steps below are left out.
    if (outcome.documentUrl && !outcome.documentUrl->IsEmpty()) {
        ShowDocument(*outcome.documentUrl);
        return;
    }
    if (m_grid->SubMaskWindow() != nullptr)
        m_grid->SubMaskWindow()->SetFocus();
    else
        m_grid->RefocusCurrent();
    m_grid->Refresh(false);
}
