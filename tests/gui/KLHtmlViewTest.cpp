// The browser view against real pages of the test server: title commands and the result
// function reach the right window only from own pages, window.external calls the program
// synchronously, the program calls page functions, headers, form posts, links for the system
// browser, the popup frame and pages that close themselves.
#include "shell/ui/KLHtmlView.h"

#include "common/ApplicationShell.h"
#include "common/ShellExecute.h"
#include "common/WindowMessageIds.h"
#include "platform/CodePage.h"
#include "platform/MessageTarget.h"
#include "platform/wx/WxConversions.h"
#include "platform/wx/WxMessagePump.h"
#include "server/BridgePages.h"
#include "server/TestServer.h"
#include "support/LocalPort.h"
#include "support/RecordingShell.h"
#include "support/ShippedStrings.h"
#include "support/TempHome.h"
#include "shell/BrowserHeaders.h"
#include "shell/ui/HtmlPopUp.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/webview.h>
#include <wx/weakref.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/gui/LoopWaits.h"
#include "support/gui/WebProcesses.h"
#include "support/gui/WxTestSupport.h"
#include "support/gui/XTools.h"

using vel::test::RunLoopUntil;

namespace {

vel::test::TempHome& ViewTestHome()
{
    static vel::test::TempHome home;
    return home;
}

// Reads the whole log afresh on each call; a file that does not exist yet gives an empty text.
std::string ApplicationLogText()
{
    std::ifstream file(ViewTestHome().DataHome() / "Korvell" / "Velmora" / "Application.log", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The search resumes one character after the last hit, so overlapping hits count too: "aa" is
// found twice in "aaa".
size_t Count(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

struct SReceived
{
    UINT message;
    WPARAM wParam;
    CString text;
};

// A server whose log the test reads.
class LoggedServer
{
public:
    explicit LoggedServer(const std::string& host)
        : m_server(Options(host))
    {
        RegisterBridgePagesEndpoints(m_server);
        m_server.Start();
    }
    std::string Url(const std::string& path) const { return m_server.BaseUrl() + path; }
    // The log lines of requests for `path` (without query).
    std::vector<std::string> LinesFor(const std::string& path)
    {
        // The log callback takes the same lock, as lines may be added by the server while the test
        // reads.
        std::lock_guard lock(m_mutex);
        std::vector<std::string> found;
        // The blank before the path ties the match to the start of the request target, as in "POST
        // /bridge/post-echo". Longer paths with the same beginning match as well.
        for (const std::string& line : m_lines)
            if (line.find(" " + path) != std::string::npos)
                found.push_back(line);
        return found;
    }

private:
    // Called while m_server is still being constructed. It only stores this in the callback, and
    // the members the callback uses exist by then.
    CTestServer::SOptions Options(const std::string& host)
    {
        CTestServer::SOptions options;
        options.host = host;
        options.log = [this](const std::string& line) {
            std::lock_guard lock(m_mutex);
            m_lines.push_back(line);
        };
        return options;
    }
    // The mutex and the lines are declared before the server, so they are constructed before it
    // and destroyed after it. In another order a line logged during start or shutdown would touch
    // members that do not exist.
    std::mutex m_mutex;
    std::vector<std::string> m_lines;
    CTestServer m_server;
};

// The size of each popup frame as it is shown: the size the program gave it, however long the
// loop takes after that to come round to a test's check (by then its sizing timer may be due).
class PopupShownSizes : public wxEventFilter
{
public:
    PopupShownSizes() { wxEvtHandler::AddFilter(this); }
    ~PopupShownSizes() override { wxEvtHandler::RemoveFilter(this); }
    // wxWidgets holds the address of the registered filter, so a copy would not be registered
    // itself, yet its destructor would try to remove it.
    PopupShownSizes(const PopupShownSizes&) = delete;
    PopupShownSizes& operator=(const PopupShownSizes&) = delete;

    // A global filter sees an event before its handlers do. Event_Skip lets normal processing go
    // on, so the popup behaves as it would without the filter.
    int FilterEvent(wxEvent& event) override
    {
        // wxEVT_SHOW is also sent when a window is hidden; only showing counts. The cast below
        // leaves out windows that are not popups.
        if (event.GetEventType() == wxEVT_SHOW && static_cast<wxShowEvent&>(event).IsShown()) {
            if (const auto* popup = dynamic_cast<const CHtmlPopUp*>(event.GetEventObject()))
                sizes.push_back(popup->GetSize());
        }
        return Event_Skip;
    }

    std::vector<wxSize> sizes;
};

class BrowserView : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Creates the home before the first view exists, so that nothing the view does comes ahead
        // of it.
        ViewTestHome();
        m_frame = new wxFrame(nullptr, wxID_ANY, "browser view", wxPoint(20, 20), wxSize(700, 500));
        m_view = MakeView(m_frame, m_parent.GetSafeHwnd());
        m_frame->Show();
        // From here on, addresses meant for the system browser are recorded in m_shell.
        SetShellExecuteDesktop(&m_shell);
    }
    void TearDown() override
    {
        // The shell recorder is a member of the fixture and dies with it, so the program must let
        // go of it first.
        SetShellExecuteDesktop(nullptr);
        m_frame->Destroy();
        // Destroy only schedules the frame; ProcessIdle deletes it for good. The view's handlers
        // write to fixture members, so it has to be gone before those are.
        wxTheApp->ProcessIdle();
    }

    // Puts a view that fills its frame into it and records its events. Views made here share
    // m_loaded and m_title, so with two of them the latest event wins whichever view it came from.
    CKLHtmlView* MakeView(wxFrame* frame, HWND parentTarget)
    {
        auto* view = new CKLHtmlView(frame, wxID_ANY, parentTarget);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(view, 1, wxEXPAND);
        frame->SetSizer(sizer);
        frame->Layout();
        // Skip passes the event on; without it, handlers further up, such as one bound to the
        // frame, would not see the load.
        view->Bind(wxEVT_WEBVIEW_LOADED, [this](wxWebViewEvent& event) {
            m_loaded = FromWx(event.GetURL());
            event.Skip();
        });
        view->Bind(wxEVT_WEBVIEW_TITLE_CHANGED, [this](wxWebViewEvent& event) {
            m_title = event.GetString().ToStdString(wxConvUTF8);
            event.Skip();
        });
        return view;
    }

    // Navigates and waits until the document has loaded (its result function has then run).
    void Open(CKLHtmlView& view, const std::string& url, const CString& headers = {})
    {
        const CString wanted(Utf8ToWide(url).c_str());
        view.Navigate(wanted, headers);
        WaitForDocument(view, wanted);
    }
    // The view's first blank page may finish loading after a navigation began.
    void WaitForDocument(CKLHtmlView& view, const CString& url)
    {
        // Emptied after the navigation was started and before the loop runs, so a load noted
        // earlier cannot satisfy the wait.
        m_loaded.Empty();
        // Both conditions are needed: the load event must name the address, and the view must be
        // showing it. A fatal failure here leaves only this helper, and the calling test runs on.
        ASSERT_TRUE(RunLoopUntil([&] { return m_loaded == url && view.GetLocationUrl() == url; }))
            << WideToUtf8(url.GetString()) << " shows " << WideToUtf8(view.GetLocationUrl().GetString());
    }

    std::vector<SReceived> Received(const std::vector<SReceived>& all, UINT message) const
    {
        std::vector<SReceived> found;
        for (const SReceived& item : all)
            if (item.message == message)
                found.push_back(item);
        return found;
    }

    CWxMessagePump m_pump;
    std::vector<SReceived> m_ownerGot;
    std::vector<SReceived> m_parentGot;
    // Runs inside the delivery of an owner message, so a test can act while the sender is still
    // waiting. It may stay empty.
    std::function<void(const SReceived&)> m_onOwnerMessage;
    CMessageTarget m_owner{[this](UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        // lParam is a pointer to the sender's string, so the text is copied and the record stays
        // valid after the handler returns.
        const SReceived item{message, wParam, *reinterpret_cast<const CString*>(lParam)};
        m_ownerGot.push_back(item);
        if (m_onOwnerMessage)
            m_onOwnerMessage(item);
        return 0;
    }};
    // Receives what the views made with its handle send when they have no owner.
    CMessageTarget m_parent{[this](UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        m_parentGot.push_back({message, wParam, *reinterpret_cast<const CString*>(lParam)});
        return 0;
    }};
    vel::test::RecordingShell m_shell;
    LoggedServer m_own{"127.0.0.1"};
    wxFrame* m_frame = nullptr;
    CKLHtmlView* m_view = nullptr;
    CString m_loaded;
    std::string m_title;
};

TEST_F(BrowserView, TitleCommandsReachTheOwnerWithItsIdOrTheParentWithZero)
{
    struct Case
    {
        const char* title;
        bool withOwner;
        bool reaches;
    };
    // The command must open the title in capitals. The lower-case form, the one behind a
    // non-breaking space and the one behind another word must reach nobody.
    const Case cases[] = {
        {"KLVM_VAKANZ_CLOSE", true, true},
        {"KLM_PROFIPACKTAB#Neu#x", true, true},
        {"klvm_vakanz_close", true, false},
        {"\xC2\xA0KLVM_VAKANZ_CLOSE", true, false},  // a leading blank HTML would strip
        {"Katalog KLVM_X", true, false},
        {"KLVM_NEWOFFERCOUNT#3", false, true},
    };
    // The 5 comes back as wParam of messages to the owner; the parent gets 0 in its place.
    m_view->EnableTitleCommands(5);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.title);
        m_ownerGot.clear();
        m_parentGot.clear();
        m_view->SetOwner(test.withOwner ? m_owner.GetSafeHwnd() : nullptr);
        // Encoding matters for titles with a hash sign: sent raw, "#Neu#x" would be taken as the
        // fragment of the address and not reach the server.
        Open(*m_view, m_own.Url("/bridge/title?t=") + httplib::detail::encode_query_param(test.title));
        const auto& got = test.withOwner ? m_ownerGot : m_parentGot;
        // The title may be reported after the document finished loading.
        ASSERT_TRUE(RunLoopUntil([&] { return m_title == test.title; })) << m_title;
        const auto& other = test.withOwner ? m_parentGot : m_ownerGot;
        EXPECT_TRUE(other.empty());
        // Checked only after the title has arrived, so an empty list means that the view ignored
        // the title and not that it is still on its way.
        if (!test.reaches) {
            EXPECT_TRUE(got.empty());
            continue;
        }
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].message, UM_TITLECOMMAND);
        EXPECT_EQ(got[0].wParam, test.withOwner ? 5u : 0u);
        EXPECT_EQ(got[0].text, CString(Utf8ToWide(test.title).c_str()));
    }
}

