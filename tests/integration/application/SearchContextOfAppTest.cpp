/*
 * Checks that calls on the search context reach the application object behind it: its switch
 * words, its agent's session and its airport list. The fixture takes the context from a
 * COfferViewApp, so each test writes or asks through the interface and then reads the result from
 * the application. For the airport lookups a cache file is first written to the init folder of a
 * temporary home. One test leaves the list empty so that the lookup has to load that file, the
 * other fills the list beforehand and expects the file to be ignored.
 */
#include "application/SearchContextOfApp.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "application/OfferViewApp.h"
#include "common/AppPaths.h"
#include "platform/CodePage.h"
#include "platform/MessageRouter.h"
#include "support/TempHome.h"
#include "support/TestFiles.h"

namespace {

// The airports cache as the login writes it: UTF-16LE with a byte-order mark.
void WriteAirportsCache(const std::wstring& text)
{
    CString folder;
    ASSERT_TRUE(CAppPaths::GetInitFolder(folder, true));
    std::string bytes = "\xFF\xFE";
    // Low byte first, to match the mark FF FE: the letter ń, U+0144, is written as 44 01.
    for (const char16_t unit : WideToUtf16(text)) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    vel::test::WriteFileBytes(std::filesystem::path(WideToUtf8(folder.Std())) / "dlc.init", bytes);
}

}  // namespace

// The home comes first so that it is in place before the application is built, and the context
// last because it refers into the application.
class SearchContextOfAppTest : public ::testing::Test
{
protected:
    vel::test::TempHome m_home;
    COfferViewApp m_app;
    ISearchContext& m_context = m_app.SearchContext();
};

// The windows' writes land on their own bit of their own word, whatever the other bits are.
TEST_F(SearchContextOfAppTest, EachWriteChangesOnlyItsOwnSwitchBit)
{
    // Each row names the bits a call must set and clear in either word; a mask of 0 means that
    // word must stay as it was.
    const struct
    {
        const char* name;
        std::function<void(ISearchContext&)> write;
        DWORD word0Set, word0Cleared, word1Set, word1Cleared;
    } cases[] = {
        {"one hotel", [](ISearchContext& c) { c.SetOneHotelSearch(true); }, 0x2, 0, 0, 0},
        {"not one hotel", [](ISearchContext& c) { c.SetOneHotelSearch(false); }, 0, 0x2, 0, 0},
        {"ServiceCenter reload", [](ISearchContext& c) { c.MarkServiceCenterForReload(); }, 0x200, 0, 0, 0},
        {"hotel view", [](ISearchContext& c) { c.MarkHotelViewActive(); }, 0x4000, 0, 0, 0},
        {"multi-vacancy", [](ISearchContext& c) { c.SetMultiVacancyPage(true); }, 0, 0, 0x80, 0},
        {"single vacancy", [](ISearchContext& c) { c.SetMultiVacancyPage(false); }, 0, 0, 0, 0x80},
        {"form change", [](ISearchContext& c) { c.ChangeFormSwitches(0x5, 0x2); }, 0x5, 0x2, 0, 0},
    };
    for (const auto& c : cases) {
        // Starting from all zeros shows the bits a call sets, starting from all ones those it
        // clears. With the form change, 0 becomes 0x5 and 0xFFFFFFFF becomes 0xFFFFFFFD.
        for (const DWORD start : {DWORD(0), ~DWORD(0)}) {
            m_app.MutableSwitches().m_dwSwitches = start;
            m_app.MutableSwitches().m_dwSwitches2 = start;
            c.write(m_context);
            EXPECT_EQ(m_app.Switches().m_dwSwitches, (start | c.word0Set) & ~c.word0Cleared) << c.name;
            EXPECT_EQ(m_app.Switches().m_dwSwitches2, (start | c.word1Set) & ~c.word1Cleared) << c.name;
        }
    }
}

TEST_F(SearchContextOfAppTest, TheVacancySourceAndTheEndedSessionReachTheApplication)
{
    m_context.SetVacancySource(EVacancySource::Marketplace);
    EXPECT_EQ(m_app.Switches().m_nVacancySource, 2);
    m_context.SetVacancySource(EVacancySource::CustomerTab);
    EXPECT_EQ(m_app.Switches().m_nVacancySource, 1);

    m_app.MutableAgent().SetSessionId(L"SID-1");
    m_context.EndSession();
    // Ending the session stores the text -1 in place of an empty id, and the agent and its session
    // context must agree on it.
    EXPECT_EQ(m_app.Agent().SessionId(), CString(L"-1"));
    EXPECT_EQ(m_app.Agent().m_session.GetSessionId(), L"-1") << "what reads the session context sees the end too";
    EXPECT_EQ(m_app.Agent().m_session.GetKid(), 0u);
}

// A code lookup before any login fills the airports from their cache; a list the login filled is
// used as it is.
TEST_F(SearchContextOfAppTest, AirportsAreFilledFromTheCacheByALookupBeforeAnyLogin)
{
    // The separator after the last record adds no entry, so two airports are expected below.
    WriteAirportsCache(L"GDN;Gdańsk;pl|KRK;Kraków;pl|");
    EXPECT_TRUE(m_context.IsAirportCode(L"KRK"));
    EXPECT_FALSE(m_context.IsAirportCode(L"XXX"));
    EXPECT_EQ(m_app.ReferenceData().m_airports.GetAirports().size(), 2u);
}

TEST_F(SearchContextOfAppTest, ALookupUsesTheListTheLoginFilled)
{
    WriteAirportsCache(L"GDN;Gdańsk;pl|");
    ASSERT_TRUE(m_app.MutableReferenceData().m_airports.Parse(L"MUC;München;de"));
    EXPECT_TRUE(m_context.IsAirportCode(L"MUC"));
    // GDN is only in the cache file, so not finding it proves that the filled list was neither
    // replaced nor added to.
    EXPECT_FALSE(m_context.IsAirportCode(L"GDN"));
}
