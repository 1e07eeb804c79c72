// The files the program replaces, each writer killed at every step of its write: afterwards the
// file holds exactly what it held before the write or exactly what the write meant to put
// there, never an empty or torn file.
//
// Each writer is the program's own code run in a child of this test program; the child kills
// itself when the write reaches the step (CAtomicFile's process hook), as a crash or a power cut
// would stop it there.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <json/json.h>

#include "common/ApplicationLog.h"
#include "common/AtomicFile.h"
#include "grids/HotelColorGroups.h"
#include "net/SessionContext.h"
#include "offers/SCOfferBackuper.h"
#include "support/ChildProcess.h"
#include "support/TempHome.h"
#include "support/TestChildMode.h"
#include "support/TestFiles.h"

namespace fs = std::filesystem;
using Step = CAtomicFile::Step;
using namespace std::chrono_literals;

namespace {

fs::path DataFolder()
{
    return fs::path(std::getenv("XDG_DATA_HOME")) / "Korvell" / "Velmora";
}

// `count` offers of the ServiceCenter transfer form; large enough for several write chunks.
std::vector<std::wstring> Offers(wchar_t mark, int count)
{
    std::vector<std::wstring> offers;
    for (int i = 0; i < count; ++i)
        offers.push_back(
            std::wstring(L"IFF=") + mark + std::to_wstring(i) + L"|Hotel Äquator & Söhne|" + std::wstring(40, mark));
    return offers;
}

Json::Value OfferList(char mark, int count)
{
    Json::Value list(Json::arrayValue);
    for (int i = 0; i < count; ++i)
        list.append("IFF=" + std::string(1, mark) + std::to_string(i) + "|Hotel Äquator|" + std::string(50, mark));
    return list;
}

CString ExportText(wchar_t mark, int hotels)
{
    CString line;
    for (int i = 0; i < hotels; ++i)
        line.AppendFormat(L"%c%d,", mark, 100000 + i);
    return line + L"\n" + line + L"\n";
}

// One file the program replaces: `reset` gives it the content it has before the write,
// `change` is the write that the child runs and that is killed.
struct SWriter
{
    const char* name;
    fs::path (*file)();
    std::function<void()> reset;
    std::function<void()> change;
    // What of the file's bytes must match (the detail log stamps each record with the time).
    std::function<std::string(const std::string&)> comparable = [](const std::string& bytes) { return bytes; };
};

const fs::path kDetailLog = "FetchRegionsdaten.log";

std::string WithoutTimeLine(const std::string& bytes)
{
    const std::size_t time = bytes.find("Time: ");
    if (time == std::string::npos)
        return bytes;
    const std::size_t end = bytes.find('\n', time);
    return bytes.substr(0, time) + (end == std::string::npos ? std::string() : bytes.substr(end + 1));
}

const std::vector<SWriter>& Writers()
{
    static const std::vector<SWriter> writers = {
        {"ServiceCenterBackupRefreshed", [] { return DataFolder() / "SCOfferBackup.dat"; },
            [] { CSCOfferBackuper().WriteBackup(OfferList('O', 1500)); },
            [] { CSCOfferBackuper().WriteBackup(OfferList('N', 2500)); }},
        {"ServiceCenterOffersAdded", [] { return DataFolder() / "SCOfferBackup.dat"; },
            [] { CSCOfferBackuper().WriteBackup(OfferList('O', 1500)); },
            [] { CSCOfferBackuper().AddOffers(Offers(L'N', 1000)); }},
        {"ServiceCenterBackupCleared", [] { return DataFolder() / "SCOfferBackup.dat"; },
            [] { CSCOfferBackuper().WriteBackup(OfferList('O', 1500)); }, [] { CSCOfferBackuper().Clear(); }},
        {"HotelColourExport", [] { return DataFolder() / "Farben.txt"; },
            [] {
                fs::create_directories(DataFolder());  // the agent picks an existing folder
                CHotelColorGroups::WriteExportFile(DataFolder() / "Farben.txt", ExportText(L'O', 12000));
            },
            [] { CHotelColorGroups::WriteExportFile(DataFolder() / "Farben.txt", ExportText(L'N', 20000)); }},
        {"DetailLogStartedAgain", [] { return DataFolder() / kDetailLog; },
            [] {
                // A detail log is written only when it exists (made by hand for a support case).
                fs::create_directories(DataFolder());
                vel::test::WriteFileBytes(DataFolder() / kDetailLog, "");
                WriteApplicationDetailLog(kDetailLog.wstring().c_str(), CString(std::wstring(90000, L'O')), true, true);
            },
            [] {
                WriteApplicationDetailLog(
                    kDetailLog.wstring().c_str(), CString(std::wstring(150000, L'N')), true, true);
            },
            WithoutTimeLine},
    };
    return writers;
}

const SWriter& WriterNamed(const std::string& name)
{
    for (const SWriter& writer : Writers()) {
        if (name == writer.name)
            return writer;
    }
    std::abort();
}

struct SKillCase
{
    const char* writer;
    const char* point;
    Step step;
    int passes;       // the kill comes when the step is reached for this time
    bool newContent;  // what the file holds after the kill
};

void PrintTo(const SKillCase& kill, std::ostream* out)
{
    *out << kill.writer << "/" << kill.point;
}

std::vector<SKillCase> KillCases()
{
    std::vector<SKillCase> cases;
    for (const SWriter& writer : Writers()) {
        const bool cleared = std::string(writer.name) == "ServiceCenterBackupCleared";
        if (!cleared) {
            // Every writer's new content takes more than one chunk.
            cases.push_back({writer.name, "FirstChunkWritten", Step::ChunkWritten, 1, false});
            cases.push_back({writer.name, "SecondChunkWritten", Step::ChunkWritten, 2, false});
        }
        cases.push_back({writer.name, "Synced", Step::Synced, 1, false});
        cases.push_back({writer.name, "Renamed", Step::Renamed, 1, true});
    }
    return cases;
}

std::optional<std::string> ReadIfThere(const fs::path& file)
{
    if (!fs::exists(file))
        return std::nullopt;
    return vel::test::ReadFileBytes(file);
}

class FileWritersKillTest : public ::testing::TestWithParam<SKillCase>
{
protected:
    vel::test::TempHome m_home;
};

}  // namespace