TEST_F(BrowserView, WithoutTheFlagTitleCommandsReachNobody)
{
    m_view->SetOwner(m_owner.GetSafeHwnd());
    Open(*m_view, m_own.Url("/bridge/title?t=KLVM_VAKANZ_CLOSE"));
    // Waiting for the title shows that the view had the command before the lists are found empty.
    ASSERT_TRUE(RunLoopUntil([&] { return m_title == "KLVM_VAKANZ_CLOSE"; })) << m_title;
    EXPECT_TRUE(m_ownerGot.empty());
    EXPECT_TRUE(m_parentGot.empty());
}

TEST_F(BrowserView, ResultFunctionOfTheDocumentOrItsFrameReachesTheOwner)
{
    struct Case
    {
        const char* path;
        const char* expected;  // null: no message
    };
    // Only a text that is not empty counts as a result; an empty text, a number, no value and an
    // exception give no message. The result may also come from a frame of the document.
    const Case cases[] = {
        {"/bridge/result?r=KLVM_VAKANZ_CLOSE", "KLVM_VAKANZ_CLOSE"},
        {"/bridge/result?r=Angebot%201", "Angebot 1"},
        {"/bridge/result?r=", nullptr},
        {"/bridge/result?kind=number", nullptr},
        {"/bridge/result?kind=none", nullptr},
        {"/bridge/result?kind=throw", nullptr},
        {"/bridge/frameset?r=AusDemRahmen", "AusDemRahmen"},
        {"/bridge/frameset?r=Nur&one=1", nullptr},
        {"/bridge/title?t=Ohne", nullptr},
    };
    m_view->SetOwner(m_owner.GetSafeHwnd());
    // The 9 is the id that comes back as wParam with the page's result.
    m_view->EnableResultCallback(9);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.path);
        m_ownerGot.clear();
        Open(*m_view, m_own.Url(test.path));
        if (test.expected == nullptr) {
            EXPECT_TRUE(m_ownerGot.empty());
            continue;
        }
        ASSERT_EQ(m_ownerGot.size(), 1u);
        EXPECT_EQ(m_ownerGot[0].message, UM_TITLECOMMAND);
        EXPECT_EQ(m_ownerGot[0].wParam, 9u);
        EXPECT_EQ(m_ownerGot[0].text, CString(Utf8ToWide(test.expected).c_str()));
    }
}

