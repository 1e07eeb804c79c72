#include "tags/ui/HotelCommentsCaptureDlg.h"

#include <algorithm>
#include <ctime>

#include <wx/choice.h>
#include <wx/gauge.h>
#include <wx/settings.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "common/AppStrings.h"
#include "platform/wx/AccessibleLabels.h"
#include "grids/GridsStringIds.h"
#include "shell/ShellStringIds.h"
#include "tags/TagsStringIds.h"
#include "platform/MessagePayload.h"
#include "platform/wx/WxConversions.h"
#include "shell/ui/ColourButton.h"
#include "tags/CommentRequestFailure.h"
#include "tags/HotelcommentsManager.h"
#include "tags/ui/CommentMessageBox.h"

namespace {

constexpr int kPulseTimerId = 1;

wxString Trimmed(wxString text)
{
    text.Trim(true).Trim(false);
    return text;
}

}  // namespace

CHotelCommentsCaptureDlg::CHotelCommentsCaptureDlg(
    const CString& hotelName, std::uint32_t iff, CHotelcommentsManager& manager, wxWindow* parent)
    : m_iff(iff)
    , m_manager(manager)
    , m_pulse(this, kPulseTimerId)
{
    Create(parent, wxID_ANY, ToWx(LoadAppText(IDS_COMMENT_CAPTURE_TITLE)), wxDefaultPosition, wxDefaultSize,
        wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);
    BuildControls(hotelName);
}

CHotelCommentsCaptureDlg::~CHotelCommentsCaptureDlg()
{
    m_pulse.Stop();
    m_answers.Destroy();
}

wxPoint CHotelCommentsCaptureDlg::DialogPoint(int x, int y) const
{
    return ConvertDialogToPixels(wxPoint(x, y));
}

wxSize CHotelCommentsCaptureDlg::DialogSize(int width, int height) const
{
    return ConvertDialogToPixels(wxSize(width, height));
}

void CHotelCommentsCaptureDlg::BuildControls(const CString& hotelName)
{
    m_hotelName = new wxStaticText(this, IDC_HOTEL_NAME, ToWx(hotelName), DialogPoint(7, 7), DialogSize(207, 8),
        wxST_ELLIPSIZE_END | wxST_NO_AUTORESIZE);
    m_hotelName->SetFont(m_hotelName->GetFont().Bold());
    new wxStaticText(this, IDC_CATEGORY_LABEL, ToWx(LoadAppText(IDS_COMMENT_CAPTURE_CATEGORY)), DialogPoint(7, 21),
        DialogSize(207, 8));
    // The toolkit's drop-down box takes the height its theme needs (GTK's is higher than 12
    // units); what it needs more moves the controls below it and the form's bottom down.
    m_category = new wxChoice(this, IDC_CATEGORY, DialogPoint(7, 31), wxSize(DialogSize(207, 12).x, -1));
    const int extra = std::max(0, m_category->GetSize().y - DialogSize(0, 12).y);
    const auto below = [this, extra](int x, int y) { return DialogPoint(x, y) + wxSize(0, extra); };
    SetClientSize(DialogSize(221, 211) + wxSize(0, extra));
    // The writer's own experience first: the kind most comments are.
    const std::pair<UINT, int> categories[] = {{IDS_COMMENT_CATEGORY_OWN_EXPERIENCE, OwnTravelExperience},
        {IDS_COMMENT_CATEGORY_INFO_TRAVEL, InfoTravel}, {IDS_COMMENT_CATEGORY_CUSTOMER_REPORT, CustomerReport}};
    for (const auto& [caption, category] : categories)
        m_category->Append(ToWx(LoadAppText(caption)), reinterpret_cast<void*>(static_cast<std::intptr_t>(category)));
    m_category->SetSelection(0);
    new wxStaticText(
        this, IDC_AUTHOR_LABEL, ToWx(LoadAppText(IDS_COMMENT_CAPTURE_AUTHOR)), below(7, 46), DialogSize(207, 8));
    m_author = new wxTextCtrl(this, IDC_AUTHOR, wxEmptyString, below(7, 58), DialogSize(207, 14));
    m_author->SetMaxLength(MaxAuthorLength);
    new wxStaticText(
        this, IDC_MESSAGE_LABEL, ToWx(LoadAppText(IDS_COMMENT_CAPTURE_MESSAGE)), below(7, 74), DialogSize(207, 8));
    m_message = new wxTextCtrl(this, IDC_MESSAGE, wxEmptyString, below(7, 84), DialogSize(207, 101),
        wxTE_MULTILINE | wxTE_WORDWRAP | wxVSCROLL);
    // GTK's multi-line field has no length limit of its own.
    m_message->Bind(wxEVT_TEXT, &CHotelCommentsCaptureDlg::OnMessageText, this);

    // While the comment is sent: a moving bar and what happens, left of the buttons.
    m_progress = new wxGauge(this, IDC_PROGRESS, 100, below(7, 193), DialogSize(16, 8));
    m_progress->Hide();
    m_status = new wxStaticText(
        this, IDC_STATUS, wxEmptyString, below(25, 192), DialogSize(69, 10), wxST_ELLIPSIZE_END | wxST_NO_AUTORESIZE);

    m_cancel = new CVRColorButton(
        this, wxID_CANCEL, ToWx(LoadAppText(IDS_TAB_MENU_CANCEL)), below(96, 190), DialogSize(65, 14));
    m_ok = new CVRColorButton(this, wxID_OK, ToWx(LoadAppText(IDS_OK)), below(164, 190), DialogSize(50, 14));
    m_ok->SetColors(RGB(0, 153, 0), RGB(0, 153, 0), RGB(0, 173, 0), RGB(0, 153, 0),
        FromWxColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)), RGB(183, 255, 183), 5, false, false);
    NameControlsByTheirLabels(this);
    // Tab order as the form reads: kind, name, text, Cancel, OK.
    m_cancel->MoveAfterInTabOrder(m_message);
    m_ok->MoveAfterInTabOrder(m_cancel);

    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnOk(); }, wxID_OK);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnCancel(); }, wxID_CANCEL);
    // wx's dialog emulates Enter, Escape and the close box only for a wxButton; these are not.
    Bind(wxEVT_CHAR_HOOK, &CHotelCommentsCaptureDlg::OnCharHook, this);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { OnCancel(); });
    Bind(
        wxEVT_TIMER, [this](wxTimerEvent&) { m_progress->Pulse(); }, kPulseTimerId);
    m_category->SetFocus();
    CentreOnParent();
}

