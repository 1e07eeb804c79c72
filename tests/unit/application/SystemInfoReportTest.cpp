// The start-up entry with the system and the libraries the program runs on.
#include "application/SystemInfoReport.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "common/AppPaths.h"
#include "application/OfferViewApp.h"
#include "platform/CodePage.h"
#include "support/TempHome.h"
#include "support/TestFiles.h"

namespace {

std::string Narrow(const CString& text)
{
    return WideToUtf8(text.Std());
}

TEST(SystemInfoOsName, TheDistributionsNameWithKernelAndMachine)
{
    struct Case
    {
        const char* osRelease;
        const char* kernel;
        const char* machine;
        const char* name;
    };
    const Case cases[] = {
        {"NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nID=debian\n", "6.1.0-18-amd64",
            "x86_64", "Debian GNU/Linux 12 (bookworm), Kernel 6.1.0-18-amd64, x86_64"},
        {"PRETTY_NAME='Fedora \\\"Linux\\\" 40'\r\n", "6.8.5", "aarch64", "Fedora \"Linux\" 40, Kernel 6.8.5, aarch64"},
        {"NAME=Alpine\nVERSION=3.19\n", "", "", "Alpine 3.19"},
        {"PRETTY_NAME_X=no\n# PRETTY_NAME=\"comment\"\n", "5.10", "", "Linux, Kernel 5.10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.osRelease);
        EXPECT_EQ(Narrow(CSystemInfoReport::OsDisplayName(c.osRelease, c.kernel, c.machine)), c.name);
    }
}

TEST(SystemInfoText, HasTheSystemOneLinePerLibraryAndTheBuiltInVersion)
{
    const std::vector<SLibraryVersion> libraries = {
        {L"wxWidgets", L"3.2.2", {}},
        {L"libfehlt", {}, L"not loaded"},
    };
    EXPECT_EQ(Narrow(CSystemInfoReport::Compose(L"Debian 12", libraries, L"5.5.9.1937")),
        "\nBetriebssystem: Debian 12\nDLLs:\n"
        "\twxWidgets            [3.2.2]\n"
        "\tlibfehlt             # Failed: not loaded\n"
        "Velmora: 5.5.9.1937\n");
}

TEST(SystemInfoText, TheCoreLibrariesReportTheVersionsReallyInUse)
{
    const std::vector<SLibraryVersion> libraries = CSystemInfoReport::CoreLibraries();
    std::vector<std::string> names;
    for (const SLibraryVersion& library : libraries) {
        names.push_back(Narrow(library.name));
        // libsecret has no version call: this test program does not load it, velmain does.
        if (names.back() == "libsecret" && library.version.IsEmpty())
            EXPECT_EQ(Narrow(library.failure), "not loaded");
        else
            EXPECT_FALSE(library.version.IsEmpty()) << names.back() << ": " << Narrow(library.failure);
    }
    EXPECT_EQ(
        names, (std::vector<std::string>{"libcurl", "OpenSSL", "SQLite", "JsonCpp", "libsecret", "liblzma", "glibc"}));
    // The loaded object's name carries the version of a library without a version call.
    EXPECT_TRUE(std::regex_match(Narrow(libraries[3].version), std::regex(R"(libjsoncpp\.so\.[0-9.]+)")))
        << Narrow(libraries[3].version);
    EXPECT_TRUE(CSystemInfoReport::LoadedObjectFileName("libnot-there.so").IsEmpty());
}

TEST(SystemInfoText, TheApplicationWritesItWithTheToolkitFirstAndTheBuiltInVersion)
{
    vel::test::TempHome home;
    COfferViewApp app;
    app.MutableProgram().m_strVersion = L"9.9.9.9";  // vr.ini's version is not the program's
    app.SetToolkitLibraries({{L"wxWidgets", L"3.2.2", {}}});

    app.LogSystemInfo();

    const std::string log = vel::test::ReadFileBytes(WideToUtf8(CAppPaths::GetInstance().GetLogPath()));
    const std::regex shape("\nBetriebssystem: [^\n]+\nDLLs:\n\twxWidgets            \\[3\\.2\\.2\\]\n\tlibcurl "
                           "+\\[[^\n]+\\]\n(\t[^\n]+\n){6}"
                           "Velmora: 5\\.5\\.9\\.1937\n");
    EXPECT_TRUE(std::regex_search(log, shape)) << log;
}

}  // namespace
