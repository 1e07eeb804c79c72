// The request text of the price and product comparisons, built from the session, the offer and
// the agency's tour operators (shipped German string tables for the meal-plan and room codes).
#include "offers/OfferComparisonRequest.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <filesystem>
#include <string>

#include "common/AppStrings.h"
#include "net/JsonText.h"
#include "search/VAModel.h"

namespace {

// Builds comparison requests from a fixed session, offer and operator model and checks the text
// they produce. SetUp loads the model from a login answer, an operator XML and a set list, then
// fills the inputs and the offer; a test changes the fields it is about and calls Text or Build.
// One test compares a complete request and so pins the order of its parameters, while others look
// for fragments with CString::Find, which gives -1 when nothing is found.
class OfferComparisonRequestTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Saved before the assertions below: when one of them fails, gtest skips the test body but
        // still runs TearDown, which needs the old values.
        m_folder = GetAppStringFolder();
        m_language = GetAppLanguage();
        SetAppStringFolder(std::filesystem::path(VEL_SOURCE_DIR) / "res" / "strings");
        SetAppLanguage(AppLanguage::German);
        // ABC, DEF, GHI fly package (654, mask 0x4); ABC is in set 1, DEF in set 2; HHH is hotel only.
        Json::Value login;
        std::string errors;
        // The mask of a travel code is matched against the last number of an operator's
        // filterString entry, so ABC, DEF and GHI go with 654 and HHH with 653.
        ASSERT_TRUE(ParseJsonText(R"({"va2port": {"653": 2, "654": 4}, "weights_switch": 7})", login, errors));
        m_model.FromLoginJson(login);
        std::wstring xml = L"<?xml version=\"1.0\"?><tourOperatorData><filterString>"
                           L"ABC,1,1,4;DEF,1,1,4;GHI,1,1,4;HHH,1,1,2;</filterString><list>";
        for (const wchar_t* code : {L"ABC", L"DEF", L"GHI", L"HHH"}) {
            xml += std::wstring(L"<tourOperatorSet><tourOperatorShort>") + code +
                L"</tourOperatorShort><tourOperatorLong>Name</tourOperatorLong></tourOperatorSet>";
        }
        ASSERT_TRUE(m_model.FromXml(CString(xml + L"</list></tourOperatorData>")));
        // Pairs of operator and set number; GHI and HHH are in no set and drop out of a request
        // that goes by sets.
        ASSERT_TRUE(m_model.ParseSets(L"ABC;1;DEF;2;"));

        m_inputs.travelCode = L"654";
        m_inputs.customerNumber = 4711;
        m_inputs.agentParam = L"&agent=AG1";
        m_inputs.country = L"DE";
        m_inputs.market = L"DE";
        m_inputs.sessionId = L"S1";
        m_inputs.hotelKey = L"H9";
        m_inputs.regionKey = L"R3";
        m_inputs.subAgent = 2;
        m_inputs.persons = L"25;25;";
        m_offer.dauer = L"7";
        m_offer.verpflegung = L"HP";
        m_offer.zimmer = L"DZ";
    }
    void TearDown() override
    {
        SetAppStringFolder(m_folder);
        SetAppLanguage(m_language);
    }

    CString Text(int kind)
    {
        m_inputs.kind = kind;
        return COfferComparisonRequest::Build(m_inputs, m_offer, m_model).text;
    }

    CVAModel m_model;
    SComparisonInputs m_inputs;
    COfferRecord m_offer;
    std::filesystem::path m_folder;
    AppLanguage m_language{};
};

TEST_F(OfferComparisonRequestTest, PriceComparisonInFull)
{
    // vweights holds one group of three characters per operator without a separator, here 3E8 for
    // each of ABC, DEF and GHI, so its length follows the operator list.
    EXPECT_EQ(Text(1).Std(),
        CString(L"&KID=4711&agent=AG1&port=654&hardsearch=1&formatierung=3584&country=DE&velmora=1&SID=S1"
                L"&VRF_PreisVG=1&dauer=6;100;7&IFF=H9&verpflegung_bit=4;100&zfilter=64"
                L"&veranstalter=ABC;DEF;GHI&vweights=3E83E83E8&subagent=2&personen=25;25;")
            .Std());
}

TEST_F(OfferComparisonRequestTest, EachKindCarriesItsMarker)
{
    // Kinds 3 and 9 have no marker name, yet the bare VRF_ is still sent.
    const struct
    {
        int kind;
        const wchar_t* marker;
    } cases[] = {{1, L"&VRF_PreisVG=1&"}, {2, L"&VRF_ProduktVG=1&"}, {3, L"&VRF_&"}, {4, L"&VRF_ProduktVG_DblClick=1&"},
        {9, L"&VRF_&"}};
    for (const auto& test : cases) {
        const CString text = Text(test.kind);
        EXPECT_GE(text.Find(test.marker), 0) << test.kind << " " << text.GetString();
        // Comparing two truth values also catches a dauer that turns up for a kind other than 1.
        EXPECT_EQ(text.Find(L"&dauer=") >= 0, test.kind == 1) << test.kind;
    }
}

