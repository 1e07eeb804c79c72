#include "net/UpdateDecision.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/UpdateInfo.h"

namespace {

const std::string kSha = std::string(64, 'a');

Json::Value Answer(const Json::Value& lastVersion, const Json::Value& download)
{
    Json::Value answer(Json::objectValue);
    if (!lastVersion.isNull())
        answer["update"]["lastversion"] = lastVersion;
    if (!download.isNull())
        answer["update"]["download"] = download;
    if (answer["update"].isNull())
        answer["update"] = Json::Value(Json::objectValue);
    return answer;
}

struct FlagCase
{
    Json::Value value;
    bool flag;
};

TEST(UpdateDecisionFlags, NothingNewUnlessTheServerSendsFalseOrAText)
{
    const std::vector<FlagCase> cases = {
        {Json::Value(), true},
        {Json::Value(true), true},
        {Json::Value(""), true},
        {Json::Value("true"), true},
        {Json::Value(1), true},
        {Json::Value(false), false},
        {Json::Value(0), false},
        {Json::Value("false"), false},
        {Json::Value("5.6.0.2001"), false},
        {Json::Value("12|0|NULL"), false},
    };
    for (const FlagCase& c : cases) {
        Json::Value answer(Json::objectValue);
        answer["update"]["download"] = c.value;
        EXPECT_EQ(CUpdateDecision::ReadFlag(answer, "download"), c.flag) << c.value.toStyledString();
    }
    EXPECT_TRUE(CUpdateDecision::ReadFlag(Json::Value(Json::objectValue), "download"));
    EXPECT_TRUE(CUpdateDecision::ReadFlag(Json::Value("not an object"), "download"));
}

struct DecisionCase
{
    const char* name;
    Json::Value lastVersion;
    Json::Value download;
    CUpdateDecision::SSurroundings surroundings;
    bool starts;
    const wchar_t* updateInfo;
};

TEST(UpdateDecision, FollowsTheAnnouncementTheBlockFileAndTheControlFile)
{
    const std::vector<DecisionCase> cases = {
        {"up to date", true, true, {}, false, L""},
        {"blocked", "5.6", "12|0|NULL", {.blocked = true}, false, L""},
        {"new program", "5.6", true, {}, true, L"1|"},
        {"new program and files", "5.6", "12|0|NULL|x", {}, true, L"1|12|0|NULL|x"},
        {"program waits for the starter", "5.6", true, {.controlFileExists = true}, false, L""},
        {"only files", true, "12|0|NULL|x", {}, true, L"0|12|0|NULL|x"},
        {"files while a program waits", "5.6", "12|0", {.controlFileExists = true}, true, L"0|12|0"},
        {"package install", "5.6", "12|0|NULL|x", {.programFolderWritable = false}, false, L""},
    };
    for (const DecisionCase& c : cases) {
        const std::optional<SUpdateOrder> order =
            CUpdateDecision::Decide(Answer(c.lastVersion, c.download), c.surroundings);
        ASSERT_EQ(order.has_value(), c.starts) << c.name;
        if (order) {
            EXPECT_EQ(order->updateInfo, CString(c.updateInfo)) << c.name;
        }
    }
}

TEST(UpdateDecision, ProgramCheckNeedsBothSizeAndChecksum)
{
    Json::Value answer = Answer("5.6", true);
    EXPECT_FALSE(CUpdateDecision::Decide(answer, {})->programCheck.has_value());

    answer["update"]["program_size"] = 64119;
    answer["update"]["program_sha256"] = std::string(64, 'A');
    const std::optional<SFileCheck> check = CUpdateDecision::Decide(answer, {})->programCheck;
    ASSERT_TRUE(check.has_value());
    EXPECT_EQ(check->size, 64119u);
    EXPECT_EQ(check->sha256, std::string(64, 'a'));

    answer["update"]["program_size"] = "64119";
    EXPECT_TRUE(CUpdateDecision::ReadProgramCheck(answer).has_value());
    for (const Json::Value& badSize : {Json::Value(-1), Json::Value("64k"), Json::Value(1.5), Json::Value("")}) {
        answer["update"]["program_size"] = badSize;
        EXPECT_FALSE(CUpdateDecision::ReadProgramCheck(answer).has_value()) << badSize.toStyledString();
    }
    answer["update"]["program_size"] = 1;
    for (const std::string& badSha : {std::string(63, 'a'), std::string(64, 'g'), std::string()}) {
        answer["update"]["program_sha256"] = badSha;
        EXPECT_FALSE(CUpdateDecision::ReadProgramCheck(answer).has_value()) << badSha;
    }
}

TEST(UpdateInfo, SplitsTheUpdateTextIntoItsFields)
{
    const CUpdateInfo info(L"1|12|0|daten#alt\u00A7bilder#archiv|https://h/a#daten#a.txt|NULL|https://h/b#x#b.txt#3#" +
        CString(std::wstring(kSha.begin(), kSha.end())) + L"|https://h/c#x|https://h/d#x#d#12");
    EXPECT_TRUE(info.DownloadsProgram());
    EXPECT_EQ(info.Level(), CString(L"12"));
    EXPECT_TRUE(info.HasSingleData());
    EXPECT_FALSE(info.IsProgramOnly());

    const std::vector<SFolderMove> moves = info.FolderMoves();
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[1].folder, CString(L"bilder"));
    EXPECT_EQ(moves[1].subFolder, CString(L"archiv"));

    const std::vector<SSingleFile> files = info.SingleFiles();
    ASSERT_EQ(files.size(), 4u);
    EXPECT_EQ(files[0].number, 5);
    EXPECT_TRUE(files[0].wellFormed);
    EXPECT_FALSE(files[0].check.has_value());
    EXPECT_EQ(files[1].number, 7);  // the "NULL" field still counts
    ASSERT_TRUE(files[1].check.has_value());
    EXPECT_EQ(files[1].check->size, 3u);
    EXPECT_FALSE(files[2].wellFormed);  // no name
    EXPECT_FALSE(files[3].wellFormed);  // a check that is announced but unreadable
}

TEST(UpdateInfo, ProgramOnlyAndNoSingleData)
{
    EXPECT_TRUE(CUpdateInfo(L"1|ND").IsProgramOnly());
    EXPECT_TRUE(CUpdateInfo(L"1|").IsProgramOnly());
    EXPECT_FALSE(CUpdateInfo(L"1|ND").HasSingleData());
    EXPECT_FALSE(CUpdateInfo(L"0|ND|x").DownloadsProgram());
    EXPECT_TRUE(CUpdateInfo(L"0|ND|0|NULL").FolderMoves().empty());
    EXPECT_TRUE(CUpdateInfo(L"0|ND").SingleFiles().empty());
}

}  // namespace
