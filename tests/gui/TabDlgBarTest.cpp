// The customer tab strip in a frame, with a message target standing for the main frame: its
// first tab, adding, renaming, closing and selecting tabs and what the main frame hears of it,
// the close button, the keyboard, the tab menu as the host allows it, and its picture.
#include "shell/ui/TabDlgBar.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include <vector>

#include "common/WindowMessageIds.h"
#include "platform/MessageRouter.h"
#include "platform/MessageTarget.h"
#include "platform/WindowMessages.h"
#include "platform/wx/WxMessagePump.h"
#include "support/FakeShellContext.h"
#include "support/gui/LoopWaits.h"
#include "support/gui/WxTestSupport.h"
#include "shell/ui/ColorTabCtrl.h"
#include "shell/ui/CustomerTabBalloon.h"
#include "shell/ui/LinkButton.h"

using namespace std::chrono_literals;
using vel::test::KeepScreenshot;
using vel::test::PixelAt;
using vel::test::RunLoopUntil;

namespace {

struct Message
{
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// The host's answers, as the main frame would give them for the current workspace.
struct HostAnswers : ICustomerTabHost
{
    bool canRename = false;
    bool canClose = false;
    std::vector<int> closeAsked;
    bool CanRenameCurrentWorkspace() override { return canRename; }
    bool CanCloseTab(int index, bool) override
    {
        closeAsked.push_back(index);
        return canClose;
    }
};

class TabStrip : public ::testing::Test
{
protected:
    TabStrip()
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, wxS("tab strip"), wxDefaultPosition, wxSize(640, 120));
        // A panel between frame and strip, so the frame does not stretch the strip over itself.
        wxPanel* client = new wxPanel(m_frame);
        m_bar = new CTabDlgBar(client, m_context, m_mainFrame.GetSafeHwnd(), &m_host);
        m_bar->SetSize(0, 0, 640, CTabDlgBar::BarHeight);
        m_frame->Show();
    }
    ~TabStrip() override { m_frame->Destroy(); }

    CColorTabCtrl& Tabs() { return *m_bar->GetTabControl(); }

    CString Label(int index)
    {
        CString text;
        EXPECT_TRUE(m_bar->GetTabText(text, index));
        return text;
    }

    int Count(UINT message, WPARAM wParam = 0)
    {
        while (CMessageRouter::Global().PumpPending() > 0) {
        }
        int count = 0;
        for (const Message& m : m_received)
            count += m.message == message && m.wParam == wParam ? 1 : 0;
        return count;
    }

    void Key(int code, int modifiers = wxMOD_NONE)
    {
        wxWindow* focus = wxWindow::FindFocus();
        ASSERT_NE(nullptr, focus);
        wxKeyEvent event(wxEVT_KEY_DOWN);
        event.m_keyCode = code;
        event.m_shiftDown = (modifiers & wxMOD_SHIFT) != 0;
        event.SetEventObject(focus);
        focus->ProcessWindowEvent(event);
    }

    // The strip as it shows: its own background and line, the tab control eight pixels down
    // (cut at the strip's edge), and the close button on it.
    wxImage Picture()
    {
        const wxSize size = m_bar->GetClientSize();
        wxBitmap bitmap(size, 24);
        {
            wxMemoryDC dc(bitmap);
            m_bar->Render(dc);
            const wxPoint at = Tabs().GetPosition();
            dc.SetDeviceOrigin(at.x, at.y);
            Tabs().Render(dc);
            CVRLinkButton* close = Tabs().GetCloseButton();
            if (close->IsShown()) {
                dc.SetDeviceOrigin(at.x + close->GetPosition().x, at.y + close->GetPosition().y);
                close->Render(dc);
            }
        }
        return bitmap.ConvertToImage();
    }

    vel::test::FakeShellContext m_context;
    HostAnswers m_host;
    std::vector<Message> m_received;
    CMessageTarget m_mainFrame{[this](UINT message, WPARAM wParam, LPARAM lParam) {
        m_received.push_back({message, wParam, lParam});
        return LRESULT(0);
    }};
    wxFrame* m_frame = nullptr;
    CTabDlgBar* m_bar = nullptr;
};

TEST_F(TabStrip, StartsWithCustomerOneSelectedBeforeTheAddTab)
{
    EXPECT_EQ(2, m_bar->GetTabCount());
    EXPECT_EQ(0, m_bar->GetCurSel());
    EXPECT_TRUE(m_bar->HasAddTab());
    EXPECT_FALSE(m_bar->IsAddTabSelected());
    EXPECT_EQ(CString(L"    Kunde 1    "), Label(0));
    EXPECT_EQ(CString(L"  "), Label(1));
    EXPECT_TRUE(m_bar->HasTabLabel(L"    Kunde 1    "));
    EXPECT_FALSE(m_bar->HasTabLabel(L"Kunde 1"));
    CString current;
    EXPECT_TRUE(m_bar->GetCurrentTabText(current));
    EXPECT_EQ(CString(L"    Kunde 1    "), current);
    EXPECT_EQ(0, Count(UM_TABCHANGED));
}

