// The system-information text of the about box: its lines in their order and form, the machine
// values read from /proc texts, and the session id never whole.
#include "application/SystemInfoText.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/CodePage.h"

namespace {

std::string Utf8(const CString& text)
{
    return WideToUtf8(text.Std());
}

SSystemInfoInputs SampleInputs()
{
    SSystemInfoInputs in;
    in.osName = L"Debian GNU/Linux 12 (bookworm), Kernel 6.1.0-18-amd64, x86_64";
    in.memory = SMemoryStatus{37, 16315000, 10278000};
    in.processorLines = {L"Family 6 Model 85 Stepping 7", L"GenuineIntel", L"Intel(R) Xeon(R) Gold 6230"};
    in.versionValues = CSystemInfoText::ProgramVersionValues(L"5.5.9.1937");
    in.doubleClickAction = 2;
    in.libraries = {{L"libcurl", L"7.88.1", {}}, {L"libsecret", {}, L"not loaded"}};
    in.systemId = L"00:1A:2B:3C:4D:5E";
    in.sessionId = L"a1b2c3d4e5f6";
    in.userName = L"jan.meier";
    in.subAgencyName = L"Köln";
    in.agencyName = L"SONNE";
    in.terminal = L"KL123456789";
    in.features = 0x80000001;
    in.sessionFeatures2 = 0x400;
    in.switches = 2;
    in.switches2 = 0;
    return in;
}

}  // namespace

TEST(SystemInfoTextTest, TheTextHasItsLinesInOrderAndNeverTheWholeSessionId)
{
    const std::string text = Utf8(CSystemInfoText::Compose(SampleInputs()));
    const std::string expectedOrder[] = {
        "Debian GNU/Linux 12 (bookworm), Kernel 6.1.0-18-amd64, x86_64\r\n",
        "There is         37 percent of memory in use.\r\n",
        "There are  16315000 total Kbytes of physical memory.\r\n",
        "There are  10278000 free Kbytes of physical memory.\r\n",
        "Family 6 Model 85 Stepping 7\r\nGenuineIntel\r\nIntel(R) Xeon(R) Gold 6230\r\n",
        "OriginalFilename  : 'velmain'\r\n",
        "LegalTrademarks: ''\r\n",
        "ProductVersion    : '5.5.9.1937'\r\n",
        "\r\nAngebotsdoppelklick: Multivakanz",
        "\r\n\tlibcurl              [7.88.1]",
        "\r\n\tlibsecret            # Failed: not loaded",
        "\r\nMAC-Adress: 00:1A:2B:3C:4D:5E",
        "\r\nSession-ID: a1b2****",
        "\r\nUsername: jan.meier\r\nBürokürzel: Köln\r\nAgentur: SONNE",
        "\r\nKL-Agnr.: 123456/789",
        "\r\nSpezFunkB1: -2147483647\r\nSpezFunkB2: 1024\r\nSettingB1: 2\r\nSettingB2: 0",
    };
    std::size_t from = 0;
    for (const std::string& part : expectedOrder) {
        const std::size_t at = text.find(part, from);
        ASSERT_NE(at, std::string::npos) << "missing or out of order: " << part << "\n" << text;
        from = at + part.size();
    }
    EXPECT_EQ(from, text.size()) << "the feature words end the text";
    EXPECT_EQ(text.find("a1b2c3d4"), std::string::npos);
}

TEST(SystemInfoTextTest, DoubleClickSettingsAndMissingMemory)
{
    struct Case
    {
        int action;
        DWORD sessionFeatures2;
        const char* shown;
    } const cases[] = {
        {1, 0, "Produktvergleich"},
        {3, 0, "Vakanz"},
        {0, 0, "Agenturvorgabe\r\n"},
        {0, 0x400, "Agenturvorgabe -> Produktvergleich"},
        {7, 0, "Agenturvorgabe\r\n"},
    };
    for (const Case& c : cases) {
        SSystemInfoInputs in = SampleInputs();
        in.doubleClickAction = c.action;
        in.sessionFeatures2 = c.sessionFeatures2;
        EXPECT_NE(
            Utf8(CSystemInfoText::Compose(in)).find(std::string("Angebotsdoppelklick: ") + c.shown), std::string::npos)
            << c.action;
    }
    SSystemInfoInputs in = SampleInputs();
    in.memory.reset();
    in.terminal = L"KL";
    const std::string text = Utf8(CSystemInfoText::Compose(in));
    EXPECT_NE(text.find("x86_64\r\nFalseFamily 6"), std::string::npos) << text;
    EXPECT_NE(text.find("\r\nKL-Agnr.: /\r\n"), std::string::npos) << "a short terminal id gives empty parts";
}

TEST(SystemInfoTextTest, MachineValuesComeFromTheProcTexts)
{
    const auto memory = CSystemInfoText::MemoryStatusOf("MemTotal:       16000000 kB\nMemFree:  100 kB\n"
                                                        "MemAvailable:   12000000 kB\n");
    ASSERT_TRUE(memory.has_value());
    EXPECT_EQ(memory->totalKb, 16000000u);
    EXPECT_EQ(memory->freeKb, 12000000u);
    EXPECT_EQ(memory->loadPercent, 25u);
    EXPECT_FALSE(CSystemInfoText::MemoryStatusOf("MemTotal: 0 kB\nMemAvailable: 0 kB\n")) << "no division by zero";
    EXPECT_FALSE(CSystemInfoText::MemoryStatusOf("garbage"));

    const std::vector<CString> intel = CSystemInfoText::ProcessorLinesOf(
        "processor\t: 0\nvendor_id\t: GenuineIntel\ncpu family\t: 6\nmodel\t\t: 85\nmodel name\t: Intel Xeon\n"
        "stepping\t: 7\n\nprocessor\t: 1\nvendor_id\t: Other\n");
    ASSERT_EQ(intel.size(), 3u);
    EXPECT_EQ(intel[0], CString(L"Family 6 Model 85 Stepping 7"));
    EXPECT_EQ(intel[1], CString(L"GenuineIntel"));
    EXPECT_EQ(intel[2], CString(L"Intel Xeon"));
    const std::vector<CString> arm = CSystemInfoText::ProcessorLinesOf("processor\t: 0\nCPU implementer\t: 0x41\n");
    ASSERT_EQ(arm.size(), 1u);
    EXPECT_EQ(arm[0], CString(L"CPU implementer 0x41"));
}