// Runs one writer's change and kills itself when the write reaches the step given.
VEL_TEST_CHILD_MODE(FileWriterUntilKilled)
{
    const SWriter& writer = WriterNamed(arguments.at(0));
    const int step = std::stoi(arguments.at(1));
    int passes = std::stoi(arguments.at(2));
    const fs::path file = writer.file();
    CAtomicFile::SetProcessStepHook([&](const fs::path& target, Step reached) {
        if (target.filename() == file.filename() && static_cast<int>(reached) == step && --passes == 0)
            ::kill(::getpid(), SIGKILL);
    });
    writer.change();
    return 0;  // the step was never reached
}

TEST_P(FileWritersKillTest, FileHoldsTheOldOrTheNewContentWhole)
{
    const SWriter& writer = WriterNamed(GetParam().writer);
    const fs::path file = writer.file();
    // The content after the change and before it, as this process writes them.
    writer.reset();
    writer.change();
    const std::optional<std::string> changed = ReadIfThere(file);
    writer.reset();
    const std::optional<std::string> original = ReadIfThere(file);
    ASSERT_TRUE(changed && original);
    ASSERT_NE(writer.comparable(*changed), writer.comparable(*original));

    vel::test::ChildProcess child = vel::test::StartChildMode("FileWriterUntilKilled",
        {GetParam().writer, std::to_string(static_cast<int>(GetParam().step)), std::to_string(GetParam().passes)});
    ASSERT_EQ(child.Wait(60s), 128 + SIGKILL) << "the write never reached the step";

    const std::optional<std::string> after = ReadIfThere(file);
    ASSERT_TRUE(after.has_value()) << "the file is gone after the kill";
    const std::string& expected = GetParam().newContent ? *changed : *original;
    EXPECT_TRUE(writer.comparable(*after) == writer.comparable(expected))
        << (GetParam().newContent ? "not the new content" : "not the old content") << ": " << after->size() << " bytes";

    // The next write goes through despite what the killed one left behind.
    writer.reset();
    writer.change();
    EXPECT_EQ(writer.comparable(*ReadIfThere(file)), writer.comparable(*changed));
}

INSTANTIATE_TEST_SUITE_P(EveryStep, FileWritersKillTest, ::testing::ValuesIn(KillCases()),
    [](const ::testing::TestParamInfo<SKillCase>& info) {
        return std::string(info.param.writer) + "_" + info.param.point;
    });