// The page is asked once its own load has run, also when its result function comes with a
// script of the head that the server is slow to send, and after a form post.
TEST_F(BrowserView, AResultFunctionThatComesLateIsAskedOnceThePageHasIt)
{
    m_view->SetOwner(m_owner.GetSafeHwnd());
    m_view->EnableResultCallback(9);
    // A form post takes another way into the view than a plain navigation, so the late script is
    // tried with both.
    for (const bool post : {false, true}) {
        for (int round = 0; round < 3; ++round) {
            SCOPED_TRACE((post ? "post, round " : "get, round ") + std::to_string(round));
            m_ownerGot.clear();
            // This test navigates without Open, so it has to clear the last load itself before
            // starting.
            m_loaded.Empty();
            // The text differs from round to round, so a result left over from the round before
            // would not pass as this one.
            const std::string text = "Spaet" + std::to_string(round);
            const CString url(Utf8ToWide(m_own.Url("/bridge/late-result?ms=300&r=" + text)).c_str());
            if (post)
                m_view->Navigate2Post(url, "a=1", L"");
            else
                m_view->Navigate(url);
            ASSERT_TRUE(RunLoopUntil([&] { return !m_ownerGot.empty(); }, std::chrono::seconds(10)));
            EXPECT_EQ(m_ownerGot[0].text, CString(Utf8ToWide(text).c_str()));
            ASSERT_TRUE(RunLoopUntil([&] { return m_loaded == url; }, std::chrono::seconds(10)))
                << "the document did not finish loading";
            // A second question to the page would come late. The count is therefore taken only
            // when the loop has nothing more to do.
            ASSERT_TRUE(vel::test::RunLoopUntilIdle()) << "the view did not come to rest after the load";
            EXPECT_EQ(m_ownerGot.size(), 1u) << "one document is asked once";
        }
    }
}

TEST_F(BrowserView, ExternalCallsRunTheOwnersHandlerBeforeThePageGoesOn)
{
    m_view->SetOwner(m_owner.GetSafeHwnd());
    // The handler holds the call for 250 ms. The page measures how long its call took and writes
    // that into its title.
    m_onOwnerMessage = [](const SReceived&) { std::this_thread::sleep_for(std::chrono::milliseconds(250)); };
    for (const char* method : {"SendMessage", "Pray"}) {
        SCOPED_TRACE(method);
        m_ownerGot.clear();
        // Without this the title of the first round, which also begins with SENT:, would end the
        // wait of the second at once.
        m_title.clear();
        Open(*m_view, m_own.Url(std::string("/bridge/external?text=Hallo%20Welt&method=") + method));
        // THREW ends the wait too, so a failed call shows up in the next check and not as a
        // timeout.
        ASSERT_TRUE(RunLoopUntil([&] { return m_title.rfind("SENT:", 0) == 0 || m_title.rfind("THREW", 0) == 0; }));
        ASSERT_EQ(m_title.rfind("SENT:true:", 0), 0u) << m_title;
        // "SENT:true:" is 10 characters long, so the milliseconds start at index 10:
        // "SENT:true:263" gives 263.
        EXPECT_GE(std::stoi(m_title.substr(10)), 250) << "the page went on before the handler ended";
        ASSERT_EQ(Received(m_ownerGot, UM_EXTERNALMSG).size(), 1u);
        EXPECT_EQ(m_ownerGot[0].wParam, 0u);
        EXPECT_EQ(m_ownerGot[0].text, L"Hallo Welt");
    }
}

// Answers SendMessage with "echo" and keeps its arguments. Returning false means that the method
// is unknown, which the page gets to feel as an exception.
class EchoDispatch : public IExternalDispatch
{
public:
    bool InvokeExternal(const std::string& method, const Json::Value& args, Json::Value& result) override
    {
        if (method != "SendMessage")
            return false;
        calls.push_back(args);
        result = "echo";
        return true;
    }
    std::vector<Json::Value> calls;
};

