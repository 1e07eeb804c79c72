#include "application/ui/ToolkitVersions.h"

#include <gtk/gtk.h>
#include <libsoup/soup.h>
#include <webkit2/webkit2.h>
#include <wx/utils.h>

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
    const wxVersionInfo wx = wxGetLibraryVersionInfo();
    return {
        {L"wxWidgets", Dotted(wx.GetMajor(), wx.GetMinor(), wx.GetMicro()), {}},
        {L"GTK", Dotted(gtk_get_major_version(), gtk_get_minor_version(), gtk_get_micro_version()), {}},
        {L"WebKitGTK", Dotted(webkit_get_major_version(), webkit_get_minor_version(), webkit_get_micro_version()), {}},
        {L"libsoup", Dotted(soup_get_major_version(), soup_get_minor_version(), soup_get_micro_version()), {}},
    };
}
