// The product comparison's answer: reading the service's JSON (UTF-8), the display texts written
// back into the products, the measured metrics, the check batches with the merge of a check's
// result, and the texts sent to the service and the search bar.
#include "offers/ProductComparisonAnswer.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <string>

#include "offers/ProductComparisonRequest.h"
#include "platform/CodePage.h"
#include "support/ShippedStrings.h"

namespace {

// Every character 7 pixels wide; the heights tell the fonts apart.
class FixedMeasure : public IComparisonTextMeasure
{
public:
    // Gives sizes that can be worked out by hand: a text of 8 characters is 56 wide. The height is
    // picked by the font's enum value, so that value must lie between 0 and 4. Tests below write
    // these heights as plain numbers, such as 13 and 14.
    SIZE Measure(EComparisonFont font, const CString& text) const override
    {
        static constexpr int heights[] = {13, 13, 14, 16, 12};
        return {7 * text.GetLength(), heights[static_cast<int>(font)]};
    }
};

std::wstring Text(const Json::Value& product, const char* name)
{
    return CProductComparisonAnswer::JsonText(product, name).Std();
}

// {"KLOfferID": id, "TourOperator": "OP-x", ...} with the members the service always sends.
std::string ProductJson(const std::string& id, const std::string& extra = std::string())
{
    // The object stays open here so that the id and the extra members can follow. An extra text
    // must therefore begin with a comma. It may repeat a member from this list: the later value
    // wins in JsonCpp, so an extra "TravelType": "PAUS" replaces the empty one.
    std::string json = R"({"TourOperator": "ABC-1", "OfferHeadline": "", "Room": "DZ", "BoardBit": "",
        "BookingCode": "", "ProductCode": "P1", "TravelType": "", "ProgramType": "",
        "ProductCode_DISPLAY": "", "Price": "499", "TotalPrice": "998", "FlightTimes": "",
        "XmlVakanzSessionId": "", "BA_Meldung": "", "BA_WeitereMitteilungen": "")";
    if (!id.empty())
        json += R"(, "KLOfferID": ")" + id + "\"";
    return json + extra + "}";
}

// Joins raw JSON texts, not parsed values, so a test can also put a number, a string or null in a
// product's place.
std::string Answer(const std::vector<std::string>& products, const std::string& categories = "[]")
{
    std::string json = R"({"StructCount": )" + categories + R"(, "Products": [)";
    for (std::size_t i = 0; i < products.size(); ++i)
        json += (i > 0 ? "," : "") + products[i];
    return json + "]}";
}

class ProductComparisonAnswerTest : public ::testing::Test
{
protected:
    // With an empty prefix and the suffix ",-" a price of 499 reads "499,-". Travel type 654 gives
    // the answer a flight row, and operatorName returns a recognisable text so a test can see that
    // it was asked.
    ProductComparisonAnswerTest()
    {
        m_context.baseOfferId = L"B";
        m_context.travelType = L"654";
        m_context.currencyPrefix = L"";
        m_context.currencySuffix = L",-";
        m_context.operatorName = [](const CString& code) { return CString(L"Operator ") + code; };
    }

    // Parse takes wide text, so the UTF-8 of the service is converted first. m_context is read
    // during the parse; a test that changes it must do so before this call.
    bool Parse(const std::string& utf8) { return m_answer.Parse(CString(Utf8ToWide(utf8)), m_context, m_measure); }
    // Products with the ids given; "" for a product without "KLOfferID".
    void ParseIds(const std::vector<std::string>& ids)
    {
        std::vector<std::string> products;
        for (const std::string& id : ids)
            products.push_back(ProductJson(id));
        // ASSERT_TRUE leaves just this helper, not the test that called it, and needs the void
        // return type.
        ASSERT_TRUE(Parse(Answer(products)));
    }

    // Loads the shipped texts for as long as the fixture lives; the German words expected below
    // depend on it.
    vel::test::ShippedStrings m_strings;
    SComparisonContext m_context;
    FixedMeasure m_measure;
    CProductComparisonAnswer m_answer;
};

