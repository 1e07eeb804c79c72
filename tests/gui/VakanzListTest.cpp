// The vacancy list as the agent uses it: lines newest first, the remove icon, the price balloon
// on the total, the context menu from the keyboard, and the ServiceCenter transfer against a
// real HTTP server.
#include "offers/ui/VakanzList.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "GridTestSupport.h"
#include "common/AppPaths.h"
#include "common/DeploymentSettings.h"
#include "common/RequestService.h"
#include "common/SwitchBits.h"
#include "common/WindowMessageIds.h"
#include "application/ExportRights.h"
#include "application/MainWindow.h"
#include "export/ExportTargetTable.h"
#include "offers/ui/PriceOverviewBalloon.h"
#include "offers/ui/VacancyInfoBalloon.h"
#include "offers/ui/VakanzListView.h"
#include "platform/CodePage.h"
#include "platform/MessageTarget.h"
#include "platform/wx/WxConversions.h"
#include "server/TestServer.h"
#include "support/Patience.h"
#include "support/ChildProcess.h"
#include "support/gui/LoopWaits.h"
#include "support/gui/XTools.h"

namespace {

using namespace std::chrono_literals;
using korvell::balloons::CPriceOverviewBalloon;
using korvell::balloons::CVacancyInfoBalloon;
using vel::test::RunLoopUntil;

// A window that writes down the messages it receives (the main window, the search bar).
class CRecordingWindow : public IMainWindow
{
public:
    // One received message, kept by value so that a test can look at it after the sender has
    // finished.
    struct SMessage
    {
        UINT message;
        WPARAM wParam;
        CString text;  // the text lParam points to, when it is one
    };

    // With textParameters, a non-zero lParam is read as a pointer to a CString. This must be off
    // for a window that gets other values there, as they would be followed as an address.
    explicit CRecordingWindow(bool textParameters)
    {
        // The text is copied while the message is handled, because the sender's string may be gone
        // afterwards. The handler holds this, so the object has to stay where it was made.
        m_target.Create([this, textParameters](UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
            CString text;
            if (textParameters && lParam != 0)
                text = *reinterpret_cast<const CString*>(lParam);
            messages.push_back({message, wParam, text});
            return 0;
        });
    }
    void HandelLogin(const SLoginResult&) override { }
    HWND GetSafeHwnd() const override { return m_target.GetSafeHwnd(); }

    std::vector<SMessage> messages;

private:
    // Declared after messages and therefore destroyed first, so the handler cannot write into a
    // vector that is already gone.
    CMessageTarget m_target;
};

// An offer whose prices follow from the total. A total of 1000 gives the price 500 and the unit
// prices 400, 500 and 200. These add up to 1100, so a balloon showing 1000 has taken the total
// itself and not a sum of its rows.
COfferRecord Offer(const wchar_t* hotel, int total)
{
    COfferRecord offer;
    offer.vera = L"TUI";
    offer.hotelname = hotel;
    offer.wochentag = L"Mi";
    offer.datum = L"01.07.26";
    offer.dauer = L"7";
    offer.hfl = L"FRA";
    offer.zfl = L"PMI";
    offer.zimmer = L"DZ";
    offer.verpflegung = L"HP";
    offer.port = 654;
    offer.iff = 4711;
    offer.personen = L"25;25;8;";
    offer.OfferID = L"B1";
    offer.prices.unitPrices = {total / 2 - 100, total / 2, 200};
    offer.prices.price = total / 2;
    offer.prices.total = total;
    return offer;
}

// The list in a frame of its own, with recording windows in place of the main window and the
// search bar. Tests change m_data or drive m_list, then read what the two windows and the shell
// have received.
class VakanzListTest : public vel::test::GridTestBase
{
protected:
    // The set-up is done in the constructor, so a derived fixture finds the list ready when its
    // own constructor runs.
    VakanzListTest()
    {
        m_app.SetMainWindow(&m_main);
        m_data = std::make_shared<CVakanzData>();
        m_frame->SetSize(700, 260);
        m_frame->SetTitle("vacancy list");
        m_view = NewView();
        m_list = m_view->GetList();
        m_frame->Show();
    }
    ~VakanzListTest() override
    {
        // A request still running gets up to five seconds to end before the main window is taken
        // away from the application.
        RequestThreadData(nullptr, false, false);
        RunLoopUntil([] { return !IsRequestRunning(); }, 5s);
        m_app.SetMainWindow(nullptr);
    }

    // Makes one more view on the same m_data. The frame is its parent, so the caller gets a plain
    // pointer and deletes nothing. The members m_view and m_list stay with the first view.
    CVakanzListView* NewView()
    {
        auto* view = new CVakanzListView(m_app.OffersContext(), m_frame, wxID_ANY, wxPoint(0, 0), wxSize(680, 200));
        view->SetHost({[this] { return m_bar.GetSafeHwnd(); }});
        view->Attach(m_data);
        return view;
    }