void CHotelCommentsCaptureDlg::Finish(int code)
{
    // Shown without its own loop (tests), it only hides.
    if (IsModal())
        EndModal(code);
    else
        Hide();
}

int CHotelCommentsCaptureDlg::DoModal()
{
    return ShowModal() == wxID_OK ? IDOK : IDCANCEL;
}

wxString CHotelCommentsCaptureDlg::GetStatusText() const
{
    return m_status->GetLabel();
}

void CHotelCommentsCaptureDlg::OnMessageText(wxCommandEvent& event)
{
    const wxString text = m_message->GetValue();
    if (static_cast<int>(text.length()) <= MaxMessageLength) {
        m_lastMessage = text;
        event.Skip();
        return;
    }
    // Refuse what went beyond the limit, as a field with a limit does.
    const long insertion = m_message->GetInsertionPoint() - static_cast<long>(text.length() - m_lastMessage.length());
    m_message->ChangeValue(m_lastMessage);
    m_message->SetInsertionPoint(std::max(0L, insertion));
    wxBell();
}

void CHotelCommentsCaptureDlg::ReadTrimmedTexts(wxString& author, wxString& message)
{
    author = Trimmed(m_author->GetValue());
    message = Trimmed(m_message->GetValue());
    m_author->ChangeValue(author);
    m_message->ChangeValue(message);
    m_lastMessage = message;
}

int CHotelCommentsCaptureDlg::SelectedCategory() const
{
    const int selection = m_category->GetSelection();
    if (selection == wxNOT_FOUND)
        return OwnTravelExperience;
    const auto data = static_cast<int>(reinterpret_cast<std::intptr_t>(m_category->GetClientData(selection)));
    return data == CustomerReport || data == InfoTravel ? data : OwnTravelExperience;
}

void CHotelCommentsCaptureDlg::SetState(EState state, const wxString& status)
{
    const bool saving = state != EState::Editing;
    const bool wasSaving = m_state != EState::Editing;
    m_state = state;
    for (wxWindow* field : {static_cast<wxWindow*>(m_category), static_cast<wxWindow*>(m_author),
             static_cast<wxWindow*>(m_message), static_cast<wxWindow*>(m_ok)})
        field->Enable(!saving);
    m_progress->Show(saving);
    // The line is short; the whole text is its tooltip.
    m_status->SetLabel(status);
    m_status->SetToolTip(status);
    if (saving && !wasSaving) {
        m_pulse.Start(100);
        SetCursor(*wxHOURGLASS_CURSOR);
        m_cancel->SetFocus();
    } else if (!saving) {
        m_pulse.Stop();
        SetCursor(wxNullCursor);
    }
}

