/*
 * Sets up a browser view whose page calls go to the given owner and whose style sheet is built
 * from the desktop's GUI font name and window colour at the time of construction.
 */
#include "shell/ui/WebView.h"

#include <wx/settings.h>

#include "platform/wx/WxConversions.h"
#include "shell/DialogPageStyle.h"

CWebView::CWebView(wxWindow* parent, wxWindowID id, IExternalDispatch* owner)
    : CKLHtmlView(parent, id)
{
    UseOwnDispatchWhenNoneSet(false);
    SetExternalDispatch(owner);
    SetHostCss(DialogCss());
    SetExtraCss(L"html, body { overflow: hidden; } ");
}

CString CWebView::DialogCss()
{
    const wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    const wxColour window = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
    return CDialogPageStyle::Build(FromWx(font.GetFaceName()), window.Red(), window.Green(), window.Blue());
}