    void AddOffers(int count)
    {
        for (int i = 0; i < count; ++i) {
            const std::wstring hotel = L"Hotel " + std::to_wstring(i + 1);
            // Offers of their own: each with its booking id, or the list would keep one row.
            COfferRecord offer = Offer(hotel.c_str(), 1000 + i);
            offer.OfferID = CString((L"B" + std::to_wstring(i + 1)).c_str());
            m_data->AddOffer(offer, 1);
        }
    }

    // The lines are painted once, which measures their hotel links.
    void Paint()
    {
        m_list->Refresh();
        m_list->Update();
        // A link has no width until its line is painted, and a click on it would miss. An empty
        // list has no link to wait for, so it ends the wait at once.
        RunLoopUntil([&] { return m_list->GetItemCount() == 0 || m_list->LinkRect(0).width > 0; }, 2s);
    }

    wxPoint Centre(const wxRect& rect) { return wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 2); }

    // Hands the button press straight to the list's event handler, without the real pointer. The
    // event is handled before the call returns, so its effects can be checked right after it.
    void Click(const wxPoint& point)
    {
        wxMouseEvent down(wxEVT_LEFT_DOWN);
        down.SetPosition(point);
        down.SetEventObject(m_list);
        m_list->GetEventHandler()->ProcessEvent(down);
    }

    // Messages to the main window are noted without their lParam, while those to the search bar
    // carry text.
    CRecordingWindow m_main{false};
    CRecordingWindow m_bar{true};
    std::shared_ptr<CVakanzData> m_data;
    CVakanzListView* m_view = nullptr;
    CVakanzList* m_list = nullptr;
};

TEST_F(VakanzListTest, SevenOffersLeaveSixLinesNewestFirst)
{
    AddOffers(7);
    ASSERT_EQ(m_list->GetItemCount(), 6);
    EXPECT_EQ(m_list->GetItemText(0, vakanz::ColHotel), CString(L"Hotel 7"));
    EXPECT_EQ(m_list->GetItemText(5, vakanz::ColHotel), CString(L"Hotel 2")) << "the first line went";
    EXPECT_EQ(m_list->GetItemText(0, vakanz::ColTotal), CString(L"1006,-"));
    EXPECT_EQ(m_list->GetId(), CVakanzList::ControlId);

    // A second view of the same document is rebuilt from all its rows.
    CVakanzListView* second = NewView();
    EXPECT_EQ(second->GetList()->GetItemCount(), 6);
    EXPECT_EQ(second->GetList()->GetItemText(5, vakanz::ColHotel), CString(L"Hotel 2"));

    // The rows are removed from the document, not from a list, and both views have to follow.
    m_data->RemoveAllRows();
    EXPECT_EQ(m_list->GetItemCount(), 0);
    EXPECT_EQ(second->GetList()->GetItemCount(), 0);
}

TEST_F(VakanzListTest, PaintsTheRowAndTotalColours)
{
    AddOffers(3);
    m_list->SelectItem(2);
    Paint();
    wxBitmap bitmap(m_list->GetClientSize(), 24);
    {
        // The inner block ends the drawing context before the bitmap is converted, because a
        // bitmap should not be read while it is still selected into one.
        wxMemoryDC dc(bitmap);
        m_list->Render(dc);
    }
    const wxImage image = bitmap.ConvertToImage();
    vel::test::KeepScreenshot(image, "vakanz-list.png");
    // Takes a pixel close to the upper right corner of a cell, where the background is expected
    // and not the text.
    const auto colourAt = [&](int item, int column) {
        const wxRect cell = m_list->CellRect(item, column);
        return vel::test::PixelAt(image, cell.GetRight() - 2, cell.y + 1);
    };
    EXPECT_EQ(colourAt(0, vakanz::ColRoom), ToWxColour(CVakanzList::EvenRowColour));
    EXPECT_EQ(colourAt(1, vakanz::ColRoom), ToWxColour(CVakanzList::OddRowColour));
    EXPECT_EQ(colourAt(0, vakanz::ColTotal), ToWxColour(CVakanzList::EvenTotalColour));
    EXPECT_EQ(colourAt(1, vakanz::ColTotal), ToWxColour(CVakanzList::OddTotalColour));
    EXPECT_EQ(colourAt(2, vakanz::ColTotal), ToWxColour(CVakanzList::SelectedRowColour)) << "selected line";
    EXPECT_EQ(colourAt(2, vakanz::ColRoom), ToWxColour(CVakanzList::SelectedRowColour));
    // The hotel link is blue.
    const wxRect link = m_list->LinkRect(0);
    // One clearly blue pixel is enough. The edges of the letters are blended with the background,
    // so the search covers the whole link and does not rely on a fixed spot.
    bool blue = false;
    for (int x = link.x; x < link.GetRight() && !blue; ++x)
        for (int y = link.y; y < link.GetBottom() && !blue; ++y) {
            const wxColour pixel = vel::test::PixelAt(image, x, y);
            blue = pixel.Blue() > 200 && pixel.Red() < 120 && pixel.Green() < 120;
        }
    EXPECT_TRUE(blue);
    ASSERT_TRUE(vel::test::WaitUntilShown(*m_frame)) << "the list is not on the screen";
    ASSERT_TRUE(vel::test::ShowPainted(*m_list)) << "the list was not painted";
    vel::test::Screenshot("vakanz-list-screen");
}

