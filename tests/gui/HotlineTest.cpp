// The hotline dialog: a hotline whose last line is an address gets a mail link below the text,
// the link opens a mail URL without raw blanks or line breaks; Enter closes the dialog.
//
// VEL_SCREENSHOT_DIR, when set, receives a picture of the dialog with its link.
#include "shell/ui/Hotline.h"

#include <gtest/gtest.h>
#include <wx/stattext.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "common/AppStrings.h"
#include "common/ApplicationShell.h"
#include "shell/ShellStringIds.h"
#include "net/HotlineText.h"
#include "platform/CodePage.h"
#include "platform/Profile.h"
#include "support/FakeShellContext.h"
#include "support/RecordingShell.h"
#include "support/ChildProcess.h"
#include "support/gui/XTools.h"
#include "shell/HotlineContent.h"
#include "shell/ui/LinkButton.h"

#include "support/gui/WxTestSupport.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using vel::test::ChildProcess;
using vel::test::RunTool;

namespace {

// Compose puts the caller's lead-in before the hotline and looks for the address only behind the
// last line feed.
TEST(HotlineContentTest, TheLastLineBecomesTheLinkOnlyWhenItHoldsTheAddress)
{
    struct SCase
    {
        const char* name;
        const wchar_t* hotline;
        const wchar_t* text;
        const wchar_t* address;
    };
    // In the first row the whole "\r\n" before the address goes with it, so the text ends in
    // "(Mo-Fr)" and not in a stray carriage return. In the last row the final line is empty: the
    // "@" one line earlier does not count, and the line feed stays in the text.
    const std::vector<SCase> cases = {
        {"address on the last line", L"0221 123 (Mo-Fr)\r\nhotline@korvell.example", L"Tel:\n0221 123 (Mo-Fr)",
            L"hotline@korvell.example"},
        {"no address", L"0221 123 (Mo-Fr)\nBitte anrufen", L"Tel:\n0221 123 (Mo-Fr)\nBitte anrufen", L""},
        {"the @ before the last line feed", L"mail@korvell.example\n0221 123", L"Tel:\nmail@korvell.example\n0221 123",
            L""},
        {"a last line feed with nothing after it", L"a@b.example\n", L"Tel:\na@b.example\n", L""},
    };
    for (const SCase& c : cases) {
        const CHotlineContent content = CHotlineContent::Compose(L"Tel:\n", c.hotline);
        EXPECT_EQ(content.Text(), CString(c.text)) << c.name;
        EXPECT_EQ(content.MailAddress(), CString(c.address)) << c.name;
    }
}

TEST(HotlineContentTest, MailUrlHasNoRawBlanksOrLineBreaks)
{
    // The number and the version come back in the body: 4711 as "%204711" and 5.5.9.1937
    // unchanged, as dots need no escape.
    const CString url = CHotlineContent::MailUrl(L"hotline@korvell.example", 4711, L"5.5.9.1937");
    EXPECT_EQ(url.Find(L"mailto:hotline@korvell.example?subject=KL-Velmora%20Supportanfrage&body="), 0);
    EXPECT_EQ(url.FindOneOf(L" \r\n"), -1);
    // Two escaped line breaks in a row make an empty line in the mail body.
    EXPECT_NE(url.Find(L"%0D%0A%0D%0A"), -1);
    // The umlaut is escaped as its two UTF-8 bytes, %C3%BC, whatever the code page.
    EXPECT_NE(
        url.Find(L"%0D%0AApplikation%3A%20KL-Velmora%0D%0AB%C3%BCroID%3A%204711%0D%0AVersion%3A%205.5.9.1937"), -1)
        << WideToUtf8(url.Std());
}

class HotlineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetAppStringFolder(fs::path(VEL_SOURCE_DIR) / "res" / "strings");
        SetAppLanguage(AppLanguage::German);
        // Stored escaped, as the login answer leaves it: "+" a blank, "%2B" a plus.
        CHotlineText::SetDefault(L"%2B49+221+123+456+(Mo-Fr+8-18+Uhr)%0D%0Ahotline@korvell.example");
    }
    // The default outlives a single test, so it is replaced by one without an address.
    void TearDown() override { CHotlineText::SetDefault(L"Service-Hotline:+%2B49+000+000000"); }

    vel::test::FakeShellContext m_context;
    // Collects the URLs the dialog asks to open; googletest builds a new fixture for each test, so
    // the list starts empty.
    vel::test::RecordingShell m_shell;
};

TEST_F(HotlineTest, MailLinkBelowTheTextOpensTheMailProgram)
{
    ASSERT_FALSE(CProfile::IsOpen()) << "the hotline comes from the default here";
    CHotline dialog(nullptr, m_context, &m_shell);
    auto* text = dynamic_cast<wxStaticText*>(dialog.FindWindow(CHotline::IDC_TEXT));
    ASSERT_NE(text, nullptr);
    ASSERT_NE(dialog.MailLink(), nullptr);
    EXPECT_EQ(dialog.MailLink()->GetLabel(), wxS("hotline@korvell.example"));
    // Only the end is compared because a lead-in comes first. It also shows the decoding:
    // "%2B49+221" has become "+49 221", and the line break before the address is gone.
    EXPECT_TRUE(text->GetLabel().EndsWith(wxS("+49 221 123 456 (Mo-Fr 8-18 Uhr)"))) << text->GetLabel().utf8_string();
    EXPECT_GT(dialog.MailLink()->GetPosition().y, text->GetRect().GetBottom()) << "the link lies below the text";

    // The dialog is never shown here. ProcessEvent runs the handler before it returns, so the
    // recorded URL can be checked at once.
    wxCommandEvent click(wxEVT_BUTTON, CHotline::IDC_MAIL_LINK);
    click.SetEventObject(dialog.MailLink());
    dialog.MailLink()->GetEventHandler()->ProcessEvent(click);
    ASSERT_EQ(m_shell.urls.size(), 1u);
    EXPECT_EQ(m_shell.urls.front().Find(L"mailto:hotline@korvell.example?subject="), 0);
}

TEST_F(HotlineTest, EnterClosesTheDialog)
{
    // The skip returns from the test, so it must come before the thread starts: destroying a
    // joinable thread ends the process.
    if (!ChildProcess::FindInPath("xdotool"))
        GTEST_SKIP() << "xdotool is not installed";
    CString title;
    LoadAppString(title, IDS_HOTLINE_TITLE);
    // DoModal blocks this thread until the dialog closes, so the key press has to come from
    // another one. It may start before the dialog exists, as "search --sync" waits for a matching
    // window.
    std::thread typist([&] {
        ChildProcess search("xdotool",
            {.arguments = {"search", "--sync", "--onlyvisible", "--name", "^" + WideToUtf8(title.Std()) + "$"},
                .captureStdout = true});
        const std::optional<std::string> window = search.ReadStdoutLine(20s);
        search.Wait(1s);
        if (window) {
            RunTool("xdotool", {"windowfocus", "--sync", *window});
            // The picture must be taken before Return is sent, since that key closes the dialog.
            vel::test::Screenshot("hotline-dialog");
            RunTool("xdotool", {"key", "Return"});
        }
    });
    CHotline dialog(nullptr, m_context, &m_shell);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // The thread uses the title by reference, so it has to finish before the locals go away.
    typist.join();
    EXPECT_TRUE(m_shell.urls.empty()) << "Enter is OK, not the link";
}

}  // namespace