TEST_F(ProductComparisonAnswerTest, RejectsAnswersWithoutBothMembers)
{
    // Text that is no JSON, a root that is no object and an object lacking either member are
    // refused. Two empty arrays are enough to be accepted, and without a product there is no base,
    // hence -1.
    for (const char* text : {"no json", "[]", "{}", R"({"Products": []})", R"({"StructCount": []})"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(Parse(text));
    }
    EXPECT_TRUE(Parse(R"({"StructCount": [], "Products": []})"));
    EXPECT_EQ(m_answer.BaseIndex(), -1);
}

TEST_F(ProductComparisonAnswerTest, MembersOfAnotherKindAreReadAsMissing)
{
    // Both members are present in each answer, but something inside them has the wrong kind: text
    // where an object belongs, a list as a name, a height beyond the range of int. Such a value
    // must not make Parse fail or throw, because JsonCpp throws when a value is converted to a
    // type it does not fit.
    const char* answers[] = {
        R"({"Products":[{"ProductTraits":""}],"StructCount":[{"KatName":[]}]})",
        R"({"Products":[{"ProductTraits":{"A":[]}}],"StructCount":[{"KatName":"A","SubKats":[[], 3],"height":"x"}]})",
        R"({"Products":[{"ProductTraits":{}}],"StructCount":[{"KatName":"A","height":1e30}, "B", 4]})",
        R"({"Products":"none","StructCount":{"KatName":{}}})",
    };
    for (const char* text : answers) {
        SCOPED_TRACE(text);
        // Starts as false so that an exception inside Parse also fails the check after it.
        bool parsed = false;
        EXPECT_NO_THROW(parsed = Parse(text));
        EXPECT_TRUE(parsed);
        EXPECT_NO_THROW(m_answer.GetCategoryNames());
    }
    // Five thousand nested brackets that are never closed must end in false, not in an exception
    // or an exhausted stack.
    EXPECT_FALSE(Parse(std::string(5000, '[')));
}

TEST_F(ProductComparisonAnswerTest, HeadlinesNumberEveryAlternativeButOnlyTenGetColumns)
{
    // The base in the middle of twelve alternatives.
    ParseIds({"a1", "a2", "B", "a3", "a4", "a5", "a6", "a7", "a8", "a9", "a10", "a11", "a12"});
    // The base is found by its id, not by its place. The alternatives are numbered without
    // counting it: index 0 is the first, 1 the second, and index 3 the third because index 2 is
    // the base.
    EXPECT_EQ(m_answer.BaseIndex(), 2);
    EXPECT_EQ(Text(*m_answer.Product(2), "OfferHeadline"), L"Basis - Angebot");
    EXPECT_EQ(Text(*m_answer.Product(0), "OfferHeadline"), L"1. Alternativ-Angebot");
    EXPECT_EQ(Text(*m_answer.Product(3), "OfferHeadline"), L"3. Alternativ-Angebot");
    EXPECT_EQ(Text(*m_answer.Product(12), "OfferHeadline"), L"12. Alternativ-Angebot");
    // Columns holds product indexes of alternatives, so the base's index 2 is left out. Ten
    // entries reach up to index 10; the products at 11 and 12 have their headline numbers but no
    // column.
    const std::array<int, 10> columns{0, 1, 3, 4, 5, 6, 7, 8, 9, 10};
    EXPECT_EQ(m_answer.Columns(), columns);
    // The base counts as shown although Columns does not list it.
    EXPECT_TRUE(m_answer.IsProductShown(2));
    EXPECT_FALSE(m_answer.IsProductShown(11));
}

TEST_F(ProductComparisonAnswerTest, WritesDisplayTextsOnlyIntoMembersTheServerSent)
{
    struct Case
    {
        const char* extra;
        const wchar_t* productLine;
    };
    // The display line starts with the product code and adds travel type and program type where
    // they are filled. An empty one leaves no stray comma behind.
    const Case cases[] = {
        {"", L"P1"},
        {R"(, "TravelType": "PAUS")", L"P1, PAUS"},
        {R"(, "ProgramType": "HOT")", L"P1, HOT"},
        {R"(, "TravelType": "PAUS", "ProgramType": "HOT")", L"P1, PAUS, HOT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extra);
        ASSERT_TRUE(Parse(Answer({ProductJson("B", c.extra)})));
        const Json::Value& product = *m_answer.Product(0);
        EXPECT_EQ(Text(product, "ProductCode_DISPLAY"), c.productLine);
        EXPECT_EQ(Text(product, "Price"), L"499,- p.P.");
        EXPECT_EQ(Text(product, "TotalPrice"), L"998,- Gesamtpreis");
    }
    // Without the members nothing is added.
    ASSERT_TRUE(Parse(Answer({R"({"KLOfferID": "B", "ProductCode": "P1"})"})));
    // The display texts replace values of existing members and must not create new ones, so a
    // product sent without a price stays without one.
    EXPECT_FALSE(m_answer.Product(0)->isMember("ProductCode_DISPLAY"));
    EXPECT_FALSE(m_answer.Product(0)->isMember("Price"));
}

// Each price says whether it is per person or the total, in the agent's language; so does the
// total a check writes.
TEST_F(ProductComparisonAnswerTest, PricesSayWhatTheyAreInTheAgentsLanguage)
{
    // The last column is the total after a check. The price "1200,-" already ends in a dash and
    // the text for status 3 brings its own, which gives "1200,- - Auf Anfrage".
    struct
    {
        AppLanguage language;
        const wchar_t* perPerson;
        const wchar_t* total;
        const wchar_t* onRequest;
    } const cases[] = {
        {AppLanguage::German, L"499,- p.P.", L"998,- Gesamtpreis", L"1200,- - Auf Anfrage"},
        {AppLanguage::Polish, L"499,- na os.", L"998,- cena całkowita", L"1200,- - na zapytanie"},
        {AppLanguage::English, L"499,- p.p.", L"998,- total price", L"1200,- - on request"},
    };
    for (const auto& c : cases) {
        // Lives for one round, so the texts of this language are in place for both the parse and
        // the merge. The price texts are built at those two moments and not when they are read.
        const vel::test::ShippedStrings strings(c.language);
        SCOPED_TRACE(WideToUtf8(c.perPerson));
        ParseIds({"B"});
        EXPECT_EQ(Text(*m_answer.Product(0), "Price"), c.perPerson);
        EXPECT_EQ(Text(*m_answer.Product(0), "TotalPrice"), c.total);
        // A batch has to be opened before a result is merged, because MergeCheckResult writes into
        // the product whose check is due and takes no index.
        m_answer.NextCheckBatch();
        SComparisonCheckResult result;
        result.status = 3;
        result.totalPrice = 1200;
        m_answer.MergeCheckResult(result, m_context, m_measure);
        EXPECT_EQ(Text(*m_answer.Product(0), "TotalPrice"), c.onRequest);
    }
}

TEST_F(ProductComparisonAnswerTest, RoomLineJoinsRoomAndBookingCode)
{
    // The room brings its own comma and the code its own leading blank. That is why "DZ" and "X1"
    // give two blanks in between, and why an empty room still leaves one blank before the bracket.
    const struct
    {
        const char* members;
        const wchar_t* line;
    } cases[] = {
        {R"("Room": "DZ", "BookingCode": "X1")", L"DZ,  (X1)"},
        {R"("Room": "", "BookingCode": "X1")", L" (X1)"},
        {R"("Room": "", "BookingCode": "")", L""},
    };
    for (const auto& c : cases) {
        Json::Value product;
        ASSERT_TRUE(Json::Reader().parse(std::string("{") + c.members + "}", product));
        EXPECT_EQ(CProductComparisonAnswer::RoomLine(product, L"DE").Std(), c.line) << c.members;
    }
}

TEST_F(ProductComparisonAnswerTest, Utf8TextsSurviveTheAnswer)
{
    const std::string categories = R"([{"KatName": "Ausstattung Kraków", "SubKats": ["Küche"], "height": 0}])";
    // The extra "Room" repeats the one from ProductJson and replaces "DZ". Umlauts and Polish
    // letters appear in names as well as values, so looking up a trait by its UTF-8 name is
    // covered too.
    ASSERT_TRUE(Parse(Answer({ProductJson("B", R"(, "Room": "Doppelzimmer Kraków",
        "ProductTraits": {"Ausstattung Kraków": {"Küche": "Kühlschrank ä ö ü ß"}})")},
        categories)));
    const Json::Value& product = *m_answer.Product(0);
    EXPECT_EQ(Text(product, "Room"), L"Doppelzimmer Kraków");
    EXPECT_EQ(Text(product["ProductTraits"]["Ausstattung Kraków"], "Küche"), L"Kühlschrank ä ö ü ß");
    EXPECT_EQ(m_answer.GetCategoryNames(), std::vector<std::string>{"Ausstattung Kraków"});
    // A text written back stays UTF-8.
    Json::Value object;
    object["Room"] = "";
    ASSERT_TRUE(CProductComparisonAnswer::SetJsonText(object, "Room", L"Łódź"));
    // Compares bytes, not characters: two each for the first, second and last letter. The "d" is
    // written as \x64 because a plain d is a hexadecimal digit and would be taken into the escape
    // before it.
    EXPECT_EQ(object["Room"].asString(), "\xC5\x81\xC3\xB3\x64\xC5\xBA");
    // SetJsonText reports false for a member the object does not have. The display texts rely on
    // this to leave such products alone.
    EXPECT_FALSE(CProductComparisonAnswer::SetJsonText(object, "Missing", L"x"));
}

TEST_F(ProductComparisonAnswerTest, TraitGroupsWidenTheCategoryRow)
{
    // A name continues the group before it when it ends in an underscore and one digit, as
    // "Pool_1" does. "Pool_12" has two digits and starts a group, and so do names too short for
    // the ending.
    for (const auto& [name, starts] : std::initializer_list<std::pair<const wchar_t*, bool>>{
             {L"Pool", true}, {L"Pool_1", false}, {L"_1", false}, {L"A", true}, {L"", true}, {L"Pool_12", true}})
        EXPECT_EQ(CProductComparisonAnswer::StartsTraitGroup(name), starts) << name;

    // "Pool" and "Pool_1" form one group and "Sauna" the next. The product has no traits for
    // "Leer", which covers the row that is as high as its name alone.
    const std::string categories = R"([{"KatName": "Wellness", "SubKats": ["Pool", "Pool_1", "Sauna"], "height": 0},
        {"KatName": "Leer", "SubKats": ["x"], "height": 0}])";
    ASSERT_TRUE(Parse(Answer({ProductJson("B", R"(, "ProductTraits": {"Wellness": {"Pool": "Innenpool",
        "Pool_1": "beheizt", "Sauna": "finnische Sauna mit Blick"}})")},
        categories)));
    const SComparisonMetrics& m = m_answer.Metrics();
    // Three lines, two groups (one gap of 5), margins above and below.
    EXPECT_EQ(m_answer.Categories()[0]["height"].asInt(), 3 * m.lineHeight + 2 * m.margin + 5);
    // A category the product has no traits of is as high as its name.
    EXPECT_EQ(m_answer.Categories()[1]["height"].asInt(), 14 + 2 * m.margin);
    // The traits height is the sum of both category rows: the three-line row with its gap of 5,
    // then the row holding just a name of height 14.
    EXPECT_EQ(m.traitsHeight, 3 * m.lineHeight + 2 * m.margin + 5 + 14 + 2 * m.margin);
    // The widest text plus the margins: columns wider than their texts, labels than the names.
    EXPECT_EQ(m.columnWidth, 7 * 25 + 2 * m.margin);
    // "Wellness" has 8 characters, and the label column must be wider than those 56.
    EXPECT_GT(m.labelWidth, 7 * 8);
    std::vector<std::string> subs;
    m_answer.GetSubCategories(subs, "Wellness");
    EXPECT_EQ(subs, (std::vector<std::string>{"Pool", "Pool_1", "Sauna"}));
}