void CHotelCommentsCaptureDlg::OnOk()
{
    if (m_state != EState::Editing)
        return;
    wxString author;
    wxString message;
    ReadTrimmedTexts(author, message);
    if (author.empty() && message.empty()) {
        Finish(wxID_OK);
        return;
    }
    if (author.empty()) {
        m_author->SetFocus();
        return;
    }
    if (message.empty()) {
        m_message->SetFocus();
        return;
    }
    const CHotelComment comment(SelectedCategory(), author.ToStdWstring(), message.ToStdWstring(), std::time(nullptr));
    m_answers.Create([this](UINT msg, WPARAM wParam, LPARAM lParam) { return OnAnswer(msg, wParam, lParam); });
    SetState(EState::Saving, ToWx(LoadAppText(IDS_COMMENT_SAVING)));
    if (!m_manager.AddComment(comment, m_iff, m_answers.GetSafeHwnd())) {
        // Not even started (no worker, or a text that cannot be sent): nothing will answer.
        m_answers.Destroy();
        SetState(EState::Editing, wxEmptyString);
        CommentMessageBox(this, LoadAppText(IDS_HOTELMENU_TAGS_SAVE_FAILED), wxOK | wxICON_EXCLAMATION);
    }
}

LRESULT CHotelCommentsCaptureDlg::OnAnswer(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_COMMAND || m_state == EState::Editing)
        return 0;
    if (wParam != CHotelcommentsManager::CommentAdded && wParam != CHotelcommentsManager::RequestFailed)
        return 0;
    const bool stopping = m_state == EState::Stopping;
    if (wParam == CHotelcommentsManager::CommentAdded) {
        m_answers.Destroy();
        SetState(EState::Editing, wxEmptyString);
        // Cancelled too late: the comment is the service's now, and the form is done with it.
        if (stopping)
            CommentMessageBox(this, LoadAppText(IDS_COMMENT_SAVED_DESPITE_CANCEL), wxOK | wxICON_INFORMATION);
        Finish(wxID_OK);
        return 0;
    }
    // A copy: the payload goes with the message, and this target is given up right here.
    const SCommentRequestFailure failure = CMessagePayload::Get<SCommentRequestFailure>(lParam);
    m_answers.Destroy();
    if (stopping) {
        // Nothing was stored: the cancel holds, and the texts stay for the agent.
        SetState(EState::Editing, ToWx(LoadAppText(IDS_COMMENT_SAVE_CANCELLED)));
        m_ok->SetFocus();
        return 0;
    }
    SetState(EState::Editing, wxEmptyString);
    // Everything typed stays; the agent reads why and may try again.
    CommentMessageBox(this,
        LoadAppText(IDS_HOTELMENU_TAGS_SAVE_FAILED) + L"\n\n" + CString(CommentFailureText(failure).c_str()),
        wxOK | wxICON_EXCLAMATION);
    m_message->SetFocus();
    return 0;
}

void CHotelCommentsCaptureDlg::OnCancel()
{
    if (m_state == EState::Saving) {
        // The comment is out and may be stored whatever happens here: wait for its answer, with
        // the fields and OK locked, so that it is not sent a second time.
        SetState(EState::Stopping, ToWx(LoadAppText(IDS_COMMENT_SAVE_STOPPING)));
        return;
    }
    wxString author;
    wxString message;
    ReadTrimmedTexts(author, message);
    if (!message.empty() &&
        CommentMessageBox(this, LoadAppText(IDS_COMMENT_DISCARD_CHANGES), wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION) !=
            wxYES)
        return;
    // Closed while the answer is still awaited: it is dropped with the form's target (the
    // comment counts still take it).
    m_answers.Destroy();
    if (m_state != EState::Editing)
        SetState(EState::Editing, wxEmptyString);
    Finish(wxID_CANCEL);
}

void CHotelCommentsCaptureDlg::OnCharHook(wxKeyEvent& event)
{
    switch (event.GetKeyCode()) {
    case WXK_ESCAPE:
        OnCancel();
        break;
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
        if (FindFocus() == m_message)
            event.Skip();  // a new line
        else if (FindFocus() == m_cancel)
            OnCancel();
        else
            OnOk();
        break;
    default:
        event.Skip();
        break;
    }
}
