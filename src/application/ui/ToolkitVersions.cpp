#include "application/ui/ToolkitVersions.h"

#include <gtk/gtk.h>
#include <libsoup/soup.h>
#include <webkit2/webkit2.h>
#include <wx/version.h>

namespace {

CString Dotted(unsigned major, unsigned minor, unsigned micro)
{
    CString text;
    text.Format(L"%u.%u.%u", major, minor, micro);
    return text;
}

}  // namespace

std::vector<SLibraryVersion> CToolkitVersions::Libraries()
{
    // Not wxGetLibraryVersionInfo: it describes the platform too, which runs "uname" and
    // "lsb_release" through a shell several times on the window thread and held up the start
    // before the login for seconds, on a loaded machine for half a minute. The 3.2 series keeps
    // one ABI, and the development package is the one of the installed library.
    return {
        {L"wxWidgets", Dotted(wxMAJOR_VERSION, wxMINOR_VERSION, wxRELEASE_NUMBER), {}},
        {L"GTK", Dotted(gtk_get_major_version(), gtk_get_minor_version(), gtk_get_micro_version()), {}},
        {L"WebKitGTK", Dotted(webkit_get_major_version(), webkit_get_minor_version(), webkit_get_micro_version()), {}},
        {L"libsoup", Dotted(soup_get_major_version(), soup_get_minor_version(), soup_get_micro_version()), {}},
    };
}
