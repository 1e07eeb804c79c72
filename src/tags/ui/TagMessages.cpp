/*
 * Asks questions and shows notices for the tag windows, through one replaceable function shared by
 * the whole program.
 */
#include "tags/ui/TagMessages.h"

#include <wx/msgdlg.h>

#include "common/AppStrings.h"
#include "tags/TagsStringIds.h"
#include "platform/wx/MessageBox.h"
#include "platform/wx/WxConversions.h"

namespace {

TagMessageBox& Box()
{
    static TagMessageBox box;
    return box;
}

}  // namespace

void SetTagMessageBox(TagMessageBox box)
{
    Box() = std::move(box);
}

int ShowTagMessage(UINT stringId, long style, wxWindow* parent)
{
    // An empty function tests false, and only then is the text loaded and the real box shown.
    if (Box())
        return Box()(stringId, style, parent);
    return CMessageBox::Show(ToWx(LoadAppText(stringId)), style, parent);
}

void AskAboutUnsentTagEdits(wxWindow* parent, const std::function<void()>& send, const std::function<void()>& discard)
{
    switch (ShowTagMessage(IDS_TAGPAGE_UNSAVED_ASK, wxYES_NO | wxCANCEL | wxICON_QUESTION, parent)) {
    case wxYES:
        send();
        break;
    case wxNO:
        discard();
        break;
    // Any other answer, wxCANCEL included, runs neither callback.
    default:
        break;
    }
}
