// The product comparison dialog against the test server's comparison and vacancy services: the
// measured columns, the first check and the batches of three, a product without id that must not
// stop the checks, the vacancy balloon over a status icon, scrolling, clicks on columns and room
// links, and the keyboard (Tab through the foot row, Enter on the transfer, Escape).
#include "offers/ui/ProduktVergleich.h"

#include <gtest/gtest.h>
#include <json/json.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/scrolbar.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

#include "GridTestSupport.h"
#include "common/DeploymentSettings.h"
#include "common/ShellExecute.h"
#include "common/RequestService.h"
#include "common/WindowMessageIds.h"
#include "export/ExportOutcomes.h"
#include "net/UrlDirectory.h"
#include "offers/ui/ComparisonFonts.h"
#include "offers/ui/VacancyInfoBalloon.h"
#include "server/ProductComparisonEndpoints.h"
#include "server/TestServer.h"
#include "server/VacancyCheckEndpoints.h"
#include "support/Patience.h"
#include "support/ChildProcess.h"
#include "support/LoopbackAgent.h"
#include "support/RecordingShell.h"
#include "support/gui/LoopWaits.h"
#include "support/gui/WxTestSupport.h"
#include "support/gui/XTools.h"
#include "shell/ui/ColourButton.h"

using namespace std::chrono_literals;
using vel::test::RunLoopUntil;

namespace {

using Answer = CProductComparisonAnswer;

struct SHandOver
{
    UINT message = 0;
    CString text;
    COfferRecord record;
};

class ProductComparisonTest : public vel::test::GridTestBase
{
protected:
    void SetUp() override
    {
        RegisterProductComparisonEndpoints(m_server);
        RegisterVacancyCheckEndpoints(m_server);
        m_server.Start();
        vel::test::UseLoopbackServer(m_server.Port());
        SetBuiltInCredential(SDeploymentSettings{}.basicCredential);
        std::ifstream file(std::string(VEL_TEST_DATA_DIR) + "/login/minimal.json");
        Json::Value login;
        file >> login;
        login["country"] = "de";
        login["kid"] = 123456;
        login["kid_original"] = 4242;
        login["cid"] = "CID-9";
        m_app.MutableAgent().m_session.ParseLoginJson(login);
        m_app.MutableAgent().SetSessionId(L"SESSION42");
        m_app.MutableAgent().m_strCountry = L"DE";
        m_app.MutableProgram().m_strLanguage = L"LANG_GERMAN";
        m_app.MutableProgram().m_strVersion = L"5.5.9.1937";
        m_frame->Show();
    }

    void TearDown() override
    {
        if (m_dialog != nullptr)
            m_dialog->Destroy();
        m_dialog = nullptr;
        wxTheApp->ProcessIdle();
    }

    // Opens the comparison of offer `offerId` and waits for its answer.
    void Open(const wchar_t* offerId, const wchar_t* travelType = L"654")
    {
        SProductComparisonSetup setup;
        setup.parent = m_frame;
        setup.owner = m_owner.GetSafeHwnd();
        setup.travelType = travelType;
        setup.request.kind = 2;
        setup.request.caption = L"Produktvergleich - Hotel Playa Sol, 4* - Mallorca";
        setup.request.requestText = L"&KID=123456&VRF_ProduktVG=1";
        setup.request.offer.OfferID = offerId;
        setup.request.offer.hfl = L"FRA";
        setup.request.offer.zfl = L"PMI";
        setup.request.offer.personen = L"25;25";
        setup.request.departure = 1798156800;  // 24.12.2026
        setup.request.duration = 7;
        setup.request.operatorSetBits = 5;
        m_dialog = new CProduktVergleich(m_app.OffersContext(), setup);
        m_dialog->Show();
        m_dialog->SendRequest();
        ASSERT_TRUE(RunLoopUntil([&] { return m_dialog->GetState() != CProduktVergleich::EState::Waiting; }, 10s));
        ASSERT_GT(m_dialog->Answer().ProductCount(), 0);
    }

