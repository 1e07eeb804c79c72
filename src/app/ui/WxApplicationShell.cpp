/*
 * Carries out the application's desktop requests with wx calls. ShowMessage translates the type
 * through IconStyleOf and shows the box at once or queues it, depending on the thread; the other
 * methods work directly in the caller's thread and tell of failure by false or 0.
 */
#include "app/ui/WxApplicationShell.h"

#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/display.h>
#include <wx/msgdlg.h>
#include <wx/thread.h>
#include <wx/utils.h>

#include "app/AppStrings.h"

namespace {

constexpr UINT kIconMask = 0xF0;

wxString MessageCaption()
{
    CString caption(L"%APPLICATIONNAME%");
    ReplaceApplicationName(caption);
    return wxString(caption.Std());
}

}  // namespace

long CWxApplicationShell::IconStyleOf(UINT type)
{
    // The mask drops the button bits: 0x41 & 0xF0 is 0x40, the information icon.
    switch (type & kIconMask) {
    case IconError:
        return wxICON_ERROR;
    case IconQuestion:
        return wxICON_QUESTION;
    case IconWarning:
        return wxICON_WARNING;
    case IconInformation:
        return wxICON_INFORMATION;
    default:
        return 0;
    }
}

void CWxApplicationShell::ShowMessage(const CString& text, UINT type)
{
    const wxString message(text.Std());
    const long style = wxOK | IconStyleOf(type);
    if (!wxIsMainThread()) {
        // The lambda copies message and style, as the caller's text may be gone when it runs.
        // Without a wx application the message is dropped.
        if (wxTheApp != nullptr)
            wxTheApp->CallAfter([message, style] { wxMessageBox(message, MessageCaption(), style); });
        return;
    }
    wxMessageBox(message, MessageCaption(), style);
}

bool CWxApplicationShell::SetClipboardText(const CString& text, HWND /*owner*/)
{
    wxClipboardLocker locker;
    if (!locker)
        return false;
    // The clipboard takes ownership of the data object, so it is not deleted here.
    return wxTheClipboard->SetData(new wxTextDataObject(wxString(text.Std())));
}

bool CWxApplicationShell::OpenUrl(const CString& url)
{
    // An argument vector for xdg-open: the URL is one argument and never passes a shell.
    const std::wstring& argument = url.Std();
    const wchar_t* const argv[] = {L"xdg-open", argument.c_str(), nullptr};
    // True means that xdg-open was started, not that a page opened.
    return wxExecute(argv, wxEXEC_ASYNC) > 0;
}

int CWxApplicationShell::PrimaryScreenWidth() const
{
    if (wxDisplay::GetCount() == 0)
        return 0;
    return wxDisplay(0u).GetGeometry().GetWidth();
}
