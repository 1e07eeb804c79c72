/*
 * Brings a request for proxy credentials to the UI thread and its answer back to the asking
 * thread. A call on the main thread shows the dialog directly; a call from a worker queues it with
 * CallAfter and waits on m_changed. m_mutex guards m_closed and the answer fields of each
 * SQuestion, and closing wakes all waiting workers.
 */
#include "net/ui/WxProxyCredentialPrompt.h"

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/thread.h>
#include <wx/toplevel.h>

#include "net/ui/ProxyCredentialDlg.h"

// What one worker asked and what the agent answered; shared by the worker and the UI thread,
// so that a worker that stopped waiting (Close) leaves nothing dangling for the dialog.
struct CWxProxyCredentialPrompt::SQuestion
{
    std::wstring userName;
    std::wstring password;
    // Set after Cancel too; retry alone tells whether the agent pressed OK.
    bool answered = false;
    bool retry = false;
    bool abandoned = false;  // the worker stopped waiting: nobody is to be asked any more
};

CWxProxyCredentialPrompt& CWxProxyCredentialPrompt::Instance()
{
    static CWxProxyCredentialPrompt prompt;
    return prompt;
}

void CWxProxyCredentialPrompt::Install()
{
    {
        std::lock_guard lock(m_mutex);
        m_closed = false;
    }
    SetProxyCredentialPrompt(this);
}

void CWxProxyCredentialPrompt::Close()
{
    std::lock_guard lock(m_mutex);
    m_closed = true;
    m_changed.notify_all();
}

bool CWxProxyCredentialPrompt::AskProxyCredentials(HWND /*owner*/, std::wstring& userName, std::wstring& password)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_closed)
            return false;
    }
    if (wxThread::IsMain())
        return AskOnThisThread(userName, password);
    return AskOnUiThread(userName, password);
}

wxWindow* CWxProxyCredentialPrompt::ParentForDialog()
{
    // Searched from the end, since wx appends new top-level windows: with nested modal dialogs the
    // one created last is found first.
    for (auto it = wxTopLevelWindows.rbegin(); it != wxTopLevelWindows.rend(); ++it) {
        auto* dialog = dynamic_cast<wxDialog*>(*it);
        if (dialog != nullptr && dialog->IsShown() && dialog->IsModal())
            return dialog;
    }
    return wxTheApp != nullptr ? wxTheApp->GetTopWindow() : nullptr;
}

bool CWxProxyCredentialPrompt::AskOnThisThread(std::wstring& userName, std::wstring& password)
{
    CProxyCredentialDlg dialog(ParentForDialog(), userName);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    // Reached only after OK, so a cancelled dialog leaves the caller's strings as they were.
    userName = dialog.UserName();
    password = dialog.Password();
    return true;
}

bool CWxProxyCredentialPrompt::AskOnUiThread(std::wstring& userName, std::wstring& password)
{
    if (wxTheApp == nullptr)
        return false;
    auto question = std::make_shared<SQuestion>();
    question->userName = userName;
    // The lambda holds its own reference to the question, so it can still write an answer after
    // the worker has returned.
    wxTheApp->CallAfter([this, question] {
        std::wstring user = question->userName;
        std::wstring secret;
        bool ask = false;
        {
            std::lock_guard lock(m_mutex);
            ask = !m_closed && !question->abandoned;
        }
        // The dialog runs without the mutex: it stays open as long as the agent likes, and Close
        // and other workers need the lock meanwhile.
        const bool retry = ask && AskOnThisThread(user, secret);
        std::lock_guard lock(m_mutex);
        question->userName = user;
        question->password = secret;
        question->retry = retry;
        question->answered = true;
        m_changed.notify_all();
    });
    std::unique_lock lock(m_mutex);
    // The predicate covers spurious wake-ups, answers meant for another worker, and a Close that
    // came before the wait began.
    m_changed.wait(lock, [&] { return question->answered || m_closed; });
    // An answer that is already there counts even if Close has run since.
    if (!question->answered) {
        question->abandoned = true;
        return false;
    }
    if (!question->retry)
        return false;
    userName = question->userName;
    password = question->password;
    return true;
}
