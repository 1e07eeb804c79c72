/*
 * Runs a modal message dialog and translates its answer: Show builds the dialog, has its buttons
 * labelled before it opens, then turns the button id that closed it into a wxMessageBox result.
 */
#include "platform/wx/MessageBox.h"

#include <wx/msgdlg.h>

#include "common/AppStrings.h"
#include "common/StringIds.h"
#include "platform/wx/WxConversions.h"

namespace {

wxString Caption(UINT id)
{
    return ToWx(LoadAppText(id));
}

int ResultOf(int dialogResult)
{
    // ShowModal returns window ids such as wxID_YES, while callers compare with flags such as
    // wxYES; an id without its own case counts as wxOK.
    switch (dialogResult) {
    case wxID_YES:
        return wxYES;
    case wxID_NO:
        return wxNO;
    case wxID_CANCEL:
        return wxCANCEL;
    default:
        return wxOK;
    }
}

}  // namespace

int CMessageBox::Show(const wxString& text, long style, wxWindow* parent, const wxString& caption)
{
    wxMessageDialog dialog(parent, text, caption.empty() ? DefaultCaption() : caption, style);
    LabelButtons(dialog, style);
    return ResultOf(dialog.ShowModal());
}

wxString CMessageBox::DefaultCaption()
{
    return ToWx(ApplicationNameText());
}

void CMessageBox::LabelButtons(wxMessageDialog& dialog, long style)
{
    // A table without the captions leaves GTK's own.
    const wxString yes = Caption(IDS_BUTTON_YES);
    const wxString no = Caption(IDS_BUTTON_NO);
    const wxString ok = Caption(IDS_BUTTON_OK);
    const wxString cancel = Caption(IDS_BUTTON_CANCEL);
    // One missing caption keeps all of GTK's, even if this box lacks that button, so no box mixes
    // the two sources.
    if (yes.empty() || no.empty() || ok.empty() || cancel.empty())
        return;
    if ((style & wxYES_NO) != 0) {
        if ((style & wxCANCEL) != 0)
            dialog.SetYesNoCancelLabels(yes, no, cancel);
        else
            dialog.SetYesNoLabels(yes, no);
    } else if ((style & wxCANCEL) != 0) {
        dialog.SetOKCancelLabels(ok, cancel);
    } else {
        dialog.SetOKLabel(ok);
    }
}
