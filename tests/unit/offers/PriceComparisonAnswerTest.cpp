// The price comparison's answer of alternatives, the date the agent types and the operator order.
#include "offers/PriceComparisonAnswer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/AppStrings.h"

namespace {

namespace fs = std::filesystem;

// Feeds hand-made answers to the comparison reader and checks the rows, the remarks, the typed
// dates, the operator order and the list handed to the ServiceCenter. An answer is a line with the
// record count followed by records of a fixed number of lines; SRecord, RecordText and Answer
// build it, while Context and StartOffer supply the surroundings and the offer that a row is
// copied from. The fixture points the string folder at the source tree for the texts the rows
// show. The last test sends offers through ServerSplit, which plays the receiving script, and
// expects them back unchanged.
class PriceComparisonAnswerTest : public ::testing::Test
{
protected:
    void SetUp() override { SetAppStringFolder(fs::path(VEL_SOURCE_DIR) / "res" / "strings"); }
    void TearDown() override { SetAppStringFolder(m_folder); }

private:
    // Initialised when the fixture is constructed, before SetUp changes the folder, so it holds
    // the earlier value for TearDown.
    fs::path m_folder = GetAppStringFolder();
};

// The defaults make a record that is listed, with price100 at 100 and hidden at 0, so a test sets
// just the field it is about.
struct SRecord
{
    std::wstring id = L"5001";
    std::wstring departure = L"1783072800";  // 03.07.26 (local time of a CET zone, any zone: the day)
    std::wstring duration = L"7";
    std::wstring airport = L"FRA";
    std::wstring room = L"2";  // double room
    std::wstring board = L"4";
    std::wstring operatorCode = L"TUI-X";
    std::wstring price = L"499";
    std::wstring flags = L"0";
    std::wstring roomText = L"Doppelzimmer";
    std::wstring services;
    // Parts are counted from 0. The first word of part 0 is the service, parts 0 to 2 go into
    // BaString together with the booking code, and part 9 is a hexadecimal flag field.
    std::wstring serviceField = L"HBX1 long;DZ;A;x;x;x;x;x;x;0";
    std::wstring bookingCode = L"DZ1";
    std::wstring price100 = L"100";
    std::wstring hidden = L"0";
};

std::wstring RecordText(const SRecord& r)
{
    // A field is known by its line number alone. The empty entries are lines the reader must step
    // over, so none of the 20 may be dropped or moved.
    const std::vector<std::wstring> lines = {r.id, r.departure, r.duration, r.airport, r.room, L"", r.board,
        r.operatorCode, r.price, r.flags, L"", L"", L"", r.roomText, L"", r.services, r.serviceField, r.bookingCode,
        r.price100, r.hidden};
    std::wstring text;
    for (const std::wstring& line : lines)
        text += line + L"\n";
    return text;
}

CString Answer(const std::vector<SRecord>& records)
{
    // The count line comes first and is separate from the records, which lets a test falsify it.
    std::wstring text = std::to_wstring(records.size()) + L"\n";
    for (const SRecord& record : records)
        text += RecordText(record);
    return CString(text);
}

SPriceComparisonContext Context(int port = 650, bool fr = false)
{
    SPriceComparisonContext context;
    context.port = port;
    context.marketFr = fr;
    context.market = fr ? L"FR" : L"DE";
    context.currencySuffix = L" EUR";
    context.currencyCode = L"EUR";
    // The made-up names show where a text came from: "Airport MUC" was looked up, while
    // "Frankfurt" was kept from the start offer.
    context.operatorName = [](const CString& code) { return CString(L"Name of ") + code; };
    context.airportName = [](const CString& code, CString& name) {
        name = CString(L"Airport ") + code;
        return true;
    };
    // This answer matters for port 650; ports 652, 653 and 655 show letters of their own whatever
    // it returns.
    context.offerTypeLetter = [](int number, int) { return number < 6000 ? L'P' : L'-'; };
    return context;
}

COfferRecord StartOffer()
{
    COfferRecord offer;
    offer.hotelname = L"Hotel Sol";
    offer.vera = L"TUI";
    offer.veralang = L"TUI Deutschland";
    offer.hfl = L"FRA";
    offer.hfl_lang = L"Frankfurt";
    offer.personen = L"25;25";
    // A value that must be gone from the rows, because a new alternative has no vacancy session
    // yet.
    offer.VakanzSessionId = L"old";
    return offer;
}

TEST_F(PriceComparisonAnswerTest, OnlyRecordsOfferedAtTheFullPriceAndNotHiddenAreListed)
{
    // Each record that is left out is skipped whole: the ones after it keep their lines.
    SRecord kept1;
    kept1.id = L"1";
    SRecord otherPrice;
    otherPrice.id = L"2";
    otherPrice.price100 = L"90";
    SRecord hidden;
    hidden.id = L"3";
    hidden.hidden = L"1";
    SRecord kept2;
    kept2.id = L"4";
    kept2.operatorCode = L"FTI";
    SRecord blank;
    blank.id = L"5";
    // A blank is not taken for the full price; the record is left out like the one with 90.
    blank.price100 = L"";
    const auto rows =
        CPriceComparisonAnswer::Read(Answer({kept1, otherPrice, hidden, kept2, blank}), StartOffer(), Context());
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].offer.OfferID, L"1");
    EXPECT_EQ(rows[1].offer.OfferID, L"4");
    // The fourth record has its operator and booking code in the right columns only if the two
    // skipped records before it used up their full 20 lines.
    EXPECT_EQ(rows[1].columns[CPriceComparisonAnswer::kColOperator], L"FTI");
    EXPECT_EQ(rows[1].columns[CPriceComparisonAnswer::kColBookingCode], L"DZ1");
}