TEST_F(BrowserView, AnExternalDispatchTakesTheCallsAndAnUnknownMethodThrowsInThePage)
{
    EchoDispatch dispatch;
    m_view->SetOwner(m_owner.GetSafeHwnd());
    m_view->SetExternalDispatch(&dispatch);
    Open(*m_view, m_own.Url("/bridge/external?text=%C3%A4%E2%82%AC"));
    // The page has the title External before its script reports, so that title does not end the
    // wait.
    ASSERT_TRUE(RunLoopUntil([&] { return !m_title.empty() && m_title != "External"; }));
    EXPECT_EQ(m_title.rfind("SENT:echo:", 0), 0u) << m_title;
    ASSERT_EQ(dispatch.calls.size(), 1u);
    // The page passes two arguments, the number 7 and the text. The text holds a two-byte and a
    // three-byte UTF-8 character, and both must arrive whole.
    EXPECT_EQ(dispatch.calls[0][0].asInt(), 7);
    EXPECT_EQ(dispatch.calls[0][1].asString(), "\xC3\xA4\xE2\x82\xAC");
    EXPECT_TRUE(m_ownerGot.empty()) << "the view's own dispatch is not asked";

    m_title.clear();
    Open(*m_view, m_own.Url("/bridge/external?method=Shutdown"));
    ASSERT_TRUE(RunLoopUntil([&] { return m_title.rfind("THREW", 0) == 0 || m_title.rfind("SENT", 0) == 0; }));
    EXPECT_EQ(m_title.rfind("THREW:", 0), 0u) << m_title;
}

TEST_F(BrowserView, ACallIntoAPageThatWaitsForTheProgramFailsInsteadOfHanging)
{
    m_view->SetOwner(m_owner.GetSafeHwnd());
    // Starts as TRUE, so the FALSE expected below can only come from the nested call.
    BOOL nested = TRUE;
    CString nestedResult;
    // The handler runs while the page is held in its external call and cannot run another script.
    // The nested call has to give up, or each side would wait for the other.
    m_onOwnerMessage = [&](const SReceived&) { nested = m_view->CallJSStringFunction(1, L"x", nestedResult); };
    Open(*m_view, m_own.Url("/bridge/external?text=t"));
    ASSERT_TRUE(RunLoopUntil([&] { return m_title.rfind("SENT:", 0) == 0; })) << m_title;
    EXPECT_FALSE(nested);
    // The refused nested call does not harm the outer one, which still returns true to the page.
    EXPECT_EQ(m_title.rfind("SENT:true:", 0), 0u);
    EXPECT_EQ(
        Count(ApplicationLogText(), "CallJSStringFunction( 1, x ) not called: the page waits for the program"), 1u);
}

// Views share one web process, each with its own bridge; while one page waits for the program,
// every page of that process stands still, so a call into another view fails at once instead of
// hanging until its time runs out.
TEST_F(BrowserView, ViewsShareOneWebProcessEachWithItsOwnBridge)
{
    auto* second = new wxFrame(nullptr, wxID_ANY, "second view", wxPoint(40, 40), wxSize(500, 400));
    CKLHtmlView* other = MakeView(second, m_parent.GetSafeHwnd());
    second->Show();
    // Loaded before the first page starts its external call, so the functions exist and the
    // refusal below cannot be due to a missing one.
    Open(*other, m_own.Url("/bridge/functions"));
    m_view->SetOwner(m_owner.GetSafeHwnd());
    BOOL nested = TRUE;
    CString nestedResult;
    std::chrono::steady_clock::duration nestedTook{};
    m_onOwnerMessage = [&](const SReceived&) {
        const auto start = std::chrono::steady_clock::now();
        nested = other->CallJSStringFunction(1, L"x", nestedResult);
        nestedTook = std::chrono::steady_clock::now() - start;
    };
    Open(*m_view, m_own.Url("/bridge/external?text=erste"));
    ASSERT_TRUE(RunLoopUntil([&] { return m_title.rfind("SENT:", 0) == 0; })) << m_title;
    // Two views are open at this point, and they must have one web process between them.
    EXPECT_EQ(vel::test::OwnWebProcesses(), 1);
    // Each page's window.external reached its own view's receiver.
    ASSERT_EQ(Received(m_ownerGot, UM_EXTERNALMSG).size(), 1u);
    EXPECT_EQ(m_ownerGot[0].text, L"erste");
    // The second view has no owner, so a call that went through its bridge by mistake would turn
    // up at the parent.
    EXPECT_TRUE(Received(m_parentGot, UM_EXTERNALMSG).empty());
    EXPECT_FALSE(nested);
    // Less than a second shows that the call was refused at once and did not run into its time
    // limit.
    EXPECT_LT(nestedTook, std::chrono::seconds(1));
    EXPECT_EQ(
        Count(ApplicationLogText(), "CallJSStringFunction( 1, x ) not called: the page waits for the program"), 1u);
    // Once the wait is over the other page answers again.
    CString result;
    EXPECT_TRUE(other->CallJSStringFunction(1, L"A-1", result));
    EXPECT_EQ(result, L"offer:A-1");
    second->Destroy();
}