TEST_F(VakanzListTest, RemoveIconOfTheSelectedLineRemovesExactlyThatRow)
{
    AddOffers(4);
    // Made before the removal, so it has to learn of it from the document and not from being built
    // afresh.
    CVakanzListView* second = NewView();
    Paint();
    m_list->SelectItem(2);
    // Only the icon has a tooltip.
    m_list->TrackMouse(Centre(m_list->RemoveIconRect(2)));
    EXPECT_EQ(m_list->GetToolTipText().utf8_string(), "Vakanz löschen");
    m_list->TrackMouse(Centre(m_list->CellRect(2, vakanz::ColRoom)));
    EXPECT_TRUE(m_list->GetToolTipText().empty());
    const CString removed = m_list->GetItemText(2, vakanz::ColHotel);
    Click(Centre(m_list->RemoveIconRect(2)));
    ASSERT_EQ(m_data->GetRowCount(), 3);
    EXPECT_EQ(m_list->GetItemCount(), 3);
    EXPECT_EQ(second->GetList()->GetItemCount(), 3);
    // Hotel 4, Hotel 3 and Hotel 1 are left. The second list is compared with the document line by
    // line, which also proves the order.
    for (int i = 0; i < 3; ++i) {
        EXPECT_NE(m_data->GetRow(i)->offer.hotelname, removed);
        EXPECT_EQ(second->GetList()->GetItemText(i, vakanz::ColHotel), m_data->GetRow(i)->offer.hotelname);
    }

    // The icon's cell beyond the 16 pixels of the icon removes nothing.
    const wxRect cell = m_list->CellRect(0, vakanz::ColRemove);
    // The point lies 19 pixels into the cell, just past the icon, so the document keeps its three
    // rows.
    Click(wxPoint(cell.x + 19, cell.y + 2));
    EXPECT_EQ(m_data->GetRowCount(), 3);
}

TEST_F(VakanzListTest, HotelLinkOpensTheHotelInformationOnlyOnItsText)
{
    AddOffers(2);
    Paint();
    const wxRect link = m_list->LinkRect(1);
    ASSERT_GT(link.width, 0);
    const wxRect cell = m_list->CellRect(1, vakanz::ColHotel);
    // The click that follows lands 3 pixels behind the text. It must still hit the hotel cell, or
    // it would test the neighbouring column.
    ASSERT_LT(link.GetRight() + 3, cell.GetRight()) << "a short name leaves room beside it";
    Click(wxPoint(link.GetRight() + 3, link.y + 3));
    EXPECT_TRUE(m_bar.messages.empty()) << "beside the text";
    // A click beside the text still selects its line, though it sends nothing to the search bar.
    EXPECT_EQ(m_list->GetSelectionMark(), 1);

    m_list->TrackMouse(Centre(link));
    EXPECT_TRUE(m_list->IsOverLink());
    Click(Centre(link));
    ASSERT_EQ(m_bar.messages.size(), 1u);
    EXPECT_EQ(m_bar.messages[0].message, UM_SHOWHOTELINFO);
    // The values come from the offer: IFF from iff, ZF from zfl and startva from vera. Fields the
    // offer leaves empty are sent with an empty value.
    EXPECT_EQ(m_bar.messages[0].text, CString(L"&IFF=4711&Laender_Ref_ID=&ZF=PMI&KAT=&startva=TUI&RequestArt=termine"));
}

TEST_F(VakanzListTest, HoverOnTheTotalShowsTheBalloonOnceUntilItIsHidden)
{
    AddOffers(2);
    Paint();
    // The hover starts a delay. Until it has run out the balloon is pending and no window has been
    // made yet.
    m_list->TrackMouse(Centre(m_list->CellRect(1, vakanz::ColTotal)));
    EXPECT_TRUE(m_list->IsBalloonPending());
    EXPECT_EQ(m_list->Balloon(), nullptr) << "not before 400 ms";
    ASSERT_TRUE(RunLoopUntil([&] { return m_list->Balloon() != nullptr && m_list->Balloon()->IsShown(); }, 2s));
    // The pointer is kept, since the second hover below has to show this same balloon again with
    // other prices.
    CPriceOverviewBalloon* balloon = m_list->Balloon();
    ASSERT_EQ(balloon->Rows().size(), 3u);
    // The unit prices of this offer are 400, 500 and 200, and the higher full price comes first.
    EXPECT_EQ(balloon->Rows()[0].amount, CString(L"500,-")) << "line 1 holds the older offer of 1000";
    EXPECT_EQ(balloon->TotalText(), CString(L"1000,-"));
    ASSERT_TRUE(vel::test::WaitUntilShown(*balloon)) << "the price balloon is not on the screen";
    vel::test::Screenshot("vakanz-price-balloon");

    // Moving on shows no further balloon while this one is up.
    m_list->TrackMouse(Centre(m_list->CellRect(0, vakanz::ColTotal)));
    EXPECT_FALSE(m_list->IsBalloonPending());
    balloon->Hide();
    // The list gets ready for the next balloon once it has heard that the old one is hidden. A
    // hover before that would be ignored, so the test waits for it.
    ASSERT_TRUE(RunLoopUntil([&] { return m_list->IsBalloonArmed(); }, 2s)) << "the hidden balloon told the list";
    m_list->TrackMouse(Centre(m_list->CellRect(0, vakanz::ColTotal)));
    ASSERT_TRUE(RunLoopUntil([&] { return balloon->IsShown(); }, 2s));
    EXPECT_EQ(balloon->TotalText(), CString(L"1001,-"));
}

