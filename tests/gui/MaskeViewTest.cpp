// The terminal booking mask against the test server program's booking-mask gateway, driven by
// real keys (xdotool under Xvfb): filled from an offer's hand-over, a traveller and a customer
// typed, sent, paged forward and back, a screen sub-mask filled and sent, the session ended.
#include "export/ui/MaskeView.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "GridTestSupport.h"
#include "common/AppStrings.h"
#include "common/RequestService.h"
#include "export/ExportStringIds.h"
#include "export/GridKLDynamic.h"
#include "export/GridKLModel.h"
#include "export/KLVariable.h"
#include "export/MaskLayout.h"
#include "export/ui/GridKL.h"
#include "net/SslConnection.h"
#include "platform/CodePage.h"
#include "server/BookingMaskDocument.h"
#include "server/MaskGatewayEndpoints.h"
#include "shell/ui/KLHtmlView.h"
#include "support/ChildProcess.h"
#include "support/LoopbackAgent.h"
#include "support/TestServerProcess.h"
#include "support/gui/LoopWaits.h"
#include "support/gui/WxTestSupport.h"
#include "support/gui/XTools.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using vel::test::ChildProcess;
using vel::test::RunLoopUntil;
using vel::test::RunTool;

namespace {

constexpr const char* kTitle = "MaskeViewTest-Mask";

Json::Value ParseJson(const std::string& text)
{
    Json::Value value;
    std::string errors;
    const std::unique_ptr<Json::CharReader> reader(Json::CharReaderBuilder().newCharReader());
    reader->parse(text.data(), text.data() + text.size(), &value, &errors);
    return value;
}

class MaskeViewTest : public vel::test::GridTestBase
{
protected:
    void SetUp() override
    {
        if (!ChildProcess::FindInPath("xdotool"))
            GTEST_SKIP() << "xdotool is not installed";
        fs::create_directories(m_home.DataHome());
        m_server = std::make_unique<vel::test::TestServerProcess>(
            vel::test::TestServerProcess::SOptions{.logFile = (m_home.DataHome() / "server.log").string()});
        m_server->Start();
        vel::test::UseLoopbackServer(m_server->Port());
        m_frame->SetTitle(kTitle);
        m_frame->SetSize(wxSize(1100, 800));
        SMaskHost host;
        host.login = [] {
            SMaskLogin login;
            login.agency = L"REISEBUERO SONNE";
            login.customerName = L"Sonne Reisen";
            login.sessionId = L"SESSION42";
            login.country = L"DE";
            login.version = L"5.5.9.1937";
            login.kid = 4711;
            return login;
        };
        host.gateway = [] {
            return SMaskGateway{CString(Utf8ToWide(CMaskGatewayData::kPath)),
                CString(Utf8ToWide(CMaskGatewayData::kUser)), CString(Utf8ToWide(CMaskGatewayData::kPassword))};
        };
        host.setStatusText = [this](int pane, const CString& text) { m_status[pane] = text; };
        m_mask = new CMaskeView(m_frame, wxID_ANY, nullptr, host);
        m_mask->SetTravelTypeText(L"651");
        m_frame->Show();
        m_mask->SetSize(m_frame->GetClientSize());
        m_mask->GetGrid()->Sync();
    }

    void TearDown() override { m_server.reset(); }

    Json::Value Journal() const
    {
        httplib::Client client(m_server->BaseUrl());
        const auto result = client.Get(CMaskGatewayData::kControlPath);
        return result ? ParseJson(result->body) : Json::Value();
    }

    CGridKLModel& Model() { return m_mask->GetModel(); }

    // Lets the windows paint before a picture is taken.
    static void WaitUntilPainted()
    {
        vel::test::RunLoopUntilFramesPainted();
        vel::test::RunLoopUntilInputHandled();
    }

    // Puts the cursor into a field of the mask, then types the text with real keys.
    void TypeInto(CKLField* field, const std::string& text, const std::vector<std::string>& keysAfter = {})
    {
        ASSERT_NE(field, nullptr);
        // The window has the focus before the edit begins: the focus that comes to a window
        // moves to its grid and would end an edit begun before.
        Type("");
        // As a click does: what the edit holds goes to its field first.
        m_mask->GetGrid()->CommitAll();
        m_mask->GetGrid()->BeginEdit(field, Model().RowOf(field));
        Type(text, keysAfter);
    }

