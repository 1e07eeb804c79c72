// What the search bar does with what the offers grid, the name drop-down and its own buttons hand
// it, in the main window against the velmora-testserver program: an offer row tells the bar its
// date and duration; the multi-vacancy check (menu and double click) opens the multi-vacancy page;
// the TAQ booking mask starts from the chosen rows; a hotel name taken from the suggestions with
// Enter is searched for at once; Escape that closes the suggestions leaves a running search
// alone; "Eingaben leeren" empties the tab's vacancy list.
#include "application/ui/MainFrame.h"

#include <gtest/gtest.h>
#include <json/json.h>
#include <wx/menu.h>
#include <wx/textctrl.h>

#include <chrono>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "GridTestSupport.h"
#include "common/AppStrings.h"
#include "common/DeploymentSettings.h"
#include "common/RequestService.h"
#include "common/SwitchBits.h"
#include "grids/HotelColumns.h"
#include "grids/SelectedOffer.h"
#include "grids/ui/GridView3.h"
#include "grids/ui/StdGrid.h"
#include "net/JsonText.h"
#include "net/UrlDirectory.h"
#include "net/UrlEscaping.h"
#include "offers/VakanzData.h"
#include "offers/VakanzListTexts.h"
#include "platform/CodePage.h"
#include "platform/Profile.h"
#include "platform/wx/WxConversions.h"
#include "search/ODDLGDATA.h"
#include "search/SearchBarIds.h"
#include "search/VAModel.h"
#include "search/ui/DreamReader.h"
#include "search/ui/DreamReaderListCtrl.h"
#include "search/ui/OfferDlgBar.h"
#include "server/FaultSwitch.h"
#include "server/SearchEndpoints.h"
#include "shell/ui/KLHtmlView.h"
#include "shell/ui/MyFrame.h"
#include "support/TempHome.h"
#include "support/ServerTourOperators.h"
#include "support/TestFiles.h"
#include "support/TestServerProcess.h"
#include "support/gui/LoggedInFrame.h"
#include "support/gui/VelmainProgram.h"
#include "support/gui/XTools.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using vel::test::RunLoopUntil;
using vel::test::RunTool;

namespace {

constexpr DWORD kMultiVacancyPage = 0x80;

class SearchBarActions : public vel::test::LoggedInFrame
{
protected:
    SearchBarActions()
        : LoggedInFrame({.pagesFromServer = false, .focus = true})
    { }

    // An agent whose offers answers carry the header block and who may ask for booking pages.
    void ArrangeAgent() override
    {
        LogInTheVacancyAgent();
        // The booking pages of the tour operators (the offers menu's vacancy checks).
        m_app.MutableAgent().m_session.SetReservationSystems(0x1);
    }

    COfferDlgBar& Bar() { return *m_frame->Bars().GetMainBar(); }
    wxWindow& Control(int id) { return *Bar().FindWindow(id); }
    CStdGrid& Grid(int kind) { return *m_frame->GetGrid(kind); }
    CGridView3& Offers() { return dynamic_cast<CGridView3&>(Grid(GridKind::Offers)); }

    void Xdotool(std::vector<std::string> arguments)
    {
        ASSERT_TRUE(RunTool("xdotool", std::move(arguments)).has_value());
        ASSERT_TRUE(vel::test::RunLoopUntilInputHandled());
    }

    void ClickOn(int id)
    {
        ASSERT_TRUE(vel::test::RunLoopUntilLaidOut());
        const wxRect rect = Control(id).GetScreenRect();
        Xdotool(
            {"mousemove", "--sync", std::to_string(rect.x + rect.width / 2), std::to_string(rect.y + rect.height / 2)});
        Xdotool({"click", "1"});
    }

    void ClickCell(int kind, int row, int col, bool twice = false)
    {
        CStdGrid& grid = Grid(kind);
        if (row > 0)
            grid.ScrollRowIntoView(row);
        ASSERT_TRUE(vel::test::RunLoopUntilLaidOut());
        const wxRect rect = grid.GetCellRectScreen(row, col);
        Xdotool({"mousemove", "--sync", std::to_string(rect.x + std::min(rect.width / 2, 20)),
            std::to_string(rect.y + rect.height / 2)});
        Xdotool({"click", "--repeat", twice ? "2" : "1", "--delay", "80", "1"});
    }

    void TypeInto(int id, const std::string& text)
    {
        ClickOn(id);
        ASSERT_TRUE(RunLoopUntil([&] { return wxWindow::FindFocus() == &Control(id); }, 2s));
        Xdotool({"type", "--delay", "40", text});
    }