TEST_F(ProductComparisonAnswerTest, CategoryMembersOfAnotherFormCountAsMissing)
{
    // Name, row height and sub-categories of every other form: none may end the reading.
    const std::string categories = R"([{"KatName": {"x": 1}, "SubKats": ["Pool"], "height": 40},
        {"KatName": "Wellness", "SubKats": ["Pool", [1], {"a": 2}, 7], "height": "hoch"},
        {"KatName": "Lage", "SubKats": [], "height": 1e20},
        {"KatName": 12, "height": [3]}])";
    // The numeric category name 12 is read as the text "12" and so finds the traits stored under
    // that name.
    ASSERT_TRUE(Parse(Answer({ProductJson("B", R"(, "ProductTraits": {"Wellness": {"Pool": "Innenpool"},
        "Lage": {}, "12": {}})")},
        categories)));
    // The category whose name is an object gets no entry here, though its row stays in Categories
    // with the height it came with.
    EXPECT_EQ(m_answer.GetCategoryNames(), (std::vector<std::string>{"Wellness", "Lage", "12"}));
    std::vector<std::string> subs;
    m_answer.GetSubCategories(subs, "Wellness");
    // A list or an object among the sub-categories becomes an empty text but keeps its place, and
    // the number 7 becomes "7". Dropping the unreadable ones would shift those behind them.
    EXPECT_EQ(subs, (std::vector<std::string>{"Pool", "", "", "7"}));
    // The nameless category keeps the height the server sent; the others are measured as if the
    // server had sent none.
    const Json::Value& read = m_answer.Categories();
    EXPECT_EQ(read[0]["height"].asInt(), 40);
    const SComparisonMetrics& m = m_answer.Metrics();
    EXPECT_EQ(read[2]["height"].asInt(), 14 + 2 * m.margin);
    EXPECT_EQ(read[3]["height"].asInt(), 14 + 2 * m.margin);
    // The four rows add up: 40 as sent, the measured "Wellness" row, and two rows as high as their
    // names. The height 1e20 does not fit into an int and is treated like a missing one.
    EXPECT_EQ(m.traitsHeight, 40 + read[1]["height"].asInt() + 2 * (14 + 2 * m.margin));
}