    void Type(const std::string& text, const std::vector<std::string>& keysAfter = {})
    {
        std::atomic<bool> done{false};
        std::thread typist([&] {
            ChildProcess search("xdotool",
                {.arguments = {"search", "--sync", "--onlyvisible", "--name", std::string("^") + kTitle + "$"},
                    .captureStdout = true});
            const std::optional<std::string> window = search.ReadStdoutLine(std::chrono::seconds(60));
            search.Wait(std::chrono::seconds(1));
            if (window) {
                // The X server delivers the focus before the keys, and GTK handles them in turn.
                RunTool("xdotool", {"windowfocus", "--sync", *window}, std::chrono::seconds(60));
                if (!text.empty())
                    RunTool("xdotool", {"type", "--delay", "15", text}, std::chrono::seconds(60));
                for (const std::string& key : keysAfter)
                    RunTool("xdotool", {"key", key}, std::chrono::seconds(60));
            }
            done = true;
        });
        RunLoopUntil([&] { return done.load(); }, 120s);
        typist.join();
        // The keys xdotool sent may still be on their way to the window.
        vel::test::RunLoopUntilInputHandled();
        wxTheApp->ProcessIdle();
    }

    bool WaitForAnswer(int answers)
    {
        return RunLoopUntil([&] { return m_mask->GetAnswerCount() >= answers && !IsRequestRunning(); }, 30s);
    }

    void Click(int command)
    {
        wxButton* button = m_mask->GetGrid()->Button(command);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->IsEnabled()) << command;
        wxCommandEvent click(wxEVT_BUTTON, button->GetId());
        click.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(click);
    }

    std::unique_ptr<vel::test::TestServerProcess> m_server;
    CMaskeView* m_mask = nullptr;
    std::map<int, CString> m_status;
};

// Send on an empty mask (Module -> Buchungsmaske, nothing handed over) tells the agent which
// field the gateway needs, sends nothing and leaves the cursor there: what is typed next goes
// into that field, and the next Send goes out.
TEST_F(MaskeViewTest, SendOfAnEmptyMaskNamesTheMissingField)
{
    TypeInto(Model().FindField(L"TourOperator"), "TUI", {"Return"});
    CString expected;
    expected.Format(LoadAppText(IDS_MASK_FIELD_MISSING).GetString(), L"Aktion");
    EXPECT_EQ(m_mask->GetLastProblem(), expected);
    EXPECT_EQ(m_status[0], expected) << "the status bar names the field";
    EXPECT_EQ(m_mask->GetAnswerCount(), 0);
    EXPECT_EQ(Journal().size(), 0u) << "nothing went to the gateway";
    WaitUntilPainted();
    vel::test::Screenshot("mask-field-missing");

    Type("BA", {"Return"});
    ASSERT_TRUE(WaitForAnswer(1)) << WideToUtf8(m_mask->GetLastProblem().Std());
    EXPECT_EQ(Model().GetFieldText(L"Action"), L"BA");
    EXPECT_TRUE(m_mask->GetLastProblem().IsEmpty());
    const Json::Value journal = Journal();
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_EQ(journal[0]["action"].asString(), "BA");
}