TEST_F(VakanzListTest, ARowRemovedWhileItsBalloonIsPendingShowsNone)
{
    AddOffers(3);
    Paint();
    m_list->TrackMouse(Centre(m_list->CellRect(2, vakanz::ColTotal)));
    ASSERT_TRUE(m_list->IsBalloonPending());
    // The hovered line itself goes: the pending balloon is called off and no row counts as hovered
    // any more.
    m_data->RemoveRow(2);
    EXPECT_FALSE(m_list->IsBalloonPending());
    EXPECT_EQ(m_list->HoveredRow(), -1);
    ASSERT_TRUE(vel::test::RunLoopUntilIdle()) << "the removal did not come to rest";
    EXPECT_EQ(m_list->Balloon(), nullptr);

    // A line removed above the hovered one: the balloon still shows the hovered offer.
    m_list->TrackMouse(Centre(m_list->CellRect(1, vakanz::ColTotal)));
    m_data->RemoveRow(0);
    EXPECT_EQ(m_list->HoveredRow(), 0);
    ASSERT_TRUE(RunLoopUntil([&] { return m_list->Balloon() != nullptr && m_list->Balloon()->IsShown(); }, 2s));
    EXPECT_EQ(m_list->Balloon()->TotalText(), CString(L"1001,-"));
}

TEST_F(VakanzListTest, ContextMenuItemsFollowTheOffer)
{
    // Reads the menu as pairs of command and caption. An item's id is its command plus one, so 1
    // is taken off to get 202 for the flight form or 0 for the cancel entry. Without a line no
    // menu is built, and the result is empty.
    const auto labels = [&] {
        std::vector<std::pair<int, std::string>> items;
        std::unique_ptr<wxMenu> menu = m_list->BuildContextMenu();
        if (!menu)
            return items;
        for (const wxMenuItem* item : menu->GetMenuItems())
            if (!item->IsSeparator())
                items.emplace_back(item->GetId() - 1, item->GetItemLabelText().utf8_string());
        return items;
    };
    EXPECT_TRUE(labels().empty()) << "no line";
    COfferRecord flight = Offer(L"Flug", 500);
    flight.IsScheduledFlight = true;
    m_data->AddOffer(flight, 1);
    m_list->SelectItem(0);
    EXPECT_EQ(labels(),
        (std::vector<std::pair<int, std::string>>{
            {202, "Linienflug Buchungsmaske"}, {201, "Vakanz löschen"}, {0, "Abbrechen"}}));

    vel::test::LogInGermanAgent(m_app, L"/search");
    COfferRecord home = Offer(L"Finca", 500);
    home.port = 655;
    m_data->AddOffer(home, 1);
    m_list->SelectItem(0);
    // The expectation follows the features of the session instead of assuming them, so the entry
    // 122 is expected just when the agent has the right.
    const bool serviceCenter = (m_app.Agent().m_session.GetFeatures() & vakanz::kFeatureServiceCenter) != 0;
    // Built in the order of the menu, as the comparison covers the order too. The export captions
    // come from the target table, so for those entries the test proves place and command rather
    // than wording.
    std::vector<std::pair<int, std::string>> expected;
    // The reservation systems the agent may use come first.
    for (const SExportTargetEntry& target : CExportTargetTable::MenuEntries(CExportRights::Context(m_app), L"TUI"))
        expected.emplace_back(CVakanzList::CmdExportBase + target.exportType, ToWx(target.caption).utf8_string());
    if (serviceCenter)
        expected.emplace_back(122, "fürs ServiceCenter vormerken");
    expected.insert(expected.end(), {{200, "Objektinfos"}, {201, "Vakanz löschen"}, {0, "Abbrechen"}});
    EXPECT_EQ(labels(), expected);
}