    const Json::Value& Product(int index) const { return *m_dialog->Answer().Product(index); }
    bool Checked(int index) const { return !Answer::JsonText(Product(index), "BA_Meldung").IsEmpty(); }
    bool WaitForChecks(int next)
    {
        return RunLoopUntil(
            [&] {
                return m_dialog->Answer().NextCheck() >= next &&
                    m_dialog->GetState() == CProduktVergleich::EState::Idle;
            },
            10s);
    }
    template <class T> T* Control(int id) const { return dynamic_cast<T*>(m_dialog->FindWindow(id)); }
    void Click(int id) const
    {
        wxCommandEvent click(wxEVT_BUTTON, id);
        click.SetEventObject(m_dialog->FindWindow(id));
        m_dialog->FindWindow(id)->GetEventHandler()->ProcessEvent(click);
    }
    void Mouse(wxEventType type, const wxPoint& point) const
    {
        wxMouseEvent event(type);
        event.SetPosition(point);
        event.SetEventObject(m_dialog);
        m_dialog->GetEventHandler()->ProcessEvent(event);
    }
    wxPoint LinkOf(int index) const
    {
        const Json::Value& product = Product(index);
        return {(product["LCodeX1"].asInt() + product["LCodeX2"].asInt()) / 2,
            (product["LCodeY1"].asInt() + product["LCodeY2"].asInt()) / 2};
    }
    // Until what the dialog's input queued is handled and GTK has drawn the change.
    void Settle() const
    {
        EXPECT_TRUE(vel::test::RunLoopUntilInputHandled()) << "the dialog's input was not handled";
        EXPECT_TRUE(vel::test::RunLoopUntilFramesPainted()) << "the dialog was not painted anew";
    }

    // Keys typed into the dialog once it has the keyboard, each once the program has handled the
    // one before.
    void TypeKeys(const std::vector<std::string>& keys)
    {
        ASSERT_TRUE(vel::test::FocusTopLevel(*m_dialog)) << "the dialog did not get the keyboard";
        EXPECT_TRUE(vel::test::PressKeysFromThread(keys)) << "the keys were not all handled";
        Settle();
    }

