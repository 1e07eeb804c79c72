// The name input refuses a 64th character typed by the agent; booking-number mode asks for a
// booking number.
#include "shell/ui/DlgGetMapName.h"

#include <gtest/gtest.h>
#include <wx/stattext.h>

#include <filesystem>
#include <string>
#include <thread>

#include "common/AppStrings.h"
#include "shell/ShellStringIds.h"
#include "platform/CodePage.h"
#include "platform/WinTypes.h"
#include "support/ChildProcess.h"
#include "support/gui/XTools.h"

#include "support/gui/WxTestSupport.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using vel::test::ChildProcess;
using vel::test::RunTool;

namespace {

// Expected texts are read by id from the string files chosen in SetUp, so the tests hold no copy
// of the wording. Call it after SetUp has set folder and language.
std::string AppTextUtf8(UINT id)
{
    CString text;
    LoadAppString(text, id);
    return WideToUtf8(text.Std());
}

class DlgGetMapNameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetAppStringFolder(fs::path(VEL_SOURCE_DIR) / "res" / "strings");
        SetAppLanguage(AppLanguage::German);
    }
};

TEST_F(DlgGetMapNameTest, TheSixtyFourthCharacterIsRefused)
{
    if (!ChildProcess::FindInPath("xdotool"))
        GTEST_SKIP() << "xdotool is not installed";
    // The four different letters at the end show which character was dropped: 60 k's and "abc"
    // make 63, so only the "d" may be missing.
    const std::string typed = std::string(60, 'k') + "abcd";  // 64 characters
    // DoModal holds the test's thread until the dialog closes, so the keys must come from a second
    // thread, started beforehand. It waits for the window through the search's --sync.
    std::thread typist([&] {
        ChildProcess search("xdotool",
            {.arguments = {"search", "--sync", "--onlyvisible", "--name", "^" + AppTextUtf8(IDS_NAME_TITLE) + "$"},
                .captureStdout = true});
        // The search prints the window's id as a line; without one no keys are sent, as they would
        // land in whatever has the focus.
        const std::optional<std::string> window = search.ReadStdoutLine(20s);
        search.Wait(1s);
        if (window) {
            RunTool("xdotool", {"windowfocus", "--sync", *window});
            RunTool("xdotool", {"type", "--delay", "15", typed});
            RunTool("xdotool", {"key", "Return"});
        }
    });
    CDlgGetMapName dialog(nullptr, 0);
    const int result = dialog.DoModal();
    typist.join();
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dialog.m_strName, CString(Utf8ToWide(typed.substr(0, 63))));
}

TEST_F(DlgGetMapNameTest, BookingNumberModeAsksForTheNumber)
{
    CDlgGetMapName dialog(nullptr, 1);
    // The cast gives null both for a missing control and for one of another type, so the check
    // below covers both.
    auto* prompt = dynamic_cast<wxStaticText*>(dialog.FindWindow(CDlgGetMapName::IDC_PROMPT));
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->GetLabel().utf8_string(), AppTextUtf8(IDS_NAME_BOOKING_NUMBER_PROMPT));
    EXPECT_EQ(dialog.GetTitle().utf8_string(), AppTextUtf8(IDS_NAME_BOOKING_NUMBER_TITLE));
}

}  // namespace
