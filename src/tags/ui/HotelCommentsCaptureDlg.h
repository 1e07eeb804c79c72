#pragma once

// The form for one new hotel comment: its kind, the writer's name (at most 30 characters) and
// the text (at most 1024). OK sends it to the comment service in the background: the form
// shows that it waits and stays responsive. The service's answer closes the form, or its
// refusal is shown and the texts stay for another try. Enter in the text field starts a new
// line; elsewhere it is OK. Escape and the close box are Cancel, which asks before a typed text
// is thrown away.
//
// A comment that went out cannot be called back: the service may take it although nobody
// waits any more. Cancel while it is sent therefore stops once the answer is there (the fields
// and OK stay locked meanwhile, so the same comment is never sent twice): a comment the service
// took after all is told and closes the form as saved; any other outcome gives the form back
// with its texts. A second Cancel meanwhile closes the form (after the question) without
// waiting; the answer then still reaches the comment counts.

#include <cstdint>

#include <wx/dialog.h>
#include <wx/timer.h>

#include "platform/CString.h"
#include "platform/MessageTarget.h"

class CHotelcommentsManager;
class CVRColorButton;
class wxChoice;
class wxGauge;
class wxStaticText;
class wxTextCtrl;

class CHotelCommentsCaptureDlg : public wxDialog
{
public:
    static constexpr int IDC_HOTEL_NAME = 2358;
    static constexpr int IDC_CATEGORY_LABEL = 2355;
    static constexpr int IDC_CATEGORY = 2351;
    static constexpr int IDC_AUTHOR_LABEL = 2352;
    static constexpr int IDC_AUTHOR = 2353;
    static constexpr int IDC_MESSAGE_LABEL = 2299;
    static constexpr int IDC_MESSAGE = 2354;
    static constexpr int IDC_PROGRESS = 2361;
    static constexpr int IDC_STATUS = 2362;
    static constexpr int MaxAuthorLength = 30;
    static constexpr int MaxMessageLength = 1024;

    CHotelCommentsCaptureDlg(
        const CString& hotelName, std::uint32_t iff, CHotelcommentsManager& manager, wxWindow* parent);
    ~CHotelCommentsCaptureDlg() override;

    // IDOK when the service took the comment (or OK was pressed on an empty form), else IDCANCEL.
    int DoModal();

    // ---- the commands (also for tests)
    void OnOk();
    void OnCancel();
    // The comment is out and its answer awaited (also after a Cancel that waits for it).
    bool IsSaving() const { return m_state != EState::Editing; }
    // Cancel was pressed while the comment was out.
    bool IsStopping() const { return m_state == EState::Stopping; }
    wxTextCtrl* GetAuthorField() const { return m_author; }
    wxTextCtrl* GetMessageField() const { return m_message; }
    wxChoice* GetCategoryBox() const { return m_category; }
    wxString GetStatusText() const;

private:
    void BuildControls(const CString& hotelName);
    wxPoint DialogPoint(int x, int y) const;
    wxSize DialogSize(int width, int height) const;
    // Trimmed texts back into the fields; returns them.
    void ReadTrimmedTexts(wxString& author, wxString& message);
    int SelectedCategory() const;
    enum class EState
    {
        Editing,
        Saving,    // the comment is out
        Stopping,  // the comment is out and the agent cancelled: ends with its answer
    };
    void SetState(EState state, const wxString& status);
    LRESULT OnAnswer(UINT message, WPARAM wParam, LPARAM lParam);
    void OnCharHook(wxKeyEvent& event);
    void Finish(int code);
    void OnMessageText(wxCommandEvent& event);

    std::uint32_t m_iff;
    CHotelcommentsManager& m_manager;
    wxStaticText* m_hotelName = nullptr;
    wxChoice* m_category = nullptr;
    wxTextCtrl* m_author = nullptr;
    wxTextCtrl* m_message = nullptr;
    wxGauge* m_progress = nullptr;
    wxStaticText* m_status = nullptr;
    CVRColorButton* m_ok = nullptr;
    CVRColorButton* m_cancel = nullptr;
    wxString m_lastMessage;
    wxTimer m_pulse;
    EState m_state = EState::Editing;
    // Hears the answer of the comment that is out; a new target per attempt, given up with its
    // answer or with the form (a later answer is then dropped).
    CMessageTarget m_answers;
};
