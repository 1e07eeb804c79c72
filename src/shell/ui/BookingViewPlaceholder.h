#pragma once

// The window that stands in a customer tab for a booking-view plug-in. It loads no plug-in into
// velmain: it starts the booking-view host (shell/PluginHostProcess.h), which loads the library
// and makes the view in a process of its own, and embeds the host's plug in a GtkSocket over its
// client area (XEmbed carries size, showing, focus and keys to it). Commands go to the host and
// their answers come back to the answer handler; every key is offered to the plug-in through the
// host first. Nothing here waits on the host for longer than a key's short patience: the host
// starts in the background while the tab says the form is loading.
//
// A host that dies, gives up or hangs before its view is ready refuses the plug-in for the
// session (CBookingViewPluginCache::Refuse): the no-form handler hears of it and the tab shows
// the installation text. A host that ends later leaves the tab with the program's own text that
// the form ended, and a log line; velmain and its other tabs go on.

#include <wx/panel.h>
#include <wx/timer.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/CString.h"
#include "shell/PluginHostProcess.h"
#include "shell/ViewCommandRecord.h"

class wxNativeWindow;

class BookingViewPlaceholder : public wxPanel
{
public:
    enum class EState
    {
        Empty,     // no plug-in asked for yet, or none to be had: the installation text
        Starting,  // the host is starting: the loading text
        Shown,     // the host's view is embedded
        NoView,    // the host runs, but the plug-in made no view: the installation text
        Ended,     // the host ended after it was ready: the text that the form ended
    };

    // The plug-in's answer to a command sent with SendViewCommand.
    using AnswerHandler = std::function<void(std::int32_t commandId, int result)>;

    BookingViewPlaceholder(wxWindow* parent, wxWindowID id);
    ~BookingViewPlaceholder() override;

    // Starts the plug-in's host; false when the plug-in cannot be had (no library, refused in
    // this session, the host does not start). Once, after the window exists.
    bool CreatePluginView(const CString& name);
    bool LoadPlugin(const CString& name) { return CreatePluginView(name); }
    // Sends the command to the plug-in (kept until the host is ready). Without a host the answer
    // is BookingView::NoView at once.
    void SendViewCommand(const CViewCommandRecord& command);
    void EnableDebugMode();

    void SetAnswerHandler(AnswerHandler handler) { m_answerHandler = std::move(handler); }
    // Called when, after CreatePluginView returned true, the plug-in is refused or makes no view.
    void SetNoFormHandler(std::function<void()> handler) { m_noFormHandler = std::move(handler); }
    void SetProductPage(const CString& url) { m_productPage = url; }

    EState State() const { return m_state; }
    bool HasView() const { return m_state == EState::Shown; }
    // The embedded view's window (the socket); null unless a view is shown.
    wxWindow* PluginWindow() const;
    // The key as the plug-in sees it; true when the plug-in took it. Waits for the host's answer
    // for a moment only: a host that answers later gets no key until it has answered.
    bool OfferKey(std::uint32_t message, int keyCode, int modifiers);

    // How long a key waits for the host's answer, and how long any answer may be outstanding
    // before the host counts as hung.
    static constexpr auto KeyPatience = std::chrono::milliseconds(250);
    static constexpr auto AnswerPatience = std::chrono::seconds(15);

private:
    struct SOutstanding
    {
        std::int32_t commandId = 0;  // 0 for a key
        std::chrono::steady_clock::time_point sent;
    };

    void OnSize(wxSizeEvent& event);
    void OnCharHook(wxKeyEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnPoll(wxTimerEvent& event);

    void MakeSocket();
    void SendToHost(SPluginHostMessage message);
    void Take(const SPluginHostMessage& message);
    void Embed(std::uint32_t plugWindow);
    void CheckPatience();
    void HostEnded();
    void Refuse(const std::string& reason);
    void TellNoForm();
    void Answer(std::int32_t commandId, int result);
    void PaintInstallationText(wxDC& dc, const wxRect& area);

    EState m_state = EState::Empty;
    CString m_name;
    CString m_productPage;
    std::unique_ptr<CPluginHostProcess> m_host;
    wxNativeWindow* m_socket = nullptr;
    wxTimer m_poll;
    std::chrono::steady_clock::time_point m_started;
    std::string m_refusedBecause;               // what the host said before it ended
    std::vector<SPluginHostMessage> m_waiting;  // sent once the host is ready
    std::map<std::uint32_t, SOutstanding> m_outstanding;
    std::uint32_t m_nextSequence = 1;
    std::optional<std::uint32_t> m_lateKey;
    AnswerHandler m_answerHandler;
    std::function<void()> m_noFormHandler;
};
