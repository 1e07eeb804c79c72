// The page before the login: the deployment's own page when there is one, else a generated
// welcome in the user's private folder, as a file URL either way.
#include "net/StartPage.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/CodePage.h"
#include "support/TempHome.h"

namespace fs = std::filesystem;

namespace {

std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class StartPageTest : public ::testing::Test
{
protected:
    StartPageTest()
    {
        fs::create_directories(m_current);
        fs::create_directories(m_private);
    }

    vel::test::TempHome m_home;
    fs::path m_current = m_home.Root() / "program";
    fs::path m_private = m_home.Root() / "private";
};

TEST_F(StartPageTest, TheDeploymentsPageComesFirst)
{
    fs::create_directories(m_current / "html");
    std::ofstream(m_current / "html" / "velmostart.html") << "<html>eigene</html>";
    EXPECT_EQ(CStartPage::Locate(m_current, m_private, L"Willkommen"),
        CStartPage::FileUrl(m_current / "html" / "velmostart.html"));
    EXPECT_FALSE(fs::exists(m_private / "velmostart.html")) << "nothing generated";
}

TEST_F(StartPageTest, WithoutItAWelcomePageIsWrittenAsUtf8)
{
    const CString location = CStartPage::Locate(m_current, m_private, L"Witamy w <Velmora> & Łódź");
    EXPECT_EQ(location, CStartPage::FileUrl(m_private / "velmostart.html"));
    EXPECT_EQ(ReadText(m_private / "velmostart.html"),
        "<html><head><meta charset=\"utf-8\"></head><body text=\"#FFFFFF\" bgcolor=\"#333399\"><center>"
        "<h1>Witamy w &lt;Velmora&gt; &amp; \xC5\x81\xC3\xB3"
        "d\xC5\xBA</h1></center></body></html>");
    struct stat status
    { };
    ASSERT_EQ(::stat((m_private / "velmostart.html").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 077, 0u) << "nobody else reads or replaces it";
}

TEST_F(StartPageTest, AFolderThatCannotBeWrittenGivesNoPage)
{
    EXPECT_EQ(CStartPage::Locate(m_current, m_home.Root() / "missing" / "folder", L"Willkommen"), CString());
    EXPECT_EQ(CStartPage::Locate(m_current, fs::path(), L"Willkommen"), CString());
}

TEST(StartPageUrlTest, PathsBecomeFileUrlsWithTheirSpecialBytesEncoded)
{
    EXPECT_EQ(CStartPage::FileUrl("/home/ewa/page.html"), CString(L"file:///home/ewa/page.html"));
    EXPECT_EQ(CStartPage::FileUrl("/home/Ewa Łoś/#1?.html"), CString(L"file:///home/Ewa%20%C5%81o%C5%9B/%231%3F.html"));
}

}  // namespace