TEST_F(BrowserView, ProgramCallsPageFunctionsByIdAndChecksTheirResults)
{
    Open(*m_view, m_own.Url("/bridge/functions"));
    struct StringCase
    {
        int id;
        BOOL ok;
        const wchar_t* result;
    };
    // An id picks the function. Results of the wrong type, exceptions, missing functions and ids
    // without a function all give FALSE. Quotes and the umlaut in the first case must survive the
    // way into the page and back.
    const StringCase strings[] = {
        {1, TRUE, L"offer:A-1 \"ü\""},  // addOffer
        {5, TRUE, L""},                 // GETFLIGHTID returns an empty text
        {2, FALSE, nullptr},            // getBID returns a number
        {3, FALSE, nullptr},            // getVA throws
        {4, FALSE, nullptr},            // GetVakanzString does not exist
        {0, FALSE, nullptr},
        {11, FALSE, nullptr},
    };
    for (const StringCase& test : strings) {
        SCOPED_TRACE(test.id);
        CString result = L"unchanged";
        EXPECT_EQ(m_view->CallJSStringFunction(test.id, L"A-1 \"ü\"", result), test.ok);
        // A failed call must leave the caller's string alone, which the preset text makes visible.
        EXPECT_EQ(result, test.result != nullptr ? CString(test.result) : CString(L"unchanged"));
    }
    // The page's own User-Agent is the program's.
    CString agent;
    ASSERT_TRUE(m_view->CallJSStringFunction(6, L"", agent));
    EXPECT_EQ(agent, CKLHtmlView::AgentText());

    long count = -1;
    EXPECT_TRUE(m_view->CallJSLongFunction(1, L"", count));
    EXPECT_EQ(count, 42);
    // Id 2 has no function that gives a number, so the call fails after its start has been logged.
    EXPECT_FALSE(m_view->CallJSLongFunction(2, L"", count));
    // Both calls log their start; only the one with the function logs its end.
    const std::string log = ApplicationLogText();
    // The literal is split after \x9C because a hex escape runs on over following hex digits;
    // joined, it would swallow the b and e of "bertrag".
    EXPECT_EQ(Count(log,
                  "\xC3\x9C"
                  "bertrag getCountOffers -> start"),
        2u)
        << log;
    EXPECT_EQ(Count(log, "bertrag getCountOffers -> end 1"), 1u);
    EXPECT_EQ(Count(log, "bertrag getCountOffers -> end 0"), 0u);
    EXPECT_EQ(Count(log, "Unknown Exception while handling CallJSStringFunction( 3, A-1"), 1u) << "getVA threw";

    EXPECT_TRUE(m_view->CallJSVoidFunction(7, L"Transfer"));
    // A void call returns no value, so its effect is read from the title, which may arrive after
    // the call has returned.
    ASSERT_TRUE(RunLoopUntil([&] { return m_title == "T:Transfer"; })) << m_title;
    for (const int id : {1, 9}) {
        EXPECT_FALSE(m_view->CallJSVoidFunction(id, L"x")) << id;
    }
    // This overload takes the function's name in place of an id and likewise fails for a name the
    // page does not have.
    EXPECT_FALSE(m_view->CallJSVoidFunction(CString(L"noSuchFunction"), L"x"));
    vel::test::Screenshot("klhtmlview-functions");
}

// A page of an own host that answers with JSON nested 5000 deep gets a failed call, and the
// program goes on: the next call into the same page works.
TEST_F(BrowserView, PageFunctionsThatAnswerNestedTooDeepFailAndTheProgramGoesOn)
{
    // One page is used throughout, so the good call at the end shows that the failed ones left
    // both the view and the page usable.
    Open(*m_view, m_own.Url("/bridge/hostile-functions"));
    CString result = L"unchanged";
    EXPECT_FALSE(m_view->CallJSStringFunction(1, L"A-1", result));  // addOffer
    EXPECT_FALSE(m_view->CallJSStringFunction(3, L"A-1", result));  // getVA
    EXPECT_EQ(result, L"unchanged");
    long count = -1;
    EXPECT_FALSE(m_view->CallJSLongFunction(1, L"", count));  // getCountOffers
    // Like the string above, the number keeps its old value when the call fails.
    EXPECT_EQ(count, -1);
    ASSERT_TRUE(m_view->CallJSStringFunction(5, L"", result));  // GETFLIGHTID
    EXPECT_EQ(result, L"flight");
}

TEST_F(BrowserView, NavigationsCarryTheAgentAndACredentialOnlyToOwnHosts)
{
    LoggedServer foreign("127.0.0.2");
    // One header per line. The user-agent given here must not win: both servers are expected to
    // log the program's own agent.
    const CString headers = L"Authorization: Basic dXNlcjpwYXNz\nuser-agent: Other/1.0\nX-Velmora: 1\n";
    Open(*m_view, m_own.Url("/bridge/title?t=own"), headers);
    Open(*m_view, foreign.Url("/bridge/title?t=foreign"), headers);

    // WebKit takes a User-Agent of products and comments only; the page's scripts read the
    // program's text as it is (see the page-function test).
    const std::string agent =
        "agent=\"" + WideToUtf8(CBrowserHeaders::EngineAgent(CKLHtmlView::AgentText()).GetString()) + "\"";
    const std::vector<std::string> own = m_own.LinesFor("/bridge/title");
    const std::vector<std::string> other = foreign.LinesFor("/bridge/title");
    ASSERT_EQ(own.size(), 1u);
    ASSERT_EQ(other.size(), 1u);
    EXPECT_NE(own[0].find(agent), std::string::npos) << own[0];
    EXPECT_NE(own[0].find(" auth=Basic"), std::string::npos) << "a loopback own host gets it over http";
    EXPECT_NE(other[0].find(agent), std::string::npos) << other[0];
    EXPECT_NE(other[0].find(" auth=none"), std::string::npos) << other[0];
}

TEST_F(BrowserView, APageOfAnotherHostGetsNoBridgeAtAll)
{
    LoggedServer foreign("127.0.0.2");
    m_view->SetOwner(m_owner.GetSafeHwnd());
    m_view->EnableTitleCommands(3);
    m_view->EnableResultCallback(3);
    // %23 stands for the hash sign, so the title is a complete command that the view would pass on
    // from an own page. The result function and window.external are tried the same way below.
    Open(*m_view, foreign.Url("/bridge/title?t=KLVM_DMCENTER_EXPORT%231%232"));
    ASSERT_TRUE(RunLoopUntil([&] { return m_title == "KLVM_DMCENTER_EXPORT#1#2"; })) << m_title;
    Open(*m_view, foreign.Url("/bridge/result?r=KLVM_LOGOUT"));
    Open(*m_view, foreign.Url("/bridge/external?text=x"));
    ASSERT_TRUE(RunLoopUntil([&] { return m_title.rfind("THREW", 0) == 0 || m_title.rfind("SENT", 0) == 0; }));
    // window.external must fail on a foreign page, so the script gets an exception and its text
    // goes nowhere.
    EXPECT_EQ(m_title.rfind("THREW:", 0), 0u) << m_title;
    EXPECT_TRUE(m_ownerGot.empty());
}