    // Enter in the bar, a region, a hotel: the offers grid fills.
    void SearchToTheOffers()
    {
        const std::size_t mark = ServerLog().size();
        ClickOn(BarId::DepartureAirports);
        Xdotool({"key", "Return"});
        const CGridModel& regions = Grid(GridKind::Regions).Model();
        ASSERT_TRUE(RunLoopUntil([&] { return regions.GetRowCount() > 0; }, 10s)) << "the regions grid stays empty";
        ClickCell(GridKind::Regions, 1, 1);
        const CGridModel& hotels = Grid(GridKind::Hotels).Model();
        ASSERT_TRUE(RunLoopUntil([&] { return hotels.GetRowCount() > 0; }, 10s)) << ServerLog().substr(mark);
        ClickCell(GridKind::Hotels, 1, HotelCol::Name);
        const CGridModel& offers = Grid(GridKind::Offers).Model();
        ASSERT_TRUE(RunLoopUntil([&] { return offers.GetRowCount() >= 2; }, 10s)) << ServerLog().substr(mark);
    }

    // Row 2 made an alternative of row 1 (same date, duration, airport, room and board, another
    // offer), as the multi-vacancy check looks for them.
    void MakeSecondRowAnAlternative()
    {
        CGridModel& model = Grid(GridKind::Offers).Model();
        for (int col : {OfferCol::Date, OfferCol::Days, OfferCol::From, OfferCol::RoomCode, OfferCol::Board,
                 OfferCol::DepartureSeconds})
            model.SetValue(2, col, model.GetValue(1, col));
        model.SetValue(2, OfferCol::Status, CString());
        CSelectedOffer offer;
        Offers().CollectAlternatives(offer, 1);
        ASSERT_NE(offer.GetExtraOfferCount(), 0u);
    }