TEST_F(VakanzListTest, FlightFormFillsTheBookingOfferWithItsKind)
{
    COfferRecord offer = Offer(L"Flug", 500);
    offer.VakanzSessionId = L"V1";
    offer.OfferID = L"O1";
    const struct
    {
        int offerKind;
        // The kinds 1 and 2 are passed on as they are, and the other values tried, 3, 4 and 0,
        // become 0.
        int bookingKind;
    } cases[] = {{1, 1}, {2, 2}, {3, 0}, {4, 0}, {0, 0}};
    for (const auto& c : cases) {
        offer.XmlModus = c.offerKind;
        m_data->AddOffer(offer, 1);
        // A left-over value from an earlier booking. The command has to clear it, or the new
        // booking would carry the old flight.
        m_app.GetBookingOfferData().FlightId = L"old";
        // Row 0 is the offer just added, because the newest stands on top.
        m_list->OnCommand(CVakanzList::CmdFlightForm, m_list->GetRow(0));
        const CBookingOfferData& booking = m_app.GetBookingOfferData();
        EXPECT_EQ(booking.xmlModus, c.bookingKind) << c.offerKind;
        EXPECT_EQ(booking.VakanzSessionId, CString(L"V1"));
        EXPECT_EQ(booking.offerId, CString(L"O1"));
        EXPECT_EQ(booking.travellers, CString(L"25;25;8;"));
        EXPECT_TRUE(booking.FlightId.IsEmpty());
    }
    // One message for each of the five cases. They are awaited in the loop, not taken for granted
    // when OnCommand returns.
    ASSERT_TRUE(RunLoopUntil([&] { return m_main.messages.size() == 5; }, 2s));
    EXPECT_EQ(m_main.messages[0].message, UM_OPENFLIGHTFORM);
}

TEST_F(VakanzListTest, HandOversSendTheBookingParametersToTheSearchBar)
{
    m_data->AddOffer(Offer(L"Sol", 900), 1);
    // The semicolons between the travellers are escaped, so 25;25;8; is sent as 25%3B25%3B8%3B.
    // Both hand-overs send the same parameters.
    const CString params = L"&Buchungs_ID=B1&veranstalter=TUI&port=654&IFF=4711&personen=25%3B25%3B8%3B";
    const struct
    {
        int command;
        UINT message;
        // An export passes its type in wParam: the command CmdExportBase + 13 arrives as 13. The
        // agent's own mask has no type and sends 0.
        WPARAM type;
    } cases[] = {
        {CVakanzList::CmdOwnMask, UM_BOOKINGHANDOVER, 0},
        {CVakanzList::CmdExportBase + 13, UM_CRSEXPORTREQUEST, 13},
    };
    for (const auto& c : cases) {
        m_bar.messages.clear();
        m_list->OnCommand(c.command, m_list->GetRow(0));
        // Checked without running the loop, since the message has arrived by the time OnCommand
        // returns.
        ASSERT_EQ(m_bar.messages.size(), 1u) << c.command;
        EXPECT_EQ(m_bar.messages[0].message, c.message);
        EXPECT_EQ(m_bar.messages[0].wParam, c.type);
        EXPECT_EQ(m_bar.messages[0].text, params);
    }

    // Without a main window nothing is handed on.
    m_app.SetMainWindow(nullptr);
    m_bar.messages.clear();
    m_list->OnCommand(CVakanzList::CmdOwnMask, m_list->GetRow(0));
    EXPECT_TRUE(m_bar.messages.empty());
}

// The menu from the keyboard: the menu key or Shift+F10, arrows, Enter and Escape.
TEST_F(VakanzListTest, ContextMenuByKeyboard)
{
    if (!vel::test::ChildProcess::FindInPath("xdotool"))
        GTEST_SKIP() << "xdotool is not installed";
    COfferRecord flight = Offer(L"Flug", 500);
    flight.IsScheduledFlight = true;
    flight.OfferID = L"F1";
    m_data->AddOffer(Offer(L"Sol", 900), 1);
    m_data->AddOffer(flight, 1);
    m_frame->Raise();
    m_list->SetFocus();
    Paint();

    // Each key once the one before is handled and the menu it opened is on the screen.
    const auto keys = [&](const std::vector<std::vector<std::string>>& strokes) {
        // The groups of strokes are there for the reader and are joined into one sequence. An
        // ASSERT in here leaves the lambda but not the test, so the checks after each call still
        // run.
        std::vector<std::string> sequence;
        for (const auto& stroke : strokes)
            sequence.insert(sequence.end(), stroke.begin(), stroke.end());
        ASSERT_TRUE(vel::test::FocusTopLevel(*m_list)) << "the list did not get the keyboard";
        ASSERT_TRUE(vel::test::PressKeysFromThread(sequence)) << "the keys were not handled";
        ASSERT_TRUE(vel::test::RunLoopUntilIdle()) << "the menu's command did not come to rest";
    };

    // Down selects the first line, the flight; the menu key, Down and Enter take the flight form.
    keys({{"Down"}, {"Menu"}, {"Down", "Return"}});
    EXPECT_EQ(m_list->GetSelectionMark(), 0);
    ASSERT_TRUE(RunLoopUntil([&] { return !m_main.messages.empty(); }, 2s)) << "the menu did not open from the keys";
    EXPECT_EQ(m_main.messages[0].message, UM_OPENFLIGHTFORM);

    // Escape closes the menu and nothing happens.
    keys({{"shift+F10"}, {"Escape"}});
    // Two rows and still the one message from before: closing the menu has run no command.
    EXPECT_EQ(m_data->GetRowCount(), 2);
    EXPECT_EQ(m_main.messages.size(), 1u);

    // Shift+F10, twice Down (the separator is skipped) and Enter remove the line.
    keys({{"shift+F10"}, {"Down", "Down", "Return"}});
    EXPECT_EQ(m_data->GetRowCount(), 1);
    EXPECT_EQ(m_data->GetRow(0)->offer.hotelname, CString(L"Sol"));
}

