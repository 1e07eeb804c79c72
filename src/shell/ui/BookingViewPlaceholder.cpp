/*
 * Embeds a plug-in's form that runs in a separate host process, and shows a text in its place when
 * there is none. CreatePluginView starts the host and a poll timer; each poll takes the host's
 * messages, then looks whether the host has ended, then checks the time limits. The state decides
 * what happens to outgoing messages: while Starting they are queued, and once the host is ready
 * they are sent at once. Commands and keys carry a sequence number and stay in m_outstanding until
 * their answer comes. An end during Starting refuses the plug-in, a later one leaves the tab in
 * Ended.
 */
#include "shell/ui/BookingViewPlaceholder.h"

#include <gtk/gtk.h>
#include <gtk/gtkx.h>
#include <wx/dcclient.h>
#include <wx/nativewin.h>

#include <filesystem>

#include "common/AppStrings.h"
#include "common/ApplicationLog.h"
#include "common/ShellExecute.h"
#include "platform/CodePage.h"
#include "platform/wx/WxConversions.h"
#include "shell/BookingViewPluginCache.h"
#include "shell/ShellStringIds.h"

namespace {

constexpr wxWindowID kChildId = 101;
constexpr int kPollMilliseconds = 50;
constexpr std::size_t kMaxReasonBytes = 300;

CString Wide(const std::string& text)
{
    return CString(Utf8ToWide(text).c_str());
}

// The host's text as it may stand in the log: control bytes as '?', at most a few hundred bytes.
std::string Printable(const std::string& text)
{
    std::string line = text.substr(0, kMaxReasonBytes);
    for (char& c : line) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '?';
    }
    return line;
}

// The form's name for the wx window and for assistive tools.
void NameAsForm(wxWindow& window)
{
    const CString name = LoadAppText(IDS_PLUGIN_FORM_NAME);
    window.SetName(ToWx(name));
    if (GtkWidget* widget = window.GetHandle())
        atk_object_set_name(gtk_widget_get_accessible(widget), WideToUtf8(name.Std()).c_str());
}

// The host's plug is gone: the socket stays, for the tab to show its text in place of it.
gboolean KeepSocket(GtkSocket*, gpointer)
{
    return TRUE;
}

}  // namespace

BookingViewPlaceholder::BookingViewPlaceholder(wxWindow* parent, wxWindowID id)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE | wxCLIP_CHILDREN)
    , m_poll(this)
{
    SetBackgroundColour(*wxWHITE);
    NameAsForm(*this);
    Bind(wxEVT_SIZE, &BookingViewPlaceholder::OnSize, this);
    Bind(wxEVT_CHAR_HOOK, &BookingViewPlaceholder::OnCharHook, this);
    Bind(wxEVT_PAINT, &BookingViewPlaceholder::OnPaint, this);
    Bind(wxEVT_LEFT_UP, &BookingViewPlaceholder::OnLeftUp, this);
    Bind(wxEVT_TIMER, &BookingViewPlaceholder::OnPoll, this);
}

BookingViewPlaceholder::~BookingViewPlaceholder()
{
    m_poll.Stop();
    // The tab goes: its host goes with it, whatever it is doing.
    if (m_host)
        m_host->Stop();
}

// True means only that the host process was started; whether a form appears is known later, and
// its absence is told through the no-form handler. A missing file or a failed start is logged but
// not recorded as a refusal here, so a later call tries again.
bool BookingViewPlaceholder::CreatePluginView(const CString& name)
{
    m_name = name;
    CBookingViewPluginCache& cache = CBookingViewPluginCache::Instance();
    if (const std::optional<std::string> refusal = cache.Refusal(name)) {
        WriteApplicationLog(L"Plug-in \"" + name + L"\" bleibt abgewiesen: " + Wide(*refusal));
        return false;
    }
    const std::filesystem::path library = cache.LibraryPath(name);
    std::error_code error;
    // With the error code passed in, a file system failure counts as "not found" instead of
    // throwing.
    if (!std::filesystem::is_regular_file(library, error)) {
        WriteApplicationLog(L"Plug-in \"" + name + L"\" nicht gefunden: " + Wide("no file " + library.string()));
        return false;
    }
    m_host = std::make_unique<CPluginHostProcess>();
    if (!m_host->Start(cache.HostProgram(), library)) {
        WriteApplicationLog(L"Plug-in \"" + name + L"\" nicht gestartet: " + Wide(m_host->EndText()));
        m_host.reset();
        return false;
    }
    WriteApplicationLog(L"Plug-in \"" + name + L"\": Formular-Prozess gestartet für " + Wide(library.string()));
    m_state = EState::Starting;
    m_started = std::chrono::steady_clock::now();
    MakeSocket();
    m_poll.Start(kPollMilliseconds);
    Refresh();
    return true;
}