TEST_F(PriceComparisonAnswerTest, ARecordFillsItsRowAndACopyOfTheOffer)
{
    SRecord record;
    // Differs from the FRA of the start offer, so the airport and its name both have to change.
    record.airport = L"MUC";
    const auto rows = CPriceComparisonAnswer::Read(Answer({record}), StartOffer(), Context());
    ASSERT_EQ(rows.size(), 1u);
    const COfferRecord& offer = rows[0].offer;
    const auto& col = rows[0].columns;
    EXPECT_EQ(offer.hotelname, L"Hotel Sol");  // from the offer the comparison started from
    EXPECT_EQ(offer.vera, L"TUI");             // "TUI-X" up to the dash: same operator, name kept
    EXPECT_EQ(offer.veralang, L"TUI Deutschland");
    EXPECT_EQ(offer.hfl, L"MUC");  // another airport takes its name
    EXPECT_EQ(offer.hfl_lang, L"Airport MUC");
    EXPECT_TRUE(offer.VakanzSessionId.IsEmpty());
    EXPECT_EQ(offer.dauer, L"7");
    EXPECT_EQ(offer.zimmerlang, L"Doppelzimmer");
    // "HBX1 long" is cut at the blank. The short form also opens BaString, which continues with DZ
    // and A from the service field and ends with the booking code DZ1.
    EXPECT_EQ(offer.leistung, L"HBX1");
    EXPECT_EQ(offer.BaString, L"HBX1;DZ;A;DZ1");
    EXPECT_EQ(offer.prices.price, 499);
    EXPECT_EQ(offer.prices.currency, L"EUR");
    EXPECT_EQ(col[CPriceComparisonAnswer::kColStatus], L"");
    EXPECT_EQ(col[CPriceComparisonAnswer::kColDate], offer.datum);
    // Date in the form dd.mm.yy, checked by its length only; the weekday below pins the day
    // itself.
    EXPECT_EQ(offer.datum.GetLength(), 8);
    EXPECT_EQ(col[CPriceComparisonAnswer::kColDeparture], L"MUC");
    EXPECT_EQ(col[CPriceComparisonAnswer::kColService], L"HBX1");
    EXPECT_EQ(col[CPriceComparisonAnswer::kColPrice], L"499 EUR");
    // The row starts as not yet checked: the status is empty, the total is a question mark and the
    // check text says that the vacancy check is under way.
    EXPECT_EQ(col[CPriceComparisonAnswer::kColTotal], L"?");
    EXPECT_EQ(col[CPriceComparisonAnswer::kColOfferType], L"P");
    EXPECT_EQ(col[CPriceComparisonAnswer::kColCheckText], L"Wird auf Vakanz geprüft...");
    EXPECT_FALSE(offer.verpflegung.IsEmpty());
    EXPECT_EQ(col[CPriceComparisonAnswer::kColBoard], offer.verpflegung);
    EXPECT_EQ(offer.wochentag, L"Fr");

    // The weekday is named in the agent's language.
    SetAppLanguage(AppLanguage::French);
    const auto french = CPriceComparisonAnswer::Read(Answer({record}), StartOffer(), Context());
    // Set back before the assertions, so that a failing one cannot leave French behind for later
    // tests; the fixture restores the folder but not the language.
    SetAppLanguage(AppLanguage::German);
    ASSERT_EQ(french.size(), 1u);
    EXPECT_EQ(french[0].offer.wochentag, L"Ve");
}