// The ServiceCenter transfer against a real server: its path, its authorisation, the log without
// the session id, the two answers that name a number, and the status bar's note of what went.
class VakanzListServiceCenter : public VakanzListTest
{
protected:
    VakanzListServiceCenter()
    {
        CTestServer::SOptions options;
        m_server = std::make_unique<CTestServer>(options);
        // The route is set before the server starts. Its handler runs on a thread of the server,
        // so it keeps the request and reads the answer under the mutex.
        m_server->OnGet("/orvado/littlejobs.php", [this](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard lock(m_mutex);
            m_requests.push_back(request);
            response.set_content(m_answer, "text/plain");
        });
        m_server->Start();
        vel::test::UseLoopbackServer(m_server->Port());
        // Set before the first transfer, whose Authorization header is expected to be of the Basic
        // kind.
        SetBuiltInCredential(SDeploymentSettings{}.basicCredential);
        vel::test::LogInGermanAgent(m_app, L"/search");
    }

    void Transfer(const std::string& answer)
    {
        {
            // The lock is held just for the assignment. The handler and RequestCount take the same
            // mutex, so keeping it for the rest of the method would block both.
            std::lock_guard lock(m_mutex);
            m_answer = answer;
        }
        const std::size_t before = RequestCount();
        m_list->OnCommand(CVakanzList::CmdServiceCenter, m_list->GetRow(0));
        ASSERT_TRUE(RunLoopUntil([&] { return RequestCount() == before + 1 && !IsRequestRunning(); }));
        // The request being over does not yet mean that its answer has reached the windows, so the
        // loop is run until it is idle.
        ASSERT_TRUE(vel::test::RunLoopUntilIdle()) << "the transfer's answer was not handled";
    }

    std::size_t RequestCount()
    {
        std::lock_guard lock(m_mutex);
        return m_requests.size();
    }

    std::unique_ptr<CTestServer> m_server;
    // Guards m_requests and m_answer, which the test and the server's threads share.
    std::mutex m_mutex;
    std::vector<httplib::Request> m_requests;
    std::string m_answer;
};