    CTestServer m_server;
    CProduktVergleich* m_dialog = nullptr;
    std::vector<SHandOver> m_handOvers;
    CMessageTarget m_owner{[this](UINT message, WPARAM, LPARAM lParam) -> LRESULT {
        SHandOver handOver;
        handOver.message = message;
        if (message == UM_SCEXPORT)
            handOver.record = *reinterpret_cast<const COfferRecord*>(lParam);
        else
            handOver.text = *reinterpret_cast<const CString*>(lParam);
        m_handOvers.push_back(handOver);
        return message == UM_CRSEXPORTREQUEST ? m_exportStarts : 0;
    }};
    LRESULT m_exportStarts = 0;  // what the owner answers an export request: 1 started, 0 refused
};

TEST_F(ProductComparisonTest, OpensMeasuredAndChecksTheFirstProduct)
{
    // 1004: the base and four alternatives; the base is available.
    Open(L"1004");
    ASSERT_TRUE(WaitForChecks(1));
    const CProductComparisonAnswer& answer = m_dialog->Answer();
    const SComparisonMetrics& m = m_dialog->Metrics();
    ASSERT_EQ(answer.ProductCount(), 5);
    EXPECT_EQ(answer.BaseIndex(), 0);
    EXPECT_EQ(m_dialog->SelectedProduct(), 0);

    // Columns wider than every text they show, labels wider than every category name.
    const CComparisonFonts fonts;
    for (int i = 0; i < answer.ProductCount(); ++i) {
        for (const char* member : {"ProductCode_DISPLAY", "Price", "OfferHeadline"})
            EXPECT_GT(m.columnWidth, fonts.Measure(EComparisonFont::Bold, Answer::JsonText(Product(i), member)).cx);
        EXPECT_GT(m.columnWidth, fonts.Measure(EComparisonFont::Normal, Answer::RoomLine(Product(i), L"DE")).cx);
    }
    for (const std::string& name : answer.GetCategoryNames())
        EXPECT_GT(m.labelWidth, fonts.Measure(EComparisonFont::Bold, CString(Utf8ToWide(name))).cx);
    EXPECT_GE(m_dialog->GetClientSize().x, m.minimumWidth);
    EXPECT_GE(m_dialog->GetClientSize().x, m.labelWidth + m.columnWidth * m_dialog->VisibleColumns());

    // The UTF-8 answer reaches the products unchanged.
    EXPECT_EQ(Answer::JsonText(Product(0), "Room").Std(), L"Doppelzimmer Kraków");
    EXPECT_EQ(Answer::JsonText(Product(0), "OfferHeadline").Std(), L"Basis - Angebot");
    EXPECT_EQ(Answer::JsonText(Product(1), "OfferHeadline").Std(), L"1. Alternativ-Angebot");

    // Only the first product was checked; the check button offers the next ones.
    EXPECT_EQ(Product(0)["VakanzStatus"].asInt(), 1);
    EXPECT_TRUE(Answer::JsonText(Product(0), "TotalPrice").Std().ends_with(L" Gesamtpreis"));
    EXPECT_FALSE(Answer::JsonText(Product(0), "FlightTimes").IsEmpty());
    EXPECT_FALSE(Checked(1));
    EXPECT_TRUE(m_dialog->FindWindow(CProduktVergleich::IDC_CHECK_MORE)->IsEnabled());
    EXPECT_TRUE(m_dialog->FindWindow(CProduktVergleich::IDC_TRANSFER)->IsEnabled());

    // The picture: the title band, the selected base column's green headline.
    m_dialog->Refresh();
    m_dialog->Update();
    Settle();
    const wxImage picture = m_dialog->Picture().ConvertToImage();
    ASSERT_TRUE(picture.IsOk());
    EXPECT_EQ(vel::test::PixelAt(picture, m.labelWidth + 60, 2), wxColour(0xFF, 0xCC, 0x66));
    EXPECT_EQ(
        vel::test::PixelAt(picture, m.labelWidth + 4, m.headerHeight + m.infoHeight + 3), wxColour(0xBE, 0xE3, 0xBE));
    EXPECT_EQ(vel::test::PixelAt(picture, 3, m.headerHeight + m.infoHeight + m.headlineHeight + 20),
        wxColour(0xFD, 0xF3, 0xCD));
    vel::test::KeepScreenshot(picture, "product-comparison.png");
    vel::test::Screenshot("product-comparison-screen");
}

TEST_F(ProductComparisonTest, CheckButtonChecksTheNextThree)
{
    Open(L"1004");
    ASSERT_TRUE(WaitForChecks(1));
    Click(CProduktVergleich::IDC_CHECK_MORE);
    EXPECT_FALSE(m_dialog->FindWindow(CProduktVergleich::IDC_CHECK_MORE)->IsEnabled());
    ASSERT_TRUE(WaitForChecks(4));
    EXPECT_TRUE(Checked(1) && Checked(2) && Checked(3));
    EXPECT_FALSE(Checked(4));
    // Alternative 1 is booked out, alternative 2 on request.
    EXPECT_EQ(Answer::JsonText(Product(1), "TotalPrice").Std(), L"X ausgebucht");
    EXPECT_TRUE(Answer::JsonText(Product(2), "TotalPrice").Std().ends_with(L" - Auf Anfrage"));
    EXPECT_TRUE(m_dialog->FindWindow(CProduktVergleich::IDC_CHECK_MORE)->IsEnabled());
    Click(CProduktVergleich::IDC_CHECK_MORE);
    ASSERT_TRUE(WaitForChecks(5));
    EXPECT_TRUE(Checked(4));
    vel::test::KeepScreenshot(m_dialog->Picture().ConvertToImage(), "product-comparison-checked.png");
}

TEST_F(ProductComparisonTest, ProductWithoutIdDoesNotStopTheChecks)
{
    // 1024: four alternatives, the second of them (product 2) without "KLOfferID".
    Open(L"1024");
    ASSERT_TRUE(WaitForChecks(1));
    ASSERT_FALSE(Product(2).isMember("KLOfferID"));
    Click(CProduktVergleich::IDC_CHECK_MORE);
    ASSERT_TRUE(WaitForChecks(4)) << "the checks stopped at the product without id";
    EXPECT_TRUE(Checked(1));
    EXPECT_FALSE(Checked(2));
    EXPECT_TRUE(Checked(3));
    EXPECT_TRUE(m_dialog->FindWindow(CProduktVergleich::IDC_CHECK_MORE)->IsEnabled());
}

TEST_F(ProductComparisonTest, AFailedCheckLeavesItsProductAndTheOthersAreStillChecked)
{
    m_server.SetFault(CVacancyCheckEndpoints::kPath, {EFaultKind::Status500, 0ms, 1});
    Open(L"1004");
    ASSERT_TRUE(WaitForChecks(1));
    EXPECT_FALSE(Checked(0));
    ASSERT_TRUE(m_dialog->FindWindow(CProduktVergleich::IDC_CHECK_MORE)->IsEnabled());
    Click(CProduktVergleich::IDC_CHECK_MORE);
    ASSERT_TRUE(WaitForChecks(4));
    EXPECT_TRUE(Checked(1) && Checked(2) && Checked(3));
}

TEST_F(ProductComparisonTest, RestingOnACheckedStatusIconShowsTheVacancyBalloon)
{
    Open(L"1004");
    ASSERT_TRUE(WaitForChecks(1));
    m_dialog->Raise();
    Settle();
    // The grey icon of an unchecked alternative opens nothing.
    const wxPoint grey(m_dialog->StatusIconX(1) + 7, m_dialog->StatusIconY() + 7);
    EXPECT_EQ(m_dialog->HitStatusIcon(grey), -1);
    Mouse(wxEVT_MOTION, grey);
    // Nothing is to come, so nothing can be waited for: the loop runs past the balloon's delay
    // (half a second), in which a balloon would have opened.
    RunLoopUntil([] { return false; }, 800ms);
    EXPECT_EQ(m_dialog->Balloon(), nullptr);

    const wxPoint blue(m_dialog->StatusIconX(0) + 7, m_dialog->StatusIconY() + 7);
    EXPECT_EQ(m_dialog->HitStatusIcon(blue), 0);
    Mouse(wxEVT_MOTION, blue);
    ASSERT_TRUE(RunLoopUntil([&] { return m_dialog->Balloon() != nullptr && m_dialog->Balloon()->IsShown(); }, 3s));
    using Balloon = korvell::balloons::CVacancyInfoBalloon;
    EXPECT_EQ(m_dialog->Balloon()->Text(Balloon::IDC_TEXT_NOTICE).Std(), L"Plätze frei");
    EXPECT_EQ(m_dialog->Balloon()->Text(Balloon::IDC_TEXT_REMARK).Std(), L"Zimmer mit Balkon");
    vel::test::Screenshot("product-comparison-balloon");
}

TEST_F(ProductComparisonTest, ClicksSelectAColumnAndRoomLinksOpenTheDateList)
{
    Open(L"1004");
    ASSERT_TRUE(WaitForChecks(1));
    m_dialog->Update();
    Settle();
    const int second = m_dialog->Answer().ProductOfSlot(2);
    ASSERT_TRUE(Product(second).isMember("LCodeX1")) << "the column was not drawn";
    Mouse(wxEVT_LEFT_UP, LinkOf(second));
    EXPECT_EQ(m_dialog->SelectedProduct(), 0) << "a link does not select its column";
    ASSERT_EQ(m_handOvers.size(), 1u);
    EXPECT_EQ(m_handOvers[0].message, UM_SHOWHOTELINFO);
    EXPECT_TRUE(m_handOvers[0].text.Std().starts_with(L"&RequestArt=termine&VA="));

    const SComparisonMetrics& m = m_dialog->Metrics();
    const int left = m_dialog->SlotLeft(2);
    const int top = m.headerHeight + m.infoHeight;
    // Inside the column mark (5 left of the right edge, 8 below the top): nothing.
    Mouse(wxEVT_LEFT_UP, wxPoint(left + m.columnWidth - 5, top + 8));
    EXPECT_EQ(m_dialog->SelectedProduct(), 0);
    Mouse(wxEVT_LEFT_UP, wxPoint(left + m.columnWidth / 2, top + m.headlineHeight + m.productBlockHeight + 5));
    EXPECT_EQ(m_dialog->SelectedProduct(), second);
    // Not checked yet: no vacancy session, no transfer.
    EXPECT_FALSE(m_dialog->FindWindow(CProduktVergleich::IDC_TRANSFER)->IsEnabled());
}

TEST_F(ProductComparisonTest, ScrollsWhenThereAreMoreProductsThanColumns)
{
    // 1019: the base and nineteen alternatives.
    Open(L"1019");
    const int visible = m_dialog->VisibleColumns();
    ASSERT_LT(visible, 20);
    auto* bar = Control<wxScrollBar>(CProduktVergleich::IDC_SCROLLBAR);
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->IsShown());
    EXPECT_EQ(bar->GetRange() - bar->GetThumbSize(), 20 - visible);
    EXPECT_EQ(m_dialog->Answer().Columns()[0], 1);