    CString MultiVacancyUrl() const
    {
        CString url;
        CUrlDirectory::Instance().GetUrl(
            URLID_MULTIVAKANZ, url, m_app.Agent().m_strCountry, m_app.Program().m_strLanguage);
        return url + L"?";
    }
};

// A click on an offer row tells the bar its departure and duration, which the tab's search record
// keeps; the TAQ booking mask then starts from the chosen region, hotel and offer.
TEST_F(SearchBarActions, TheChosenOfferRowReachesTheBarAndTheTaqMask)
{
    SearchToTheOffers();
    const CGridModel& offers = Grid(GridKind::Offers).Model();
    const int row = offers.GetRowCount() >= 2 ? 2 : 1;
    ClickCell(GridKind::Offers, row, OfferCol::Operator);
    const long long departure = std::wcstoll(offers.GetValue(row, OfferCol::DepartureSeconds).GetString(), nullptr, 10);
    const int days = static_cast<int>(std::wcstol(offers.GetValue(row, OfferCol::Days).GetString(), nullptr, 10));
    ASSERT_GT(departure, 0);
    ASSERT_TRUE(RunLoopUntil([&] { return Bar().GetOfferDate() == departure; }, 3s)) << Bar().GetOfferDate();
    EXPECT_EQ(Bar().GetOfferDuration(), days);
    ODDLGDATA record;
    record.strVRort = Bar().GetPortText();
    Bar().GetSearchData(record);
    EXPECT_EQ(record.nDate, static_cast<int>(departure));
    EXPECT_EQ(record.nMemberDauer, days);

    // The TAQ mask: the chosen region and hotel follow the export's answer.
    auto escaped = [](CString text) {
        UrlEscapeSpecialChars(text);
        return text;
    };
    const CString region = Grid(GridKind::Regions).GetCurrentRowCell(1);
    const CString destination = Grid(GridKind::Regions).GetCurrentRowCell(2);
    const CString hotel = Grid(GridKind::Hotels).GetCurrentRowCell(2);
    ASSERT_FALSE(region.IsEmpty());
    ASSERT_FALSE(hotel.IsEmpty());
    m_frame->HandOvers().OpenTaqBookingMask(L"?taq=1", FALSE);
    const SPLITTER* workspace = m_frame->GetCurrentWorkspace();
    ASSERT_NE(workspace, nullptr);
    ASSERT_NE(workspace->pOverlayView, nullptr);
    const CString url = workspace->pOverlayView->GetUrl();
    EXPECT_NE(url.Find(L"?taq=1&Region=" + escaped(region) + L"&TravelDestination=" + escaped(destination) +
                  L"&hotelName=" + escaped(hotel)),
        -1)
        << WideToUtf8(url.Std());
    EXPECT_EQ(url.Find(L"PromotionCode"), -1) << "promotions are the French market's";
    EXPECT_FALSE(Bar().IsShown()) << "the mask covers the bar";
}

// Menu 99 of the offers grid and a double click with the double-click setting 2 open the
// multi-vacancy page of the offer and its alternatives in the main bar's booking-request frame.
TEST_F(SearchBarActions, TheMainBarOpensTheMultiVacancyPage)
{
    SearchToTheOffers();
    MakeSecondRowAnAlternative();
    const int row = 1;
    const CString bookingId = Grid(GridKind::Offers).Model().GetValue(row, OfferCol::BookingId);

    ClickCell(GridKind::Offers, row, OfferCol::Operator);
    const std::unique_ptr<wxMenu> menu = Offers().CreateRowMenu(row, OfferCol::Operator);
    ASSERT_NE(menu->FindItem(CGridView3::MenuMultiVacancy), nullptr) << "the menu offers no multi-vacancy check";
    Offers().RunRowMenuCommand(CGridView3::MenuMultiVacancy, row, OfferCol::Operator);
    ASSERT_TRUE(RunLoopUntil([&] { return Bar().BookingRequestFrame() != nullptr; }, 5s)) << "no page opened";
    CMyFrame* page = Bar().BookingRequestFrame();
    CString url = page->GetView()->GetUrl();
    EXPECT_EQ(url.Find(MultiVacancyUrl()), 0) << WideToUtf8(url.Std());
    EXPECT_NE(url.Find(L"&Buchungs_ID=" + bookingId + L"&"), -1) << WideToUtf8(url.Std());
    EXPECT_NE(m_app.Switches().m_dwSwitches2 & kMultiVacancyPage, 0u) << "the frame must treat it as multi-vacancy";
    EXPECT_EQ(page->GetCommandContext(), 2);

    // A single offer's page clears the mark again; the double click with setting 2 sets it anew.
    page->Close(true);
    ASSERT_TRUE(RunLoopUntil([&] { return Bar().BookingRequestFrame() == nullptr; }, 3s));
    FocusFrame();
    m_app.MutableSwitches().m_nDoubleClickAction = 2;
    m_app.MutableSwitches().m_dwSwitches2 &= ~kMultiVacancyPage;
    ClickCell(GridKind::Offers, row, OfferCol::Operator, true);
    ASSERT_TRUE(RunLoopUntil([&] { return Bar().BookingRequestFrame() != nullptr; }, 5s)) << "no page opened";
    url = Bar().BookingRequestFrame()->GetView()->GetUrl();
    EXPECT_EQ(url.Find(MultiVacancyUrl()), 0) << WideToUtf8(url.Std());
    EXPECT_NE(m_app.Switches().m_dwSwitches2 & kMultiVacancyPage, 0u);
    vel::test::Screenshot("search-bar-multi-vacancy");
}

// Enter on a hotel suggestion takes the name and searches at once; Escape that only closes the
// suggestions leaves a running regions search alone.
TEST_F(SearchBarActions, EnterOnAHotelSuggestionSearchesAndEscapeOnlyClosesTheSuggestions)
{
    // Slow enough to outlast the typing and the suggestions, in a sanitizer build too.
    m_server->SetFault(
        std::string(CSearchEndpoints::kPath) + "#re", SFault{EFaultKind::Delay, vel::test::Patience(4000ms), 1});
    ClickOn(BarId::DepartureAirports);
    Xdotool({"key", "Return"});
    ASSERT_TRUE(RunLoopUntil([] { return IsRequestRunning(); }, 3s)) << "no regions search started";

    CDreamReader* dropDown = CDreamReader::Instance();
    ASSERT_NE(dropDown, nullptr);
    TypeInto(BarId::HotelName, "Sonne");
    ASSERT_TRUE(RunLoopUntil([&] { return dropDown->IsShown() && dropDown->List().HasRows(); }, 5s))
        << "no suggestions from the server";
    ASSERT_TRUE(IsRequestRunning());
    Xdotool({"key", "Escape"});
    ASSERT_TRUE(RunLoopUntil([&] { return !dropDown->IsShown(); }, 2s)) << "Escape left the suggestions open";
    EXPECT_TRUE(IsRequestRunning()) << "Escape on the suggestions cancelled the regions search";
    const CGridModel& regions = Grid(GridKind::Regions).Model();
    ASSERT_TRUE(RunLoopUntil([&] { return regions.GetRowCount() > 0; }, 10s)) << "the regions search was lost";

    // Once more (a shorter name, so that the server is asked again): Down into the list, Enter
    // takes the first name and the regions search follows.
    Xdotool({"key", "BackSpace"});
    ASSERT_TRUE(RunLoopUntil([&] { return dropDown->IsShown() && dropDown->List().HasRows(); }, 5s));
    const std::size_t mark = ServerLog().size();
    Xdotool({"key", "Down"});
    ASSERT_TRUE(RunLoopUntil([&] { return dropDown->IsFocused(); }, 2s))
        << "Down did not enter the list; focus on " << (wxWindow::FindFocus() ? wxWindow::FindFocus()->GetId() : -1)
        << " field " << (dropDown->GetOwnerField() ? dropDown->GetOwnerField()->GetId() : -1);
    Xdotool({"key", "Return"});
    const auto line = ServerLineAfter(mark, {std::string(CSearchEndpoints::kPath), "uc=re"});
    ASSERT_TRUE(line.has_value()) << "Enter on the suggestion started no search\n" << ServerLog().substr(mark);
    const auto& field = dynamic_cast<wxTextCtrl&>(Control(BarId::HotelName));
    EXPECT_EQ(FromWx(field.GetValue()), dropDown->GetChosenText());
    EXPECT_NE(line->find("IFFFilter="), std::string::npos) << "the chosen hotel's id goes with the search: " << *line;
    EXPECT_FALSE(dropDown->IsShown());
}

// A vacancy page (the multi-vacancy page among them) reports the travellers' prices of an offer
// without a total, as "<status>_<price>;<price>"; the offers grid lists it in the tab's vacancy
// list, whose full price is the grid's price per person and whose total is what the two pay.
TEST_F(SearchBarActions, AVacancyPagesReportListsTheOfferWithItsTotal)
{
    SearchToTheOffers();
    SPLITTER* workspace = m_frame->GetCurrentWorkspace();
    ASSERT_NE(workspace, nullptr);
    ASSERT_TRUE(workspace->pVakanzData);
    const CGridModel& offers = Grid(GridKind::Offers).Model();
    const CString bookingId = offers.GetValue(1, OfferCol::BookingId);
    const int price = static_cast<int>(std::wcstol(offers.GetValue(1, OfferCol::PlainPrice).GetString(), nullptr, 10));
    ASSERT_GT(price, 0);
    CString status;
    status.Format(L"9_%d;%d", price, price);
    Offers().SetOfferStatus(bookingId, status);
    ASSERT_EQ(workspace->pVakanzData->GetRowCount(), 1) << "the checked offer was not listed";
    const CVakanzDataRow& row = *workspace->pVakanzData->GetRow(0);
    EXPECT_EQ(row.offer.OfferID, bookingId);
    CString fullPrice;
    fullPrice.Format(L"%d,-", price);
    CString total;
    total.Format(L"%d,-", 2 * price);
    EXPECT_EQ(vakanz::CellText(row, vakanz::ColFullPrice, L"", L",-"), fullPrice);
    EXPECT_EQ(vakanz::CellText(row, vakanz::ColTotal, L"", L",-"), total) << "the total of a listed offer is never 0";
}

// "Eingaben leeren" starts a new customer: the grids and the tab's vacancy list are emptied.
TEST_F(SearchBarActions, ClearingTheInputsEmptiesTheVacancyList)
{
    SearchToTheOffers();
    SPLITTER* workspace = m_frame->GetCurrentWorkspace();
    ASSERT_NE(workspace, nullptr);
    ASSERT_TRUE(workspace->pVakanzData);
    COfferRecord checked;
    checked.OfferID = L"4711";
    checked.hotelname = L"Hotel Sol";
    workspace->pVakanzData->AddOffer(checked, 1);
    ASSERT_EQ(workspace->pVakanzData->GetRowCount(), 1);

    ClickOn(BarId::ClearInputs);
    ASSERT_TRUE(RunLoopUntil([&] { return workspace->pVakanzData->GetRowCount() == 0; }, 3s))
        << "the vacancy list kept its offers";
    EXPECT_EQ(Grid(GridKind::Offers).Model().GetRowCount(), 0);
    EXPECT_EQ(Grid(GridKind::Regions).Model().GetRowCount(), 0);
    EXPECT_TRUE(Bar().State().strSelectedHotel.IsEmpty());
}

}  // namespace