TEST_F(ProductComparisonAnswerTest, HotelOnlyHasNoFlightRow)
{
    const std::string categories = R"([{"KatName": "Lage", "SubKats": ["Strand"], "height": 0}])";
    const std::string product = ProductJson("B", R"(, "ProductTraits": {"Lage": {"Strand": "am Meer"}})");
    // Travel type 653 has no flight, so its block is 0 high. For 654 the block takes 34 even while
    // the flight text is still empty: a line of 14 plus 20.
    for (const auto& [travelType, flightBlock] :
        std::initializer_list<std::pair<const wchar_t*, int>>{{L"653", 0}, {L"654", 14 + 20}}) {
        m_context.travelType = travelType;
        ASSERT_TRUE(Parse(Answer({product}, categories)));
        EXPECT_EQ(m_answer.Metrics().flightBlockHeight, flightBlock) << travelType;
    }
}

TEST_F(ProductComparisonAnswerTest, ChecksTheFirstProductAloneThenBatchesOfThree)
{
    ParseIds({"B", "a1", "a2", "a3", "a4", "a5", "a6", "a7"});
    // Start is included and end is not. Eight products give one alone, then 1 to 3, 4 to 6 and the
    // single rest 7. One more call yields the empty batch 8 to 8 and does not run past the end.
    const std::pair<int, int> batches[] = {{0, 1}, {1, 4}, {4, 7}, {7, 8}, {8, 8}};
    for (const auto& [start, end] : batches) {
        m_answer.NextCheckBatch();
        EXPECT_EQ(m_answer.BatchStart(), start);
        EXPECT_EQ(m_answer.BatchEnd(), end);
        // Opening a batch moves the next check to its start, even though no result was merged for
        // the batch before.
        EXPECT_EQ(m_answer.NextCheck(), start);
    }
}