TEST_F(PriceComparisonAnswerTest, RemarksOfFlagsAndServices)
{
    // Flag 0x1 gives KE and 0x2 gives FB, ahead of the services. A car hire adds MW each time it
    // occurs, but other services share a single ZL: in the first row Transfer brings ZL between
    // the two MW, and Ausflug adds nothing. The blank service in "Transfer,,Ausflug" is ignored.
    const struct
    {
        int flags;
        const wchar_t* services;
        int port;
        const wchar_t* expected;
    } cases[] = {
        {0x3, L"Mietwagen Kat. A,Transfer,Mietwagen Kat. B,Ausflug", 650, L"KE,FB,MW,ZL,MW"},
        {0x1, L"", 650, L"KE"},
        {0x2, L"Transfer,,Ausflug", 650, L"FB,ZL"},
        {0x0, L"Mietwagen", 651, L"MW"},
        // The charter flight shows the services as they stand, without flags.
        {0x3, L"Mietwagen,Transfer", 652, L"Mietwagen,Transfer"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CPriceComparisonAnswer::Remarks(c.flags, c.services, c.port), c.expected) << c.services;
}

TEST_F(PriceComparisonAnswerTest, TravelTypesDecideAirportBoardAndOfferType)
{
    SRecord record;
    record.airport = L"MUC";
    // Ports 653 and 655 ignore the record's MUC: the column stays blank and the offer keeps FRA
    // from the start offer. Port 652 takes the airport but leaves the board empty, although the
    // record has a board value of 4.
    const struct
    {
        int port;
        const wchar_t* departureColumn;
        const wchar_t* hfl;
        bool boardFilled;
        const wchar_t* offerType;
    } cases[] = {
        {652, L"MUC", L"MUC", false, L"C"},
        {653, L"", L"FRA", true, L"E"},
        {655, L"", L"FRA", true, L"FH"},
        {650, L"MUC", L"MUC", true, L"P"},
    };
    for (const auto& c : cases) {
        const auto rows = CPriceComparisonAnswer::Read(Answer({record}), StartOffer(), Context(c.port));
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].columns[CPriceComparisonAnswer::kColDeparture], c.departureColumn) << c.port;
        EXPECT_EQ(rows[0].offer.hfl, c.hfl) << c.port;
        EXPECT_EQ(rows[0].columns[CPriceComparisonAnswer::kColBoard].IsEmpty(), !c.boardFilled) << c.port;
        EXPECT_EQ(rows[0].offer.verpflegung.IsEmpty(), !c.boardFilled) << c.port;
        EXPECT_EQ(rows[0].columns[CPriceComparisonAnswer::kColOfferType], c.offerType) << c.port;
    }
}

TEST_F(PriceComparisonAnswerTest, PromotionOnlyInTheFrenchMarket)
{
    SRecord promotion;
    promotion.serviceField = L"HB;DZ;A;x;x;x;x;x;x;8A";  // part 9 hexadecimal, bit 0x80
    SRecord plain;
    // 7F sets all seven bits below 0x80, so a test for a non-zero value would wrongly report a
    // promotion here. In 8A the bit is set: 0x80 + 0x0A.
    plain.serviceField = L"HB;DZ;A;x;x;x;x;x;x;7F";
    const auto fr = CPriceComparisonAnswer::Read(Answer({promotion, plain}), StartOffer(), Context(650, true));
    ASSERT_EQ(fr.size(), 2u);
    EXPECT_EQ(fr[0].columns[CPriceComparisonAnswer::kColPromotion], L"Ja");
    EXPECT_EQ(fr[1].columns[CPriceComparisonAnswer::kColPromotion], L"");
    // The same record again, so the market alone makes the difference.
    const auto de = CPriceComparisonAnswer::Read(Answer({promotion}), StartOffer(), Context(650, false));
    EXPECT_EQ(de[0].columns[CPriceComparisonAnswer::kColPromotion], L"");
}

