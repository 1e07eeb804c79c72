// The offer info balloon's texts: the labelled lines built from an offer, the board-code table,
// the layout of caption, notice and info text, and what the application object hands the balloon.
#include "shell/OfferInfoText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <vector>

#include "common/AppStrings.h"
#include "application/OfferViewApp.h"
#include "platform/CodePage.h"
#include "support/TempHome.h"
#include "support/TestFiles.h"
#include "shell/OfferInfoLayout.h"

namespace fs = std::filesystem;

namespace {

// The shipped string tables in `language` for one test.
class ShippedStrings
{
public:
    explicit ShippedStrings(AppLanguage language = AppLanguage::German)
        : m_folder(GetAppStringFolder())
        , m_language(GetAppLanguage())
    {
        SetAppStringFolder(fs::path(VEL_SOURCE_DIR) / "res" / "strings");
        SetAppLanguage(language);
    }
    ~ShippedStrings()
    {
        SetAppStringFolder(m_folder);
        SetAppLanguage(m_language);
    }

private:
    fs::path m_folder;
    AppLanguage m_language;
};

struct STextCase
{
    const char* name;
    const wchar_t* board;
    const wchar_t* extras;
    const wchar_t* serviceCode;
    const wchar_t* roomCode;
    const wchar_t* travelType;
    const wchar_t* roomName;
    const wchar_t* text;
};

TEST(OfferInfoText, BuildsTheLabelledLinesOfAnOffer)
{
    ShippedStrings strings;
    const std::vector<STextCase> cases = {
        {"everything", L"HP", L"Rail&Fly", L"PMI123", L"DZ", L"Pauschal", L"Doppelzimmer Meerblick",
            L"Zimmer Doppelzimmer Meerblick\n\nVerpflegung: Halbpension\n\nZusatzleistung: Rail&Fly\n\n"
            L"Leistungscode: PMI123\nZimmercode: DZ\nReiseart: Pauschal"},
        {"board code in lower case", L"hp", nullptr, nullptr, nullptr, nullptr, nullptr, L"Verpflegung: Halbpension"},
        {"umlaut code in lower case", L"üf", nullptr, nullptr, nullptr, nullptr, nullptr,
            L"Verpflegung: Übernachtung mit Frühstück"},
        {"plus codes are told apart", L"a+", nullptr, nullptr, nullptr, nullptr, nullptr,
            L"Verpflegung: All Inclusive plus"},
        {"unknown board code gives no board line", L"XX", nullptr, L"S1", nullptr, nullptr, nullptr,
            L"Leistungscode: S1"},
        {"two extras, each on its own line", nullptr, L"A,B", nullptr, nullptr, nullptr, nullptr,
            L"Zusatzleistung: A\n   B"},
        {"codes only", nullptr, nullptr, L"S1", L"EZ", nullptr, nullptr, L"Leistungscode: S1\nZimmercode: EZ"},
        {"all empty", L"", L"", L"", L"", L"", L"", L""},
        {"all none", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, L""},
    };
    for (const STextCase& c : cases) {
        SCOPED_TRACE(c.name);
        const CString text = BuildOfferInfoText(c.board, c.extras, c.serviceCode, c.roomCode, c.travelType, c.roomName);
        EXPECT_EQ(text, CString(c.text)) << WideToUtf8(text.Std());
    }
}

TEST(OfferInfoText, LabelsAndBoardTextsFollowTheInterfaceLanguage)
{
    ShippedStrings strings(AppLanguage::English);
    EXPECT_EQ(BuildOfferInfoText(L"HB", nullptr, nullptr, L"DZ", nullptr, L"Room 1"),
        CString(L"Room Room 1\n\nBoard: Half board\n\nRoom code: DZ"));
}

TEST(OfferInfoLayout, TheNoticeStandsBetweenCaptionAndInfoWhenShown)
{
    const SIZE caption{90, 16};
    const SIZE notice{250, 14};
    const SIZE info{180, 70};

    const SOfferInfoLayout withNotice = CalcOfferInfoLayout(caption, true, notice, info);
    EXPECT_EQ(withNotice.caption.right, 90);
    EXPECT_EQ(withNotice.notice.left, 5);
    EXPECT_EQ(withNotice.notice.top, 21);
    EXPECT_EQ(withNotice.info.left, 5);
    EXPECT_EQ(withNotice.info.top, 40);
    EXPECT_EQ(withNotice.content.cx, 255);
    EXPECT_EQ(withNotice.content.cy, 16 + 19 + 75);

    const SOfferInfoLayout without = CalcOfferInfoLayout(caption, false, notice, info);
    EXPECT_EQ(without.info.top, 21) << "the info follows the caption directly";
    EXPECT_EQ(without.content.cx, 185);
    EXPECT_EQ(without.content.cy, 16 + 75);

    const SOfferInfoLayout onlyCaption = CalcOfferInfoLayout(caption, false, notice, {0, 0});
    EXPECT_EQ(onlyCaption.content.cx, 90);
    EXPECT_EQ(onlyCaption.content.cy, 21);
}

// Records what the application object hands the balloon.
class RecordingBalloon : public IInfoBalloon
{
public:
    void Hide() override { }
    void Reset() override { }
    void SetOfferInfo(bool noTransfer, const wchar_t* board, const wchar_t*, const wchar_t*, const wchar_t* roomCode,
        const wchar_t* travelType, const wchar_t* roomName) override
    {
        this->noTransfer = noTransfer;
        this->board = board != nullptr ? std::optional<CString>(board) : std::nullopt;
        this->roomCode = roomCode != nullptr ? std::optional<CString>(roomCode) : std::nullopt;
        this->travelType = travelType != nullptr ? std::optional<CString>(travelType) : std::nullopt;
        this->roomName = roomName != nullptr ? std::optional<CString>(roomName) : std::nullopt;
    }
    void PopUpKeepVisible(const POINT& point, const RECT& keepVisible) override
    {
        ++popUps;
        this->point = point;
        keep = keepVisible;
    }