TEST_F(ProductComparisonAnswerTest, ProductWithoutIdIsPassedOverInItsBatch)
{
    ParseIds({"B", "a1", "", "a3", "a4"});
    m_answer.NextCheckBatch();
    // The order of a check: open the batch, ask for the product to check, merge its result. Each
    // merge moves on by one, also with an empty result as here.
    EXPECT_EQ(m_answer.NextCheckableProduct(), 0);
    m_answer.MergeCheckResult({}, m_context, m_measure);
    EXPECT_TRUE(m_answer.CanCheckMore(true));

    m_answer.NextCheckBatch();  // [1, 4)
    EXPECT_EQ(m_answer.NextCheckableProduct(), 1);
    m_answer.MergeCheckResult({}, m_context, m_measure);
    // Index 2 has no id and cannot be checked, so the search goes on to 3 inside the same batch.
    // After that the batch is used up and -1 tells the caller to stop.
    EXPECT_EQ(m_answer.NextCheckableProduct(), 3);
    m_answer.MergeCheckResult({}, m_context, m_measure);
    EXPECT_EQ(m_answer.NextCheckableProduct(), -1);
    // The last product is still to be checked: the button comes back.
    EXPECT_TRUE(m_answer.CanCheckMore(false));
    m_answer.NextCheckBatch();
    EXPECT_EQ(m_answer.NextCheckableProduct(), 4);
}

