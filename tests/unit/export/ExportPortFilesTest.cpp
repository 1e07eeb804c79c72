// The ports of the TCP clients from their files: defaults, ranges, and lines that are no port.
#include <gtest/gtest.h>

#include <fstream>

#include "export/ExportPortFiles.h"
#include "platform/KnownFolders.h"
#include "support/TempHome.h"

namespace {

using Line = std::optional<CString>;

// Rows with holiday false go through SabrePort, where the data line wins over the current line and
// 12000 applies when both are missing. Holiday rows go through SabreHolidayPort, which takes only
// the data line and falls back to 12251.
TEST(ExportPortFileLines, SabreAndSabreHolidayRanges)
{
    const struct
    {
        // nullopt means there is no line at all; that gives a default port, while text that is no
        // number gives an invalid one.
        Line dataLine;
        Line currentLine;
        bool holiday;
        // A number outside the range is still reported with valid false (12251 stays 12251), but
        // text that is no usable number gives 0, as with "12o00", a minus sign or too many digits.
        int port;
        bool valid;
    } cases[] = {
        {std::nullopt, std::nullopt, false, 12000, true},
        {CString(L"12100"), std::nullopt, false, 12100, true},
        {CString(L" 12250 "), std::nullopt, false, 12250, true},
        {CString(L"12251"), std::nullopt, false, 12251, false},
        {CString(L"11999"), std::nullopt, false, 11999, false},
        {CString(L"12o00"), std::nullopt, false, 0, false},
        {CString(L"-12000"), std::nullopt, false, 0, false},
        {CString(L"99999999999999"), std::nullopt, false, 0, false},
        {std::nullopt, CString(L"12001"), false, 12001, true},
        {CString(L"12002"), CString(L"12001"), false, 12002, true},
        {std::nullopt, std::nullopt, true, 12251, true},
        {CString(L"12300"), std::nullopt, true, 12300, true},
        {CString(L"12250"), std::nullopt, true, 12250, false},
    };
    for (const auto& c : cases) {
        const SExportPort port = c.holiday ? CExportPortFiles::SabreHolidayPort(c.dataLine)
                                           : CExportPortFiles::SabrePort(c.dataLine, c.currentLine);
        EXPECT_EQ(port.port, c.port) << (c.dataLine ? c.dataLine->GetString() : L"-");
        EXPECT_EQ(port.valid, c.valid) << (c.dataLine ? c.dataLine->GetString() : L"-");
    }
}

// An empty line takes the default 13999; otherwise the number must lie in 1 to 65535, so 0 and
// 70000 are refused.
TEST(ExportPortFileLines, BosysPortAnySocketPort)
{
    EXPECT_EQ(CExportPortFiles::BosysPort(L"").port, 13999);
    EXPECT_TRUE(CExportPortFiles::BosysPort(L"4000").valid);
    EXPECT_FALSE(CExportPortFiles::BosysPort(L"70000").valid);
    EXPECT_FALSE(CExportPortFiles::BosysPort(L"0").valid);
    EXPECT_FALSE(CExportPortFiles::BosysPort(L"x").valid);
}

TEST(ExportPortFileReading, FilesOfTheDataAndMakerFolders)
{
    vel::test::TempHome home;
    // The stream is a temporary that closes its file at the end of the statement, so the text is
    // on disk before the Read calls below. Only the first line counts.
    std::ofstream(KnownFolders::DataFolder() / "sabre_port.ini") << "12042\r\nignored\r\n";
    std::ofstream(KnownFolders::DataFolder() / "sabreholidays_port.ini") << "12999\n";
    std::ofstream(KnownFolders::MakerFolder() / "bosys_control.ini") << "Bosys_Name=Mein Bosys\nBosys_Port=14001\n";
    EXPECT_EQ(CExportPortFiles::ReadSabrePort().port, 12042);
    // 12999 lies above the holiday range. A missing file would give the valid default 12251, so
    // false also shows that the file was read.
    EXPECT_FALSE(CExportPortFiles::ReadSabreHolidayPort().valid);
    EXPECT_EQ(CExportPortFiles::ReadBosysPort().port, 14001);
}

}  // namespace