void BookingViewPlaceholder::MakeSocket()
{
    GtkWidget* socket = gtk_socket_new();
    // The default would destroy the socket under its wx window when the plug goes.
    g_signal_connect(socket, "plug-removed", G_CALLBACK(KeepSocket), nullptr);
    m_socket = new wxNativeWindow(this, kChildId, socket);
    NameAsForm(*m_socket);
    const wxSize size = GetClientSize();
    m_socket->SetSize(0, 0, size.x, size.y);
    // Hidden until Embed has a plug for it, so the panel's own starting text can be seen.
    m_socket->Hide();
}

wxWindow* BookingViewPlaceholder::PluginWindow() const
{
    return m_state == EState::Shown ? m_socket : nullptr;
}

void BookingViewPlaceholder::SendViewCommand(const CViewCommandRecord& command)
{
    // NoView still passes commands on, since the host runs on without a form. In Empty and Ended
    // the answer handler is called at once, before this method returns.
    if (m_state != EState::Starting && m_state != EState::Shown && m_state != EState::NoView) {
        Answer(command.Id(), BookingView::NoView);
        return;
    }
    SPluginHostMessage message;
    message.kind = SPluginHostMessage::EKind::Command;
    message.command = command;
    SendToHost(std::move(message));
}

void BookingViewPlaceholder::EnableDebugMode()
{
    if (m_state != EState::Starting && m_state != EState::Shown)
        return;
    SPluginHostMessage message;
    message.kind = SPluginHostMessage::EKind::DebugMode;
    SendToHost(std::move(message));
}

void BookingViewPlaceholder::SendToHost(SPluginHostMessage message)
{
    // A message queued while Starting comes through here again from Embed and gets a fresh number:
    // two commands queued under 5 and 6, with 7 next, go out as 7 and 8. That does no harm,
    // because m_outstanding is filled only after a successful send.
    if (message.kind == SPluginHostMessage::EKind::Command || message.kind == SPluginHostMessage::EKind::Key)
        message.sequence = m_nextSequence++;
    if (m_state == EState::Starting) {
        m_waiting.push_back(std::move(message));
        return;
    }
    if (!m_host->Send(message)) {
        if (message.kind == SPluginHostMessage::EKind::Command)
            Answer(message.command.Id(), BookingView::CommandFailed);
        HostEnded();
        return;
    }
    if (message.kind == SPluginHostMessage::EKind::Command || message.kind == SPluginHostMessage::EKind::Key) {
        // Id 0 marks a key, so that Take does not pass its answer to the answer handler.
        const std::int32_t commandId = message.kind == SPluginHostMessage::EKind::Command ? message.command.Id() : 0;
        m_outstanding[message.sequence] = SOutstanding{commandId, std::chrono::steady_clock::now()};
    }
}

bool BookingViewPlaceholder::OfferKey(std::uint32_t message, int keyCode, int modifiers)
{
    if (m_state != EState::Shown || m_lateKey || !m_host || m_host->HasEnded())
        return false;
    SPluginHostMessage key;
    key.kind = SPluginHostMessage::EKind::Key;
    key.keyMessage = message;
    key.keyCode = static_cast<std::uint32_t>(keyCode);
    key.modifiers = static_cast<std::uint32_t>(modifiers);
    // Read before the send, which gives this number to the key and moves the counter on.
    const std::uint32_t sequence = m_nextSequence;
    SendToHost(std::move(key));
    // A failed send has already run HostEnded, and m_host is then null.
    if (m_state != EState::Shown)
        return false;
    const std::optional<std::int32_t> result = m_host->WaitForAnswer(sequence, KeyPatience);
    if (!result) {
        // Told later, or never: until then the keys take the normal route without waiting.
        m_lateKey = sequence;
        return false;
    }
    // The answer was received here and not through Take, so the entry must be removed here; left
    // in place, it would make CheckPatience stop the host for an answer that did come.
    m_outstanding.erase(sequence);
    return *result == BookingView::KeyTaken;
}