TEST_F(ProductComparisonAnswerTest, MergesTheCheckResultByStatus)
{
    struct Case
    {
        int status;
        int total;
        const wchar_t* totalText;
    };
    // Status 1 writes the new total, 2 replaces it by the sold-out text whatever the amount, and 3
    // marks it as on request. An amount of 0 counts as not known and must not overwrite the 998
    // from the answer.
    const Case cases[] = {
        {1, 1234, L"1234,- Gesamtpreis"}, {2, 1234, L"X ausgebucht"}, {3, 1234, L"1234,- - Auf Anfrage"},
        {1, 0, L"998,- Gesamtpreis"},  // no amount keeps the answer's total
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        // Parsed afresh for each case, since a merge changes the product and the position of the
        // next check.
        ParseIds({"B"});
        m_answer.NextCheckBatch();
        SComparisonCheckResult result;
        result.status = c.status;
        result.totalPrice = c.total;
        result.sessionId = L"S1";
        result.statusText = L"Platz frei";
        result.cautions = L"Hinweis";
        CFlightSegment segment;
        segment.airlineName = L"Condor";
        segment.carrierCode = L"DE";
        segment.flightNumber = L"1234";
        segment.departureIata = L"FRA";
        segment.destinationIata = L"PMI";
        segment.start.tm_hour = 7;
        segment.start.tm_min = 5;
        segment.start.tm_mday = 24;
        // Months in std::tm count from 0 and years from 1900, so 11 and 124 stand for December
        // 2024.
        segment.start.tm_mon = 11;
        segment.start.tm_year = 124;
        // Copies the whole start and changes just the time, so arrival is on the same day and the
        // line names the date once.
        segment.end = segment.start;
        segment.end.tm_hour = 9;
        segment.end.tm_min = 30;
        result.segments.outbound.push_back(segment);
        // Kept before the merge, which may raise the stored height.
        const int flightBlock = m_answer.Metrics().flightBlockHeight;
        const bool grew = m_answer.MergeCheckResult(result, m_context, m_measure);
        const Json::Value& product = *m_answer.Product(0);
        EXPECT_EQ(Text(product, "TotalPrice"), c.totalText);
        EXPECT_EQ(product["VakanzStatus"].asInt(), c.status);
        EXPECT_EQ(Text(product, "XmlVakanzSessionId"), L"S1");
        EXPECT_EQ(Text(product, "BA_Meldung"), L"Platz frei");
        EXPECT_EQ(Text(product, "BA_WeitereMitteilungen"), L"Hinweis");
        // A sold-out product gets no flight times even though the result carries a segment, so its
        // block has no reason to grow.
        if (c.status == 2) {
            EXPECT_EQ(Text(product, "FlightTimes"), L"");
            EXPECT_FALSE(grew);
        } else {
            EXPECT_EQ(Text(product, "FlightTimes"), L"Condor - DE1234\nFRA - PMI, 24.12.2024 07:05 - 09:30\n");
            EXPECT_TRUE(grew);
            // Two lines of 13 plus 20 make 46, more than the 34 of an empty flight text. The
            // return value tells the caller that the layout has changed.
            EXPECT_EQ(m_answer.Metrics().flightBlockHeight, std::max(flightBlock, 2 * 13 + 20));
        }
        // The check counts as done with each of these statuses, so the next one is index 1.
        EXPECT_EQ(m_answer.NextCheck(), 1);
    }
}