TEST_F(OfferComparisonRequestTest, BoardIsSentTwiceForProductComparisonsOrTheSameBoardFeature)
{
    // HP becomes 4. Kind 2 repeats it behind the 100, kind 3 does not, and sameBoard makes kind 1
    // repeat it too.
    EXPECT_GE(Text(2).Find(L"&verpflegung_bit=4;100;4&"), 0);
    EXPECT_GE(Text(3).Find(L"&verpflegung_bit=4;100&"), 0);
    m_inputs.sameBoard = true;
    EXPECT_GE(Text(1).Find(L"&verpflegung_bit=4;100;4&"), 0);
}

TEST_F(OfferComparisonRequestTest, UnknownBoardAndRoomTextsAreStillSent)
{
    m_offer.verpflegung = L"Nach Katalog";
    m_offer.zimmer = L"Baumhaus";
    const CString text = Text(3);
    EXPECT_GE(text.Find(L"&verpflegung_bit=-1;100&zfilter=1&"), 0) << text.GetString();
}

TEST_F(OfferComparisonRequestTest, FlightOnlyUsesTheRegionKeyWithoutBoardOrRoom)
{
    m_inputs.travelCode = L"652";
    const CString text = Text(2);
    // For 652 the region key R3 takes the place of the hotel key H9, and veranstalter follows
    // directly because nothing is sent between them.
    EXPECT_GE(text.Find(L"&IFF=R3&veranstalter="), 0) << text.GetString();
    EXPECT_LT(text.Find(L"verpflegung_bit"), 0);
    EXPECT_LT(text.Find(L"zfilter"), 0);
}

TEST_F(OfferComparisonRequestTest, ShowAllForOffersMarkedX)
{
    EXPECT_LT(Text(2).Find(L"&showall=1"), 0);
    m_inputs.showAll = true;
    EXPECT_GE(Text(2).Find(L"&VRF_ProduktVG=1&showall=1&IFF="), 0);
}

TEST_F(OfferComparisonRequestTest, OperatorSetsDecideTheOperatorsOfProductComparisons)
{
    // checked is a bit mask: 1 is set 1, 3 is sets 1 and 2. operatorSetBits returns it where the
    // sets chose the operators and is 0 otherwise, even in the last three rows, where set 1 is
    // checked. For 653 the sets give ABC and DEF although their mask belongs to 654, so the mask
    // is not applied to operators taken from sets.
    const struct
    {
        const char* name;
        int kind;
        bool setMode;
        bool ignoreSets;
        const wchar_t* code;
        int checked;
        const wchar_t* operators;
        int bits;
    } cases[] = {
        {"no box checked", 2, true, false, L"654", 0, L"&veranstalter=&vweights=&", 0},
        {"set 1", 2, true, false, L"654", 1, L"&veranstalter=ABC&vweights=3E8&", 1},
        {"sets 1 and 2", 4, true, false, L"653", 3, L"&veranstalter=ABC;DEF&vweights=3E83E8&", 3},
        {"price comparison ignores sets", 1, true, false, L"654", 0, L"&veranstalter=ABC;DEF;GHI&", 0},
        {"feature ignores sets", 2, true, true, L"654", 1, L"&veranstalter=ABC;DEF;GHI&", 0},
        {"sets only for 653 and 654", 2, true, false, L"655", 1, L"&veranstalter=&vweights=&", 0},
        {"hotel only by travel type", 2, false, false, L"653", 1, L"&veranstalter=HHH&vweights=3E8&", 0},
    };
    for (const auto& test : cases) {
        // The inputs live on from round to round, so the five fields the table varies are all set
        // again.
        m_inputs.kind = test.kind;
        m_inputs.operatorSetMode = test.setMode;
        m_inputs.ignoreSets = test.ignoreSets;
        m_inputs.travelCode = test.code;
        m_inputs.checkedSets = test.checked;
        const SComparisonText built = COfferComparisonRequest::Build(m_inputs, m_offer, m_model);
        EXPECT_GE(built.text.Find(test.operators), 0) << test.name << ": " << built.text.Std();
        EXPECT_EQ(built.operatorSetBits, test.bits) << test.name;
    }
}

TEST_F(OfferComparisonRequestTest, ProductTailAndCaption)
{
    // lcfilter goes with kind 2 but not with 1 or 4; DLC is sent even when its code is empty.
    EXPECT_EQ(COfferComparisonRequest::ProductTail(2, L"PMI"), CString(L"&lcfilter=512&DLC=PMI"));
    EXPECT_EQ(COfferComparisonRequest::ProductTail(1, L"PMI"), CString(L"&DLC=PMI"));
    EXPECT_EQ(COfferComparisonRequest::ProductTail(4, L""), CString(L"&DLC="));
    m_offer.hotelname = L"Sol";
    m_offer.sterne = L"4";
    m_offer.region = L"Mallorca";
    EXPECT_EQ(COfferComparisonRequest::ProductCaption(L"Produktvergleich", m_offer),
        CString(L"Produktvergleich - Sol, 4* - 7 - Mallorca"));
}

}  // namespace