TEST_F(TabStrip, AddingRenamingAndSelectingTellTheMainFrameOnlyOfLoudSelections)
{
    EXPECT_EQ(1, m_bar->AddTab(L""));
    EXPECT_EQ(CString(L"    Kunde 2    "), Label(1));
    EXPECT_EQ(0, m_bar->GetCurSel()) << "added without the select flag";
    EXPECT_EQ(2, m_bar->AddTab(L"Meier", -1, true));
    EXPECT_EQ(2, m_bar->GetCurSel());
    EXPECT_EQ(4, m_bar->GetTabCount());
    EXPECT_EQ(CString(L"  "), Label(3)) << "the add tab stays last";
    EXPECT_EQ(0, Count(UM_TABCHANGED)) << "a selecting add is silent";

    m_bar->SelectTab(0, false);
    EXPECT_EQ(1, Count(UM_TABCHANGED));
    m_bar->SelectTab(0, false);  // already selected
    m_bar->SelectTab(-1, false);
    m_bar->SelectTab(4, false);
    m_bar->SelectTab(1, true);
    EXPECT_EQ(1, Count(UM_TABCHANGED));
    EXPECT_EQ(1, m_bar->GetCurSel());

    EXPECT_TRUE(m_bar->RenameTab(L"Schulz"));
    EXPECT_EQ(CString(L"    Schulz    "), Label(1));
    EXPECT_TRUE(m_bar->RenameTab(L"Kunde 7", 2));
    EXPECT_FALSE(m_bar->RenameTab(L"Niemand", 9));
    EXPECT_EQ(1, m_bar->FindTab(L"Schulz"));
    EXPECT_EQ(2, m_bar->FindTab(L"Kunde 7"));
    EXPECT_EQ(-1, m_bar->FindTab(L"schulz"));

    // The naming balloon renames the selected tab through the strip's message target; a new tab
    // (wParam 1) is the main frame's business.
    const CString cut = CString(L'n', 50) + L"...";
    SendMessage(m_bar->GetSafeHwnd(), UM_OPENCUSTOMERTAB, 2, reinterpret_cast<LPARAM>(&cut));
    EXPECT_EQ(CString(L"    ") + cut + L"    ", Label(1));
    const CString other = L"Other";
    SendMessage(m_bar->GetSafeHwnd(), UM_OPENCUSTOMERTAB, 1, reinterpret_cast<LPARAM>(&other));
    EXPECT_EQ(-1, m_bar->FindTab(L"Other"));
}

TEST_F(TabStrip, ClosingSelectsANeighbourSilentlyAndNumbersDoNotFillGaps)
{
    m_bar->AddTab(L"");
    m_bar->AddTab(L"");  // Kunde 1, 2, 3 and the add tab
    m_bar->SelectTab(1, true);
    EXPECT_EQ(1, m_bar->CloseTab());
    EXPECT_EQ(1, m_bar->GetCurSel()) << "the tab that moved into the place";
    EXPECT_EQ(CString(L"    Kunde 3    "), Label(1));
    EXPECT_EQ(2, m_bar->AddTab(L""));
    EXPECT_EQ(CString(L"    Kunde 4    "), Label(2)) << "3 exists, 2 is not reused";

    EXPECT_EQ(2, m_bar->CloseTab(2));
    EXPECT_EQ(1, m_bar->GetCurSel()) << "the last customer closed: the one before it";
    EXPECT_EQ(1, m_bar->CloseTab(-1, true));
    EXPECT_EQ(-1, m_bar->GetCurSel()) << "told not to select";
    EXPECT_EQ(0, Count(UM_TABCHANGED));

    // One customer and the add tab: the strip closes it (the host prevents that case); with the
    // add tab alone there is nothing to close.
    EXPECT_EQ(0, m_bar->CloseTab(0));
    EXPECT_EQ(1, m_bar->GetTabCount());
    EXPECT_EQ(-1, m_bar->CloseTab(0));
}

