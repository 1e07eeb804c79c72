/*
 * Checks the readers of small ini files: which folder they look in, how a line is matched to a
 * key, and what reaches the caller if nothing is found. ReadIniValue keeps case and comments,
 * while GetVRIniValue lowers, trims and skips lines with a comment, so the same file can give
 * different answers through the two. Further tests cover the report of active files, the splitting
 * into lines and the refusal of files that are special or too large. All tests share one temporary
 * home, whose data folder is emptied before and after each of them.
 */
#include "common/IniReaders.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/CodePage.h"
#include "support/TempHome.h"
#include "support/TestFiles.h"

namespace fs = std::filesystem;
using vel::test::WriteFileBytes;

namespace {

// The readers of vr.ini go through the process-wide path table, which keeps the paths of the
// first lookup; so the whole program shares one home, and each test starts with empty folders.
class SharedHome : public ::testing::Environment
{
public:
    // Runs once, before the first test. Until then the pointer is null, so the folder functions
    // below must not be called while statics are initialised.
    void SetUp() override { home = std::make_unique<vel::test::TempHome>(); }
    // Deletes the home after the last test rather than at program exit, when other statics may
    // already be gone.
    void TearDown() override { home.reset(); }

    static inline std::unique_ptr<vel::test::TempHome> home;
};

// The constant exists only to make this call before the tests start. GoogleTest owns the
// environment from here on and deletes it itself.
const auto* const kSharedHome = ::testing::AddGlobalTestEnvironment(new SharedHome);

fs::path AppDataFolder()
{
    return SharedHome::home->DataHome();
}
fs::path MakerFolder()
{
    return AppDataFolder() / "Korvell";
}
// The three folders are nested, so removing AppDataFolder() clears them all. vr.ini lies in this
// one, bosys_control.ini one level up.
fs::path DataFolder()
{
    return MakerFolder() / "Velmora";
}

class IniReadersTest : public ::testing::Test
{
protected:
    // Removing a folder that does not exist is no error, so this also works for the first test.
    // Clearing on both sides keeps files from leaking between tests, as they share the same paths.
    IniReadersTest() { fs::remove_all(AppDataFolder()); }
    ~IniReadersTest() override { fs::remove_all(AppDataFolder()); }
};

struct ReadIniCase
{
    const char* name;
    std::string content;
    // Null if the case asks for no key; only the first line can then give a value.
    const wchar_t* key;
    bool firstLine;
    bool found;
    // Empty whenever nothing is found, because the reader clears the output.
    const wchar_t* value;
};

TEST_F(IniReadersTest, ReadIniValueKeepsCaseAndCommentsAndTakesTheRestAsItStands)
{
    // The line is trimmed once, before the key is tested, so blanks after the key stay:
    // "xml_target=  prod" gives "  prod". The key is removed wherever it occurs, which turns
    // "xml_target=axml_target=b" into "ab". The first line that begins with the key ends the
    // search even if nothing follows it, so "late" is not reached.
    const ReadIniCase cases[] = {
        {"first line with the key", "xml_target=test\nxml_target=prod\n", L"xml_target=", false, true, L"test"},
        {"later line", "merger_ip=1.2.3.4\nxml_target=prod", L"xml_target=", false, true, L"prod"},
        {"line trimmed before the test", "  \txml_target=prod  \r\n", L"xml_target=", false, true, L"prod"},
        {"rest not trimmed again", "xml_target=  prod", L"xml_target=", false, true, L"  prod"},
        {"key removed twice", "xml_target=axml_target=b", L"xml_target=", false, true, L"ab"},
        {"case must match", "XML_TARGET=prod", L"xml_target=", false, false, L""},
        {"key must begin the line", "# xml_target=prod", L"xml_target=", false, false, L""},
        {"comment stays in the value", "xml_target=prod # old", L"xml_target=", false, true, L"prod # old"},
        {"comment line read like others", "xml_target=#1", L"xml_target=", false, true, L"#1"},
        {"key without value", "xml_target=\nxml_target=late", L"xml_target=", false, false, L""},
        {"first line", " 4711 \r\n5000\n", nullptr, true, true, L"4711"},
        {"empty first line", "\n4711\n", nullptr, true, false, L""},
        {"no key and no first line", "4711\n", nullptr, false, false, L""},
        {"empty file", "", L"xml_target=", false, false, L""},
        {"Windows-1252 line",
            "Bosys_Name=M\xFC"
            "ller\n",
            L"Bosys_Name=", false, true, L"M\u00FCller"},
        {"UTF-8 with mark",
            "\xEF\xBB\xBF"
            "Bosys_Name=M\xC3\xBCller\n",
            L"Bosys_Name=", false, true, L"M\u00FCller"},
    };
    for (const ReadIniCase& iniCase : cases) {
        SCOPED_TRACE(iniCase.name);
        WriteFileBytes(DataFolder() / "vr.ini", iniCase.content);
        // A value left from before shows whether the output is cleared when the key is not found.
        CString value(L"stale");
        EXPECT_EQ(ReadIniValue(IniFolderData, L"vr.ini", iniCase.key, value, iniCase.firstLine), iniCase.found);
        EXPECT_EQ(value.Std(), std::wstring(iniCase.value));
    }
}

TEST_F(IniReadersTest, ReadIniValueLooksInTheFolderOfItsKind)
{
    WriteFileBytes(AppDataFolder() / "kind.ini", "v=appdata");
    WriteFileBytes(MakerFolder() / "kind.ini", "v=maker");
    WriteFileBytes(DataFolder() / "kind.ini", "v=data");
    // Lies beside the data folder, so the fixture does not clear it; it goes away with the shared
    // home.
    const fs::path current = SharedHome::home->Root() / "current";
    WriteFileBytes(current / "kind.ini", "v=current");
    const fs::path previous = fs::current_path();
    // The working directory belongs to the whole process. The loop uses EXPECT and not ASSERT, so
    // a failed comparison cannot skip the line that sets it back.
    fs::current_path(current);

    // Each file holds the name of its own folder, so a wrong lookup shows where it went. The plain
    // number 7 falls back to the current folder.
    const std::pair<int, const wchar_t*> cases[] = {
        {IniFolderAppData, L"appdata"},
        {IniFolderMaker, L"maker"},
        {IniFolderData, L"data"},
        {IniFolderCurrent, L"current"},
        {7, L"current"},
    };
    for (const auto& [kind, expected] : cases) {
        CString value;
        EXPECT_TRUE(ReadIniValue(kind, L"kind.ini", L"v=", value, false)) << kind;
        EXPECT_EQ(value.Std(), std::wstring(expected)) << kind;
    }
    fs::current_path(previous);
}

TEST_F(IniReadersTest, ReadIniValueCreatesNoFolder)
{
    CString value;
    EXPECT_FALSE(ReadIniValue(IniFolderData, L"vr.ini", L"xml_target=", value, false));
    // The data folder lies inside this one, so one check covers both.
    EXPECT_FALSE(fs::exists(MakerFolder()));
}

TEST_F(IniReadersTest, NamedReadersUseTheirFileAndFolder)
{
    // Only the reader's own key is removed, so "Bosys_Name=" stays in the target. It also shows
    // that the other reader takes its value from bosys_control.ini and not from here.
    WriteFileBytes(DataFolder() / "vr.ini", "xml_target=Bosys_Name=wrong\n");
    WriteFileBytes(MakerFolder() / "bosys_control.ini", "Bosys_Name=bosys-host\nBosys_Port=5001\n");
    CString value;
    EXPECT_TRUE(ReadXmlTarget(value));
    EXPECT_EQ(value.Std(), std::wstring(L"Bosys_Name=wrong"));
    EXPECT_TRUE(ReadBosysIniValue(L"Bosys_Name=", value));
    EXPECT_EQ(value.Std(), std::wstring(L"bosys-host"));
    EXPECT_TRUE(ReadBosysIniValue(L"Bosys_Port=", value));
    EXPECT_EQ(value.Std(), std::wstring(L"5001"));
}

struct VrIniCase
{
    const char* name;
    std::string content;
    const wchar_t* key;
    // 1 if a value was found, otherwise 0.
    int result;
    const wchar_t* value;
};

TEST_F(IniReadersTest, GetVRIniValueLowersTrimsAndSkipsComments)
{
    // The line is lowered but the key is not, so a key in capitals cannot match. A "#" anywhere
    // drops the whole line: "crashreport=full # old" gives nothing instead of "full". The key is a
    // plain prefix, so "crashreport" without its equals sign already matches
    // "crashreportdirsize=5" and returns "dirsize=5"; callers need to pass the "=".
    const VrIniCase cases[] = {
        {"capitals", "CRASHREPORT=FULL\n", L"crashreport=", 1, L"full"},
        {"blanks around", "  crashreport=  full \r\n", L"crashreport=", 1, L"full"},
        {"comment behind the value", "crashreport=full # old\n", L"crashreport=", 0, L""},
        {"comment line then value", "#crashreport=none\ncrashreport=mini\n", L"crashreport=", 1, L"mini"},
        {"key twice", "crashreport=crashreport=full", L"crashreport=", 1, L"full"},
        {"key not at the start", "nocrashreport=full", L"crashreport=", 0, L""},
        {"upper-case key never matches", "crashreport=full", L"CRASHREPORT=", 0, L""},
        {"first match wins", "crashreportdirsize=5\ncrashreport=full\n", L"crashreport", 1, L"dirsize=5"},
    };
    for (const VrIniCase& iniCase : cases) {
        SCOPED_TRACE(iniCase.name);
        WriteFileBytes(DataFolder() / "vr.ini", iniCase.content);
        CString value(L"stale");
        EXPECT_EQ(GetVRIniValue(value, iniCase.key), iniCase.result);
        // Once a file has been searched, the output is cleared even if the result is 0. Without a
        // file or a key it keeps its old value, as the next test shows.
        EXPECT_EQ(value.Std(), std::wstring(iniCase.value));
    }
}

TEST_F(IniReadersTest, GetVRIniValueLeavesTheOutputWithoutKeyOrFile)
{
    CString value(L"stale");
    EXPECT_EQ(GetVRIniValue(value, L"crashreport="), 0) << "no file";
    EXPECT_EQ(value.Std(), std::wstring(L"stale"));

    WriteFileBytes(DataFolder() / "vr.ini", "crashreport=full\n");
    // The file exists this time, so it is the empty or null key alone that ends the call early.
    EXPECT_EQ(GetVRIniValue(value, L""), 0);
    EXPECT_EQ(GetVRIniValue(value, nullptr), 0);
    EXPECT_EQ(value.Std(), std::wstring(L"stale"));
}

TEST_F(IniReadersTest, PrayerDebugNeedsExactlyOneAfterTheKey)
{
    // Case and outer blanks do not matter, but what follows the key must be exactly "1". The first
    // line with the key decides: a 0 there is not undone by a 1 on a later line.
    const std::pair<std::string, bool> cases[] = {
        {"GOTTESANTWORT=1\n", true},
        {"gottesantwort=1\n", true},
        {"  GottesAntwort=1  \r\n", true},
        {"GOTTESANTWORT= 1\n", false},
        {"GOTTESANTWORT=1 # an\n", false},
        {"GOTTESANTWORT=0\nGOTTESANTWORT=1\n", false},
        {"setdebug=1\nGOTTESANTWORT=1\n", true},
        {"# GOTTESANTWORT=1\n", false},
        {"", false},
    };
    for (const auto& [content, enabled] : cases) {
        WriteFileBytes(DataFolder() / "vr.ini", content);
        EXPECT_EQ(IsPrayerDebugEnabled(), enabled) << content;
    }
    fs::remove(DataFolder() / "vr.ini");
    EXPECT_FALSE(IsPrayerDebugEnabled());
}

TEST_F(IniReadersTest, ActiveIniReportListsExistingFilesWithoutCommentsOrEmptyLines)
{
    EXPECT_FALSE(HasActiveIniFiles());
    // Without any file the report is just its heading, so callers ask HasActiveIniFiles to tell
    // whether there is something to show.
    EXPECT_EQ(BuildActiveIniReport(L"\n").Std(), L"Aktive Ini-Dateien:\n");

    WriteFileBytes(DataFolder() / "vr.ini", "setdebug=1\n\n# note\n  crashreport=full  \n");
    WriteFileBytes(MakerFolder() / "bosys_control.ini", "Bosys_Port=5001\r\n");
    EXPECT_TRUE(HasActiveIniFiles());

    const CString data(Utf8ToWide(DataFolder().string()));
    const CString maker(Utf8ToWide(MakerFolder().string()));
    // The line end passed in is used throughout, although vr.ini was written with LF and
    // bosys_control.ini with CR LF. Each file has an empty line before its path, and its lines are
    // trimmed and then indented by two tabs.
    EXPECT_EQ(BuildActiveIniReport(L"\r\n").Std(),
        (CString(L"Aktive Ini-Dateien:\r\n") + L"\r\n" + data + L"/vr.ini\r\n" + L"\t\tsetdebug=1\r\n" +
            L"\t\tcrashreport=full\r\n" + L"\r\n" + maker + L"/bosys_control.ini\r\n" + L"\t\tBosys_Port=5001\r\n")
            .Std());
}

TEST_F(IniReadersTest, ActiveIniReportHidesAProxyPassword)
{
    // This file separates key and value with a colon, so the password has to be recognised in that
    // form as well.
    WriteFileBytes(DataFolder() / "proxy.ini", "proxy_user:agent\nproxy_pw:geheim123\n");
    const CString report = BuildActiveIniReport(L"\n");
    EXPECT_GE(report.Find(L"\t\tproxy_user:agent\n"), 0);
    EXPECT_GE(report.Find(L"\t\tproxy_pw:***\n"), 0);
    EXPECT_EQ(report.Find(L"geheim123"), -1);
}

TEST_F(IniReadersTest, TextLinesEndAtLineFeedsAndLoseTheirCarriageReturn)
{
    const fs::path file = DataFolder() / "lines.txt";
    // A carriage return is dropped only in front of a line feed, so "c\rd" stays one line. The
    // line feed at the end starts no fifth line.
    WriteFileBytes(file, "a\r\nb\n\nc\rd\r\n");
    std::vector<CString> lines;
    ASSERT_TRUE(ReadTextFileLines(CString(Utf8ToWide(file.string())), lines));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].Std(), L"a");
    EXPECT_EQ(lines[1].Std(), L"b");
    EXPECT_EQ(lines[2].Std(), L"");
    EXPECT_EQ(lines[3].Std(), L"c\rd");
    EXPECT_FALSE(ReadTextFileLines(CString(Utf8ToWide((DataFolder() / "none.txt").string())), lines));
    // A failed read empties the vector, so the four lines from above are gone.
    EXPECT_TRUE(lines.empty());
}

