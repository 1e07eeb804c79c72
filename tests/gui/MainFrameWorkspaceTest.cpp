// The main window's workspaces: customer tabs with their splitters, the close rule, the
// splitter sizes and window placement kept in the profile, and the quit question.
#include "application/ui/MainFrame.h"

#include "common/AppStrings.h"
#include "offers/OffersStringIds.h"
#include "common/WindowMessageIds.h"
#include "application/OfferViewApp.h"
#include "application/WorkspaceFlags.h"
#include "grids/ui/GridView.h"
#include "platform/Profile.h"
#include "platform/WindowMessages.h"
#include "platform/wx/WxConversions.h"
#include "platform/wx/WxMessagePump.h"
#include "search/ui/OfferDlgBar.h"
#include "support/TempHome.h"
#include "shell/ui/TabDlgBar.h"

#include <gtest/gtest.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/splitter.h>

#include <filesystem>
#include <vector>

#include "support/gui/FrameInHome.h"
#include "support/gui/LoopWaits.h"
#include "support/gui/WxTestSupport.h"

namespace fs = std::filesystem;
using vel::test::RunLoopUntil;

namespace {

// Nobody is logged in: no market of Germany, Austria or Switzerland, the plain quit question is
// asked (and declined unless a test answers otherwise).
class MainFrameWorkspaces : public vel::test::FrameInHome
{
protected:
    MainFrameWorkspaces()
        : FrameInHome({.loginHook = false})
    {
        m_answer = IDNO;
    }
};

TEST_F(MainFrameWorkspaces, NewCustomerTabsGetASplitterOfGridsAndNewIds)
{
    CMainFrame* frame = m_frame;
    ASSERT_EQ(frame->Workspaces().GetWorkspaceCount(), 1);
    const SPLITTER& first = frame->Workspaces().GetWorkspace(0);
    EXPECT_EQ(first.nFlags, WorkspaceFlags::Classic);
    ASSERT_NE(first.pSplitter, nullptr);
    ASSERT_NE(first.pNestedSplitter, nullptr);
    const int firstId = first.nTabId;

    const CString name(L"Meier");
    SendMessage(frame->GetSafeHwnd(), UM_OPENCUSTOMERTAB, 1, reinterpret_cast<LPARAM>(&name));
    ASSERT_EQ(frame->Workspaces().GetWorkspaceCount(), 2);
    EXPECT_EQ(frame->Workspaces().GetCurrentIndex(), 1);
    EXPECT_EQ(frame->Bars().GetTabStrip()->FindTab(L"Meier"), 1);
    const SPLITTER& second = frame->Workspaces().GetWorkspace(1);
    EXPECT_NE(second.pSplitter, nullptr);
    EXPECT_GT(second.nTabId, firstId);
    // The records move as the list grows: read them again.
    EXPECT_FALSE(frame->Workspaces().GetWorkspace(0).pSplitter->IsShown());
    EXPECT_TRUE(second.pSplitter->IsShown());

    // The grids of the new workspace are in their panes with their captions.
    ASSERT_NE(frame->Workspaces().GetGridView(0, FALSE), nullptr);
    EXPECT_EQ(frame->Workspaces().GetGridView(0, FALSE)->GetCaption(), L"Zielgebiete");
    EXPECT_EQ(frame->Workspaces().GetGridView(2, FALSE)->GetCaption(), L"Angebote");
    EXPECT_EQ(frame->Workspaces().GetGridView(1, FALSE)->GetCaption(), L"Hotels");
    EXPECT_EQ(frame->Workspaces().GetGridView(3, FALSE), nullptr);
    EXPECT_NE(frame->GetGrid(-1), nullptr);

    // Back to the first tab through the strip, as a click does.
    frame->Bars().GetTabStrip()->SelectTab(0, false);
    EXPECT_EQ(frame->Workspaces().GetCurrentIndex(), 0);
    EXPECT_TRUE(frame->Workspaces().GetWorkspace(0).pSplitter->IsShown());
    EXPECT_FALSE(frame->Workspaces().GetWorkspace(1).pSplitter->IsShown());
}

TEST_F(MainFrameWorkspaces, ClosingKeepsTheLastCustomerTabAndIdsAreNotReused)
{
    CMainFrame* frame = m_frame;
    frame->Workspaces().NewCustomerTab(CString());
    ASSERT_EQ(frame->Workspaces().GetWorkspaceCount(), 2);
    const int closedId = frame->Workspaces().GetCurrentCustomerTabId();
    EXPECT_TRUE(frame->Workspaces().UpdateTabCloseButton(-1, TRUE));

    SendMessage(frame->GetSafeHwnd(), WM_COMMAND, 57602, 0);
    ASSERT_EQ(frame->Workspaces().GetWorkspaceCount(), 1);
    EXPECT_EQ(frame->Bars().GetTabStrip()->GetTabCount(), 2);  // one tab and the add tab
    EXPECT_FALSE(frame->Workspaces().UpdateTabCloseButton(-1, TRUE));

    // The last customer tab stays, whether asked by command or by the strip's close request.
    SendMessage(frame->GetSafeHwnd(), WM_COMMAND, 57602, 0);
    SendMessage(frame->GetSafeHwnd(), UM_CLOSETABREQUEST, 0, 0);
    ASSERT_TRUE(RunLoopUntil([] { return true; }));
    EXPECT_EQ(frame->Workspaces().GetWorkspaceCount(), 1);
    ASSERT_NE(frame->Workspaces().GetWorkspace(0).pSplitter, nullptr);

    frame->Workspaces().NewCustomerTab(CString());
    EXPECT_GT(frame->Workspaces().GetCurrentCustomerTabId(), closedId);
}

TEST_F(MainFrameWorkspaces, SplitterSizesAndPlacementSurviveANewFrame)
{
    // Xvfb has no window manager to take a maximised window back to normal: start normal.
    DestroyFrame();
    CProfile::Instance().WriteString(L"DESIGN", L"WINDOWPOS", L"100 100 900 700 1");
    MakeFrame();
    CMainFrame* frame = m_frame;
    EXPECT_FALSE(frame->IsMaximized());
    EXPECT_EQ(frame->GetRect(), wxRect(100, 100, 800, 600));
    // Wide enough that both panes keep what their grids need with the sash at 520.
    frame->SetSize(wxRect(40, 30, 1200, 720));
    const SPLITTER& workspace = frame->Workspaces().GetWorkspace(0);
    ASSERT_TRUE(RunLoopUntil([&] { return workspace.pSplitter->GetClientSize().x > 600; }));
    workspace.pSplitter->SetSashPosition(520);
    workspace.pNestedSplitter->SetSashPosition(180);
    ASSERT_TRUE(RunLoopUntil([&] {
        return workspace.pSplitter->GetSashPosition() == 520 && workspace.pNestedSplitter->GetSashPosition() == 180;
    }));
    // A window too narrow for the hotels beside that sash moves it; the place set stays the wish
    // and comes back with the width.
    frame->SetSize(wxRect(40, 30, 700, 720));
    ASSERT_TRUE(RunLoopUntil([&] { return workspace.pSplitter->GetSashPosition() < 520; }))
        << workspace.pSplitter->GetSashPosition();
    frame->SetSize(wxRect(40, 30, 1200, 720));
    ASSERT_TRUE(RunLoopUntil([&] { return workspace.pSplitter->GetSashPosition() == 520; }))
        << workspace.pSplitter->GetSashPosition();
    DestroyFrame();

    CProfile& profile = CProfile::Instance();
    EXPECT_EQ(profile.GetInt(L"DESIGN", L"MAINSPLITTER", 0), 520);
    EXPECT_EQ(profile.GetInt(L"DESIGN", L"NESTEDSPLITTER", 0), 180);
    EXPECT_EQ(ToWx(profile.GetString(L"DESIGN", L"WINDOWPOS")), "40 30 1240 750 1");

    MakeFrame();
    CMainFrame* again = m_frame;
    EXPECT_FALSE(again->IsMaximized());
    const SPLITTER& restored = again->Workspaces().GetWorkspace(0);
    ASSERT_TRUE(RunLoopUntil([&] {
        return restored.pSplitter->GetSashPosition() == 520 && restored.pNestedSplitter->GetSashPosition() == 180;
    })) << restored.pSplitter->GetSashPosition()
        << " " << restored.pNestedSplitter->GetSashPosition();
    EXPECT_EQ(again->GetRect(), wxRect(40, 30, 1200, 720));
}

TEST_F(MainFrameWorkspaces, QuittingOutsideGermanSpeakingMarketsAsksYesOrNo)
{
    CMainFrame* frame = m_frame;
    CProfile& profile = CProfile::Instance();
    profile.WriteInt(L"UI", L"RA", 2);
    profile.WriteInt(L"UI", L"ERW", 3);

    m_answer = IDNO;
    EXPECT_FALSE(frame->Close());
    EXPECT_EQ(m_questions, std::vector<UINT>{IDS_QUIT_QUESTION});
    EXPECT_EQ(profile.GetInt(L"UI", L"RA", 0), 2);
    EXPECT_FALSE(profile.ValueExists(L"DESIGN", L"WINDOWPOS"));

    m_answer = IDYES;
    const bool closed = frame->Close();
    EXPECT_TRUE(closed);
    if (closed)
        m_frame = nullptr;  // wx deletes it
    wxTheApp->ProcessIdle();
    const std::vector<std::pair<const wchar_t*, int>> reset = {
        {L"RA", 4}, {L"FWOA", 0}, {L"FWSZ", 0}, {L"ERW", 1}, {L"FWREI", 1}, {L"VP", 0}, {L"ZI", 0}};
    for (const auto& [name, value] : reset)
        EXPECT_EQ(profile.GetInt(L"UI", name, -1), value) << wxString(name);
    EXPECT_TRUE(profile.ValueExists(L"DESIGN", L"WINDOWPOS"));
}

TEST_F(MainFrameWorkspaces, PopupPlacementsHaveTheirDefaultSizes)
{
    CMainFrame* frame = m_frame;
    RECT rect;
    frame->GetVacancyPlacement().GetValidRect(rect);
    EXPECT_EQ(rect.right - rect.left, 586);
    EXPECT_EQ(rect.bottom - rect.top, 550);
    EXPECT_EQ(frame->GetWebPlacement().GetName(), L"web_pos");
    frame->GetWebPlacement().GetValidRect(rect);
    EXPECT_EQ(rect.right - rect.left, 900);  // the test screen is 1280 wide
    EXPECT_EQ(frame->GetRegionInfoPlacement().GetName(), L"region_info_pos");
    EXPECT_EQ(frame->GetHotelInfoPlacement().GetName(), L"hotel_info_pos");
}

TEST_F(MainFrameWorkspaces, PictureOfTheFrame)
{
    CMainFrame* frame = m_frame;
    frame->SetSize(wxRect(0, 0, 1100, 700));
    frame->Workspaces().NewCustomerTab(L"Meier");
    ASSERT_TRUE(RunLoopUntil([&] { return frame->Workspaces().GetWorkspace(1).pSplitter->GetClientSize().x > 600; }));
    ASSERT_TRUE(vel::test::ShowPainted(*frame)) << "the frame was not painted";
    wxClientDC screen(frame);
    const wxSize size = frame->GetClientSize();
    wxBitmap bitmap(size);
    {
        wxMemoryDC memory(bitmap);
        memory.Blit(0, 0, size.x, size.y, &screen, 0, 0);
    }
    const wxImage image = bitmap.ConvertToImage();
    if (const char* folder = std::getenv("VEL_SCREENSHOT_DIR"))
        image.SaveFile(wxString(folder) + "/main-frame.png", wxBITMAP_TYPE_PNG);
    // The bars' flat background.
    EXPECT_EQ(vel::test::PixelAt(image, size.x - 5, 40), wxColour(229, 232, 239));
}

}  // namespace