TEST_F(PriceComparisonAnswerTest, CountsAndPrices)
{
    EXPECT_TRUE(CPriceComparisonAnswer::Read(L"0\n", StartOffer(), Context()).empty());
    EXPECT_TRUE(CPriceComparisonAnswer::Read(L"", StartOffer(), Context()).empty());
    EXPECT_TRUE(CPriceComparisonAnswer::Read(L"ERROR", StartOffer(), Context()).empty());
    // A count larger than the records the answer holds reads what is there.
    SRecord record;
    CString shortAnswer = Answer({record});
    // The id is part of the search text because "1" at a line end also occurs in the booking code
    // DZ1; only the count before 5001 may change.
    shortAnswer.Replace(L"1\n5001", L"3\n5001");
    EXPECT_EQ(CPriceComparisonAnswer::Read(shortAnswer, StartOffer(), Context()).size(), 1u);

    // A price of 0 is shown as a dash without the currency, even though a suffix is passed.
    EXPECT_EQ(CPriceComparisonAnswer::FormatPrice(L"", 0, L" EUR"), L" - ");
    EXPECT_EQ(CPriceComparisonAnswer::FormatPrice(L"£", 1234, L""), L"£1234");
    SPriceComparisonContext doubled = Context();
    doubled.priceFactor = 2.0;
    const auto rows = CPriceComparisonAnswer::Read(Answer({record}), StartOffer(), doubled);
    // The factor is applied before the price is stored, so the column and the offer agree: 499 *
    // 2.0 = 998.
    EXPECT_EQ(rows[0].columns[CPriceComparisonAnswer::kColPrice], L"998 EUR");
    EXPECT_EQ(rows[0].offer.prices.price, 998);
}

TEST_F(PriceComparisonAnswerTest, TypedDates)
{
    std::tm april{};  // 20 April 2026
    // std::tm counts years from 1900 and months from 0, so 126 and 3 stand for April 2026.
    april.tm_year = 126;
    april.tm_mon = 3;
    april.tm_mday = 20;
    // Four digits are day and month, six add the year. Without a year the month alone decides:
    // 1504 stays in 2026 although the 15th lies before the 20th, while 1503 moves to 2027. The day
    // is checked against the year found that way, so 2902 fails for 2027 and 290228 passes because
    // 2028 is a leap year.
    const struct
    {
        const wchar_t* typed;
        int year;  // 0: refused
        int month;
        int day;
    } cases[] = {
        {L"3102", 0, 0, 0},      // 31 February
        {L"2902", 0, 0, 0},      // February is past, and 2027 has no 29th
        {L"1503", 2027, 3, 15},  // March is past: next year
        {L"1504", 2026, 4, 15},  // the current month stays
        {L"0112", 2026, 12, 1},
        {L"150326", 2026, 3, 15},  // a typed year is kept, even a month that is past
        {L"150327", 2027, 3, 15},
        {L"290228", 2028, 2, 29},
        {L"3213", 0, 0, 0},
        {L"0000", 0, 0, 0},
        {L"15", 0, 0, 0},
        {L"15a3", 0, 0, 0},
    };
    for (const auto& c : cases) {
        const auto parsed = CPriceComparisonAnswer::ParseDate(c.typed, april);
        if (c.year == 0) {
            EXPECT_FALSE(parsed.has_value()) << c.typed;
            continue;
        }
        ASSERT_TRUE(parsed.has_value()) << c.typed;
        EXPECT_EQ(parsed->tm_year + 1900, c.year) << c.typed;
        EXPECT_EQ(parsed->tm_mon + 1, c.month) << c.typed;
        EXPECT_EQ(parsed->tm_mday, c.day) << c.typed;
        // The result is the start of the day; no time of day is taken over from the date passed
        // in.
        EXPECT_EQ(parsed->tm_hour, 0) << c.typed;
    }
}

TEST_F(PriceComparisonAnswerTest, HigherWeightComesFirst)
{
    EXPECT_LT(CPriceComparisonAnswer::CompareByOperatorWeight(L"9", L"5"), 0);
    // Compared character by character, "1" comes before "5", so 10 counts as the lower weight and
    // goes behind 5. Weights order by number only when they have the same count of digits.
    EXPECT_GT(CPriceComparisonAnswer::CompareByOperatorWeight(L"10", L"5"), 0);  // texts, not numbers
    EXPECT_EQ(CPriceComparisonAnswer::CompareByOperatorWeight(L"5", L"5"), 0);
}