    for (const wxEventType type : {wxEVT_SCROLL_LINEDOWN, wxEVT_SCROLL_PAGEDOWN, wxEVT_SCROLL_BOTTOM}) {
        wxScrollEvent event(type, CProduktVergleich::IDC_SCROLLBAR, bar->GetThumbPosition(), wxHORIZONTAL);
        event.SetEventObject(bar);
        bar->GetEventHandler()->ProcessEvent(event);
    }
    // Each request moves by one position: the alternatives from the fifth product on.
    EXPECT_EQ(m_dialog->Answer().Columns()[0], 4);
    EXPECT_EQ(m_dialog->Answer().Columns()[static_cast<std::size_t>(visible - 2)], 4 + visible - 2);
    EXPECT_EQ(m_dialog->Answer().Columns()[static_cast<std::size_t>(visible - 1)], Answer::kEmptyColumn);
    vel::test::KeepScreenshot(m_dialog->Picture().ConvertToImage(), "product-comparison-scrolled.png");
}

TEST_F(ProductComparisonTest, KeyboardTabsThroughTheFootRowEnterTransfersEscapeCloses)
{
    if (!vel::test::ChildProcess::FindInPath("xdotool"))
        GTEST_SKIP() << "xdotool is not installed";
    Open(L"1004");
    ASSERT_TRUE(WaitForChecks(1));
    wxWindow* transfer = m_dialog->FindWindow(CProduktVergleich::IDC_TRANSFER);
    ASSERT_TRUE(transfer->IsEnabled());

    // Tab walks the foot row: from the check button over the target choice to the transfer.
    m_dialog->FindWindow(CProduktVergleich::IDC_CHECK_MORE)->SetFocus();
    // (The choice's focus sits in its GTK button, which wx does not report.)
    TypeKeys({"Tab", "Tab"});
    ASSERT_EQ(wxWindow::FindFocus(), transfer);
    EXPECT_TRUE(m_handOvers.empty());
    TypeKeys({"Return"});
    ASSERT_TRUE(RunLoopUntil([&] { return !m_handOvers.empty(); }, 3s));
    EXPECT_EQ(m_handOvers[0].message, UM_SCEXPORT);
    EXPECT_EQ(m_handOvers[0].record.OfferID.Std(), L"1004");
    EXPECT_FALSE(m_handOvers[0].record.vera.IsEmpty());
    EXPECT_TRUE(RunLoopUntil([&] { return !m_dialog->IsShown(); }, 3s)) << "a transfer closes the comparison";

    m_dialog->Destroy();
    m_dialog = nullptr;
    Open(L"1004");
    TypeKeys({"Escape"});
    EXPECT_TRUE(RunLoopUntil([&] { return !m_dialog->IsShown(); }, 3s));
}

