// The text in which one offer goes to the ServiceCenter: which form the switches choose, JSON
// that stays JSON whatever the hotel is called, and a pipe row whose fields stay in place.
#include "offers/OfferRecord.h"

#include <gtest/gtest.h>

#include <json/json.h>

#include <string>
#include <vector>

#include "common/SwitchBits.h"
#include "platform/CodePage.h"

namespace {

// Returns a null value when the text is not JSON, after recording the failure with the bytes and
// the parser's message.
Json::Value ParseJson(const CString& text)
{
    Json::Value root;
    Json::CharReaderBuilder builder;
    std::string errors;
    const std::string bytes = WideToUtf8(text.Std());
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    // EXPECT, not ASSERT: the ASSERT macros return without a value and do not compile in a
    // function that returns one.
    EXPECT_TRUE(reader->parse(bytes.data(), bytes.data() + bytes.size(), &root, &errors)) << bytes << errors;
    return root;
}

// The reader the escaping rule promises: split at unescaped '|', drop the escaping '\'.
std::vector<CString> SplitPipeRow(const CString& row)
{
    // Starting with one field keeps back() valid and makes an empty row one empty field; a '|' at
    // the end likewise leaves an empty last field.
    std::vector<CString> fields(1);
    for (int i = 0; i < row.GetLength(); ++i) {
        const wchar_t c = row[i];
        // Taking the next character here keeps an escaped '|' from being seen as a separator. A
        // backslash at the very end has nothing to escape and stays as text.
        if (c == L'\\' && i + 1 < row.GetLength())
            fields.back() += row[++i];
        else if (c == L'|')
            fields.emplace_back();
        else
            fields.back() += c;
    }
    return fields;
}

// The currency is not set here, yet the forms are expected to write EUR. Two travellers at 499
// make the total of 998.
COfferRecord Offer(const wchar_t* hotel, const wchar_t* extras)
{
    COfferRecord offer;
    offer.hotelname = hotel;
    offer.Zusatzleistungen = extras;
    offer.zimmer = L"DZ";
    offer.iff = 4711;
    offer.GiataID = 99;
    offer.TopRegion = 7;
    offer.prices.unitPrices = {499, 499};
    offer.prices.total = 998;
    offer.prices.price = 499;
    return offer;
}

// Each row strains a different rule: quotes and backslashes for JSON, '|' and an already escaped
// '|' for the pipe row, and letters beyond Latin-1 for the encoding.
const struct
{
    const wchar_t* hotel;
    const wchar_t* extras;
} kOffers[] = {
    {L"Hotel Sol", L""},
    {L"Hotel \"Mar\" \\ Sol", L"Transfer \"inkl.\""},
    {L"Hotel A|B \\| C", L"x|y"},
    {L"Hotel Łódź – Żółć €", L"śniadanie"},
};

TEST(TransferText, SwitchesChooseTheForm)
{
    EXPECT_EQ(TransferFormFor(0, 0), ETransferForm::PipeRow);
    EXPECT_EQ(TransferFormFor(Switch0::ScStringJson, 0), ETransferForm::GermanJson);
    EXPECT_EQ(TransferFormFor(0, Switch1::MarketUk), ETransferForm::EnglishJson);
    // With both switches on, the JSON switch wins over the UK market.
    EXPECT_EQ(TransferFormFor(Switch0::ScStringJson, Switch1::MarketUk), ETransferForm::GermanJson);
}

TEST(TransferText, JsonFormsKeepEveryHotelNameIntact)
{
    for (const auto& c : kOffers) {
        const COfferRecord offer = Offer(c.hotel, c.extras);
        const Json::Value german = ParseJson(offer.FormatForTransfer(ETransferForm::GermanJson));
        EXPECT_EQ(german["hotelname"].asString(), WideToUtf8(c.hotel));
        EXPECT_EQ(german["Zusatzleistungen"].asString(), WideToUtf8(c.extras));
        EXPECT_EQ(german["preis"].asString(), "499;EUR");
        // Unit prices come first, then the total, then the currency, while "preis" holds just the
        // price per person and the currency.
        EXPECT_EQ(german["preise"].asString(), "499;499;998;EUR");
        // Json::Value compares the type too, so "4711" as a text would fail here.
        EXPECT_EQ(german["iff"], Json::Value(4711));
        EXPECT_EQ(german["GiataID"], Json::Value(99));
        EXPECT_EQ(german["FlightTimes"].asString(), "");
        // The count catches a member added or lost, which the checks by name would not notice.
        EXPECT_EQ(german.size(), 35U);

        const Json::Value english = ParseJson(offer.FormatForTransfer(ETransferForm::EnglishJson));
        EXPECT_EQ(english["hotelname"].asString(), WideToUtf8(c.hotel));
        EXPECT_EQ(english["auxiliary_service"].asString(), WideToUtf8(c.extras));
        EXPECT_EQ(english["room_short"].asString(), "DZ");
        EXPECT_EQ(english["price_per_person"].asString(), "499;499;998;EUR");
        EXPECT_EQ(english["customername"].asString(), "");
        EXPECT_EQ(english.size(), 35U);
    }
}

TEST(TransferText, PipeRowKeepsItsFieldsWhateverTheValuesHold)
{
    for (const auto& c : kOffers) {
        const std::vector<CString> fields =
            SplitPipeRow(Offer(c.hotel, c.extras).FormatForTransfer(ETransferForm::PipeRow));
        // Fields are known by position alone. Without escaping, the third offer would give 43
        // fields: one more from the hotel's first '|' and one from "x|y", and those behind would
        // shift.
        ASSERT_EQ(fields.size(), 41U) << c.hotel;
        EXPECT_EQ(fields[0], CString(c.hotel));
        EXPECT_EQ(fields[1], CString(L"DZ"));
        EXPECT_EQ(fields[18], CString(L"4711"));
        EXPECT_EQ(fields[30], CString(c.extras));
        EXPECT_EQ(fields[32], CString(L"7")) << "TopRegion; the row has no GiataID";
        for (std::size_t i = 33; i < fields.size(); ++i)
            EXPECT_TRUE(fields[i].IsEmpty()) << i;
    }
    // The backslash is escaped as well; a value ending in one would otherwise swallow the
    // separator after it.
    EXPECT_EQ(EscapePipeField(L"a|b\\c"), CString(L"a\\|b\\\\c"));
}

TEST(TransferText, FlightTimesTravelAsBase64OfCompactJson)
{
    COfferRecord offer = Offer(L"Hotel Sol", L"");
    offer.FlightTimes["Out"] = "XQ 1";
    const Json::Value german = ParseJson(offer.FormatForTransfer(ETransferForm::GermanJson));
    // The 15 bytes make exactly 20 Base64 characters, so there is no '=' padding. The Base64
    // alphabet has no quote, '|' or backslash, so the text fits both forms unchanged.
    EXPECT_EQ(german["FlightTimes"].asString(), "eyJPdXQiOiJYUSAxIn0K");  // {"Out":"XQ 1"} and a line feed
    const std::vector<CString> fields = SplitPipeRow(offer.FormatForTransfer(ETransferForm::PipeRow));
    ASSERT_EQ(fields.size(), 41U);
    EXPECT_EQ(fields[33], CString(L"eyJPdXQiOiJYUSAxIn0K"));
}

TEST(TransferText, EightBitEscapeMarksWideCharactersButTheEuro)
{
    // Ł, ź and the dash all turn into the same marker, so the original text cannot be restored
    // from the result. The ó fits in eight bits and stays.
    CString text = L"Łódź – 5 €";
    COfferRecord::EscapeForTransfer(text);
    EXPECT_EQ(text, CString(L"_uSharp_d;ód_uSharp_d; _uSharp_d; 5 €"));
}

TEST(TransferText, BookingPagePricesTakeSessionFlightAndPrices)
{
    COfferRecord offer;
    offer.FlightId = L"kept";
    // Without "prices" the answer is refused before anything is written, so the earlier FlightId
    // survives.
    EXPECT_FALSE(offer.ApplyPriceJson(R"({"sessionId":"s","alternativeFlightId":"f"})"));
    EXPECT_EQ(offer.FlightId, CString(L"kept"));
    // A flight id of "0" stands for none and clears the field, and a comment inside the JSON does
    // not stop the reading.
    ASSERT_TRUE(offer.ApplyPriceJson(
        R"({"sessionId":"Sitzung-ł", /* c */ "alternativeFlightId":"0","prices":{"total":10,"basePrice":9,"unitPrices":[10]}})"));
    EXPECT_EQ(offer.VakanzSessionId, CString(L"Sitzung-ł"));
    EXPECT_TRUE(offer.FlightId.IsEmpty());
    EXPECT_EQ(offer.prices.total, 10);
}

}  // namespace
