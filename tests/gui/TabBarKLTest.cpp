// The information tab row: look-up by part of a label, the selection posted to the result view
// (by SelectTab, a click and the arrow keys), and its picture.
#include "shell/ui/TabBarKL.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include <vector>

#include "common/WindowMessageIds.h"
#include "platform/MessageRouter.h"
#include "platform/MessageTarget.h"
#include "support/gui/WxTestSupport.h"

using vel::test::KeepScreenshot;
using vel::test::PixelAt;
using vel::test::RenderToImage;

namespace {

// Sets up a row of three tabs whose selection messages go to a message target in place of the
// result view. The tests select by call, mouse or key, then compare the recorded indices; look-up
// and picture are checked on the same row. Messages arrive only once the router is pumped, so the
// record is read through Posted().
class InfoTabRow : public ::testing::Test
{
protected:
    InfoTabRow()
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, wxS("info tabs"), wxDefaultPosition, wxSize(500, 160));
        wxPanel* client = new wxPanel(m_frame);
        m_row = new CTabBarKL(client, wxID_ANY, m_view.GetSafeHwnd(), wxPoint(0, 0), wxSize(480, 70));
        m_row->AppendTab(wxS("  News  "));
        m_row->AppendTab(wxS("Bewertung"));
        m_row->AppendTab(wxS("Hotel"));
        m_frame->Show();
    }
    ~InfoTabRow() override { m_frame->Destroy(); }

    // Pumps first, since a selection is queued rather than delivered at once. The record is never
    // cleared, so each call returns everything since the fixture was built.
    std::vector<WPARAM> Posted()
    {
        CMessageRouter::Global().PumpPending();
        return m_posted;
    }

    // Declared before m_view, whose handler writes to it, so it is built earlier and destroyed
    // later than the target.
    std::vector<WPARAM> m_posted;
    CMessageTarget m_view{[this](UINT message, WPARAM wParam, LPARAM) {
        if (message == UM_TABCHANGED)
            m_posted.push_back(wParam);
        return LRESULT(0);
    }};
    wxFrame* m_frame = nullptr;
    CTabBarKL* m_row = nullptr;
};

TEST_F(InfoTabRow, FindTabMatchesAnyPartOfTheLabelCaseSensitively)
{
    // The label is padded with blanks, so a match on the bare word already shows that the whole
    // label need not be equal.
    EXPECT_EQ(0, m_row->FindTab(wxS("News")));
    EXPECT_EQ(0, m_row->FindTab(wxS("ews")));
    EXPECT_EQ(1, m_row->FindTab(wxS("wert")));
    EXPECT_EQ(-1, m_row->FindTab(wxS("news")));
    EXPECT_EQ(-1, m_row->FindTab(wxS("Karte")));
}

TEST_F(InfoTabRow, EverySelectionIsPostedWithItsIndex)
{
    m_row->SelectTab(0);  // already selected: posted all the same
    m_row->SelectTab(2);
    EXPECT_EQ((std::vector<WPARAM>{0, 2}), Posted());
    EXPECT_EQ(2, m_row->GetCurSel());

    wxMouseEvent click(wxEVT_LEFT_DOWN);
    const wxRect second = m_row->GetTabRect(1);
    // The tab's rectangle is in the row's own coordinates, as is the click; the offset lands
    // inside the tab.
    click.SetPosition(wxPoint(second.x + 5, second.y + 10));
    m_row->ProcessWindowEvent(click);
    EXPECT_EQ(1, m_row->GetCurSel());

    wxKeyEvent left(wxEVT_KEY_DOWN);
    left.m_keyCode = WXK_LEFT;
    m_row->ProcessWindowEvent(left);
    m_row->ProcessWindowEvent(left);  // nothing before the first tab
    // The click adds 1 and the first left key 0; the second left key adds nothing.
    EXPECT_EQ((std::vector<WPARAM>{0, 2, 1, 0}), Posted());
}

TEST_F(InfoTabRow, PictureFillsNewsOrangeAndTheSelectedTabLikeThePanel)
{
    // Moves the selection off News, so its orange below does not come from being selected.
    m_row->SelectTab(1);
    const wxImage picture = RenderToImage(*m_row);
    KeepScreenshot(picture, "info-tab-row.png");
    const wxRect news = m_row->GetTabRect(0);
    const wxRect rating = m_row->GetTabRect(1);
    const wxColour panel(0xED, 0xF0, 0xF5);
    EXPECT_EQ(wxColour(0xFF, 0xCC, 0x66), PixelAt(picture, news.x + 4, news.y + 10));
    EXPECT_EQ(panel, PixelAt(picture, rating.x + 4, rating.y + 10));
    EXPECT_EQ(wxColour(0xF3, 0xF3, 0xF3), PixelAt(picture, m_row->GetTabRect(2).x + 4, rating.y + 10));
    EXPECT_EQ(wxColour(0x66, 0x66, 0x66), PixelAt(picture, rating.x + 5, rating.y)) << "outline";
    EXPECT_EQ(panel, PixelAt(picture, 200, 50)) << "panel below";
    // x = 479 is the last column of the 480 pixel wide row.
    EXPECT_EQ(wxColour(0x66, 0x66, 0x66), PixelAt(picture, 479, 50)) << "panel edge";
}

}  // namespace