TEST_F(BrowserView, APostNavigationSendsItsFormBytes)
{
    // %E4%80%FF is not valid UTF-8 once decoded, and the last value uses a plus for its blank. The
    // body only arrives unchanged if nobody decodes and encodes it again on the way.
    const std::string body = "a=1&b=x%2Cy&c=%E4%80%FF&d=two+words";
    m_view->Navigate2Post(CString(Utf8ToWide(m_own.Url("/bridge/post-echo")).c_str()), body, L"");
    ASSERT_TRUE(RunLoopUntil([&] { return m_title == "POSTED"; })) << m_title;
    const std::vector<std::string> lines = m_own.LinesFor("/bridge/post-echo");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("POST /bridge/post-echo form{" + body + "}"), std::string::npos) << lines[0];
    // The stored post data has exactly the length of the body, with no terminator counted.
    EXPECT_EQ(m_view->GetPostData().GetLength(), static_cast<int>(body.size()));
}

TEST_F(BrowserView, BrowserTargetLinksOfTheWebGoToTheDesktopOthersNavigate)
{
    Open(*m_view, m_own.Url("/bridge/links"));
    const CString page = m_view->GetLocationUrl();
    ASSERT_TRUE(m_view->CallJSVoidFunction(CString(L"clickLink"), L"web"));
    ASSERT_TRUE(RunLoopUntil([&] { return !m_shell.urls.empty(); }));
    ASSERT_EQ(m_shell.urls.size(), 1u);
    EXPECT_EQ(m_shell.urls[0], L"https://www.korvell.example/katalog?x=1");
    // The link went to the desktop, so the view must still show the page it was clicked on.
    EXPECT_EQ(m_view->GetLocationUrl(), page);

    ASSERT_TRUE(m_view->CallJSVoidFunction(CString(L"clickLink"), L"mail"));
    // The mail link is followed in the view itself, which shows in the address that GetUrl gives.
    ASSERT_TRUE(RunLoopUntil([&] { return m_view->GetUrl() == L"mailto:info@korvell.example"; }))
        << "the mail link was not followed: " << WideToUtf8(m_view->GetUrl().Std());
    // A wrong hand-over to the desktop could still be under way; the loop is emptied before the
    // number of addresses is checked again.
    ASSERT_TRUE(vel::test::RunLoopUntilIdle()) << "the view did not come to rest after the mail link";
    EXPECT_EQ(m_shell.urls.size(), 1u) << "a mail link is no page for the desktop's browser";
    EXPECT_EQ(m_view->GetUrl(), L"mailto:info@korvell.example");
}

TEST_F(BrowserView, LinksToTheProgramsProtocolGoToTheProgramNotTheBrowserMarkedWithTheirPagesHost)
{
    struct SHanded
    {
        CString url;
        bool fromOwnPage;
    };
    std::vector<SHanded> handed;
    // The handler is set on the class, not on one view, and applies to whichever view meets such a
    // link.
    CKLHtmlView::SetProtocolUrlHandler([&](const CString& url, bool fromOwnPage) {
        handed.push_back({url, fromOwnPage});
    });
    // The same page on the program's host and on another loopback address, which is no host of
    // the program's.
    LoggedServer foreign("127.0.0.2");
    for (const auto& [server, own] : {std::pair<LoggedServer*, bool>{&m_own, true}, {&foreign, false}}) {
        SCOPED_TRACE(own ? "own page" : "foreign page");
        handed.clear();
        Open(*m_view, server->Url("/bridge/links"));
        const CString page = m_view->GetLocationUrl();
        for (const wchar_t* link : {L"program", L"programwindow"}) {
            SCOPED_TRACE(WideToUtf8(link));
            // Taken before the click, so the wait ends with the hand-over of this link and not
            // with that of the one before.
            const std::size_t before = handed.size();
            ASSERT_TRUE(m_view->CallJSVoidFunction(CString(L"clickLink"), link));
            ASSERT_TRUE(RunLoopUntil([&] { return handed.size() > before; }));
        }
        ASSERT_EQ(handed.size(), 2u);
        // The address reaches the handler as the page wrote it, with its vertical bars neither
        // encoded nor cut off.
        EXPECT_EQ(handed[0].url, L"velmora://webstart_agvlogin|SONNE|ZXZhOmdlaGVpbQ==|1");
        EXPECT_EQ(handed[1].url, L"velmora://ttwebmaske_x/");
        for (const SHanded& one : handed)
            EXPECT_EQ(one.fromOwnPage, own);
        EXPECT_EQ(m_view->GetLocationUrl(), page) << "the page stays";
        EXPECT_EQ(m_view->GetPopup(), nullptr) << "no window opens for the program's own URL";
    }
    // The handler refers to the local list; left in place, it would write to a dead object when a
    // later test meets such a link.
    CKLHtmlView::SetProtocolUrlHandler(nullptr);
    EXPECT_TRUE(m_shell.urls.empty());
}