TEST_F(TabStrip, CloseButtonSitsOnTheSelectedTabAndAsksTheMainFrameToClose)
{
    m_bar->AddTab(L"Meier", -1, true);
    ASSERT_TRUE(m_bar->ShowCloseButton(true));
    CVRLinkButton* close = Tabs().GetCloseButton();
    ASSERT_NE(nullptr, close);
    EXPECT_EQ(CColorTabCtrl::CloseButtonId, close->GetId());
    EXPECT_EQ(wxSize(13, 13), close->GetSize());
    const wxRect tab = Tabs().GetItemRect(1);
    EXPECT_EQ(tab.GetRight() + 1 - 10 - 13, close->GetPosition().x);
    EXPECT_EQ(tab.GetTop() + tab.GetHeight() / 2 - 6, close->GetPosition().y);

    wxCommandEvent click(wxEVT_BUTTON, CColorTabCtrl::CloseButtonId);
    click.SetEventObject(close);
    close->ProcessWindowEvent(click);
    EXPECT_EQ(1, Count(UM_CLOSETABREQUEST));

    // On the add tab the button stays where it was.
    m_bar->SelectTab(2, true);
    EXPECT_TRUE(m_bar->IsAddTabSelected());
    EXPECT_FALSE(m_bar->ShowCloseButton(true));
    EXPECT_TRUE(close->IsShown());
    m_bar->SelectTab(0, true);
    EXPECT_FALSE(m_bar->ShowCloseButton(false));
    EXPECT_FALSE(close->IsShown());
}

TEST_F(TabStrip, TheKeyboardAloneSelectsTabsAndOpensTheNewCustomerBalloon)
{
    m_bar->AddTab(L"Meier");
    Tabs().SetFocus();
    ASSERT_TRUE(vel::test::RunLoopUntil([&] { return wxWindow::FindFocus() == &Tabs(); }));

    Key(WXK_RIGHT);
    EXPECT_EQ(1, m_bar->GetCurSel());
    EXPECT_EQ(1, Count(UM_TABCHANGED));
    Key(WXK_LEFT);
    Key(WXK_LEFT);  // nothing before the first tab
    EXPECT_EQ(0, m_bar->GetCurSel());
    EXPECT_EQ(2, Count(UM_TABCHANGED));

    Key(WXK_RETURN);  // Enter on a customer tab does nothing
    EXPECT_FALSE(m_bar->GetBalloon()->IsShown());
    Key(WXK_RIGHT);
    Key(WXK_RIGHT);
    EXPECT_TRUE(m_bar->IsAddTabSelected());
    Key(WXK_RIGHT);  // nothing after the add tab
    EXPECT_EQ(4, Count(UM_TABCHANGED));
    Key(WXK_RETURN);
    EXPECT_TRUE(m_bar->GetBalloon()->IsShown());

    // A click on the strip puts the balloon away.
    wxMouseEvent press(wxEVT_LEFT_DOWN);
    press.SetPosition(wxPoint(2, 2));
    m_bar->ProcessWindowEvent(press);
    EXPECT_FALSE(m_bar->GetBalloon()->IsShown());
    // A real click also gives the tabs the focus back, which the balloon's edit had taken.
    Tabs().SetFocus();

    // The menu key on the add tab opens the balloon, never the menu.
    Key(WXK_MENU);
    EXPECT_TRUE(m_bar->GetBalloon()->IsShown());
}

TEST_F(TabStrip, TheMenuGreysWhatTheHostRefuses)
{
    struct Case
    {
        bool canRename, canClose;
    };
    for (const Case c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
        m_host.canRename = c.canRename;
        m_host.canClose = c.canClose;
        const std::unique_ptr<wxMenu> menu = m_bar->CreateTabMenu();
        EXPECT_EQ(nullptr, menu->FindItem(CTabDlgBar::MenuNewCustomer)) << "the add tab stands for it";
        ASSERT_NE(nullptr, menu->FindItem(CTabDlgBar::MenuRename));
        EXPECT_EQ(c.canRename, menu->IsEnabled(CTabDlgBar::MenuRename));
        EXPECT_EQ(c.canClose, menu->IsEnabled(CTabDlgBar::MenuClose));
        EXPECT_EQ(wxS("Umbenennen"), menu->GetLabelText(CTabDlgBar::MenuRename));
        EXPECT_EQ(wxS("Schließen"), menu->GetLabelText(CTabDlgBar::MenuClose));
        EXPECT_EQ(wxS("Abbrechen"), menu->GetLabelText(wxID_CANCEL));
    }
    EXPECT_EQ(0, m_host.closeAsked.back()) << "asked for the selected tab";

    Tabs().ShowAddTab(false);
    const std::unique_ptr<wxMenu> menu = m_bar->CreateTabMenu();
    ASSERT_NE(nullptr, menu->FindItem(CTabDlgBar::MenuNewCustomer));
    EXPECT_EQ(wxS("Neuer Kunde"), menu->GetLabelText(CTabDlgBar::MenuNewCustomer));
}