// The "i" beside the trip-page option opens the trip-page manual (URL directory entry 27) in the
// desktop's browser; Space on the focused button does it.
TEST_F(ProductComparisonTest, TheTripPageInfoButtonOpensTheManual)
{
    if (!vel::test::ChildProcess::FindInPath("xdotool"))
        GTEST_SKIP() << "xdotool is not installed";
    vel::test::RecordingShell desktop;
    SetShellExecuteDesktop(&desktop);
    Open(L"1004");
    wxWindow* info = m_dialog->FindWindow(CProduktVergleich::IDC_TRIP_PAGE_INFO);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->GetToolTipText(), wxS("Paginar?")) << "the tool tip of the string table";
    info->Show();
    info->SetFocus();
    TypeKeys({"space"});
    SetShellExecuteDesktop(nullptr);
    CString manual;
    CUrlDirectory::Instance().GetUrl(URLID_PAGINAR2INFO, manual, L"DE", L"LANG_GERMAN");
    ASSERT_FALSE(manual.IsEmpty());
    EXPECT_EQ(desktop.urls, std::vector<CString>{manual});
    EXPECT_TRUE(m_handOvers.empty()) << "the manual hands nothing over";
}

// A transfer to a reservation system waits for the end of the export: a refused or a failed export
// (the export road has told the agent why) leaves the comparison open for another try; the end
// of another bar's export does not concern it; a delivered one closes it.
TEST_F(ProductComparisonTest, ATransferToAReservationSystemClosesOnlyWhenTheExportWasDelivered)
{
    constexpr int kMySabre = 1;
    m_app.MutableAgent().m_session.SetReservationSystems(0x4 | (0x4u << 16));
    Open(L"1004");
    ASSERT_TRUE(WaitForChecks(1));
    auto* targets = Control<wxChoice>(CProduktVergleich::IDC_TARGET);
    int sabre = wxNOT_FOUND;
    for (unsigned i = 0; i < targets->GetCount(); ++i) {
        if (reinterpret_cast<std::intptr_t>(targets->GetClientData(i)) == kMySabre)
            sabre = static_cast<int>(i);
    }
    ASSERT_NE(sabre, wxNOT_FOUND) << "MySabre+merlin is among the targets";
    const CMessageTarget otherBar{[](UINT, WPARAM, LPARAM) -> LRESULT { return 0; }};
    const struct
    {
        const char* name;
        LRESULT starts;
        HWND endedBar;  // whose export ends then (none: no end is told)
        bool delivered;
        bool shown;
    } steps[] = {
        {"refused", 0, HWND{}, false, true},
        {"failed", 1, m_owner.GetSafeHwnd(), false, true},
        {"another bar's delivered", 1, otherBar.GetSafeHwnd(), true, true},
        {"delivered", 1, m_owner.GetSafeHwnd(), true, false},
    };
    std::size_t requests = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        m_exportStarts = step.starts;
        targets->SetSelection(sabre);
        Click(CProduktVergleich::IDC_TRANSFER);
        ASSERT_EQ(m_handOvers.size(), ++requests);
        EXPECT_EQ(m_handOvers.back().message, UM_CRSEXPORTREQUEST);
        Settle();
        EXPECT_TRUE(m_dialog->IsShown()) << "the dialog waits for the export";
        if (step.endedBar != HWND{})
            CExportOutcomes::Tell(step.endedBar, step.delivered);
        Settle();
        EXPECT_EQ(m_dialog->IsShown(), step.shown);
    }
}

}  // namespace