TEST_F(PriceComparisonAnswerTest, RowsGoByTheirOperatorsWeightAndKeepTheirOrderOnATie)
{
    // The operator column holds more than the code; the weights belong to its first seven letters.
    const std::vector<std::pair<const wchar_t*, const wchar_t*>> listed = {
        {L"FTI-AB1 (Flug)", L"a"}, {L"TUI-X12 Extra", L"b"}, {L"ALL-123", L"c"}, {L"FTI-AB1", L"d"}};
    std::vector<SPriceComparisonRow> rows;
    for (const auto& [operatorText, name] : listed) {
        SPriceComparisonRow row;
        row.columns[CPriceComparisonAnswer::kColOperator] = operatorText;
        row.offer.hotelname = name;
        rows.push_back(row);
    }
    std::vector<CString> asked;
    // The lookup notes the codes it is asked for, so the loop at the end can check that the text
    // was cut to seven letters, as in "FTI-AB1 (Flug)", before the weight was sought.
    CPriceComparisonAnswer::SortByOperatorWeight(rows, [&asked](const CString& code) {
        asked.push_back(code);
        return code == L"TUI-X12" ? CString(L"9") : code == L"FTI-AB1" ? CString(L"5") : CString(L"1");
    });
    std::wstring order;
    for (const SPriceComparisonRow& row : rows)
        order += row.offer.hotelname.GetString();
    EXPECT_EQ(order, L"badc");
    for (const CString& code : asked)
        EXPECT_EQ(code.GetLength(), 7) << code.GetString();
}

}  // namespace

namespace {

// Decodes in one pass and does not look again at what it has produced, so %2523 becomes %23 and
// not #; the double coding relies on this. Each %XX gives one character, which suits the plain
// ASCII texts used here. A % without two characters after it is kept, and a + becomes a blank.
std::wstring PercentDecoded(const std::wstring& text)
{
    std::wstring out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'%' && i + 2 < text.size()) {
            out += static_cast<wchar_t>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += text[i] == L'+' ? L' ' : text[i];
        }
    }
    return out;
}

// What the ServiceCenter script does with a query's list: a list without a bare "#" but with a
// coded one was coded once more; then the "#"-parts, each decoded on its own.
std::vector<std::wstring> ServerSplit(std::wstring value)
{
    // After this step the separators are bare again, while a # inside an offer is still coded as
    // %23 and does not split it.
    if (value.find(L'#') == std::wstring::npos && value.find(L"%23") != std::wstring::npos)
        value = PercentDecoded(value);
    std::vector<std::wstring> offers;
    std::size_t start = 0;
    while (start < value.size()) {
        std::size_t end = value.find(L'#', start);
        if (end == std::wstring::npos)
            end = value.size();
        // Empty parts are dropped, so a separator at the end or a doubled one adds no offer.
        if (end > start)
            offers.push_back(PercentDecoded(value.substr(start, end - start)));
        // For the last part this steps past the end of the text, which ends the loop.
        start = end + 1;
    }
    return offers;
}

TEST(PriceComparisonServiceCenter, OffersSurviveTheQueryWhole)
{
    // The texts hold characters that a query or the splitting would alter: &, #, +, % and =. Coded
    // once, "Hotel #1" would carry a %23, be decoded as a whole and then be cut at its own #. The
    // literal %41 must come back as written and not as A, and a+b must keep its plus sign.
    const std::vector<std::vector<std::wstring>> cases = {
        {L"TUI|24.12.27|Hotel A & B|100%"},
        {L"TUI|Hotel #1|a+b"},
        {L"TUI|Hotel A|1;2", L"FTI|Hotel #2 %41|x=y"},
    };
    for (const auto& offers : cases) {
        std::vector<CString> texts(offers.begin(), offers.end());
        const CString value = CPriceComparisonAnswer::ServiceCenterOffers(texts);
        // In a URL a bare # would start the fragment and a bare & the next parameter, and either
        // would cut the list short.
        EXPECT_LT(value.Find(L'#'), 0) << value.GetString();
        EXPECT_LT(value.Find(L'&'), 0) << value.GetString();
        EXPECT_EQ(ServerSplit(value.Std()), offers) << value.GetString();
    }
}

}  // namespace
