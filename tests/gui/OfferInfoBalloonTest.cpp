// The offer info balloon on screen: its shape, colours and layout with and without the notice,
// and its fading once the cursor stays away.
#include "shell/ui/OfferInfoBalloon.h"

#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/stattext.h>

#include <chrono>
#include <filesystem>
#include <optional>

#include "platform/wx/WxConversions.h"
#include "support/ChildProcess.h"
#include "support/TempHome.h"
#include "support/gui/GridWaits.h"
#include "support/gui/WxTestSupport.h"
#include "support/gui/XTools.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using korvell::balloons::COfferInfoBalloon;
using vel::test::ChildProcess;
using vel::test::PixelAt;
using vel::test::RunLoopUntil;
using vel::test::RunTool;

namespace {

constexpr COLORREF kBody = RGB(229, 232, 237);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);

class OfferInfoBalloonTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!ChildProcess::FindInPath("import") || !ChildProcess::FindInPath("xdotool"))
            GTEST_SKIP() << "xdotool and ImageMagick's import are needed";
        RunTool("xdotool", {"mousemove", "5", "5"});
    }

    wxStaticText* Label(int id) const { return static_cast<wxStaticText*>(m_balloon.FindWindow(id)); }

    // The screen as it is now, after the balloon had time to paint.
    std::optional<wxImage> CaptureScreen(const char* name)
    {
        if (!vel::test::ReadyForPicture()) {
            ADD_FAILURE() << "the balloon was not shown and painted";
            return std::nullopt;
        }
        vel::test::Screenshot(name);
        const fs::path file = m_home.Root() / "screen.png";
        if (!RunTool("import", {"-window", "root", file.string()}))
            return std::nullopt;
        wxImage image;
        if (!image.LoadFile(file.string(), wxBITMAP_TYPE_PNG))
            return std::nullopt;
        return image;
    }

    // Whether any pixel of the control's screen rectangle has the colour.
    static bool HasColourIn(const wxImage& screen, const wxWindow* control, COLORREF colour)
    {
        const wxRect rect = control->GetScreenRect();
        for (int y = rect.y; y < rect.GetBottom(); ++y)
            for (int x = rect.x; x < rect.GetRight(); ++x)
                if (FromWxColour(PixelAt(screen, x, y)) == colour)
                    return true;
        return false;
    }

    vel::test::TempHome m_home;
    COfferInfoBalloon m_balloon;
};

TEST_F(OfferInfoBalloonTest, WithTheNoticeTheRedLineStandsBetweenCaptionAndInfo)
{
    m_balloon.SetOfferInfo(true, L"hp", L"Rail&Fly,Zug", L"PMI123", L"DZ", L"Pauschal", L"Doppelzimmer");
    const RECT cell{500, 480, 700, 500};
    m_balloon.PopUpKeepVisible(POINT{600, 490}, cell);
    ASSERT_TRUE(m_balloon.IsShown());
    EXPECT_FALSE(m_balloon.InfoText().IsEmpty());

    wxStaticText* caption = Label(COfferInfoBalloon::IDC_CAPTION);
    wxStaticText* notice = Label(COfferInfoBalloon::IDC_NOTICE);
    wxStaticText* info = Label(COfferInfoBalloon::IDC_INFO);
    EXPECT_EQ(caption->GetLabel(), wxString("Angebots-Info"));
    EXPECT_TRUE(caption->GetFont().GetWeight() == wxFONTWEIGHT_BOLD);
    EXPECT_TRUE(notice->IsShown());
    EXPECT_EQ(notice->GetPosition(), wxPoint(5, caption->GetSize().y + 5));
    EXPECT_EQ(info->GetPosition(), wxPoint(5, notice->GetRect().GetBottom() + 1 + 5));
    EXPECT_TRUE(info->GetLabel().Contains("Verpflegung: Halbpension"));

    // Above the point (room enough), pointer at the lower left: its tip at the cell's centre.
    const wxRect window = m_balloon.GetScreenRect();
    EXPECT_EQ(window.x, 600 - 18);
    EXPECT_EQ(window.GetBottom() + 1, 490);
    EXPECT_EQ(window.width, m_balloon.Geometry().Width() + 18);

    const auto screen = CaptureScreen("offer-info-balloon-notice");
    ASSERT_TRUE(screen);
    const wxRect content = m_balloon.Content()->GetScreenRect();
    EXPECT_EQ(FromWxColour(PixelAt(*screen, content.GetRight(), content.y)), kBody) << "the body";
    EXPECT_EQ(FromWxColour(PixelAt(*screen, window.x, content.y + content.height / 2)), kBlack) << "the border";
    EXPECT_TRUE(HasColourIn(*screen, notice, kRed)) << "the notice is red";
    EXPECT_FALSE(HasColourIn(*screen, info, kRed));
    // Outside the shape, right of the pointer below the body, the desktop shows through.
    EXPECT_NE(FromWxColour(PixelAt(*screen, window.GetRight() - 2, window.GetBottom() - 2)), kBody);
}