TEST_F(BrowserView, WindowsOfThePageShareOnePopupThatIsSizedAfterHalfASecond)
{
    Open(*m_view, m_own.Url("/bridge/functions"));
    const CString first = CString(Utf8ToWide(m_own.Url("/bridge/title?t=Eins")).c_str());
    const CString second = CString(Utf8ToWide(m_own.Url("/bridge/title?t=Zwei")).c_str());
    // Must be in place before the first popup opens, or its show event would be missed.
    PopupShownSizes shown;
    ASSERT_TRUE(m_view->CallJSVoidFunction(CString(L"openOne"), first));
    ASSERT_TRUE(RunLoopUntil([&] { return m_view->GetPopup() != nullptr; }));
    CHtmlPopUp* popup = m_view->GetPopup();
    // The popup is shown at 400 x 300 and grows to 800 x 600 later. The filter keeps the first
    // size even if the timer has fired by the time of this check.
    ASSERT_EQ(shown.sizes, std::vector<wxSize>{wxSize(400, 300)});
    ASSERT_TRUE(RunLoopUntil([&] { return popup->GetSize() == wxSize(800, 600); }, std::chrono::seconds(5)));
    ASSERT_TRUE(RunLoopUntil([&] { return popup->GetView()->GetLocationUrl() == first; }));

    ASSERT_TRUE(m_view->CallJSVoidFunction(CString(L"openOne"), second));
    ASSERT_TRUE(RunLoopUntil([&] { return popup->GetView()->GetLocationUrl() == second; }));
    // The second window of the page loads into the popup already open, and the pointer stays the
    // same.
    EXPECT_EQ(m_view->GetPopup(), popup);
    ASSERT_TRUE(RunLoopUntil([&] { return popup->GetTitle() == "Zwei"; })) << popup->GetTitle();

    popup->Close();
    // The view forgets a closed popup, so popup must not be used after this point and the next
    // window gets a new frame.
    ASSERT_TRUE(RunLoopUntil([&] { return m_view->GetPopup() == nullptr; }));
    ASSERT_TRUE(m_view->CallJSVoidFunction(CString(L"openOne"), first));
    ASSERT_TRUE(RunLoopUntil([&] { return m_view->GetPopup() != nullptr; }));
    ASSERT_EQ(shown.sizes.size(), 2u) << "one show per new popup";
    EXPECT_EQ(shown.sizes[1], wxSize(400, 300)) << "a new popup starts small again";
}

TEST_F(BrowserView, APageThatClosesItsWindowClosesThePopupOrCallsTheHandler)
{
    Open(*m_view, m_own.Url("/bridge/functions"));
    ASSERT_TRUE(
        m_view->CallJSVoidFunction(CString(L"openOne"), CString(Utf8ToWide(m_own.Url("/bridge/close?now=1")).c_str())));
    ASSERT_TRUE(RunLoopUntil([&] { return m_view->GetPopup() != nullptr; }));
    ASSERT_TRUE(RunLoopUntil([&] { return m_view->GetPopup() == nullptr; })) << "the popup closes with its page";

    int closed = 0;
    // For the fixture's view a page that closes itself ends in this handler; the popup above
    // closed without one.
    m_view->SetCloseHandler([&] { ++closed; });
    Open(*m_view, m_own.Url("/bridge/close"));
    ASSERT_TRUE(m_view->CallJSVoidFunction(CString(L"closeMe"), L""));
    ASSERT_TRUE(RunLoopUntil([&] { return closed == 1; }));
}

// The agent closes a window just as its page has loaded: the close is pending when the view
// takes the load and asks the page for its result. The window goes only after the view has
// handled the engine's report; the report must not come back into a view that is gone.
TEST_F(BrowserView, AWindowClosedAsItsPageLoadsGoesOnlyAfterTheViewHandledTheLoad)
{
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        auto* frame = new wxFrame(nullptr, wxID_ANY, "closing", wxPoint(40, 40), wxSize(400, 300));
        CKLHtmlView* view = MakeView(frame, m_parent.GetSafeHwnd());
        view->EnableResultCallback(9);
        frame->Show();
        // Becomes null when the frame is really deleted, which tells a scheduled destruction from
        // a finished one.
        wxWeakRef<wxFrame> alive(frame);
        bool closing = false;
        bool aliveAfterTheView = false;
        // Bound after the view's own handler, so it runs first; the frame's runs last.
        view->GetChildren().front()->Bind(wxEVT_WEBVIEW_LOADED, [&, frame](wxWebViewEvent& event) {
            // The view's first blank page may report a load as well, so only the result page
            // triggers the close, and only once.
            if (!closing && event.GetURL().Contains("/bridge/result")) {
                closing = true;
                // Destroy only marks the frame for deletion here; the event still has to pass
                // through the view and the frame.
                frame->Destroy();
            }
            event.Skip();
        });
        frame->Bind(wxEVT_WEBVIEW_LOADED, [&](wxWebViewEvent& event) {
            // True only if the close was requested and the frame still exists once the view's own
            // handler has run.
            aliveAfterTheView = closing && alive;
            event.Skip();
        });
        m_parentGot.clear();
        view->Navigate(CString(Utf8ToWide(m_own.Url("/bridge/result?r=Angebot")).c_str()));
        ASSERT_TRUE(RunLoopUntil([&] { return alive == nullptr; }));
        EXPECT_TRUE(aliveAfterTheView);
        // This view has no owner, so the result goes to the parent target.
        ASSERT_EQ(m_parentGot.size(), 1u) << "the page's result of a closing window still reaches its target";
        EXPECT_EQ(m_parentGot[0].text, L"Angebot");
    }
}

// A script call waits for the page with the event loop running; a window closed before or
// during the wait goes only after the caller has its answer.
TEST_F(BrowserView, WindowsClosedAroundAScriptCallGoAfterItsAnswer)
{
    Open(*m_view, m_own.Url("/bridge/functions"));
    auto* before = new wxFrame(nullptr, wxID_ANY, "before", wxPoint(60, 60), wxSize(200, 150));
    auto* during = new wxFrame(nullptr, wxID_ANY, "during", wxPoint(80, 80), wxSize(200, 150));
    before->Show();
    during->Show();
    wxWeakRef<wxFrame> beforeAlive(before);
    wxWeakRef<wxFrame> duringAlive(during);
    // Scheduled before the call, so its deletion is already due when the script call starts to run
    // the loop.
    before->Destroy();
    // Queued, so it runs only when the loop does, which is while the call below waits for the
    // page.
    m_view->CallAfter([during] { during->Destroy(); });
    long count = 0;
    ASSERT_TRUE(m_view->CallJSLongFunction(1, CString(), count));
    EXPECT_EQ(count, 42);
    // Neither frame may have gone although the loop ran during the call. The wait at the end shows
    // that they are only kept back and not forgotten.
    EXPECT_TRUE(beforeAlive);
    EXPECT_TRUE(duringAlive);
    EXPECT_TRUE(RunLoopUntil([&] { return beforeAlive == nullptr && duringAlive == nullptr; }));
}

