// The offers grid's rows in a grid model: the cells a record of the offers answer becomes, a
// refill over longer rows, the header-filter drop-downs of a fill, the refresh of shown rows,
// vacancy results, and a row read back as the offer record with its alternatives.

#include "grids/OffersRows.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/AppStrings.h"
#include "grids/OfferColumns.h"
#include "grids/OfferRowLookups.h"
#include "grids/SelectedOffer.h"
#include "offers/OfferRecord.h"
#include "platform/GridModel.h"

using namespace OfferCol;

namespace {

// Ten in the morning leaves room for offers one or two hours later that still fall on the same
// day.
constexpr long long kJune1 = 1780308000;  // 1 June 2026 10:00 UTC
constexpr long long kDay = 86400;

// The fields of a record that tests set. Those after price have defaults, so a plain offer needs
// six values. The members do not stand in the order of the record's lines; Record puts them in
// place.
struct Offer
{
    std::wstring id;
    long long departure;
    int days;
    std::wstring from;
    std::wstring op;
    int price;
    unsigned status = 0;
    std::wstring services = L"";
    // Ten fields between semicolons: hotel code, travel type and program type in front, the
    // hexadecimal service flags at the end.
    std::wstring codes = L"PMI12;654;PAUSCHAL;;;;;;;0";
    std::wstring percent = L"90";
    std::wstring marked = L"0";
    std::wstring to = L"PMI";
    std::wstring emphasis = L"";
    std::wstring roomBits = L"1";
    std::wstring mealBit = L"4";
};

std::wstring Record(const Offer& o)
{
    std::wstring text;
    // The position of a line is its meaning, so the empty strings must stay: they hold the places
    // of fields the tests do not set. The 21 lines have to match OFFER_RECORD_LINES, otherwise
    // each following record would be read shifted.
    for (const std::wstring& line : {o.id, std::to_wstring(o.departure), std::to_wstring(o.days), o.from, o.roomBits,
             std::wstring(), o.mealBit, o.op, std::to_wstring(o.price), std::to_wstring(o.status), std::wstring(),
             std::wstring(), std::wstring(), std::wstring(L"Doppelzimmer"), o.emphasis, o.services, o.codes,
             std::wstring(L"BC") + o.id, o.percent, o.marked, o.to})
        text += line + L"\n";
    return text;
}

CString Answer(const std::vector<Offer>& offers)
{
    // The count line comes from the vector, so the parser finds as many records as are announced.
    std::wstring text = std::to_wstring(offers.size()) + L"\n";
    for (const Offer& offer : offers)
        text += Record(offer);
    return CString(text);
}

// The first offer is marked and emphasised and has a dash in its operator code. The second has its
// hotel booked out. The third is on request, has a percent out of range and the flag for no
// transfer. By date the third lies between the other two, so date order differs from row order.
const std::vector<Offer> kThreeOffers = {
    {L"4001", kJune1, 7, L"FRA", L"TUI-X", 999, 0x0, L"inkl. Mietwagen,Transfer,Kein Transfer",
        L"PMI12;654;PAUSCHAL;;;;;;;0", L"90", L"1", L"PMI", L"1"},
    {L"4002", kJune1 + 2 * kDay, 14, L"MUC", L"FTI", 85, 0x8},
    {L"4003", kJune1 + kDay, 7, L"FRA", L"TUI", 1200, 0x100, L"", L"PMI12;654;BAUSTEIN;;;;;;;200", L"150", L"0",
        L"AYT"},
};

// The session's tables as a German agency has them, with a market that can be changed.
class FakeLookups : public IOfferRowLookups
{
public:
    CString OperatorTooltip(const CString& code) const override { return code == L"TUI" ? L"TUI Deutschland" : L""; }
    CString OperatorName(const CString& code) const override { return L"Name of " + code; }
    bool AirportName(const CString& code, CString& name) const override
    {
        // An unknown code returns false and leaves name untouched. The row then has no airport
        // tooltip, and a record read back falls back to the code.
        const auto found = airports.find(code.Std());
        if (found == airports.end())
            return false;
        name = found->second.c_str();
        return true;
    }
    bool ConvertsPrices() const override { return priceFactor; }
    // Puts a 2 in front of the text instead of multiplying: 999 becomes 2999. A price that was not
    // converted, or was converted twice, is thus easy to tell.
    CString ConvertedPrice(const CString& price) const override { return priceFactor ? L"2" + price : price; }
    void CurrencyAffixes(CString& prefix, CString& suffix) const override
    {
        prefix = market == L"GB" ? L"\u00A3" : L"";
        suffix = market == L"GB" ? L"" : L",-";
    }
    CString CurrencyCode() const override { return market == L"GB" ? L"GBP" : L"EUR"; }
    wchar_t OfferTypeLetter(int bookingId, int) const override
    {
        // A dash stands for a booking id that has no letter; the rows show it as S.
        const auto found = letters.find(bookingId);
        return found != letters.end() ? found->second : L'-';
    }
    COLORREF OperatorColour(const CString& code) const override { return code == L"FTI" ? colourFti : kNoColour; }
    std::optional<CString> TravelTypeTooltip(const CString& op, const CString& type) const override
    {
        // Just one pair of operator and type has a tooltip, so the tests can see both a filled and
        // an empty one.
        if (op == L"FTI" && type == L"654")
            return CString(L"Pauschalreise");
        return std::nullopt;
    }

