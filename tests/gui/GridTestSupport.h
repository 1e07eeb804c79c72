#pragma once

// What the grid tests share: the application object with a desktop that writes down its
// message boxes and clipboard texts, the German string tables, a private profile, and a frame
// to put a grid in.

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>

#include <json/json.h>

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "common/AppStrings.h"
#include "common/ApplicationShell.h"
#include "common/RequestService.h"
#include "common/RequestTransport.h"
#include "application/OfferViewApp.h"
#include "net/SslConnection.h"
#include "platform/CodePage.h"
#include "platform/Profile.h"
#include "platform/wx/WxMessagePump.h"
#include "platform/GridModel.h"
#include "search/RegionTable.h"
#include "server/TestServer.h"
#include "support/LoopbackAgent.h"
#include "support/TempHome.h"

#include "support/gui/BarMessageRecorder.h"
#include "support/gui/WxTestSupport.h"

namespace vel::test {

// The desktop of the grid tests: message boxes, status texts and clipboard texts are recorded,
// not shown.
class GridTestShell : public IApplicationShell
{
public:
    struct Message
    {
        CString text;
        UINT type;
    };
    void ShowMessage(const CString& text, UINT type) override { messages.push_back({text, type}); }
    void ShowStatusText(const CString& text) override { statusTexts.push_back(text); }
    bool SetClipboardText(const CString& text, HWND) override
    {
        clipboard.push_back(text);
        return true;
    }
    bool OpenUrl(const CString&) override { return false; }
    int PrimaryScreenWidth() const override { return 1280; }

    std::vector<Message> messages;
    std::vector<CString> statusTexts;
    std::vector<CString> clipboard;
};

class GridTestBase : public ::testing::Test
{
protected:
    GridTestBase()
    {
        SetAppStringFolder(std::filesystem::path(VEL_SOURCE_DIR) / "res" / "strings");
        SetAppLanguage(AppLanguage::German);
        CProfile::OpenFile(m_home.ConfigHome() / "profile.sqlite");
        m_app.SetShell(&m_shell);
        // A failed wx check fails the test instead of waiting for a click on its dialog.
        m_previousAssertHandler = wxSetAssertHandler(
            [](const wxString& file, int line, const wxString&, const wxString& condition, const wxString& message) {
                ADD_FAILURE_AT(file.utf8_str().data(), line)
                    << condition.utf8_str().data() << " " << message.utf8_str().data();
            });
        m_frame = new wxFrame(nullptr, wxID_ANY, "grid test", wxDefaultPosition, wxSize(800, 400));
    }
    ~GridTestBase() override
    {
        m_frame->Destroy();
        wxTheApp->ProcessIdle();
        m_app.SetShell(nullptr);
        CProfile::Close();
        wxSetAssertHandler(m_previousAssertHandler);
    }

    TempHome m_home;
    COfferViewApp m_app;
    GridTestShell m_shell;
    CWxMessagePump m_pump;
    wxFrame* m_frame = nullptr;
    wxAssertHandler_t m_previousAssertHandler = nullptr;
};

// The window's client area as the screen shows it.
inline wxImage WindowPicture(wxWindow& window)
{
    const wxSize size = window.GetClientSize();
    wxBitmap bitmap(size, 24);
    {
        wxClientDC screen(&window);
        wxMemoryDC memory(bitmap);
        memory.Blit(0, 0, size.x, size.y, &screen, 0, 0);
    }
    return bitmap.ConvertToImage();
}

// The region table of a market from the test server's reference data, as the login loads it.
inline bool LoadReferenceRegionTable(const std::string& market)
{
    std::ifstream table(std::string(VEL_SOURCE_DIR) + "/server/data/reference/regions-" + market + ".txt");
    std::stringstream text;
    text << table.rdbuf();
    return CRegionTable::Global().Load(CString(Utf8ToWide(text.str()).c_str()));
}

// The search script stood in by the one answer a test sets, for the grid tests: the requests it
// got in order, and how many it has answered. A request with "hold=1" waits for Release (10 s at
// most); it gets the answer of the moment it came, or of the moment it was released. A fixture
// takes it beside its GridTestBase and starts it from its SetUp.
class SearchStandIn
{
protected:
    enum class EHeldAnswer
    {
        OfArrival,
        OfRelease
    };

    ~SearchStandIn() { Release(); }

    void StartSearchStandIn(const char* path, EHeldAnswer held = EHeldAnswer::OfArrival)
    {
        m_server.OnGet(path, [this, held](const httplib::Request& request, httplib::Response& response) {
            std::unique_lock lock(m_mutex);
            m_requests.push_back(request.target);
            const std::string arrived = m_answer;
            if (request.target.find("hold=1") != std::string::npos)
                m_released.wait_for(lock, std::chrono::seconds(10), [this] { return m_release; });
            response.set_content(held == EHeldAnswer::OfArrival ? arrived : m_answer, "text/plain; charset=utf-8");
            ++m_answered;
        });
        m_server.Start();
    }

    void SetAnswer(const std::string& answer)
    {
        std::lock_guard lock(m_mutex);
        m_answer = answer;
    }

    std::vector<std::string> Requests()
    {
        std::lock_guard lock(m_mutex);
        return m_requests;
    }

    // How many requests the server has answered (a held one only once it is released).
    std::size_t Answered()
    {
        std::lock_guard lock(m_mutex);
        return m_answered;
    }

    void Release()
    {
        std::lock_guard lock(m_mutex);
        m_release = true;
        m_released.notify_all();
    }

    std::mutex m_mutex;
    std::condition_variable m_released;
    bool m_release = false;
    std::string m_answer;
    std::vector<std::string> m_requests;
    std::size_t m_answered = 0;
    // After the state its handlers use, so it stops before that goes.
    CTestServer m_server;
};

// The values of column `col` from the first row on, as the model holds them.
inline std::vector<CString> ColumnValues(const CGridModel& model, int col)
{
    std::vector<CString> values;
    for (int row = 1; row <= model.GetRowCount(); ++row)
        values.push_back(model.GetValue(row, col));
    return values;
}

// The rows the model does not hide, the first 1.
inline std::vector<int> ShownRows(const CGridModel& model)
{
    std::vector<int> rows;
    for (int row = 1; row <= model.GetRowCount(); ++row)
        if (!model.IsRowHidden(row))
            rows.push_back(row);
    return rows;
}

// How many of the messages the bar received were `message`.
inline std::size_t CountReceived(const CBarMessageRecorder& recorder, UINT message)
{
    std::size_t count = 0;
    for (const auto& received : recorder.Received())
        count += received.message == message ? 1 : 0;
    return count;
}

// The application log under `home`, as far as it is written.
inline std::string ReadApplicationLog(const TempHome& home)
{
    std::ifstream file(home.DataHome() / "Korvell" / "Velmora" / "Application.log", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

}  // namespace vel::test
