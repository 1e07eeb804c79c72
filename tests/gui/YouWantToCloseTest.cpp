// The quit question driven by real keys (xdotool under Xvfb): the restore box decides whether
// the ServiceCenter backup survives OK; Escape changes nothing; an empty backup locks the box.
//
// VEL_SCREENSHOT_DIR, when set, receives a picture of the dialog.
#include "offers/ui/YouWantToClose.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/AppStrings.h"
#include "platform/WinTypes.h"
#include "support/ChildProcess.h"
#include "support/TempHome.h"
#include "support/gui/XTools.h"

#include "support/gui/WxTestSupport.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using vel::test::ChildProcess;
using vel::test::RunTool;

namespace {

// Each case writes the backup file, opens the dialog and compares three things: the dialog's
// result, the state of the restore box and the file's bytes afterwards. DoModal blocks the test's
// thread, so the keys come from a second thread that runs xdotool. The box is read before the
// dialog goes modal, so the expected box state is the one at opening, not the one the keys leave.
constexpr const char* kOffers = "[\"offer-1\",\"offer-2\"]";

// Each inner list of keys holds the arguments of one xdotool call, such as "key" and "space". The
// two box flags describe the dialog before any key arrives.
struct SQuitCase
{
    const char* name;
    const char* backup;
    std::vector<std::vector<std::string>> keys;
    int result;
    const char* backupAfter;
    bool boxEnabled;
    bool boxChecked;
};

class YouWantToCloseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!ChildProcess::FindInPath("xdotool"))
            GTEST_SKIP() << "xdotool is not installed";
        SetAppStringFolder(fs::path(VEL_SOURCE_DIR) / "res" / "strings");
        SetAppLanguage(AppLanguage::German);
        // The test writes the backup with ofstream, which creates no folders.
        fs::create_directories(BackupFile().parent_path());
    }

    fs::path BackupFile() const { return m_home.DataHome() / "Korvell" / "Velmora" / "SCOfferBackup.dat"; }
    // A missing file reads as empty text, just like an empty one.
    std::string BackupText() const
    {
        std::ifstream in(BackupFile(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Runs the dialog while another thread finds it by its title and types the keys.
    int RunWithKeys(const std::vector<std::vector<std::string>>& keys, bool& boxEnabled, bool& boxChecked,
        const std::string& screenshot = {})
    {
        std::atomic<bool> typed{false};
        // Started before the dialog exists; the --sync search waits for a visible window whose
        // whole title is Velmora, as the anchors demand.
        std::thread typist([&] {
            ChildProcess search("xdotool",
                {.arguments = {"search", "--sync", "--onlyvisible", "--name", "^Velmora$"}, .captureStdout = true});
            const std::optional<std::string> window = search.ReadStdoutLine(20s);
            search.Wait(1s);
            if (window) {
                // The key commands name no window and go to whichever has the focus, so the dialog
                // must have it first.
                RunTool("xdotool", {"windowfocus", "--sync", *window});
                if (!screenshot.empty())
                    vel::test::Screenshot(screenshot);
                for (const std::vector<std::string>& key : keys)
                    RunTool("xdotool", key);
            }
            typed = true;
        });
        CYouWantToClose dialog(nullptr);
        auto* box = dynamic_cast<wxCheckBox*>(dialog.FindWindow(CYouWantToClose::IDC_RESTORE));
        boxEnabled = box != nullptr && box->IsEnabled();
        boxChecked = box != nullptr && box->GetValue();
        const int result = dialog.DoModal();
        // The thread uses locals of this function by reference and must end before they go away.
        typist.join();
        return result;
    }

    vel::test::TempHome m_home;
};

TEST_F(YouWantToCloseTest, KeysDecideAboutTheBackup)
{
    // In the Tab case space clears the box, the first Tab reaches OK, the second Cancel, and
    // Return presses Cancel: the backup stays although the box is clear. The second case expects a
    // checked box although space clears it, because the state is read earlier.
    const std::vector<SQuitCase> cases = {
        {"Enter with the box checked quits and keeps the offers", kOffers, {{"key", "Return"}}, IDOK, kOffers, true,
            true},
        {"Space clears the box, Enter quits and empties the backup", kOffers, {{"key", "space"}, {"key", "Return"}},
            IDOK, "", true, true},
        {"Escape keeps the backup", kOffers, {{"key", "space"}, {"key", "Escape"}}, IDCANCEL, kOffers, true, true},
        {"Tab leads from the box over OK to Cancel", kOffers,
            {{"key", "space"}, {"key", "Tab"}, {"key", "Tab"}, {"key", "Return"}}, IDCANCEL, kOffers, true, true},
        {"an empty backup locks the box; OK empties it again", "", {{"key", "Return"}}, IDOK, "", false, false},
    };
    for (const SQuitCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Written anew for each case, since all cases share one home and the second leaves the
        // file empty while the third needs the offers again.
        std::ofstream(BackupFile(), std::ios::binary | std::ios::trunc) << c.backup;
        bool enabled = false;
        bool checked = false;
        EXPECT_EQ(RunWithKeys(c.keys, enabled, checked, c.boxEnabled ? "quit-dialog" : "quit-dialog-empty"), c.result);
        EXPECT_EQ(enabled, c.boxEnabled);
        EXPECT_EQ(checked, c.boxChecked);
        EXPECT_EQ(BackupText(), c.backupAfter);
    }
}

}  // namespace