TEST_F(MaskeViewTest, BookingRoundTripThroughTheGateway)
{
    // The offer's hand-over fills the mask.
    m_mask->FillFromAnswer(CString(Utf8ToWide(CBookingMaskDocument::ForExport({{"Buchungs_ID", "40212301"},
        {"veranstalter", "TUI"}, {"OfferDestination", "HAM"}, {"IFF", "1002123"}, {"port", "654"}}))));
    EXPECT_EQ(Model().GetFieldText(L"TourOperator"), L"TUI");
    EXPECT_EQ(Model().GetFieldText(L"Service"), L"HAM2123");

    // A traveller with "&" in the name and the customer, by keyboard; Tab steps to the next field.
    TypeInto(Model().FindField(L"Name"), "mayer/anna & co", {"Tab", "4", "2"});
    EXPECT_EQ(Model().GetFieldText(L"Name"), L"MAYER/ANNA & CO");
    TypeInto(Model().FindField(L"FirstName"), "ANNA", {"Tab", "M", "A", "Y", "E", "R", "Return"});
    ASSERT_TRUE(WaitForAnswer(2)) << WideToUtf8(m_mask->GetLastProblem().Std());
    EXPECT_EQ(Model().GetFieldText(L"Age"), L"42");
    EXPECT_EQ(Model().GetFieldText(L"LastName"), L"MAYER");
    EXPECT_EQ(Model().GetFieldText(L"ProcessNo"), L"123456");
    EXPECT_EQ(Model().GetFieldText(L"Name"), L"MAYER/ANNA & CO") << "the gateway echoes the traveller";
    EXPECT_EQ(m_mask->GetSession().TerminalId(), L"T0815");
    EXPECT_EQ(m_status[0], L"40212301") << "the session keeps the offer's booking id";
    EXPECT_EQ(Model().GetFieldText(L"Service"), L"HAM2123") << "the gateway echoes the services";
    EXPECT_EQ(m_status[2], L"MERLINX");
    WaitUntilPainted();
    vel::test::Screenshot("mask-filled");

    // Paging: forward is open, back is not; page 2 turns it round.
    EXPECT_FALSE(m_mask->GetGrid()->Button(CMaskLayout::kCmdPageBack)->IsEnabled());
    Click(CMaskLayout::kCmdPageForward);
    ASSERT_TRUE(WaitForAnswer(3));
    EXPECT_EQ(Model().GetFieldText(L"MessageTourOperator"), L"SEITE 2");
    EXPECT_TRUE(m_mask->GetGrid()->Button(CMaskLayout::kCmdPageBack)->IsEnabled());
    EXPECT_FALSE(m_mask->GetGrid()->Button(CMaskLayout::kCmdPageForward)->IsEnabled());
    Click(CMaskLayout::kCmdPageBack);
    ASSERT_TRUE(WaitForAnswer(4));
    EXPECT_EQ(Model().GetFieldText(L"MessageTourOperator"), L"SEITE 1");

    // A screen sub-mask: the first variable takes the keys, Enter sends it back, DI 350 ends it.
    TypeInto(Model().FindField(L"Action"), "SB", {"Return"});
    ASSERT_TRUE(WaitForAnswer(5));
    ASSERT_NE(Model().SubMask(), nullptr);
    ASSERT_TRUE(Model().SubMask()->IsScreen());
    ASSERT_NE(m_mask->GetGrid()->SubMaskWindow(), nullptr);
    auto& screen = static_cast<CGridKLDynamic&>(*Model().SubMask());
    ASSERT_EQ(screen.VariableCount(), 3);
    EXPECT_EQ(screen.Variable(0)->text, L"MUSTERMANN");
    m_mask->GetGrid()->SubMaskWindow()->FocusFirstField();
    WaitUntilPainted();
    vel::test::Screenshot("mask-screen");
    Type("", {"Down"});
    Type("0301 1234", {"Return"});
    ASSERT_TRUE(WaitForAnswer(6));
    EXPECT_EQ(Model().SubMask(), nullptr) << "DI with 350 closes the screen";
    EXPECT_EQ(m_mask->GetGrid()->SubMaskWindow(), nullptr);

    // A document of the gateway takes the form's place until the mask closes it.
    TypeInto(Model().FindField(L"Action"), "DR", {"Return"});
    ASSERT_TRUE(WaitForAnswer(7));
    ASSERT_NE(m_mask->GetDocumentView(), nullptr);
    EXPECT_NE(m_mask->GetDocumentView()->GetUrl().Find(L"/pages/commands"), -1);
    EXPECT_FALSE(m_mask->GetGrid()->IsShown());
    EXPECT_TRUE(m_mask->CloseSubMaskOrSession());
    EXPECT_EQ(m_mask->GetDocumentView(), nullptr);
    EXPECT_TRUE(m_mask->GetGrid()->IsShown());
    EXPECT_TRUE(m_mask->GetSession().IsOpen()) << "closing the document keeps the session";

    // Closing ends the session once.
    m_mask->RequestClose();
    ASSERT_TRUE(RunLoopUntil([&] { return !IsRequestRunning(); }, 10s));
    m_mask->RequestClose();

    const Json::Value journal = Journal();
    ASSERT_GE(journal.size(), 6u);
    std::vector<std::string> actions;
    for (const Json::Value& entry : journal)
        actions.push_back(entry["action"].asString());
    EXPECT_EQ(std::count(actions.begin(), actions.end(), "CC"), 1) << "the session ends once";
    const std::string first = journal[0]["document"].asString();
    EXPECT_NE(first.find("<Name>MAYER/ANNA &amp; CO</Name>\r\n"), std::string::npos) << first;
    EXPECT_NE(first.find("<Password>***</Password>"), std::string::npos);
    const std::string screenSend = journal[static_cast<int>(journal.size()) - 3]["document"].asString();
    EXPECT_NE(screenSend.find("Mark='0301 1234'"), std::string::npos) << screenSend;
    EXPECT_NE(screenSend.find("<Cursor Col='15' Row='2' />"), std::string::npos) << screenSend;

    std::ifstream log(m_home.DataHome() / "server.log");
    std::stringstream text;
    text << log.rdbuf();
    EXPECT_NE(text.str().find(CMaskGatewayData::kPath), std::string::npos);
    EXPECT_EQ(text.str().find(CMaskGatewayData::kPassword), std::string::npos);
}

}  // namespace
