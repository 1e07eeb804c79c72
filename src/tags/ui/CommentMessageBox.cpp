/*
 * Hands each text and style to the installed handler if there is one, otherwise shows the real
 * message box over the parent window.
 */
#include "tags/ui/CommentMessageBox.h"

#include <wx/app.h>
#include <wx/msgdlg.h>

#include "platform/wx/MessageBox.h"
#include "platform/wx/WxConversions.h"

namespace {

// Being a function-local static, it is constructed at its first use.
std::function<int(const CString&, long)>& Handler()
{
    static std::function<int(const CString&, long)> handler;
    return handler;
}

}  // namespace

int CommentMessageBox(wxWindow* parent, const CString& text, long style)
{
    if (Handler())
        return Handler()(text, style);
    return CMessageBox::Show(ToWx(text), style, parent);
}

void SetCommentMessageBoxHandler(std::function<int(const CString& text, long style)> handler)
{
    Handler() = std::move(handler);
}