TEST_F(TabStrip, MenuChoicesReachTheMainFrame)
{
    m_bar->RunMenuCommand(CTabDlgBar::MenuClose);
    m_bar->RunMenuCommand(CTabDlgBar::MenuNewCustomer);
    m_bar->RunMenuCommand(CTabDlgBar::MenuCancel);
    EXPECT_EQ(1, Count(WM_COMMAND, CTabDlgBar::IdFileClose));
    EXPECT_EQ(1, Count(WM_COMMAND, CTabDlgBar::IdFileNew));
    EXPECT_EQ(2u, m_received.size());
    m_bar->RunMenuCommand(CTabDlgBar::MenuRename);
    EXPECT_TRUE(m_bar->GetBalloon()->IsShown());
}

TEST_F(TabStrip, SettingsButtonOpensTheSettingsOnlyWhileNotBusy)
{
    CVRLinkButton* settings = m_bar->GetSettingsButton();
    EXPECT_EQ(CTabDlgBar::SettingsButtonId, settings->GetId());
    EXPECT_TRUE(settings->HasIcon());
    wxCommandEvent click(wxEVT_BUTTON, CTabDlgBar::SettingsButtonId);
    click.SetEventObject(settings);
    settings->ProcessWindowEvent(click);
    EXPECT_EQ(1, Count(UM_OPENSETTINGS));
    m_bar->SetSettingsButtonState(true);
    EXPECT_FALSE(settings->IsEnabled());
    settings->ProcessWindowEvent(click);
    EXPECT_EQ(1, Count(UM_OPENSETTINGS));
    m_bar->SetSettingsButtonState(false);
    EXPECT_TRUE(settings->IsEnabled());
}

TEST_F(TabStrip, PictureShowsTheSelectedTabInDarkBlueOnWhite)
{
    m_bar->AddTab(L"");
    m_bar->AddTab(L"Meier", -1, true);
    ASSERT_TRUE(m_bar->ShowCloseButton(true));
    const wxImage picture = Picture();
    KeepScreenshot(picture, "tab-strip.png");

    const int offset = Tabs().GetPosition().y;
    const wxRect selected = Tabs().GetItemRect(2);
    const wxRect other = Tabs().GetItemRect(1);
    EXPECT_EQ(*wxWHITE, PixelAt(picture, 2, 2)) << "white above the tabs";
    // Outlines: the selected tab dark blue, the others grey; the fill starts at the bottom.
    EXPECT_EQ(wxColour(0, 0, 153), PixelAt(picture, selected.x + 5, selected.y + offset));
    EXPECT_EQ(wxColour(102, 102, 102), PixelAt(picture, other.x + 5, other.y + offset));
    const int bottom = selected.GetBottom() + 1 + 4 + offset;
    EXPECT_EQ(wxColour(229, 232, 239), PixelAt(picture, selected.x + 3, bottom - 1));
    EXPECT_EQ(wxColour(243, 243, 243), PixelAt(picture, other.x + 3, bottom - 1));
    // The base line runs dark blue along the strip's lowest row, open under the selected tab.
    EXPECT_EQ(picture.GetHeight() - 1, bottom);
    EXPECT_EQ(wxColour(0, 0, 153), PixelAt(picture, other.x + 3, bottom));
    EXPECT_EQ(wxColour(229, 232, 239), PixelAt(picture, selected.x + 3, bottom));
    EXPECT_EQ(wxColour(0, 0, 153), PixelAt(picture, Tabs().GetSize().x - 2, bottom));
}

// The selected tab takes the widget caption colour while the switches say so; a login or the end
// of the web booking mask changes them and says so with AgentChanged, which the strip follows.
TEST_F(TabStrip, AChangeOfTheSwitchesRepaintsTheSelectedTabInItsNewFill)
{
    // The strip's first drawing is done before the paints are counted.
    ASSERT_TRUE(vel::test::RunLoopUntilLaidOut()) << "the strip was not drawn";
    int paints = 0;
    Tabs().Bind(wxEVT_PAINT, [&paints](wxPaintEvent& event) {
        ++paints;
        event.Skip();
    });
    const int offset = Tabs().GetPosition().y;
    const wxRect selected = Tabs().GetItemRect(0);
    const int bottom = selected.GetBottom() + 1 + 4 + offset;
    ASSERT_EQ(wxColour(229, 232, 239), PixelAt(Picture(), selected.x + 3, bottom - 1));

    m_context.switches.m_dwSwitches |= CColorTabCtrl::CaptionFillSwitch;
    m_context.notices.Publish(EAppNotice::AgentChanged);
    EXPECT_TRUE(RunLoopUntil(
        [&paints] {
            CMessageRouter::Global().PumpPending();
            return paints > 0;
        },
        5s))
        << "the strip is drawn anew";
    EXPECT_EQ(wxColour(221, 231, 249), PixelAt(Picture(), selected.x + 3, bottom - 1));
}

}  // namespace
