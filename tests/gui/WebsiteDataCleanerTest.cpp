// The browser-data cleaner against a real WebKit: a web view loads a page of a server on
// 127.0.0.1 (an own host) and one on 127.0.0.2 (foreign, though it answers locally); a run
// removes what WebKit keeps of the own one but its cookies, and leaves the foreign one alone.
//
// WebKit keeps its data below the home GLib sees when it first asks, which in a test program
// is before any fixture: so the browser runs in a child of this program started inside a fresh
// TempHome. The child prints what WebKit keeps before and after the run; the parent judges.
#include <gtest/gtest.h>
#include <httplib.h>
#include <webkit2/webkit2.h>
#include <wx/frame.h>
#include <wx/webview.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "application/ui/WebsiteDataCleaner.h"
#include "support/TempHome.h"
#include "support/TestChildMode.h"
#include "support/gui/LoopWaits.h"
#include "support/gui/VelmainProgram.h"
#include "support/gui/WxTestSupport.h"

using namespace std::chrono_literals;

namespace {

constexpr const char* kOwnHost = "127.0.0.1";
constexpr const char* kForeignHost = "127.0.0.2";
constexpr unsigned kCookies = WEBKIT_WEBSITE_DATA_COOKIES;
constexpr unsigned kOtherData = WEBKIT_WEBSITE_DATA_ALL & ~WEBKIT_WEBSITE_DATA_COOKIES;

// A page that leaves a cookie, a cached answer and local storage behind.
class CPageServer
{
public:
    explicit CPageServer(const char* host)
        : m_host(host)
    {
        m_server.Get("/page", [](const httplib::Request&, httplib::Response& response) {
            response.set_header("Cache-Control", "max-age=3600");
            response.set_header("Set-Cookie", "visit=1; Max-Age=3600; Path=/");
            response.set_content("<html><head><link rel=stylesheet href=/style.css></head><body>page<script>"
                                 "localStorage.setItem('seen','1');document.title='ready';</script></body></html>",
                "text/html");
        });
        m_server.Get("/style.css", [](const httplib::Request&, httplib::Response& response) {
            response.set_header("Cache-Control", "max-age=3600");
            response.set_content("body{color:#123456}", "text/css");
        });
        m_port = m_server.bind_to_any_port(host);
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
    }
    ~CPageServer()
    {
        m_server.stop();
        m_thread.join();
    }

    bool Listens() const { return m_port > 0; }
    std::string Url() const { return "http://" + m_host + ":" + std::to_string(m_port) + "/page"; }

private:
    std::string m_host;
    httplib::Server m_server;
    int m_port = -1;
    std::thread m_thread;
};

WebKitWebsiteDataManager* DefaultManager()
{
    return webkit_web_context_get_website_data_manager(webkit_web_context_get_default());
}

// Every record WebKit keeps: its name and its data types.
std::map<std::string, unsigned> FetchRecords()
{
    struct SFetch
    {
        bool done = false;
        std::map<std::string, unsigned> records;
    } fetch;
    webkit_website_data_manager_fetch(
        DefaultManager(), WEBKIT_WEBSITE_DATA_ALL, nullptr,
        [](GObject* source, GAsyncResult* result, gpointer data) {
            auto* fetch = static_cast<SFetch*>(data);
            GList* list =
                webkit_website_data_manager_fetch_finish(WEBKIT_WEBSITE_DATA_MANAGER(source), result, nullptr);
            for (GList* item = list; item != nullptr; item = item->next) {
                auto* record = static_cast<WebKitWebsiteData*>(item->data);
                fetch->records[webkit_website_data_get_name(record)] = webkit_website_data_get_types(record);
            }
            g_list_free_full(list, reinterpret_cast<GDestroyNotify>(webkit_website_data_unref));
            fetch->done = true;
        },
        &fetch);
    vel::test::RunLoopUntil([&] { return fetch.done; }, 10s);
    return fetch.records;
}

void PrintRecords(const char* when, const std::map<std::string, unsigned>& records)
{
    for (const auto& [name, types] : records)
        std::printf("%s %s %u\n", when, name.c_str(), types);
    std::fflush(stdout);
}

bool HasData(const std::map<std::string, unsigned>& records, const char* host, unsigned types)
{
    const auto found = records.find(host);
    return found != records.end() && (found->second & types) != 0;
}

}  // namespace

