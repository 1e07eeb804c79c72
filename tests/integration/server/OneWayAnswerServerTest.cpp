// The test server's one-way answers read by the client's own reader: each leg of a two-leg
// search shows its own route, the return leg the way back, with the airports' names where the
// grid shows them as tooltips and hands them to the picked flight.

#include <map>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <httplib.h>

#include "grids/OneWayAnswer.h"
#include "platform/CodePage.h"
#include "server/InventoryEndpoints.h"
#include "server/SearchEndpoints.h"
#include "server/TestServer.h"

using namespace std::chrono_literals;

namespace {

class OneWayAnswerFromTheServer : public testing::Test
{
protected:
    void SetUp() override
    {
        m_server = std::make_unique<CTestServer>(CTestServer::SOptions{});
        m_search = RegisterSearchEndpoints(*m_server, RegisterInventoryEndpoints(*m_server));
        m_server->Start();
    }

    CString Answer(const std::string& query) const
    {
        httplib::Client client(m_server->BaseUrl());
        client.set_read_timeout(20s);
        const httplib::Headers headers{{"Authorization", "Basic UmF2ZW5ob2xtOnRxNTdr"}};
        const auto result = client.Get((std::string(CSearchEndpoints::kPath) + "?x=1&" + query).c_str(), headers);
        EXPECT_TRUE(result);
        return result ? CString(Utf8ToWide(result->body).c_str()) : CString();
    }

    std::unique_ptr<CTestServer> m_server;
    std::shared_ptr<CSearchEndpoints> m_search;
};

// The legs of FRA -> PMI and back as the one-way tab sends them (grid kinds 3 and 4, the
// return leg a week after the outbound day), each into the grid that asked for it with that
// grid's destination set before the search.
TEST_F(OneWayAnswerFromTheServer, EachLegShowsItsOwnRoute)
{
    const std::map<std::wstring, std::wstring> names{{L"FRA", L"Frankfurt"}, {L"PMI", L"Palma de Mallorca"}};
    SOneWayRules rules;
    rules.priceSuffix = L",-";
    rules.airportName = [&names](const CString& code) {
        const auto found = names.find(code.Std());
        return found != names.end() ? CString(found->second.c_str()) : CString();
    };
    struct SLeg
    {
        const char* what;
        const wchar_t* from;
        const wchar_t* to;
        const char* query;
    };
    const SLeg legs[] = {
        {"outbound", L"FRA", L"PMI", "&abflughafen=FRA;100&DLCRegion=PMI&termin=1800316800;100;1"},
        {"return", L"PMI", L"FRA", "&abflughafen=PMI;100&DLCRegion=FRA&termin=1800921600;100;1"},
        {"return a day later", L"PMI", L"FRA", "&abflughafen=PMI;100&DLCRegion=FRA&termin=1801008000;100;1"},
    };
    for (const SLeg& leg : legs) {
        SCOPED_TRACE(leg.what);
        const CString text = Answer(std::string("port=652&KID=556677&anzahl_treffer_seite=500&personen=25;25;") +
            "&velmora=1" + leg.query + "&packetmask=4&zielgebiets_kenner=0&formatierung=9728&country=de&uc=of");
        // The grid's destination before the answer, as the tab sets it for the leg.
        const SOneWayAnswer answer = ReadOneWayAnswer(text, rules, leg.to, rules.airportName(leg.to));
        ASSERT_EQ(answer.form, EResultAnswer::Rows);
        ASSERT_GT(answer.rowCount, 0);
        EXPECT_EQ(answer.destinationCode, CString(leg.to));
        EXPECT_EQ(answer.destinationName, CString(names.at(leg.to).c_str()));
        for (const SOneWayRow& row : answer.records) {
            EXPECT_EQ(row.cells[OneWayCol::From].Std(), std::wstring_view(leg.from));
            EXPECT_EQ(row.cells[OneWayCol::To].Std(), std::wstring_view(leg.to));
            EXPECT_EQ(row.fromTip.Std(), names.at(leg.from));
            EXPECT_EQ(row.destinationName.Std(), names.at(leg.to));
        }
    }
}

}  // namespace