    bool noTransfer = false;
    std::optional<CString> board, roomCode, travelType, roomName;
    int popUps = 0;
    POINT point;
    RECT keep;
};

TEST(ShowOfferInfoBalloon, HandsTheOfferToTheBalloonAndPointsAtTheCentre)
{
    vel::test::TempHome home;
    COfferViewApp app;
    const RECT cell{-101, 20, 50, 41};
    EXPECT_FALSE(app.ShowOfferInfoBalloon(L"HP", nullptr, nullptr, L"Pauschal", L"DZ", cell, L"Zimmer", 0))
        << "no balloon yet";

    RecordingBalloon balloon;
    app.SetInfoBalloon(&balloon);
    ASSERT_TRUE(app.ShowOfferInfoBalloon(L"HP", L"A", L"S", L"Pauschal", L"DZ", cell, L"Suite", 0x200 | 0x1));
    EXPECT_TRUE(balloon.noTransfer);
    EXPECT_EQ(balloon.board, CString(L"HP"));
    EXPECT_EQ(balloon.roomCode, CString(L"DZ")) << "room code and travel type keep their places";
    EXPECT_EQ(balloon.travelType, CString(L"Pauschal"));
    EXPECT_EQ(balloon.roomName, CString(L"Suite"));
    EXPECT_EQ(balloon.popUps, 1);
    EXPECT_EQ(balloon.point.x, -25) << "halves round toward zero";
    EXPECT_EQ(balloon.point.y, 30);
    EXPECT_EQ(balloon.keep.left, -101);
    EXPECT_EQ(balloon.keep.bottom, 41);

    ASSERT_TRUE(app.ShowOfferInfoBalloon(L"HP", nullptr, nullptr, L"Pauschal", L"DZ", cell, nullptr, 0x100));
    EXPECT_FALSE(balloon.noTransfer);

    Json::Value answer = vel::test::ReadJsonFixture(vel::test::TestDataFile("login/complete.json"));
    answer["country"] = "fr";
    CSessionContext session;
    session.ParseLoginJson(answer);
    app.MutableAgent().m_session = session;
    ASSERT_TRUE(app.ShowOfferInfoBalloon(L"HP", nullptr, nullptr, L"Pauschal", L"DZ", cell, nullptr, 0));
    EXPECT_EQ(balloon.travelType, std::nullopt) << "the French market shows no travel type";
    EXPECT_EQ(balloon.roomCode, CString(L"DZ"));
    app.SetInfoBalloon(nullptr);
}

}  // namespace
