// The edit field that tells its search bar when it loses the focus.
#include "shell/ui/KLEdit.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include <vector>

#include "common/WindowMessageIds.h"
#include "platform/MessageRouter.h"
#include "platform/MessageTarget.h"
#include "support/gui/WxTestSupport.h"

namespace {

// A message target plays the search bar and collects the wParam of UM_CHILDNOTIFY from two edits
// that hold its handle. The focus loss is a synthetic event handed to each edit, so the outcome
// does not depend on the desktop's real focus.
TEST(KLEdit, LosingTheFocusPostsItsNotifyId)
{
    std::vector<WPARAM> notices;
    CMessageTarget bar([&](UINT message, WPARAM wParam, LPARAM) {
        if (message == UM_CHILDNOTIFY)
            notices.push_back(wParam);
        return LRESULT(0);
    });
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, wxS("edit"), wxDefaultPosition, wxSize(300, 100));
    wxPanel* client = new wxPanel(frame);
    auto* unset = new CKLEdit(client, wxID_ANY, bar.GetSafeHwnd(), wxS(""), wxPoint(10, 10));
    auto* numbered = new CKLEdit(client, wxID_ANY, bar.GetSafeHwnd(), wxS(""), wxPoint(10, 40));
    EXPECT_EQ(1055, numbered->SetNotifyId(1055));
    frame->Show();

    for (CKLEdit* edit : {unset, numbered}) {
        wxFocusEvent lost(wxEVT_KILL_FOCUS, edit->GetId());
        lost.SetEventObject(edit);
        edit->ProcessWindowEvent(lost);
    }
    // The notices are posted, not sent, so none has arrived before this pump. The edit without a
    // number reports -1, and the order is that of the loop.
    CMessageRouter::Global().PumpPending();
    EXPECT_EQ((std::vector<WPARAM>{static_cast<WPARAM>(-1), 1055}), notices);
    frame->Destroy();
}

}  // namespace
