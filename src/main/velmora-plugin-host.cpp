// Runs a booking-view plug-in's view for velmain in a process of its own, so that a plug-in that
// crashes, aborts or hangs anywhere (loading, making its view, a command, a key) ends or stops
// this process and never velmain with the agent's open customer tabs.
//
//   velmora-plugin-host <library> <descriptor>
//
// The descriptor is this end of velmain's SOCK_SEQPACKET pair (shell/PluginHostProtocol.h). The
// host loads the library, binds its ten exports, makes the view in a CBookingViewSite and puts
// the site into a GtkPlug; velmain's placeholder embeds the plug in its GtkSocket (XEmbed), which
// carries the size, the showing, the focus and the key events of the tab to the view. Then it
// sends Ready with the plug's window (0 without a view) and answers velmain's commands and key
// offers with the plug-in's results. It ends when velmain closes its end or ends itself.
//
// Exit codes: 2 wrong arguments; 3 the loader refused the library; 4 no display. A crash ends it
// by its signal.

#include <dlfcn.h>
#include <fcntl.h>
#include <glib-unix.h>
#include <gtk/gtk.h>
#include <gtk/gtkx.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>

#include "shell/BookingViewPluginCache.h"
#include "shell/PluginHostProtocol.h"
#include "shell/ui/BookingViewSite.h"

namespace {

constexpr int kWrongArguments = 2;
constexpr int kLoaderRefused = 3;
constexpr int kNoToolkit = 4;

int g_velmain = -1;
CBookingViewSite* g_site = nullptr;
GtkWidget* g_plug = nullptr;

void SendToVelmain(const SPluginHostMessage& message)
{
    const std::string packet = PluginHostProtocol::Encode(message);
    if (send(g_velmain, packet.data(), packet.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(packet.size()))
        _exit(0);  // velmain is gone
}

void Refuse(const std::string& reason, int code)
{
    SPluginHostMessage refused;
    refused.kind = SPluginHostMessage::EKind::Refused;
    refused.reason = reason.substr(0, 1024);
    SendToVelmain(refused);
    _exit(code);
}

void Answer(std::uint32_t sequence, std::int32_t result)
{
    SPluginHostMessage answer;
    answer.kind = SPluginHostMessage::EKind::Answer;
    answer.sequence = sequence;
    answer.result = result;
    SendToVelmain(answer);
}

// The innermost window of the site whose widget holds `focus`: the window the plug-in would
// have seen the key in.
wxWindow* WindowHolding(wxWindow* window, GtkWidget* focus)
{
    for (wxWindow* child : window->GetChildren()) {
        if (wxWindow* inner = WindowHolding(child, focus))
            return inner;
    }
    GtkWidget* own = window->GetHandle();
    return own != nullptr && (focus == own || gtk_widget_is_ancestor(focus, own)) ? window : nullptr;
}

wxWindow* FocusWindow()
{
    GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(g_plug));
    return focus != nullptr ? WindowHolding(g_site, focus) : nullptr;
}

void Handle(SPluginHostMessage& message)
{
    switch (message.kind) {
    case SPluginHostMessage::EKind::Command:
        Answer(message.sequence, g_site->SendViewCommand(message.command));
        break;
    case SPluginHostMessage::EKind::Key: {
        const bool taken = g_site->OfferKey(
            FocusWindow(), message.keyMessage, static_cast<int>(message.keyCode), static_cast<int>(message.modifiers));
        Answer(message.sequence, taken ? BookingView::KeyTaken : BookingView::KeyNotTaken);
        break;
    }
    case SPluginHostMessage::EKind::DebugMode:
        g_site->EnableDebugMode();
        break;
    default:
        break;  // velmain's messages only
    }
}

gboolean OnVelmain(gint, GIOCondition, gpointer)
{
    std::string packet(PluginHostProtocol::MaxPacket + 1, '\0');
    const ssize_t size = recv(g_velmain, packet.data(), packet.size(), MSG_DONTWAIT);
    if (size < 0 && (errno == EAGAIN || errno == EINTR))
        return G_SOURCE_CONTINUE;
    if (size <= 0)
        _exit(0);  // velmain closed its end: the tab went
    packet.resize(static_cast<std::size_t>(size));
    std::optional<SPluginHostMessage> message = PluginHostProtocol::Decode(packet);
    if (!message)
        _exit(0);
    Handle(*message);
    return G_SOURCE_CONTINUE;
}

// The site's widget leaves the hidden frame wx made it in for a plug of its own, which velmain
// embeds; the wx windows inside it stay what they were.
void PutSiteIntoPlug()
{
    g_plug = gtk_plug_new(0);
    GtkWidget* site = g_site->GetHandle();
    g_object_ref(site);
    gtk_container_remove(GTK_CONTAINER(gtk_widget_get_parent(site)), site);
    gtk_container_add(GTK_CONTAINER(g_plug), site);
    g_object_unref(site);
    gtk_widget_show_all(g_plug);
    gtk_widget_realize(g_plug);
}

bool StartToolkit(char* program)
{
    wxApp::SetInstance(new wxApp());
    int argc = 1;
    char* argv[] = {program, nullptr};
    return wxEntryStart(argc, argv) && wxTheApp->CallOnInit();
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return kWrongArguments;
    // The host lives no longer than velmain, whatever the plug-in is doing then.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    g_velmain = std::atoi(argv[2]);
    if (g_velmain < 0 || fcntl(g_velmain, F_GETFD) < 0 || getppid() == 1)
        return kWrongArguments;
    fcntl(g_velmain, F_SETFD, FD_CLOEXEC);
    // Kept mapped for good: the toolkit keeps pointers to the plug-in's windows and tables.
    void* module = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (module == nullptr) {
        const char* text = dlerror();
        Refuse(text != nullptr ? text : "unknown loader error", kLoaderRefused);
    }
    const CBookingViewPluginCache::SLoadResult bound = CBookingViewPluginCache::BindExports(module);
    if (!StartToolkit(argv[0]))
        Refuse("the toolkit did not start (no display)", kNoToolkit);

    // Never shown: it only gives the site its place among wx's windows.
    auto* frame = new wxFrame(nullptr, wxID_ANY, wxString());
    g_site = new CBookingViewSite(frame, wxID_ANY);
    PutSiteIntoPlug();
    const bool hasView = g_site->CreatePluginView(bound.exports);
    SPluginHostMessage ready;
    ready.kind = SPluginHostMessage::EKind::Ready;
    ready.plugWindow = hasView ? static_cast<std::uint32_t>(gtk_plug_get_id(GTK_PLUG(g_plug))) : 0;
    SendToVelmain(ready);

    g_unix_fd_add(g_velmain, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR), OnVelmain, nullptr);
    wxTheApp->OnRun();
    // The plug-in's and the toolkit's clean-up are none of velmain's business.
    std::fflush(nullptr);
    _exit(0);
}