TEST_F(ProductComparisonAnswerTest, ScrollingShowsTheAlternativesFromThePosition)
{
    ParseIds({"B", "a1", "a2", "a3", "a4", "a5", "a6", "a7", "a8", "a9", "a10", "a11", "a12", "a13"});
    // Position 1 skips one alternative, so the columns run from index 2 to 10. The tenth entry
    // stays empty although there are products up to 13.
    m_answer.ScrollTo(1, 10);
    EXPECT_EQ(m_answer.Columns()[0], 2);  // from the third product on
    EXPECT_EQ(m_answer.Columns()[8], 10);
    EXPECT_EQ(m_answer.Columns()[9], CProductComparisonAnswer::kEmptyColumn);
    // Slot 0 belongs to the base and does not scroll. Slot n takes entry n - 1 of Columns, so slot
    // 10 meets the empty entry and gives -1.
    EXPECT_EQ(m_answer.ProductOfSlot(0), 0);
    EXPECT_EQ(m_answer.ProductOfSlot(1), 2);
    EXPECT_EQ(m_answer.ProductOfSlot(10), -1);
}

TEST_F(ProductComparisonAnswerTest, ProductsThatAreNoObjectsKeepTheirPlaceButAreNeverShownOrChecked)
{
    // Four entries that are no objects stand between the base and the alternative. Removing them
    // would change the indexes, so they are kept but get no column.
    ASSERT_TRUE(Parse(Answer({ProductJson("B"), "7", R"("text")", "[]", "null", ProductJson("a1")})));
    EXPECT_EQ(m_answer.ProductCount(), 6);
    EXPECT_NO_THROW(m_answer.ScrollTo(0, 10));
    EXPECT_EQ(m_answer.Columns()[0], 5);  // the alternative keeps the position the server gave it
    EXPECT_EQ(m_answer.Columns()[1], CProductComparisonAnswer::kEmptyColumn);
    // Each of them can be read as an object afterwards, so code that asks a product for its
    // members needs no check of its own.
    for (int index = 1; index <= 4; ++index)
        EXPECT_TRUE(m_answer.Product(index)->isObject()) << index;
    EXPECT_NO_THROW(m_answer.GetCategoryNames());
}

TEST_F(ProductComparisonAnswerTest, APositionBeforeTheStartShowsTheFirstAlternatives)
{
    // A window without a scroll bar reports -1.
    ParseIds({"B", "a1", "a2"});
    // A negative position is treated like 0; used as it is, it would move the first column onto
    // the base.
    m_answer.ScrollTo(-1, 10);
    EXPECT_EQ(m_answer.Columns()[0], 1);
    EXPECT_EQ(m_answer.Columns()[1], 2);
    EXPECT_EQ(m_answer.Columns()[2], CProductComparisonAnswer::kEmptyColumn);
}