    // Fill copies the market into the fill settings, so a test has to change it before it calls
    // Fill.
    CString market = L"DE";
    bool priceFactor = false;
    std::map<int, wchar_t> letters;
    std::map<std::wstring, std::wstring> airports = {{L"FRA", L"Frankfurt"}, {L"PMI", L"Palma"}};
    COLORREF colourFti = kNoColour;
};

class OffersRowsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetAppStringFolder(std::filesystem::path(VEL_SOURCE_DIR) / "res" / "strings");
        SetAppLanguage(AppLanguage::German);
        // Dates and weekdays in the cells depend on the local time zone. Fixing it to UTC keeps
        // kJune1 on 1 June on every machine, and tzset makes the C library take up the changed
        // variable.
        setenv("TZ", "UTC", 1);
        tzset();
        // Last is the highest column the tests address, so the model needs that many columns
        // before a row is filled.
        m_model.SetColCount(Last);
    }

    // Fills the model as the grid does and returns the rows whose percent was out of range.
    std::vector<int> Fill(
        const std::vector<Offer>& offers, int travelType = TravelType::Package, bool headerFilters = false)
    {
        // The records are views into the answer's text, which lives as long as they are read.
        m_text = Answer(offers);
        // Null rules, because Answer writes no header block. The page size of 200 is above the
        // number of offers in any test here, so it never cuts rows.
        m_answer = ParseOffersAnswer(m_text, nullptr, 200);
        const int rows = static_cast<int>(m_answer.records.size());
        // The rows must exist before cells are written. BeginFill sets travel type, market and
        // header filters for the rows that follow, and FinishFill comes last because the header's
        // choices are drawn from all filled rows.
        m_model.SetRowCount(rows);
        m_rows.BeginFill(SOffersFillSettings{travelType, m_lookups.market, headerFilters});
        std::vector<int> outOfRange;
        // Grid rows count from 1 because row 0 is the header, while records count from 0.
        for (int row = 1; row <= rows; ++row)
            if (m_rows.FillRow(row, m_answer.records[static_cast<std::size_t>(row - 1)]))
                outOfRange.push_back(row);
        // The two colours are unusual values so that tests can recognise them: 0x123456 is the
        // background of the filter headers, 0x000001 the text colour of the rows.
        m_rows.FinishFill(rows, L"<alle>", L"Datum", 0x123456, 0x000001);
        return outOfRange;
    }

    // As texts gtest prints.
    std::vector<std::wstring> Column(int col) const
    {
        std::vector<std::wstring> values;
        for (int row = 1; row <= m_model.GetRowCount(); ++row)
            values.push_back(m_model.GetValue(row, col).Std());
        return values;
    }

    FakeLookups m_lookups;
    CGridModel m_model;
    // Declared after the model and the lookups it is built on, since members are initialised in
    // the order of declaration. Changes a test makes to m_lookups afterwards still reach the rows.
    COffersRows m_rows{m_model, m_lookups};
    CString m_text;
    SOffersAnswer m_answer;
};

