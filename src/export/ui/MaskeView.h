#pragma once

// The terminal booking mask of a customer tab: the mask's form (CGridKL over CGridKLModel), its
// conversation with the booking-mask gateway (CMaskSession) and the status texts of a session.
//
// Entry points: the agent's Send, paging, Clear and Close on the form; FillFromAnswer, which
// fills the mask from a gateway answer or from the answer of an offer's hand-over to the mask
// (export type 100) — the frame calls it with the hand-over's answer. The gateway session ends
// (once) when the mask is cleared, closed or destroyed; that request never holds up the window.

#include <functional>
#include <memory>

#include <wx/panel.h>

#include "export/MaskSession.h"
#include "platform/CString.h"
#include "platform/MessageTarget.h"
#include "platform/WinTypes.h"

class CGridKL;
class CGridKLModel;
class CKLHtmlView;

// What the mask needs of the program around it.
struct SMaskHost
{
    std::function<SMaskLogin()> login;
    std::function<SMaskGateway()> gateway;
    // Status-bar panes (0 booking id, 2 reservation system); absent = no status bar.
    std::function<CString(int pane)> statusText;
    std::function<void(int pane, const CString& text)> setStatusText;
    // Connection errors of the global request service (WinINet numbers).
    std::function<void(DWORD error)> showConnectionError;
    // Texts for the agent about answers the mask cannot use.
    std::function<void(const CString& text)> showProblem;
};

class CMaskeView : public wxPanel
{
public:
    // `frame`: where the close request goes.
    CMaskeView(wxWindow* parent, wxWindowID id, HWND frame, SMaskHost host = {});
    ~CMaskeView() override;

    HWND GetSafeHwnd() const { return m_target.GetSafeHwnd(); }
    // The travel type (port) current when the mask was opened; sent with every request.
    void SetTravelTypeText(const CString& text);
    const CString& GetTravelTypeText() const { return m_port; }
    // Fills the mask from an answer: the gateway's or an offer's hand-over to the mask.
    // `complete` is false when the connection closed under the answer.
    void FillFromAnswer(const CString& answer, bool complete = true);
    // A service handed over to join the package the mask holds (the rental dialog's car): its
    // rows go into the free service rows; a mask without a package is filled from it whole.
    void JoinPackage(const CString& handOver);
    // Starts the mask afresh: sub-mask gone, fields empty, session ended.
    void Restart();
    // The agent closed the mask: the session ends and the frame decides what goes.
    void RequestClose();
    // Closes an open document view or sub-mask; false when there was none (the mask's session
    // then ends).
    bool CloseSubMaskOrSession();
    void SuspendGridEdit();
    void ResumeGridEdit();
    void SetFocus() override;

    CGridKL* GetGrid() { return m_grid; }
    CGridKLModel& GetModel() { return *m_model; }
    const CMaskSession& GetSession() const { return m_session; }
    int GetRestartCount() const { return m_restarts; }
    int GetAnswerCount() const { return m_answers; }
    // The text last shown to the agent about an answer the mask could not use.
    const CString& GetLastProblem() const { return m_lastProblem; }
    // The gateway's document shown in place of the form; nullptr when none.
    CKLHtmlView* GetDocumentView() const { return m_documentView; }

private:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void OnCommand(int command);
    void OnSend();
    void SendEndSession();
    void EndSession();
    void RestoreStatus();
    void ShowDocument(const CString& url);
    // What the mask cannot use of an answer, or a failed request: to the agent (the host's
    // message, else the status bar) and to the log.
    void ShowProblem(const CString& text, const CString& logLine);
    // A field the agent must fill first: in the status bar and the log.
    void NoteInStatus(const CString& text, const CString& logLine);
    // A failed gateway request (UM_REQUESTDONE).
    void OnRequestFailed(WPARAM kind, DWORD error);
    void WriteMaskLog(const CString& text) const;
    SMaskLogin Login() const;
    SMaskGateway Gateway() const;

    CMessageTarget m_target;
    HWND m_frame = nullptr;
    SMaskHost m_host;
    CString m_port;
    std::unique_ptr<CGridKLModel> m_model;
    CGridKL* m_grid = nullptr;
    CKLHtmlView* m_documentView = nullptr;
    CMaskSession m_session;
    CString m_savedStatusText;
    CString m_lastProblem;
    bool m_requestRunning = false;
    int m_restarts = 0;
    int m_answers = 0;
};