// Loads both pages, waits until WebKit keeps data of both, runs the cleaner once and prints the
// records before ("before <name> <types>") and after ("after …"), then "ended".
VEL_TEST_CHILD_MODE(WebsiteDataCleanerRun)
{
    static char name[] = "velmain";
    static char* argv[] = {name, nullptr};
    int argc = 1;
    wxApp::SetInstance(new wxApp());
    if (!wxEntryStart(argc, argv))
        return 2;
    CPageServer own(kOwnHost);
    CPageServer foreign(kForeignHost);
    if (!own.Listens() || !foreign.Listens())
        return 3;

    auto* frame = new wxFrame(nullptr, wxID_ANY, "Website data", wxDefaultPosition, wxSize(400, 300));
    wxWebView* view = wxWebView::New(frame, wxID_ANY);
    frame->Show();
    for (const std::string& url : {own.Url(), foreign.Url()}) {
        view->LoadURL(url);
        if (!vel::test::RunLoopUntil(
                [&] { return view->GetCurrentURL() == url && view->GetCurrentTitle() == "ready"; }, 30s))
            return 4;
    }
    // WebKit writes its caches a little after the load: its records are looked at every 50 ms
    // until they hold the pages' data. No nested loops: the fetch runs one.
    std::map<std::string, unsigned> before;
    vel::test::RunLoopBetweenTries(
        [&] {
            before = FetchRecords();
            return HasData(before, kOwnHost, kOtherData) && HasData(before, kOwnHost, kCookies) &&
                HasData(before, kForeignHost, kOtherData);
        },
        20s);
    PrintRecords("before", before);

    CWebsiteDataCleaner cleaner;  // the default context, the URL directory's own hosts
    bool ended = false;
    cleaner.SetRunEndedHandler([&](const CCacheCleanerRun&) { ended = true; });
    const bool started = cleaner.StartRun();
    const bool overlapRefused = !cleaner.StartRun();
    std::printf("started %d refused %d\n", started, overlapRefused);
    if (!vel::test::RunLoopUntil([&] { return ended; }, 20s))
        return 5;
    PrintRecords("after", FetchRecords());
    std::printf("ended\n");
    std::fflush(stdout);
    frame->Destroy();
    return 0;
}

TEST(WebsiteDataCleaner, RemovesWhatWebKitKeepsOfOwnHostsButTheirCookiesAndKeepsForeignData)
{
    vel::test::TempHome home;
    vel::test::ChildProcess child = vel::test::StartChildMode(
        "WebsiteDataCleanerRun", {}, {.environment = vel::test::QuietDesktop(home), .captureStdout = true});
    std::map<std::string, std::map<std::string, unsigned>> records;
    std::string startLine;
    bool ended = false;
    while (const auto line = child.ReadStdoutLine(90s)) {
        if (*line == "ended") {
            ended = true;
            break;
        }
        std::istringstream fields(*line);
        std::string when, name;
        unsigned types = 0;
        fields >> when;
        if (when == "started")
            startLine = *line;
        else if ((when == "before" || when == "after") && fields >> name >> types)
            records[when][name] = types;
    }
    ASSERT_TRUE(ended) << "the child ended with " << child.Wait(10s).value_or(-1);
    EXPECT_EQ(startLine, "started 1 refused 1") << "a second run must not start while one goes";

    auto& before = records["before"];
    auto& after = records["after"];
    ASSERT_TRUE(HasData(before, kOwnHost, kOtherData) && HasData(before, kForeignHost, kOtherData))
        << "WebKit kept no data of the pages to begin with";
    EXPECT_FALSE(HasData(after, kOwnHost, kOtherData)) << "the own host's data is still there: " << after[kOwnHost];
    EXPECT_TRUE(HasData(after, kOwnHost, kCookies)) << "the own host's cookies went too";
    // WebKit may still add kinds of data for the foreign page while the run goes; none may go.
    EXPECT_EQ(after[kForeignHost] & before[kForeignHost], before[kForeignHost])
        << "the foreign host lost data: " << before[kForeignHost] << " -> " << after[kForeignHost];

    const std::string log = vel::test::ReadWholeFile(vel::test::ApplicationLog(home));
    EXPECT_NE(log.find("\t1 KL Temp IE Dateien gefunden\n\t1 KL Tmp Dateien gelöscht\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("Nicht gelöschte Seiten"), std::string::npos) << log;
}