TEST_F(OffersRowsTest, ARecordBecomesTheCellsOfItsRow)
{
    EXPECT_EQ((std::vector<int>{3}), Fill(kThreeOffers)) << "150 percent is out of range";
    // Some values are worked out from several fields. The second offer leaves two days after
    // kJune1, 1780308000 + 172800 = 1780480800, and returns 14 days later on 17 June. The third
    // one's service flags 200 are hexadecimal, which gives 512 and transfer mark 2.
    const struct
    {
        int col;
        std::vector<std::wstring> texts;
    } cases[] = {
        {BookingId, {L"4001", L"4002", L"4003"}},
        {Operator, {L"TUI", L"FTI", L"TUI"}},  // cut at the dash
        {OperatorSent, {L"TUI-X", L"FTI", L"TUI"}},
        {Status, {L"O O", L"O X", L"O ?"}},
        {Date, {L"01.06.26", L"03.06.26", L"02.06.26"}},
        {ReturnDate, {L"08.06.26", L"17.06.26", L"09.06.26"}},
        {Weekday, {L"Mo", L"Mi", L"Di"}},
        {DepartureSeconds, {L"1780308000", L"1780480800", L"1780394400"}},
        {Price, {L"999,-", L"85,-", L"1200,-"}},
        {PlainPrice, {L"999", L"85", L"1200"}},
        {Transfer, {L"1", L"1", L"2"}},
        {Percent, {L"90", L"90", L"100"}},
        {Number, {L"1", L"2", L"3"}},
        {ProgramType, {L"PAUSCHAL", L"PAUSCHAL", L"BAUSTEIN"}},
        {BookingCode, {L"BC4001", L"BC4002", L"BC4003"}},
        {HotelCode, {L"PMI12", L"PMI12", L"PMI12"}},
        {OfferKind, {L"654", L"654", L"654"}},
        {OfferType, {L"S", L"S", L"S"}},  // no offer-type table: special
        {Emphasis, {L"1", L"", L""}},
        {To, {L"PMI", L"PMI", L"AYT"}},
        {ServiceFlags, {L"", L"", L"512"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.texts, Column(c.col)) << "column " << c.col;
    EXPECT_EQ(L"MW,ZL", m_model.GetValue(1, Remarks));
    EXPECT_EQ(L"inkl. Mietwagen,Transfer", m_model.GetValue(1, Services));

    // The colours follow the status fields 0x0, 0x8 and 0x100: free, hotel booked out, on request.
    EXPECT_EQ(RGB(92, 223, 48), m_model.Cell(1, Status).interior);
    EXPECT_EQ(RGB(255, 51, 51), m_model.Cell(2, Status).interior);
    EXPECT_EQ(RGB(255, 247, 28), m_model.Cell(3, Status).interior);
    EXPECT_EQ(L"Buchung nur auf Anfrage", m_model.Cell(3, Status).tooltip);
    EXPECT_EQ(COffersRows::kMarkedRow, m_model.Cell(1, Operator).interior) << "marked row";
    EXPECT_EQ(COffersRows::kWhite, m_model.Cell(2, Operator).interior);
    EXPECT_TRUE(m_model.Cell(1, Percent).bold) << "emphasised offer";
    EXPECT_FALSE(m_model.Cell(2, Percent).bold);
    EXPECT_EQ(EGridAlign::Right, m_model.Cell(1, Price).align);

    // What the session's tables add: operator and airport names, travel-type tips.
    EXPECT_EQ(L"TUI Deutschland", m_model.Cell(1, Operator).tooltip);
    // The lookup has no tooltip for this operator and returns an empty text, which must reach the
    // cell as it is.
    EXPECT_EQ(L"", m_model.Cell(2, Operator).tooltip);
    EXPECT_EQ(L"Frankfurt", m_model.Cell(1, From).tooltip);
    EXPECT_EQ(L"", m_model.Cell(2, From).tooltip) << "MUC has no name";
    EXPECT_EQ(L"Pauschalreise", m_model.Cell(2, OfferKind).tooltip);
    EXPECT_EQ(L"", m_model.Cell(1, OfferKind).tooltip);
    EXPECT_EQ(0x000001u, m_model.Cell(2, Remarks).textColour) << "the rows' text colour";
}

TEST_F(OffersRowsTest, TheSessionsOperatorColourPriceFactorAndOfferTypesShowInTheRows)
{
    m_lookups.colourFti = RGB(1, 2, 3);
    m_lookups.priceFactor = true;
    // Only booking id 4001 has a letter, so rows 1 and 3 get different offer types.
    m_lookups.letters = {{4001, L'T'}};
    std::vector<Offer> offers = kThreeOffers;
    offers[1].id = L"-1";  // no booking id: the letter of the record before
    Fill(offers);
    EXPECT_EQ(RGB(1, 2, 3), m_model.Cell(2, Operator).interior) << "over the marking";
    EXPECT_EQ(RGB(1, 2, 3), m_model.Cell(2, Last).interior);
    EXPECT_EQ((std::vector<std::wstring>{L"2999", L"285", L"21200"}), Column(PlainPrice));
    EXPECT_EQ(L"2999,-", m_model.GetValue(1, Price));
    // Row 2 has the id -1 and takes over the letter found for row 1, while row 3 looks up 4003,
    // finds none and shows the special type. The offer type of a row can therefore depend on the
    // row filled before it, and rows have to be filled in order.
    const std::vector<std::wstring> types = Column(OfferType);
    EXPECT_EQ(types[0], types[1]);
    EXPECT_NE(types[0], types[2]);
}

TEST_F(OffersRowsTest, MarketGbKeepsTheOperatorsDashAndItsCurrency)
{
    m_lookups.market = L"GB";
    // The market reaches the rows in two ways: through the fill settings, which decide about the
    // dash, and through the lookups, which give the pound sign in front and no ending.
    Fill(kThreeOffers);
    EXPECT_EQ(L"TUI-X", m_model.GetValue(1, Operator));
    EXPECT_EQ(L"\u00A3"
              L"999",
        m_model.GetValue(1, Price));
}

TEST_F(OffersRowsTest, CharterShowsOnlyTheFlightAndTheServicesAsSent)
{
    Fill(kThreeOffers, TravelType::Charter);
    // The second offer has its hotel booked out and the third is on request, yet each shows a
    // plain O.
    EXPECT_EQ((std::vector<std::wstring>{L"O", L"O", L"O"}), Column(Status)) << "the hotel part is left out";
    // The entry about no transfer, which a package drops, stays in the text here.
    EXPECT_EQ(L"inkl. Mietwagen,Transfer,Kein Transfer", m_model.GetValue(1, Remarks));
    EXPECT_EQ((std::vector<std::wstring>{L"C", L"C", L"C"}), Column(OfferType));
}

TEST_F(OffersRowsTest, APercentOutOfRangeShowsAsAHundredAndIsReportedPerRow)
{
    std::vector<Offer> offers = kThreeOffers;
    offers[1].percent = L"-4";
    // The second offer is now below zero and the third still above a hundred; both rows are
    // reported.
    EXPECT_EQ((std::vector<int>{2, 3}), Fill(offers));
    EXPECT_EQ((std::vector<std::wstring>{L"90", L"100", L"100"}), Column(Percent));
}

// A new answer over shown rows: the cells take the fields of the new records, longer and shorter
// than the former ones, and keep nothing of them.
TEST_F(OffersRowsTest, ANewAnswerOverShownRowsShowsOnlyItsOwnFields)
{
    Fill(kThreeOffers);
    // The lengths are crossed: the first offer has a longer departure airport and a shorter
    // operator than row 1 had before, the second a shorter airport and a longer operator. Leftover
    // characters would show in either direction. The new answer also has one row less.
    const std::vector<Offer> next = {
        {L"7", kJune1 + 3 * kDay, 21, L"DUSSELDORF-WEEZE", L"A", 5, 0x0, L"", L"PMI12;654;PAUSCHAL;;;;;;;0", L"90",
            L"0", L"X", L""},
        {L"1234567890123", kJune1, 3, L"B", L"SCHAUINSLAND-REISEN", 123456, 0x0, L"", L"PMI12;654;PAUSCHAL;;;;;;;0",
            L"90", L"0", L"LONGDESTINATION", L"1"},
    };
    Fill(next);
    ASSERT_EQ(2, m_model.GetRowCount());
    const struct
    {
        int col;
        std::vector<std::wstring> texts;
    } cases[] = {
        {BookingId, {L"7", L"1234567890123"}},
        {OperatorSent, {L"A", L"SCHAUINSLAND-REISEN"}},
        {Operator, {L"A", L"SCHAUINSLAND"}},
        {Days, {L"21", L"3"}},
        {Date, {L"04.06.26", L"01.06.26"}},
        {ReturnDate, {L"25.06.26", L"04.06.26"}},
        {From, {L"DUSSELDORF-WEEZE", L"B"}},
        {To, {L"X", L"LONGDESTINATION"}},
        {Room, {L"Doppelzimmer", L"Doppelzimmer"}},
        {BookingCode, {L"BC7", L"BC1234567890123"}},
        {PlainPrice, {L"5", L"123456"}},
        {Price, {L"5,-", L"123456,-"}},
        {Emphasis, {L"", L"1"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.texts, Column(c.col)) << "column " << c.col;
    // Row 1 was bold after the first fill, so a fill has to reset the emphasis and not just set
    // it.
    EXPECT_FALSE(m_model.Cell(1, Percent).bold);
    EXPECT_TRUE(m_model.Cell(2, Percent).bold);
}

TEST_F(OffersRowsTest, WithHeaderFiltersAFillGivesTheDestinationAndDateChoices)
{
    std::vector<Offer> offers = kThreeOffers;
    offers.push_back({L"4004", kJune1 + 3600, 7, L"FRA", L"TUI", 1});  // the same day as 4001
    Fill(offers, TravelType::Package, true);
    // Two of the three package offers and the added one go to PMI, but it is listed once, after
    // the entry that stands for all.
    EXPECT_EQ(L"<alle>\nAYT\nPMI", m_model.Cell(0, To).choices) << "each once, ascending";
    EXPECT_EQ(L"Ziel", m_model.Cell(0, To).value);
    EXPECT_EQ(0x123456u, m_model.Cell(0, To).interior);
    // The rows come as 1, 3, 2 and again 1 June; the fourth offer, an hour after the first, adds
    // no second entry for its day.
    EXPECT_EQ(L"<alle>\n01.06.26\n02.06.26\n03.06.26", m_model.Cell(0, Date).choices) << "each day once, by time";
    EXPECT_EQ(L"Datum", m_model.Cell(0, Date).value);

    // A fresh model is needed, because the header cells of m_model already hold the choices of the
    // fill above.
    CGridModel plain;
    plain.SetColCount(Last);
    FakeLookups lookups;
    COffersRows rows(plain, lookups);
    plain.SetRowCount(1);
    // Default settings leave the header filters off; the rest of the sequence is the same as in
    // Fill.
    rows.BeginFill(SOffersFillSettings{});
    const CString text = Answer({kThreeOffers[0]});
    const SOffersAnswer answer = ParseOffersAnswer(text, nullptr, 200);
    rows.FillRow(1, answer.records[0]);
    rows.FinishFill(1, L"<alle>", L"Datum", 0x123456, 0);
    EXPECT_EQ(L"", plain.Cell(0, To).choices) << "no drop-downs without header filters";
    EXPECT_EQ(L"", plain.Cell(0, Date).choices);
}

TEST_F(OffersRowsTest, AHeaderInfoAnswerRefreshesTheShownRowsOfItsBookingIds)
{
    Fill(kThreeOffers);
    std::vector<Offer> refreshed = kThreeOffers;
    refreshed[0].price = 777;
    refreshed[0].status = 0x8;
    refreshed[0].marked = L"0";
    refreshed.push_back({L"5555", kJune1, 7, L"FRA", L"TUI", 1});
    // Switched on after the fill, so the shown prices are still unconverted and the refresh has to
    // convert them itself: 777 becomes 2777, and the second offer's unchanged 85 becomes 285.
    m_lookups.priceFactor = true;
    // The answer text is a temporary that lives until the end of this statement, long enough for
    // RefreshRows to read the records, which are views into it. Booking id 5555 matches no shown
    // row and must not add one.
    m_rows.RefreshRows(ParseOffersAnswer(Answer(refreshed), nullptr, 200), TravelType::Package);
    EXPECT_EQ(3, m_model.GetRowCount()) << "refreshed, not replaced";
    EXPECT_EQ(L"2777,-", m_model.GetValue(1, Price));
    EXPECT_EQ(L"2777", m_model.GetValue(1, PlainPrice));
    EXPECT_EQ(L"O X", m_model.GetValue(1, Status));
    EXPECT_EQ(RGB(255, 51, 51), m_model.Cell(1, Status).interior);
    // The first offer was marked when filled and is sent unmarked now, so its background goes back
    // to white.
    EXPECT_EQ(COffersRows::kWhite, m_model.Cell(1, Operator).interior);
    EXPECT_EQ(L"285,-", m_model.GetValue(2, Price));
}

TEST_F(OffersRowsTest, AFreeVacancyShowsGreenLettersOfTheTravelTypesLegs)
{
    // A charter's letters end in a space here, unlike the single O a fill writes for the same
    // type.
    const struct
    {
        int travelType;
        const wchar_t* letters;
        const wchar_t* tooltip;
    } cases[] = {
        {TravelType::Package, L"O O", L"Flug ist noch frei und Hotel ist noch frei"},
        {TravelType::Charter, L"O ", L"Flug ist noch frei"},
        {TravelType::HotelOnly, L"O", L"Hotel ist noch frei"},
        {TravelType::HolidayHome, L"O", L"Hotel ist noch frei"},
    };
    Fill(kThreeOffers);
    for (const auto& c : cases) {
        // Row 2 starts with its hotel booked out, and each case overwrites what the one before it
        // left in the same cell.
        m_rows.ShowFreeAfterCheck(2, c.travelType);
        EXPECT_EQ(c.letters, m_model.GetValue(2, Status)) << c.travelType;
        EXPECT_EQ(c.tooltip, m_model.Cell(2, Status).tooltip) << c.travelType;
        // A different green from the one a fill gives a free offer, RGB(92, 223, 48).
        EXPECT_EQ(RGB(123, 254, 36), m_model.Cell(2, Status).interior);
    }
    // Writes both price columns: the text with the currency ending and the plain number.
    m_rows.ShowPrice(2, 250);
    EXPECT_EQ(L"250,-", m_model.GetValue(2, Price));
    EXPECT_EQ(L"250", m_model.GetValue(2, PlainPrice));
    m_rows.ShowStatusLetters(1, L"?", L"nicht geprüft");
    EXPECT_EQ(RGB(255, 247, 28), m_model.Cell(1, Status).interior);
}

TEST_F(OffersRowsTest, ARowIsReadBackAsTheOfferRecord)
{
    Fill(kThreeOffers);
    COfferRecord record;
    ASSERT_TRUE(m_rows.FillRecord(record, 2, TravelType::Package));
    EXPECT_EQ(L"4002", record.OfferID);
    EXPECT_EQ(L"FTI", record.vera);
    EXPECT_EQ(L"Name of FTI", record.veralang);
    EXPECT_EQ(L"14", record.dauer);
    EXPECT_EQ(L"MUC", record.hfl);
    EXPECT_EQ(L"MUC", record.hfl_lang) << "no name: the code";
    EXPECT_EQ(L"Palma", record.zfl_lang);
    // Joined from the first three code fields and the booking code; the empty fields and the
    // service flags are left out.
    EXPECT_EQ(L"PMI12;654;PAUSCHAL;BC4002", record.BaString);
    EXPECT_EQ(85, record.prices.price);
    EXPECT_EQ(L"EUR", record.prices.currency);
    EXPECT_EQ(L"Doppelzimmer", record.zimmerlang);
    // Three rows are shown, so row 4 is past the end and row 0 is the header; neither gives a
    // record.
    EXPECT_FALSE(m_rows.FillRecord(record, 4, TravelType::Package));
    EXPECT_FALSE(m_rows.FillRecord(record, 0, TravelType::Package));

    // A charter has no room, a hotel only no flight.
    ASSERT_TRUE(m_rows.FillRecord(record, 1, TravelType::Charter));
    // The record still held the room of the row read before, so the empty text shows that
    // FillRecord clears what does not belong to the travel type.
    EXPECT_EQ(L"", record.zimmerlang);
    EXPECT_EQ(L"FRA", record.hfl);
    ASSERT_TRUE(m_rows.FillRecord(record, 1, TravelType::HotelOnly));
    EXPECT_EQ(L"", record.hfl);
    EXPECT_EQ(L"Doppelzimmer", record.zimmerlang);

    std::int64_t departure = 0;
    // Returns the date text of the top row and writes its departure in seconds into the argument.
    EXPECT_EQ(L"01.06.26", m_rows.TopRowDate(departure));
    EXPECT_EQ(kJune1, departure);
}

TEST_F(OffersRowsTest, AlternativesAreTheSameOfferOnTheDayOrTheNextNotBookedOut)
{
    // Measured against row 1, with 1 June, 7 days and FRA, the offers 1, 2 and 5 remain. Offer 3
    // is left out for its status 0x8, offer 4 for its 14 days and offer 6 for its airport.
    std::vector<Offer> offers = {
        {L"1", kJune1, 7, L"FRA", L"TUI", 500}, {L"2", kJune1 + 3600, 7, L"FRA", L"FTI", 510},  // same day
        {L"3", kJune1 + 7200, 7, L"FRA", L"ALL", 520, 0x8},                                     // booked out
        {L"4", kJune1 + 7200, 14, L"FRA", L"ALL", 530},                                         // other duration
        {L"5", kJune1 + kDay, 7, L"FRA", L"DER", 540},                                          // next day
        {L"6", kJune1, 7, L"MUC", L"TUI", 550},                                                 // other airport
    };
    Fill(offers);
    const SMultiBooking multi = m_rows.CollectAlternatives(1);
    // The row asked about is itself the first entry, followed by the others in row order.
    ASSERT_EQ(3u, multi.entries.size());
    EXPECT_EQ(L"BC1", multi.entries[0].m_strBookingCode);
    EXPECT_EQ(L"2", multi.entries[1].m_strBookingId);
    EXPECT_EQ(L"5", multi.entries[2].m_strBookingId);
    // Equals the index of offer 5, the first entry that leaves on the next day; the entries before
    // it leave on the same day as row 1.
    EXPECT_EQ(2u, multi.nextDay);
    EXPECT_EQ(7u, multi.duration);
    EXPECT_EQ(L"FRA", multi.airport);
    EXPECT_EQ(kJune1, multi.departure);
}

}  // namespace
