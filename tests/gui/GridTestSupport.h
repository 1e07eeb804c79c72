#pragma once

// What the grid tests share: the application object with a desktop that writes down its
// message boxes and clipboard texts, the German string tables, a private profile, and a frame
// to put a grid in.

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>

#include <json/json.h>

#include <chrono>
#include <filesystem>
#include <fstream>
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
#include "search/RegionTable.h"
#include "support/LoopbackAgent.h"
#include "support/TempHome.h"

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

}  // namespace vel::test