void BookingViewPlaceholder::OnPoll(wxTimerEvent&)
{
    if (!m_host)
        return;
    for (const SPluginHostMessage& message : m_host->Receive())
        Take(message);
    // Taking a message can itself end the host, when Embed sends a queued message and that fails,
    // so m_host is tested again.
    if (m_host && m_host->HasEnded()) {
        HostEnded();
        return;
    }
    CheckPatience();
}

void BookingViewPlaceholder::Take(const SPluginHostMessage& message)
{
    switch (message.kind) {
    case SPluginHostMessage::EKind::Ready:
        if (m_state == EState::Starting)
            Embed(message.plugWindow);
        break;
    case SPluginHostMessage::EKind::Refused:
        // Only kept for now: the state changes when the process ends, and HostEnded then adds this
        // reason to the end text.
        m_refusedBecause = Printable(message.reason);
        break;
    case SPluginHostMessage::EKind::Answer: {
        const auto found = m_outstanding.find(message.sequence);
        if (found == m_outstanding.end())
            break;
        const std::int32_t commandId = found->second.commandId;
        // The entry is removed before the answer handler runs, because a handler that sends
        // another command changes the map.
        m_outstanding.erase(found);
        // The overdue key is answered at last, so OfferKey may offer keys to the form again.
        if (m_lateKey == message.sequence)
            m_lateKey.reset();
        if (commandId != 0)
            Answer(commandId, message.result);
        break;
    }
    default:
        break;  // the host's messages only
    }
}

void BookingViewPlaceholder::Embed(std::uint32_t plugWindow)
{
    if (plugWindow != 0) {
        // The state must leave Starting before the loop below, or SendToHost would put the
        // messages back into the queue.
        m_state = EState::Shown;
        m_socket->Show();
        gtk_socket_add_id(GTK_SOCKET(m_socket->GetHandle()), static_cast<Window>(plugWindow));
    } else {
        m_state = EState::NoView;
        WriteApplicationLog(L"Plug-in \"" + m_name + L"\": die View wurde nicht erstellt.");
    }
    for (SPluginHostMessage& message : std::exchange(m_waiting, {}))
        SendToHost(std::move(message));
    Refresh();
    if (m_state == EState::NoView)
        TellNoForm();
}

void BookingViewPlaceholder::CheckPatience()
{
    const auto now = std::chrono::steady_clock::now();
    // Nothing is outstanding while Starting, as messages are still queued, so only the start limit
    // applies then.
    if (m_state == EState::Starting) {
        const std::chrono::milliseconds patience = CBookingViewPluginCache::Instance().StartPatience();
        if (now - m_started >= patience) {
            m_host->Stop("the host did not get ready within " + std::to_string(patience.count()) + " ms");
            HostEnded();
        }
        return;
    }
    for (const auto& [sequence, outstanding] : m_outstanding) {
        if (now - outstanding.sent >= AnswerPatience) {
            m_host->Stop("the host did not answer within " + std::to_string(AnswerPatience.count()) + " s");
            HostEnded();
            // HostEnded has cleared the map this loop walks, so the loop must not go on.
            return;
        }
    }
}

void BookingViewPlaceholder::HostEnded()
{
    m_poll.Stop();
    std::string how = m_host->EndText();
    if (!m_refusedBecause.empty())
        how += ": " + m_refusedBecause;
    m_host.reset();
    m_outstanding.clear();
    m_lateKey.reset();
    if (m_socket != nullptr)
        m_socket->Hide();
    // Only a host that ends before it was ready gets its plug-in refused. One that ends after
    // Shown or NoView leaves the plug-in free to be started again.
    if (m_state == EState::Starting) {
        Refuse(how);
        return;
    }
    m_state = EState::Ended;
    WriteApplicationLog(L"Plug-in \"" + m_name + L"\": das Formular endete (" + Wide(how) +
        L"); der Tab zeigt das an, das Programm läuft weiter.");
    Refresh();
}