TEST_F(VakanzListServiceCenter, CountAndLimitAnswers)
{
    // The ampersand in the name would cut the query in two if it were sent unescaped.
    m_data->AddOffer(Offer(L"Sol & Mar", 900), 1);
    // Cleared beforehand, so the check after the first transfer proves that the answer has set it.
    m_app.MutableSwitches().m_dwSwitches &= ~Switch0::ReloadServiceCenter;
    // Every answer with a count keeps it for the windows that show it and tells them once.
    int notices = 0;
    std::vector<int> counts;
    // The subscription lasts as long as this object. It writes to the two locals above, which are
    // declared before it and so outlive it.
    const CNoticeSubscription counted = m_app.Notices().Subscribe(EAppNotice::ServiceCenterCountChanged, [&] {
        ++notices;
        counts.push_back(m_app.ServiceCenterCount());
    });

    // A plain count: 17 is kept, one notice is sent, and the success is told in the status bar
    // without a message box.
    Transfer("SC-COUNT:17");
    RunLoopUntil([&] { return notices > 0; }, 2s);
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(counts, std::vector<int>{17});
    EXPECT_TRUE(m_shell.messages.empty());
    EXPECT_EQ(m_shell.statusTexts,
        std::vector<CString>{L"Ins ServiceCenter übertragen: Sol & Mar – Angebote im ServiceCenter: 17."});
    EXPECT_TRUE(m_app.Switches().m_dwSwitches & Switch0::ReloadServiceCenter);
    {
        // The vector belongs to the server's threads as well, so it is read under the lock, in a
        // block that ends before the next transfer.
        std::lock_guard lock(m_mutex);
        const httplib::Request& request = m_requests.back();
        EXPECT_EQ(request.get_param_value("job"), "addSCOFFER");
        EXPECT_EQ(request.get_param_value("KID"), "4711");
        EXPECT_EQ(request.get_param_value("SID"), "SESSION42");
        EXPECT_EQ(request.get_param_value("art"), "VL");
        EXPECT_NE(request.get_param_value("angebote").find("Sol & Mar"), std::string::npos)
            << "the offer's '&' stays inside its value";
        // A search from the back that may start at position 0 alone, which asks whether the header
        // begins with this word.
        EXPECT_EQ(request.get_header_value("Authorization").rfind("Basic ", 0), 0u);
    }

    // The number after the # is the limit reached. It counts as the new number of offers, 50, and
    // also appears in the message to the agent.
    Transfer("ERROR:0002#50");
    RunLoopUntil([&] { return notices > 1; }, 2s);
    EXPECT_EQ(notices, 2);
    EXPECT_EQ(counts, (std::vector<int>{17, 50}));
    ASSERT_EQ(m_shell.messages.size(), 1u);
    EXPECT_NE(m_shell.messages[0].text.Find(L"Das Limit von 50. Angeboten ist erreicht"), -1);

    // This answer carries no number, so there is a second message but neither a notice nor a new
    // count.
    Transfer("ERROR:0001");
    ASSERT_EQ(m_shell.messages.size(), 2u);
    EXPECT_EQ(m_shell.messages[1].text, CString(L"Das Angebot konnte nicht auf Vakanz geprüft werden."));
    EXPECT_EQ(notices, 2) << "a failed transfer changes no count";

    CString folder;
    ASSERT_TRUE(CAppPaths::GetDataFolder(folder, true));
    // Read after the three transfers, so the last search covers the lines that each of them has
    // written.
    std::ifstream file(WideToUtf8((folder + L"Application.log").Std()));
    const std::string log((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_NE(log.find("SC Export Parameter (Vakanzliste) => '?job=addSCOFFER&KID=4711&angebote="), std::string::npos)
        << log;
    // The parameters are logged as they were sent, but with stars in the place of the session id.
    EXPECT_NE(log.find("&SID=***&art=VL'"), std::string::npos) << log;
    EXPECT_EQ(log.find("SESSION42"), std::string::npos) << "the session id is never logged";
}

TEST(PriceOverviewBalloon, RowsNumberFullPayersThenChildren)
{
    // The captions are compared word for word, so the strings are loaded from the source folder
    // and the language is fixed.
    vel::test::TempHome home;
    SetAppStringFolder(std::filesystem::path(VEL_SOURCE_DIR) / "res" / "strings");
    SetAppLanguage(AppLanguage::German);
    // Shows the prices in a new balloon and returns each row as its label and amount. The
    // difference of 0 keeps the difference row out, and the total of 1600 is no part of the rows.
    const auto rows = [](std::vector<int> prices, int fullPayers) {
        CPriceOverviewBalloon balloon(nullptr, nullptr);
        balloon.SetCurrency(nullptr, L",-");
        balloon.ShowPrices(prices, 0, 1600, fullPayers, RECT{100, 100, 170, 118});
        std::vector<std::string> texts;
        for (const auto& row : balloon.Rows())
            texts.push_back(WideToUtf8((row.label + L" " + row.amount).Std()));
        balloon.Destroy();
        return texts;
    };
    // The prices are shown from high to low. Two full payers take 800 and 500, and the remaining
    // 300 starts the children again at number 1.
    EXPECT_EQ(rows({500, 800, 300}, 2),
        (std::vector<std::string>{"Vollzahler 1 800,-", "Vollzahler 2 500,-", "Kind 1 300,-"}));
    // Without full payers each price belongs to a child. The 0 is an unknown price: it moves to
    // the end and is shown in words.
    EXPECT_EQ(
        rows({500, 0, 300}, 0), (std::vector<std::string>{"Kind 1 500,-", "Kind 2 300,-", "Kind 3 nicht angegeben"}));
    // Three full payers but two prices give two rows; no row is made up for the missing one.
    EXPECT_EQ(rows({500, 300}, 3), (std::vector<std::string>{"Vollzahler 1 500,-", "Vollzahler 2 300,-"}));
    EXPECT_TRUE(rows({}, 2).empty());
}

TEST(PriceOverviewBalloon, DifferenceRowInItsColour)
{
    vel::test::TempHome home;
    SetAppStringFolder(std::filesystem::path(VEL_SOURCE_DIR) / "res" / "strings");
    SetAppLanguage(AppLanguage::German);
    const struct
    {
        // Both signs of the difference and zero: a positive and a negative one add a coloured row,
        // while zero adds nothing.
        int difference;
        wxColour colour;
    } cases[] = {{40, wxColour(196, 0, 0)}, {-40, wxColour(0, 128, 0)}, {0, wxColour()}};
    int heightWithout = 0;
    int heightWith = 0;
    for (const auto& c : cases) {
        auto* balloon = new CPriceOverviewBalloon(nullptr, nullptr);
        // The currency sign is set as a prefix this time, with no suffix, so the total reads as
        // the sign followed by 1600.
        balloon->SetCurrency(L"\u00a3", nullptr);
        balloon->ShowPrices({500, 800, 300}, c.difference, 1600, 2, RECT{300, 300, 370, 318});
        ASSERT_TRUE(balloon->IsShown());
        EXPECT_EQ(balloon->TotalText(), CString(L"\u00a31600"));
        const SIZE size = balloon->ContentSize();
        (c.difference == 0 ? heightWithout : heightWith) = size.cy;
        wxBitmap bitmap(size.cx, size.cy, 24);
        {
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            balloon->Render(dc);
        }
        const wxImage image = bitmap.ConvertToImage();
        if (c.difference == 40)
            vel::test::KeepScreenshot(image, "price-balloon.png");
        int coloured = 0;
        for (int x = 0; x < image.GetWidth(); ++x)
            for (int y = 0; y < image.GetHeight(); ++y) {
                const wxColour pixel = vel::test::PixelAt(image, x, y);
                // Counts strongly coloured pixels. White adds up to 765 and is too bright, while
                // grey and black have equal red and green. A pixel of (196, 0, 0) passes with the
                // sum 196 and the gap 196, one of (0, 128, 0) with 128 and 128.
                if (pixel.Red() + pixel.Green() + pixel.Blue() < 600 && pixel != *wxBLACK &&
                    (std::abs(pixel.Red() - pixel.Green()) > 60))
                    ++coloured;
            }
        EXPECT_EQ(coloured > 0, c.difference != 0) << c.difference;
        balloon->Destroy();
    }
    EXPECT_GT(heightWith, heightWithout) << "one row more with a difference";
}

TEST(VacancyInfoBalloon, BlocksWithoutTextAreHidden)
{
    vel::test::TempHome home;
    SetAppStringFolder(std::filesystem::path(VEL_SOURCE_DIR) / "res" / "strings");
    SetAppLanguage(AppLanguage::German);
    auto* balloon = new CVacancyInfoBalloon(nullptr);
    // The operator's name alone is no text to show, so the balloon keeps a size of zero and its
    // six controls stay hidden.
    balloon->SetTexts(L"TUI", L"", L"", L"");
    const POINT point{400, 300};
    balloon->PopUp(&point);
    EXPECT_EQ(balloon->ContentSize().cx, 0);
    EXPECT_EQ(balloon->ContentSize().cy, 0);
    for (int id : {2317, 2318, 2319, 2320, 2321, 2322})
        EXPECT_FALSE(balloon->Content()->FindWindow(id)->IsShown()) << id;

    // Only the remark: its block at the top.
    balloon->SetTexts(L"TUI", L"  ", L"", L"  Bitte Pass mitnehmen  ");
    balloon->PopUp(&point);
    EXPECT_EQ(balloon->Text(CVacancyInfoBalloon::IDC_TEXT_REMARK), CString(L"Bitte Pass mitnehmen"));
    EXPECT_TRUE(balloon->Content()->FindWindow(2318)->IsShown());
    // The block moves up to the top edge; the hidden ones above it leave no gap.
    EXPECT_EQ(balloon->Content()->FindWindow(2318)->GetPosition().y, 0);
    EXPECT_FALSE(balloon->Content()->FindWindow(2317)->IsShown());

    // All three, the notice on two lines: measured with its full height, stacked with 5 pixels.
    balloon->SetTexts(L"TUI", L"Zeile 1\nZeile 2", L"Weiteres", L"Bemerkung");
    balloon->PopUp(&point);
    EXPECT_EQ(
        balloon->Text(CVacancyInfoBalloon::IDC_CAPTION_NOTICE), CString(L"Mitteilung des Reiseveranstalters: TUI:"));
    wxWindow* notice = balloon->Content()->FindWindow(CVacancyInfoBalloon::IDC_TEXT_NOTICE);
    wxWindow* remarkCaption = balloon->Content()->FindWindow(CVacancyInfoBalloon::IDC_CAPTION_REMARK);
    wxWindow* further = balloon->Content()->FindWindow(CVacancyInfoBalloon::IDC_TEXT_FURTHER);
    // Two lines of text, less 2 pixels of tolerance: with a character height of 17 the notice has
    // to be at least 32 high. A control measured for one line would fail here.
    EXPECT_GE(notice->GetSize().y, 2 * balloon->Content()->GetCharHeight() - 2);
    // On the screen the remark follows the notice and the further text stands last, although
    // SetTexts takes the further text before the remark.
    EXPECT_EQ(remarkCaption->GetPosition().y, notice->GetPosition().y + notice->GetSize().y + 5);
    // The content ends 5 pixels below the last block, the same distance as between two blocks.
    EXPECT_EQ(balloon->ContentSize().cy, further->GetPosition().y + further->GetSize().y + 5);
    EXPECT_TRUE(wxFont(remarkCaption->GetFont()).GetWeight() == wxFONTWEIGHT_BOLD);
    ASSERT_TRUE(vel::test::WaitUntilShown(*balloon)) << "the vacancy balloon is not on the screen";
    vel::test::Screenshot("vacancy-info-balloon");
    balloon->Destroy();
}

}  // namespace