// vr.ini as something no setting comes from: the readers find nothing, never wait on it, and the
// log says once why the file was not read, however often it is asked.
TEST_F(IniReadersTest, SpecialOrOversizedIniFilesAreRefusedAtOnceAndLoggedOnce)
{
    struct Case
    {
        const char* name;
        std::function<void(const fs::path&)> make;
        std::string logged;  // what the log line says after "not read: "
        bool opens;          // a presence test still finds it (only a regular file)
    };
    // The text "crashreport=full\n" has 17 bytes, so 65536 - 17 + 1 filler characters make a file
    // of 65537 bytes. The oversized files begin with a valid setting, which would be found if they
    // were read after all.
    const Case cases[] = {
        {"a FIFO", [](const fs::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); },
            "a FIFO, not a regular file", false},
        {"a folder", [](const fs::path& file) { fs::create_directories(file); }, "a folder, not a regular file", false},
        {"a file of 31 MB",
            [](const fs::path& file) {
                WriteFileBytes(file, "crashreport=full\n");
                fs::resize_file(file, 31 * 1024 * 1024);  // sparse: nothing of it is written
            },
            "larger than 65536 bytes (32505856 bytes)", true},
        {"one byte over the limit",
            [](const fs::path& file) { WriteFileBytes(file, "crashreport=full\n" + std::string(65536 - 17 + 1, '#')); },
            "larger than 65536 bytes (65537 bytes)", true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Neither mkfifo nor the readers create parent folders, and the end of the previous case
        // removed them.
        fs::create_directories(DataFolder());
        const fs::path vrIni = DataFolder() / "vr.ini";
        test.make(vrIni);
        CString value(L"stale");
        // Three requests for the same file, so that a log line written per request would appear
        // more than once. Opening a FIFO for reading would normally wait for a writer and hang the
        // test here.
        EXPECT_EQ(GetVRIniValue(value, L"crashreport="), 0);
        EXPECT_EQ(GetVRIniValue(value, L"crashreportdirsize="), 0);
        EXPECT_FALSE(IsPrayerDebugEnabled());
        EXPECT_EQ(CanOpenForReading(CString(Utf8ToWide(vrIni.string()))), test.opens);

        const std::string log = vel::test::ReadFileBytes(DataFolder() / "Application.log");
        const std::string line = "Settings file " + vrIni.string() + " not read: " + test.logged + "\n";
        const std::size_t first = log.find(line);
        EXPECT_NE(first, std::string::npos) << log;
        // If the line is missing, first is npos and first + 1 wraps to 0; this search then finds
        // nothing either, and only the check above fails.
        EXPECT_EQ(log.find(line, first + 1), std::string::npos) << "logged more than once:\n" << log;
        // The next case needs the name vr.ini for another kind of file and an empty log. It
        // expects a new log line for the same path, so the path alone must not suppress one.
        fs::remove_all(AppDataFolder());
    }
}

TEST_F(IniReadersTest, AFileOfExactlyTheLimitIsRead)
{
    // 17 bytes of setting plus the filler give exactly MaxIniFileBytes, the largest size still
    // accepted.
    WriteFileBytes(DataFolder() / "vr.ini", "crashreport=full\n" + std::string(MaxIniFileBytes - 17, '#'));
    CString value;
    EXPECT_EQ(GetVRIniValue(value, L"crashreport="), 1);
    EXPECT_EQ(value.Std(), std::wstring(L"full"));
}

}  // namespace