void BookingViewPlaceholder::Refuse(const std::string& reason)
{
    m_state = EState::Empty;
    m_waiting.clear();
    // CreatePluginView asks the cache for this refusal before it starts a host for the same name.
    CBookingViewPluginCache::Instance().Refuse(m_name, reason);
    WriteApplicationLog(L"Plug-in \"" + m_name + L"\" abgewiesen: " + Wide(reason));
    Refresh();
    TellNoForm();
}

// CallAfter runs the handler from the event loop once the current event is done. If the panel is
// destroyed first, wxWidgets drops its pending events, so the captured pointer is not used after
// that.
void BookingViewPlaceholder::TellNoForm()
{
    // The handler may ask the agent: not from inside the poll.
    CallAfter([this] {
        if (m_noFormHandler)
            m_noFormHandler();
    });
}

void BookingViewPlaceholder::Answer(std::int32_t commandId, int result)
{
    if (m_answerHandler)
        m_answerHandler(commandId, result);
}

void BookingViewPlaceholder::OnSize(wxSizeEvent& event)
{
    event.Skip();
    // Size events can come before CreatePluginView has made the socket.
    if (m_socket != nullptr) {
        const wxSize size = GetClientSize();
        m_socket->SetSize(0, 0, size.x, size.y);
    }
}

void BookingViewPlaceholder::OnCharHook(wxKeyEvent& event)
{
    if (!OfferKey(BookingView::KeyDown, event.GetKeyCode(), event.GetModifiers())) {
        event.Skip();
        return;
    }
    // The form takes the key: it goes on to the embedded view, not up to the main window.
    event.DoAllowNextEvent();
}

void BookingViewPlaceholder::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    const wxSize size = GetClientSize();
    const wxRect area(0, 8, size.x, size.y - 8);
    dc.SetTextForeground(GetForegroundColour());
    switch (m_state) {
    case EState::Shown:
        // Drawn on the panel itself; the socket fills the client area above it.
        dc.DrawLabel(ToWx(LoadAppText(IDS_PLUGIN_LOADED)), area, wxALIGN_CENTER_HORIZONTAL | wxALIGN_TOP);
        break;
    case EState::Starting:
        dc.DrawLabel(ToWx(LoadAppText(IDS_PLUGIN_STARTING)), area, wxALIGN_CENTER_HORIZONTAL | wxALIGN_TOP);
        break;
    case EState::Ended: {
        CString text = LoadAppText(IDS_PLUGIN_ENDED);
        ReplaceApplicationName(text);
        dc.DrawLabel(ToWx(text), area, wxALIGN_CENTER_HORIZONTAL | wxALIGN_TOP);
        break;
    }
    case EState::Empty:
    case EState::NoView:
        PaintInstallationText(dc, area);
        break;
    }
}

void BookingViewPlaceholder::PaintInstallationText(wxDC& dc, const wxRect& area)
{
    CString text = LoadAppText(IDS_PLUGIN_VIEW_MISSING);
    ReplaceApplicationName(text);
    dc.DrawLabel(ToWx(text), area, wxALIGN_CENTER_HORIZONTAL | wxALIGN_TOP);
    // The address stands in the blank line of the text.
    wxFont link = GetFont();
    link.SetUnderlined(true);
    dc.SetFont(link);
    dc.SetTextForeground(wxColour(0, 0, 196));
    // Three line breaks put the address on the fourth line of the same area and alignment as the
    // message, so the message must keep its fourth line blank, in a font of matching line height.
    dc.DrawLabel(wxString::Format("\n\n\n%s\n", ToWx(m_productPage)), area, wxALIGN_CENTER_HORIZONTAL | wxALIGN_TOP);
}

void BookingViewPlaceholder::OnLeftUp(wxMouseEvent& event)
{
    event.Skip();
    // These are the states in which the address is painted. A click anywhere on the panel opens
    // it, not just one on the underlined text.
    if ((m_state == EState::Empty || m_state == EState::NoView) && !m_productPage.IsEmpty())
        ShellExecuteAndLog(nullptr, L"open", m_productPage, CString(), CString(), 1);
}
