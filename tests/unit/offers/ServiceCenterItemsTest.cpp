// What a result grid hands to the ServiceCenter transfer dialog, how a row's name is fitted into
// its label, and how the transfer's body and the server's answers are written and read.
#include "common/SecretMasking.h"
#include "offers/SCTransferItems.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using EFit = CSCTransferItems::EFit;
using EAnswer = CSCTransferItems::EAnswer;

// Parse starts each row's record from this one. Its values do not occur in the item texts, so a
// test can tell a field kept from the grid from one the item wrote.
COfferRecord Template()
{
    COfferRecord record;
    record.personen = L"25;25";
    record.port = 654;
    record.hotelname = L"from the grid";
    return record;
}

TEST(ServiceCenterItems, OfferItemsFillTheirRecords)
{
    CString iffList;
    // An item reads name~code~data, and '#' starts the next item. The data's 15 parts go by
    // position, with the price, "1499;EUR", as the fourteenth.
    const std::vector<SCTransferRow> rows = CSCTransferItems::Parse(
        L"Hotel A & B~77~TUI|TUI Reisen|24.12.26|Do|7|MUC|München|Doppelzimmer|DZ|HP|Halbpension|HO|BA1|1499;EUR|MB"
        L"#Haus \\| C~78~FTI||01.01.27",
        Template(), CSCTransferItems::kModeOffers, iffList);
    ASSERT_EQ(rows.size(), 2u);
    // A single '&' in a Windows label underlines the character after it, so the name carries it
    // doubled.
    EXPECT_EQ(rows[0].name, L"Hotel A && B");
    EXPECT_EQ(rows[0].code, L"77");
    const COfferRecord& first = rows[0].record;
    EXPECT_EQ(first.OfferID, L"77");
    const CString fields[] = {first.vera, first.veralang, first.datum, first.wochentag, first.dauer, first.hfl,
        first.hfl_lang, first.zimmerlang, first.zimmer, first.verpflegung, first.verplang, first.leistung,
        first.BaString, first.meerblick};
    const wchar_t* const expected[] = {L"TUI", L"TUI Reisen", L"24.12.26", L"Do", L"7", L"MUC", L"München",
        L"Doppelzimmer", L"DZ", L"HP", L"Halbpension", L"HO", L"BA1", L"MB"};
    // The arrays pair by position and expected sets the bound, so a field added to one needs its
    // partner at the same place in the other.
    for (std::size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(fields[i], expected[i]) << i;
    EXPECT_EQ(first.prices.price, 1499);
    EXPECT_EQ(first.prices.currency, L"EUR");
    // The template's fields stay; missing data fields are empty.
    EXPECT_EQ(first.hotelname, L"from the grid");
    EXPECT_EQ(first.personen, L"25;25");
    // The name keeps its backslash; a '|' separates nothing before the data begins.
    EXPECT_EQ(rows[1].name, L"Haus \\| C");
    EXPECT_EQ(rows[1].record.vera, L"FTI");
    EXPECT_EQ(rows[1].record.datum, L"01.01.27");
    EXPECT_EQ(rows[1].record.BaString, L"");
    EXPECT_EQ(iffList, L"");
}

TEST(ServiceCenterItems, AnEscapedPipeStaysInItsField)
{
    // Read from the left, the two backslashes after c make one and are used up, so the '|' behind
    // them separates. Looking just at the character before each '|' would join c and d.
    const std::vector<CString> fields = CSCTransferItems::SplitFields(L"a\\|b|c\\\\|d");
    ASSERT_EQ(fields.size(), 3u);
    EXPECT_EQ(fields[0], L"a|b");
    EXPECT_EQ(fields[1], L"c\\");
    EXPECT_EQ(fields[2], L"d");
}

// In hotel mode the code goes into iffList with a ';' after it, not into OfferID. An item without
// a code adds nothing, so the list can hold fewer entries than there are rows.
TEST(ServiceCenterItems, HotelItemsCollectTheirCodes)
{
    CString iffList;
    const std::vector<SCTransferRow> rows = CSCTransferItems::Parse(
        L"Sonne~1001#Mond~1002~ignored#Stern", Template(), CSCTransferItems::kModeHotels, iffList);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(iffList, L"1001;1002;");
    EXPECT_EQ(rows[2].code, L"");
    EXPECT_EQ(rows[1].record.OfferID, L"");
}

// Acceptance needs as many rows as expected and at most five: 5 of 5 passes, 6 of 6 does not.
TEST(ServiceCenterItems, WhatTheDialogAccepts)
{
    const struct
    {
        const wchar_t* items;
        int expected;
        std::size_t rows;
        bool accepted;
    } cases[] = {
        {L"a~1#b~2#c~3#d~4#e~5", 5, 5, true},
        {L"a~1#b~2#c~3#d~4#e~5#f~6", 6, 6, false},
        {L"a~1#b~2", 3, 2, false},
        {L"a~1#b~2#", 2, 3, false},  // a trailing '#' starts an empty item
        {L"", 1, 1, true},           // one empty item: finished without a check
        {L"", 0, 1, false},
        {L"nur Name", 1, 1, true},
    };
    for (const auto& entry : cases) {
        CString iffList;
        const auto rows = CSCTransferItems::Parse(entry.items, Template(), CSCTransferItems::kModeOffers, iffList);
        EXPECT_EQ(rows.size(), entry.rows) << entry.items;
        EXPECT_EQ(CSCTransferItems::IsAcceptable(rows.size(), entry.expected), entry.accepted) << entry.items;
    }
}

// A name that is too wide keeps label / (text / length) - 3 characters, in whole numbers. Finished
// and Checking add 1 to the character width first: 200 / (200 / 20 + 1) - 3 = 15 characters. At
// equal widths SetUp leaves the name whole, while Finished cuts it.
TEST(ServiceCenterItems, NamesAreCutToFitTheirLabel)
{
    // These 19 characters follow the name while it is checked and cost it room: 400 / (420 / 20 +
    // 1) - 19 + 3 = 2, hence "Ho".
    const CString checking = L"   ... wird geprüft";
    const struct
    {
        const wchar_t* name;
        int label;
        int text;
        EFit fit;
        const wchar_t* shown;
    } cases[] = {
        {L"Kurz", 100, 40, EFit::SetUp, L"Kurz"},
        {L"Kurz", 100, 100, EFit::SetUp, L"Kurz"},
        // 20 characters of 10 pixels in 100: 100 / 10 - 3 = 7 kept.
        {L"Hotel Sonnenschein A", 100, 200, EFit::SetUp, L"Hotel S..."},
        {L"Kurz", 100, 100, EFit::Finished, L"..."},  // 100 / (25 + 1) - 3 = 0
        {L"Hotel Sonnenschein A", 200, 200, EFit::Finished, L"Hotel Sonnensch..."},
        {L"Kurz", 300, 230, EFit::Checking, L"Kurz   ... wird geprüft"},
        // 100 / (400 / 20 + 1) - 19 + 3 < 0: nothing of the name is left.
        {L"Hotel Sonnenschein A", 100, 400, EFit::Checking, L"...   ... wird geprüft"},
        {L"Hotel Sonnenschein A", 400, 420, EFit::Checking, L"Ho...   ... wird geprüft"},
        {L"", 10, 500, EFit::SetUp, L""},
        // Characters narrower than a pixel on average must not divide by zero.
        {L"iiiiiiiiii", 5, 8, EFit::SetUp, L"ii..."},
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(CSCTransferItems::FitName(entry.name, entry.label, entry.text, entry.fit, checking), entry.shown)
            << entry.name << " " << entry.label << " " << entry.text;
    }
}

TEST(ServiceCenterItems, TheTransferBodyEscapesEachOfferAndTheLogHidesTheSession)
{
    // Each offer is encoded separately and joined by a bare '#', so a '#' inside an offer must
    // become %23 or it would look like the start of another. The IFFSet value goes in as given.
    const CString body = CSCTransferItems::TransferBody(
        4711, {L"A \"B\"|1#x", L"K\u00f6ln 5% \u20ac"}, L"0123456789abcdef0123456789abcdef", L"5.5.9.1937", L"11#12");
    EXPECT_EQ(body,
        L"job=addSCOFFER&KID=4711&angebote=A+%22B%22%7C1%23x#K%C3%B6ln+5%25+%E2%82%AC"
        L"&SID=0123456789abcdef0123456789abcdef&VERSION=5.5.9.1937&IFFSet=11#12&art=DLG");
    EXPECT_EQ(MaskSecretsForLog(body),
        L"job=addSCOFFER&KID=4711&angebote=A+%22B%22%7C1%23x#K%C3%B6ln+5%25+%E2%82%AC"
        L"&SID=***&VERSION=5.5.9.1937&IFFSet=11#12&art=DLG");
    // In this form the session travels as bst instead of SID, so the masking has to know both
    // names.
    const CString page = CSCTransferItems::PageTransferBody(4711, {L"o1"}, L"S1", L"5.5");
    EXPECT_EQ(page, L"job=addSCOFFER&KID=4711&offers=o1&bst=S1&VERSION=5.5");
    EXPECT_EQ(MaskSecretsForLog(page), L"job=addSCOFFER&KID=4711&offers=o1&bst=***&VERSION=5.5");
}

TEST(ServiceCenterItems, TransferAnswers)
{
    // Case matters here: "SC-Count:3" is Unexpected, though the remove-all reader takes it. Limit
    // has its number after the '#'; UpdateNeeded and Unexpected report 0.
    const struct
    {
        const wchar_t* answer;
        EAnswer kind;
        int number;
    } cases[] = {
        {L"SC-COUNT:3", EAnswer::Count, 3},
        {L"  SC-COUNT: 12\n", EAnswer::Count, 12},
        {L"ERROR:0001", EAnswer::UpdateNeeded, 0},
        {L"ERROR:0002#5", EAnswer::Limit, 5},
        {L"SC-Count:3", EAnswer::Unexpected, 0},
        {L"<html>500</html>", EAnswer::Unexpected, 0},
        {L"", EAnswer::Unexpected, 0},
    };
    for (const auto& entry : cases) {
        const auto read = CSCTransferItems::ReadTransferAnswer(entry.answer);
        EXPECT_EQ(read.kind, entry.kind) << entry.answer;
        EXPECT_EQ(read.number, entry.number) << entry.answer;
    }
}

TEST(ServiceCenterItems, RemoveAllAnswersReadTheMarkerInAnyCase)
{
    // Zero is a real count, so an unreadable answer has to be nullopt.
    EXPECT_EQ(CSCTransferItems::ReadRemoveAllAnswer(L"SC-Count:0"), 0);
    EXPECT_EQ(CSCTransferItems::ReadRemoveAllAnswer(L"SC-COUNT:0"), 0);
    EXPECT_EQ(CSCTransferItems::ReadRemoveAllAnswer(L"sc-count:2"), 2);
    EXPECT_EQ(CSCTransferItems::ReadRemoveAllAnswer(L"ERROR"), std::nullopt);
    // A marker further inside the text does not count; otherwise this error would pass for a count
    // of 0.
    EXPECT_EQ(CSCTransferItems::ReadRemoveAllAnswer(L"ERROR:0001 SC-Count:0"), std::nullopt);
    EXPECT_EQ(CSCTransferItems::ReadRemoveAllAnswer(L""), std::nullopt);
}

}  // namespace