TEST_F(ProductComparisonAnswerTest, OfferRecordTakesTheProductsOperatorCodeAndPrices)
{
    // The checked amount of 1500 stands beside the "TotalPrice" text of 998, so the record shows
    // which of the two it was filled from.
    ASSERT_TRUE(Parse(Answer({ProductJson("B", R"(, "TravelType": "PAUS", "BookingCode": "DZ1",
        "VacancyPriceObject": {"TotalPrice": {"Amount": {"VALUE": "1500", "Currency": {"VALUE": "EUR"}}}},
        "FlightTimeObject": {"Outbound": 1})")})));
    COfferRecord record;
    record.zfl = L"PMI";
    record.personen = L"25;25;";
    CProductComparisonAnswer::FillOfferRecord(*m_answer.Product(0), record, m_context);
    // The operator code ends at the hyphen: "ABC-1" becomes "ABC", and that short code is also
    // what operatorName is asked for.
    EXPECT_EQ(record.vera.Std(), L"ABC");
    EXPECT_EQ(record.veralang.Std(), L"Operator ABC");
    EXPECT_EQ(record.leistung.Std(), L"P1");
    // An empty value keeps its semicolon, so the booking code stays in the fourth field.
    EXPECT_EQ(record.BaString.Std(), L"P1;PAUS;;DZ1");
    EXPECT_EQ(record.prices.total, 1500);
    EXPECT_EQ(record.FlightTimes["Outbound"].asInt(), 1);
    // The destination was set before the call and the product has none, so it must still be there.
    EXPECT_EQ(record.zfl.Std(), L"PMI");
}

TEST(ProductComparisonRequestTest, PathKeepsItsOrderAndEncodesTheValues)
{
    SProductRequestParts parts;
    parts.servicePath = L"/api/usp.php";
    parts.version = L"5.1";
    parts.searchParams = L"&KID=1&VRF_ProduktVG=1";
    parts.duration = 7;
    parts.travelDate = 1735000000;
    parts.departureAirport = L"FRA&x=1";
    parts.baseOfferId = L"a b#1";
    // The search parameters are already a query string and go in unchanged, while airport and
    // offer id are encoded. Without that, "FRA&x=1" would add a parameter of its own and the # in
    // "a b#1" would cut off the rest of the address.
    EXPECT_EQ(CProductComparisonRequest::RequestPath(parts).Std(),
        L"/api/usp.php?VERSION=5.1&KID=1&VRF_ProduktVG=1&dauer=6;100;7&termin=1735000000;100;1"
        L"&abflughafen=FRA%26x%3D1;100&Select_BID=a%20b%231");
    parts.xmlAnalysis = true;
    EXPECT_TRUE(CProductComparisonRequest::RequestPath(parts).Std().ends_with(L"&Select_BID=a%20b%231&XMLAnalyse=1"));
}

TEST(ProductComparisonRequestTest, DateListAsksTheHotelOrTheHolidayHomeEngine)
{
    Json::Value product;
    product["TourOperator"] = "ABC-1";
    product["TravelType"] = "PAUS";
    product["ProductCode"] = "PMI 12, X";
    COfferRecord offer;
    offer.iff = 42;
    offer.sterne = L"4";
    offer.zfl = L"PMI";
    offer.Laender_Ref_ID = L"7";
    // "PMI 12, X" becomes "PMI12": the blank is dropped and the text ends at the comma. The
    // operator is cut at its hyphen as in the offer record.
    EXPECT_EQ(CProductComparisonRequest::DateListParams(product, offer, L"654", 100).Std(),
        L"&RequestArt=termine&VA=ABC&startva=ABC&Reiseart=PAUS&tstime=100&CRS_CODE=PMI12&IFF=42&KAT=4&ZF=PMI"
        L"&Laender_Ref_ID=7");
    // Travel type 655 names the engine "fewo" and leaves out product code, IFF, category and
    // destination; the country stays. With 0 as the last argument there is no tstime either.
    EXPECT_EQ(CProductComparisonRequest::DateListParams(product, offer, L"655", 0).Std(),
        L"&RequestArt=termine&VA=ABC&startva=ABC&Reiseart=PAUS&engine=fewo&Laender_Ref_ID=7");
}

TEST(ProductComparisonRequestTest, HandOverCarriesTheVacancySessionOnlyWhenChecked)
{
    Json::Value product;
    product["KLOfferID"] = "K 1";
    product["TourOperator"] = "ABC";
    COfferRecord offer;
    offer.zfl = L"PMI";
    // Without a vacancy session the last two arguments leave no trace in the text. Once the
    // session id is set, the session, mode and target are appended together.
    EXPECT_EQ(CProductComparisonRequest::HandOverText(product, offer, L"PAUS", L"T").Std(),
        L"&Buchungs_ID=K%201&veranstalter=ABC&OfferDestination=PMI");
    product["XmlVakanzSessionId"] = "S1";
    EXPECT_EQ(CProductComparisonRequest::HandOverText(product, offer, L"PAUS", L"T").Std(),
        L"&Buchungs_ID=K%201&veranstalter=ABC&OfferDestination=PMI&VakanzSessionId=S1&XmlModus=PAUS&XmlTarget=T");
}

}  // namespace