TEST_F(OfferInfoBalloonTest, WithoutTheNoticeTheInfoFollowsTheCaption)
{
    m_balloon.SetOfferInfo(false, L"AI", nullptr, nullptr, L"EZ", nullptr, nullptr);
    m_balloon.PopUpKeepVisible(POINT{300, 20}, RECT{250, 10, 350, 30});
    ASSERT_TRUE(m_balloon.IsShown());
    wxStaticText* caption = Label(COfferInfoBalloon::IDC_CAPTION);
    EXPECT_FALSE(Label(COfferInfoBalloon::IDC_NOTICE)->IsShown());
    EXPECT_EQ(Label(COfferInfoBalloon::IDC_INFO)->GetPosition(), wxPoint(5, caption->GetSize().y + 5));

    // Near the top of the screen it hangs below the point, pointer on top.
    const wxRect window = m_balloon.GetScreenRect();
    EXPECT_EQ(window.y, 20);
    EXPECT_EQ(m_balloon.Content()->GetPosition().y, 27);

    const auto screen = CaptureScreen("offer-info-balloon-plain");
    ASSERT_TRUE(screen);
    const wxRect content = m_balloon.Content()->GetScreenRect();
    EXPECT_EQ(FromWxColour(PixelAt(*screen, content.GetRight(), content.GetBottom())), kBody);
    EXPECT_EQ(FromWxColour(PixelAt(*screen, window.x + 100, window.GetBottom())), kBlack) << "the lower border";
}

TEST_F(OfferInfoBalloonTest, FadesAndHidesWhenTheCursorStaysAwayAndComesBackOnPopUp)
{
    m_balloon.SetOfferInfo(false, L"VP", nullptr, nullptr, nullptr, nullptr, nullptr);
    m_balloon.PopUpKeepVisible(POINT{600, 600}, RECT{560, 590, 640, 610});
    ASSERT_TRUE(m_balloon.IsShown());
    // 11 watch ticks of 200 ms, then 26 fade steps of 50 ms.
    EXPECT_TRUE(RunLoopUntil([&] { return !m_balloon.IsShown(); }, 8s));
    EXPECT_LT(m_balloon.Fade().Alpha(), 10);

    // Hidden, not destroyed: a new pop-up shows it opaque; a changed offer hides it again.
    m_balloon.PopUpKeepVisible(POINT{600, 600}, RECT{560, 590, 640, 610});
    EXPECT_TRUE(m_balloon.IsShown());
    EXPECT_EQ(m_balloon.Fade().Alpha(), 255);
    m_balloon.SetOfferInfo(false, L"LP", nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_FALSE(m_balloon.IsShown());
}

TEST_F(OfferInfoBalloonTest, TheCursorInTheKeepVisibleRectangleKeepsItOpaque)
{
    m_balloon.SetOfferInfo(false, L"VP", nullptr, nullptr, nullptr, nullptr, nullptr);
    m_balloon.PopUpKeepVisible(POINT{600, 600}, RECT{560, 590, 640, 610});
    RunTool("xdotool", {"mousemove", "630", "605"});  // in the rectangle, below the balloon
    EXPECT_FALSE(RunLoopUntil([&] { return !m_balloon.IsShown() || m_balloon.Fade().Alpha() < 255; }, 3s));
    EXPECT_TRUE(m_balloon.IsCursorInside());
}

}  // namespace
