#include "tags/ui/TagMessages.h"

#include <wx/msgdlg.h>

#include "common/AppStrings.h"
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
    if (Box())
        return Box()(stringId, style, parent);
    return wxMessageBox(ToWx(LoadAppText(stringId)), ToWx(ApplicationNameText()), style, parent);
}