// One way for a load to fail, with the language of the agent. The addresses carry a query whose
// value must appear neither on the page nor in the log.
struct SLoadFailureCase
{
    const char* name;
    AppLanguage language;
    std::string url;
    std::string title;   // the program's heading
    std::string reason;  // what the agent reads
    std::string logged;
};

// Whatever keeps a page from loading, every view shows the program's own page in the agent's
// language, naming the address without its query, and logs it; the engine's message is not shown.
// The address stays the view's, so the next navigation and a reload go on from there.
TEST_F(BrowserView, APageThatCannotBeLoadedShowsTheProgramsOwnTextNeverTheEngines)
{
    using namespace std::chrono_literals;
    using vel::test::LocalPort;
    std::filesystem::create_directories(ViewTestHome().DataHome() / "Korvell" / "Velmora");
    // Both ports are held by these objects until the test ends, so the refusing and the silent
    // address stay that way through the loop.
    const LocalPort refusing(LocalPort::EKind::Refusing);
    const LocalPort silent(LocalPort::EKind::Silent);
    const std::string refused = "127.0.0.1:" + std::to_string(refusing.Port());
    const std::string mute = "127.0.0.1:" + std::to_string(silent.Port());
    const std::vector<SLoadFailureCase> cases{
        {"unknown host", AppLanguage::German, "http://booking.velmora.invalid/vr_settings/public?SID=geheim",
            "Die Seite konnte nicht geladen werden", "Der Server booking.velmora.invalid ist nicht bekannt.",
            "Page not loaded (host not found): http://booking.velmora.invalid/vr_settings/public"},
        {"refused", AppLanguage::English, "http://" + refused + "/dmc/?SID=geheim", "The page could not be loaded",
            "The server " + refused + " refused the connection.",
            "Page not loaded (connection refused): http://" + refused + "/dmc/"},
        {"HTTP error", AppLanguage::French, m_own.Url("/bridge/nothing?SID=geheim"), "La page n'a pas pu être chargée",
            "signale une erreur (HTTP 404).", "Page not loaded (HTTP 404): " + m_own.Url("/bridge/nothing")},
        {"no answer", AppLanguage::Dutch, "http://" + mute + "/taq/?SID=geheim", "De pagina kon niet worden geladen",
            "De server " + mute + " heeft niet op tijd geantwoord.",
            "Page not loaded (no answer in time): http://" + mute + "/taq/"},
    };
    ASSERT_GT(refusing.Port(), 0);
    ASSERT_GT(silent.Port(), 0);
    // The silent server never answers, so this limit decides when that case fails: after 1.5
    // seconds, well within the 15 seconds the loop below waits.
    m_view->SetLoadPatience(1500ms);
    int completed = 0;
    m_view->SetDocumentCompleteHandler([&] { ++completed; });
    // The engine's window inside the view is needed to read the text the agent sees.
    auto* web = dynamic_cast<wxWebView*>(m_view->GetChildren().front());
    ASSERT_NE(web, nullptr);
    for (const SLoadFailureCase& test : cases) {
        SCOPED_TRACE(test.name);
        const vel::test::ShippedStrings strings(test.language);
        completed = 0;
        m_title.clear();
        const CString url(Utf8ToWide(test.url).c_str());
        m_view->Navigate(url);
        ASSERT_TRUE(RunLoopUntil([&] { return m_title == test.title; }, 15s)) << m_title;
        wxString text;
        // The title can arrive before the body is filled, so the script is repeated until it
        // returns some text.
        ASSERT_TRUE(RunLoopUntil([&] { return web->RunScript("document.body.innerText", &text) && !text.empty(); }));
        const std::string shown = text.utf8_string();
        EXPECT_NE(shown.find(test.reason), std::string::npos) << shown;
        EXPECT_EQ(shown.find("geheim"), std::string::npos) << shown;
        // Wordings of the engine's own messages. The search minds case and word order, so the
        // program's "refused the connection" does not count as "Connection refused".
        for (const char* engine :
            {"resolving", "Could not connect", "Connection refused", "no handler", "timed out", "Error"})
            EXPECT_EQ(shown.find(engine), std::string::npos) << engine << " in " << shown;
        // The view keeps the complete address with its query, although the page and the log name
        // it without.
        EXPECT_EQ(m_view->GetLocationUrl(), url);
        EXPECT_NE(ApplicationLogText().find(test.logged), std::string::npos) << test.logged;
        EXPECT_TRUE(RunLoopUntil([&] { return completed == 1; })) << "the failure completes one document";
        // A second completion would come from the web process, which tells of nothing that
        // ends: it is given this long to come, and the loop then takes what came meanwhile.
        vel::test::QuietPeriod(300ms);
        ASSERT_TRUE(vel::test::RunLoopUntilIdle()) << "the view did not come to rest after the failure";
        EXPECT_EQ(completed, 1);
    }
    // Checked over the whole log after the last case, so a query logged late or on another line
    // would be found too.
    EXPECT_EQ(ApplicationLogText().find("geheim"), std::string::npos);
    vel::test::Screenshot("klhtmlview-load-failure");

    // The view goes on: an own page loads as before, and is no failure.
    Open(*m_view, m_own.Url("/bridge/title?t=wieder"));
    EXPECT_TRUE(RunLoopUntil([&] { return m_title == "wieder"; })) << m_title;
}

}  // namespace
