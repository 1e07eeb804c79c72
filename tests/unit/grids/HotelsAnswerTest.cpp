/*
 * Builds hotel answers as plain text, parses them with ParseHotelsAnswer and checks the records
 * field by field. An answer is a place count, the place lines, a record count and then one line
 * per field for each record; Record, Places and Answer put these blocks together. The later tests
 * take a record's fields on to the cell functions, which derive the key, stars, rating and
 * operator texts. One test reads the same text with CLineRecordReader and expects both ways of
 * reading to agree.
 */
#include "grids/HotelsAnswer.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// One record; `id` makes each record's fields its own. The object layout adds L17 to L20.
std::wstring Record(int id, bool objectLayout)
{
    // The id ends up inside most lines, so a value taken from the wrong record differs from the
    // expected one.
    const std::wstring n = std::to_wstring(id);
    // The position in this list is the line number within the record: L5 is the place, L13 holds
    // stars and rating together, L14 is the mark. For id 2, L11 reads 12, L12 reads 492 and L13
    // reads 3.5;3;4;2_12_72_1. Inserting or removing an entry shifts every field after it.
    std::vector<std::wstring> lines = {L"Hotel &quot;" + n + L"&quot;", L"100" + n, L"u2", L"u3", L"u4", L"place" + n,
        L"u6", L"ref" + n, L"IATA" + n, L"9" + n, L"5", L"1" + n, L"49" + n, L"3.5;3;4;" + n + L"_12_7" + n + L"_1",
        L"1", L"AB" + n + L";CD", L"OP" + n + L";0;-;0"};
    // The hotel layout ends with L16, so it has 17 lines and the object layout 21. L10 and L20
    // hold different numbers, 5 and 10, which shows which of them a layout reads its features
    // from.
    if (objectLayout)
        lines.insert(lines.end(), {L"u17", L"OBJ" + n + L";x", L"ACC/" + n + L";y", L"10"});
    // The last line gets its line feed too, so the next record, or a cut one, can be appended
    // directly.
    std::wstring text;
    for (const std::wstring& line : lines)
        text += line + L"\n";
    return text;
}

std::wstring Places()
{
    // The first line is the number of place lines that follow, each with a name, a colon and a
    // number.
    return L"2\nPlaya:11\nCala d'Or:12\n";
}

std::wstring Answer(const std::wstring& count, int records, bool objectLayout)
{
    // The record count comes as text, apart from the number of records written, so that a test can
    // let the two disagree or pass a negative count.
    std::wstring text = Places() + count + L"\n";
    // The ids start at 1 while the parsed records are indexed from 0: records[1] is the one with
    // id 2.
    for (int i = 1; i <= records; ++i)
        text += Record(i, objectLayout);
    return text;
}

TEST(HotelsAnswer, EveryLineGoesToItsField)
{
    // Both layouts share the field checks; only the key and the source line of the features differ
    // between them.
    struct Case
    {
        bool objectLayout;
        const wchar_t* key;
        int features;
    };
    for (const Case& c : {Case{false, L"1002", 5}, Case{true, L"1002;OBJ2;ACC/2", 10}}) {
        SCOPED_TRACE(c.objectLayout ? "objects" : "hotels");
        // After the text come the layout, whether to keep the places, and the largest number of
        // records to return.
        const SHotelsAnswer answer =
            ParseHotelsAnswer(CString(Answer(L"2", 2, c.objectLayout)), c.objectLayout, true, 200);
        ASSERT_TRUE(answer.complete);
        EXPECT_EQ(answer.announced, 2);
        // An ASSERT, since the next line indexes the second record and would read past the end if
        // it were missing.
        ASSERT_EQ(answer.records.size(), 2u);
        // The second record is checked because its fields are right only if the first one took up
        // exactly 17 or 21 lines.
        const SHotelRecord& r = answer.records[1];
        // The &quot; entities of L0 are decoded in the name.
        EXPECT_EQ(r.name.Std(), L"Hotel \"2\"");
        EXPECT_EQ(r.iff.Std(), L"1002");
        EXPECT_EQ(r.place.Std(), L"place2");
        EXPECT_EQ(r.regionRef.Std(), L"ref2");
        EXPECT_EQ(r.airport.Std(), L"IATA2");
        EXPECT_EQ(r.wishPercent.Std(), L"92");
        EXPECT_EQ(r.days.Std(), L"12");
        EXPECT_EQ(r.price.Std(), L"492");
        // L13 is split at its first three semicolons: 3.5 is the hotel's own value, 3 and 4 are
        // the minimum and maximum, and the rest, 2_12_72_1, is the rating.
        EXPECT_EQ(r.ownStars.Std(), L"3.5");
        EXPECT_EQ(r.minStars.Std(), L"3");
        EXPECT_EQ(r.maxStars.Std(), L"4");
        EXPECT_EQ(r.rating.Std(), L"2_12_72_1");
        EXPECT_TRUE(r.marked);
        // The operator list stays whole with its semicolons; it is split only when the operators
        // are counted.
        EXPECT_EQ(r.operators.Std(), L"AB2;CD");
        EXPECT_EQ(TopOfferOperator(r).Std(), L"OP2");
        EXPECT_EQ(r.features, c.features) << "L10 for hotels, L20 for objects";
        // For a hotel the key is the number of L1 alone. For an object the first parts of L18 and
        // L19 are added, so OBJ2;x gives OBJ2 and ACC/2;y gives ACC/2.
        EXPECT_EQ(HotelKey(r, c.objectLayout).Std(), c.key);
    }
}

TEST(HotelsAnswer, RecordsReadTheTextTheAnswerKeeps)
{
    // The fields point into the answer's text and the decoded names: the records must read the
    // same after the caller's text is gone and the answer was moved, and with a text handed over.
    SHotelsAnswer moved;
    {
        CString text(Answer(L"2", 2, false));
        SHotelsAnswer parsed = ParseHotelsAnswer(text, false, true, 200);
        // Overwriting the caller's string would show through in any field that still pointed into
        // it.
        text = CString(L"overwritten");
        // The answer leaves the block by a move, and both the moved-from object and the text are
        // destroyed at the closing brace before any record is read.
        moved = std::move(parsed);
    }
    ASSERT_EQ(moved.records.size(), 2u);
    EXPECT_EQ(moved.records[0].name.Std(), L"Hotel \"1\"");
    EXPECT_EQ(moved.records[1].name.Std(), L"Hotel \"2\"");
    EXPECT_EQ(moved.records[1].topOffer.Std(), L"OP2;0;-;0");

    // A string may keep a short text inside its own object, where a move changes the address; the
    // tiny text and the one-letter name would reveal fields left pointing at the old place. The
    // shared text lives to the end of the test, so this half checks the move and not the lifetime.
    const auto tiny = std::make_shared<const CString>(L"1\nA:1\n1\nX\n");
    SHotelsAnswer shortAnswer = ParseHotelsAnswer(tiny, false, true, 200);
    const SHotelsAnswer shortMoved = std::move(shortAnswer);
    ASSERT_EQ(shortMoved.records.size(), 1u);
    EXPECT_EQ(shortMoved.records[0].name.Std(), L"X");
}

TEST(HotelsAnswer, PlaceListAndCountsThatTheTextDoesNotHold)
{
    // A record count of 0 after a full place list is a complete answer without records, not an
    // unreadable one.
    SHotelsAnswer answer = ParseHotelsAnswer(CString(L"2\nA:11\nB:12\n0\n"), false, true, 200);
    ASSERT_TRUE(answer.complete);
    ASSERT_EQ(answer.places.size(), 2u);
    EXPECT_EQ(answer.places[0].strName.Std(), L"A");
    EXPECT_EQ(answer.places[0].nIff, 11);
    EXPECT_EQ(answer.places[1].nIff, 12);
    EXPECT_TRUE(answer.records.empty());
    // The place numbers are joined in the order of the list, with semicolons between them only.
    EXPECT_EQ(PlaceIffList(answer.places).Std(), L"11;12");

    // A map selection in force: the place lines are passed over, not kept.
    answer = ParseHotelsAnswer(CString(Answer(L"1", 1, false)), false, false, 200);
    // The record after the place lines still reads 1001, so passing them over consumes exactly as
    // many lines as keeping them does.
    EXPECT_TRUE(answer.places.empty());
    ASSERT_EQ(answer.records.size(), 1u);
    EXPECT_EQ(answer.records[0].iff.Std(), L"1001");

    // The text ends within the place list, or right after it: incomplete, an unreadable answer.
    for (const wchar_t* text : {L"3\nA:1\nB:2", L"2\nA:1\nB:2\n"}) {
        // The first text announces three places and holds two; the second holds both of its places
        // but has no record count after them.
        SCOPED_TRACE(testing::Message() << CString(text).Std().size());
        const SHotelsAnswer incomplete = ParseHotelsAnswer(CString(text), false, true, 200);
        EXPECT_FALSE(incomplete.complete);
        EXPECT_EQ(incomplete.form, EResultAnswer::Unreadable);
    }
    // An empty text has a form of its own, NoResult, and is told apart from a text that breaks
    // off.
    EXPECT_EQ(ParseHotelsAnswer(CString(L""), false, true, 200).form, EResultAnswer::NoResult);

    // An absurd count reserves nothing absurd and never yields more records than the text holds.
    answer = ParseHotelsAnswer(CString(Answer(L"1000000000", 3, false)), false, true, 200);
    EXPECT_EQ(answer.records.size(), 3u);
    // Five records are announced and present, but the limit of 2 in the last argument wins.
    answer = ParseHotelsAnswer(CString(Answer(L"5", 5, false)), false, true, 2);
    EXPECT_EQ(answer.records.size(), 2u) << "never more than a page";
    // A negative count yields no records, although two follow in the text.
    answer = ParseHotelsAnswer(CString(Answer(L"-1", 2, false)), false, true, 200);
    EXPECT_TRUE(answer.records.empty());
}

TEST(HotelsAnswer, ARecordCutShortKeepsWhatItHas)
{
    // The second record ends within L5 and without a line feed. It still counts as a record: the
    // six lines it has are kept, and the missing ones read as empty, unmarked and 0.
    std::wstring text = Answer(L"2", 1, false) + L"Last Hotel\n2002\nu2\nu3\nu4\nLastPlace";
    const SHotelsAnswer answer = ParseHotelsAnswer(CString(text), false, true, 200);
    ASSERT_EQ(answer.records.size(), 2u);
    EXPECT_EQ(answer.records[1].place.Std(), L"LastPlace");
    EXPECT_TRUE(answer.records[1].price.IsEmpty());
    EXPECT_FALSE(answer.records[1].marked);
    EXPECT_EQ(answer.records[1].features, 0);

    // Lines ended by CR LF read the same.
    std::wstring crlf;
    // Each line feed becomes CR LF, so every line of the answer now ends in a carriage return that
    // must not reach a field.
    for (wchar_t c : Answer(L"1", 1, false))
        crlf += c == L'\n' ? std::wstring(L"\r\n") : std::wstring(1, c);
    const SHotelsAnswer windows = ParseHotelsAnswer(CString(crlf), false, true, 200);
    ASSERT_EQ(windows.records.size(), 1u);
    // The number at the end of a place line is read without the carriage return behind it.
    EXPECT_EQ(windows.places[1].nIff, 12);
    EXPECT_EQ(windows.records[0].topOffer.Std(), L"OP1;0;-;0");
    // The mark is compared as text, so a carriage return left on L14 would make this row unmarked.
    EXPECT_TRUE(windows.records[0].marked);
}

TEST(HotelsAnswer, OnlyExactlyOneMarksTheRow)
{
    // The mark is not read as a number: 01 and a 1 after a blank have the value one and still do
    // not mark the row.
    for (const auto& [mark, marked] :
        std::vector<std::pair<std::wstring, bool>>{{L"1", true}, {L"01", false}, {L" 1", false}, {L"", false}}) {
        std::wstring text = Answer(L"1", 1, false);
        // L14 is found together with the start of L15, AB1, since a 1 alone also occurs elsewhere,
        // as in the record count.
        const std::size_t at = text.find(L"\n1\nAB1");
        // The three characters replaced are the 1 and the line feeds on both sides. Both line
        // feeds are put back, so an empty mark leaves an empty line and the later fields stay on
        // their lines.
        text.replace(at, 3, L"\n" + mark + L"\n");
        EXPECT_EQ(ParseHotelsAnswer(CString(text), false, true, 200).records.at(0).marked, marked) << mark;
    }
}

TEST(HotelsAnswer, StarsShowMinWhenMinEqualsMax)
{
    struct Case
    {
        const wchar_t *own, *min, *max, *shown, *key;
    };
    // With minimum and maximum both 4, the 4 is shown and the own value 3 is not. With 3 and 4
    // they differ, so the own 3.5 is shown, and its sort key drops the point: 35. Three empty
    // fields give empty cells.
    for (const Case& c :
        {Case{L"3", L"4", L"4", L"4", L"4"}, Case{L"3.5", L"3", L"4", L"3.5", L"35"}, Case{L"", L"", L"", L"", L""}}) {
        SHotelRecord record;
        record.ownStars = c.own;
        record.minStars = c.min;
        record.maxStars = c.max;
        const SStarCells cells = StarCells(record);
        EXPECT_EQ(cells.shown, c.shown);
        EXPECT_EQ(cells.sortKey, c.key);
    }
    SHotelRecord record;
    record.ownStars = L"3.5";
    record.minStars = L"3";
    record.maxStars = L"4";
    EXPECT_EQ(StarCells(record).tooltip, L"Velmo: 3.5 Min: 3 Max: 4");
    // The order here is minimum, maximum, own value, whereas L13 of the answer has the own value
    // first.
    EXPECT_EQ(StarCells(record).minMaxOwn, L"3;4;3.5");
}

TEST(HotelsAnswer, RatingValueIsTheThirdScore)
{
    struct Case
    {
        const wchar_t* rating;
        const wchar_t* value;
        const wchar_t* details;
    };
    // The rating is split at its underscores and the third part is the value: 7_120_85_3 gives 85.
    // The details are the given number, an underscore and the whole rating. Where the third part
    // is missing or empty, the value is 100 and the details stay empty.
    for (const Case& c : {Case{L"7_120_85_3", L"85", L"4711_7_120_85_3"}, Case{L"", L"100", L""},
             Case{L"7_120", L"100", L""}, Case{L"7_120__3", L"100", L""}}) {
        const SRatingCells cells = RatingCells(c.rating, 4711);
        EXPECT_EQ(cells.value, c.value) << c.rating;
        EXPECT_EQ(cells.details, c.details) << c.rating;
    }
}

TEST(HotelsAnswer, OperatorCountsSplitOwnAndOther)
{
    const auto own = [](std::wstring_view code) { return code == L"XYZ"; };
    SOperatorCounts counts = CountOperators(L"ABC;XYZ;DEF", own);
    EXPECT_EQ(counts.text, L"1 / 2");
    // Each code is followed by a blank and the two sides are joined by a blank, a slash and a
    // blank, hence the two blanks before the slash.
    EXPECT_EQ(counts.tooltip, L"XYZ  / ABC DEF ");
    counts = CountOperators(L"", own);
    EXPECT_EQ(counts.text, L"0 / 1") << "an empty list is one empty code";
    // A side without codes shows a dash. The empty code counts as another operator, 0 / 1, yet
    // adds no text, so both sides have one.
    EXPECT_EQ(counts.tooltip, L"-  / -");
    counts = CountOperators(L"XYZ", own);
    EXPECT_EQ(counts.tooltip, L"XYZ  / -");
}

// The fill's check asks the session once per distinct code, with the code's C string, and
// answers every repeat as the first time; codes too long or too many to note are asked again.
TEST(HotelsAnswer, OwnOperatorCodesAskOncePerCode)
{
    // Every call of the callback is noted, so the length of this list is the number of questions
    // asked so far.
    std::vector<std::wstring> asked;
    const COwnOperatorCodes own([&asked](const wchar_t* code) {
        asked.emplace_back(code);
        return asked.back() == L"TUI" || asked.back() == L"LONGCODE1";
    });
    // The explicit length 5 keeps the null and the X; without it the string would end after TUI.
    const std::wstring withNull(L"TUI\0X", 5);
    struct Case
    {
        std::wstring code;
        bool own;
        std::size_t asks;  // the session's questions so far
    };
    // The counts are cumulative, so the order of the cases matters. TU and TUIX are asked although
    // TUI is known: a note matches the whole code, not its beginning. The code with the null is
    // also noted apart from TUI, yet gets TUI's answer. LONGCODE1 raises the count twice, from 6
    // to 7 and to 8, as it is too long to be noted.
    const Case cases[] = {{L"TUI", true, 1}, {L"FTI", false, 2}, {L"TUI", true, 2}, {L"TU", false, 3},
        {L"TUIX", false, 4}, {L"FTI", false, 4}, {withNull, true, 5}, {withNull, true, 5}, {L"TUI", true, 5},
        {L"", false, 6}, {L"", false, 6}, {L"LONGCODE1", true, 7}, {L"LONGCODE1", true, 8}};
    for (const Case& c : cases) {
        EXPECT_EQ(own(c.code), c.own) << c.code.size();
        EXPECT_EQ(asked.size(), c.asks) << c.code.size();
    }
    EXPECT_EQ(asked[4], L"TUI") << "a code is asked as far as its first null character";

    // Beyond the noted codes every new one is asked each time, and still answered right.
    for (int i = 0; i < 40; ++i)
        EXPECT_FALSE(own(L"C" + std::to_wstring(i)));
    // Of the next two calls only C39 adds a question: it came after the notes were full, while TUI
    // was noted at the start and keeps its place.
    const std::size_t before = asked.size();
    EXPECT_FALSE(own(L"C39"));
    EXPECT_TRUE(own(L"TUI"));
    EXPECT_EQ(asked.size(), before + 1);

    // In the counts: the repeats of a code in a list count as the code.
    EXPECT_EQ(CountOperators(L"TUI;FTI;TUI;DER", own).text, L"2 / 2");
    // Repeats are not merged: TUI stands twice on the own side and is counted twice, which gives 2
    // / 2.
    EXPECT_EQ(CountOperators(L"TUI;FTI;TUI;DER", own).tooltip, L"TUI TUI  / FTI DER ");
}

// A page's fill derives every row into the same texts: a row must show nothing of the row
// before it, also where it has less (no rating, fewer codes, shorter stars).
TEST(HotelsAnswer, CellsWrittenIntoReusedTextsEqualFreshOnes)
{
    // The rich record fills every text: a rating, two operators and differing stars.
    const std::wstring rich = Answer(L"1", 1, true);
    const SHotelsAnswer first = ParseHotelsAnswer(CString(rich), true, true, 200);
    // The poor record has all 21 object lines, many of them empty. It has no rating, one operator,
    // equal stars and empty object parts.
    const SHotelsAnswer second = ParseHotelsAnswer(
        CString(Places() + L"1\nHotel\n7\n\n\n\nP\n\nR\nA\n9\n\n1\n2\n3;3;3\n0\nXYZ\n\n\n\n\n0\n"), true, true, 200);
    ASSERT_EQ(first.records.size(), 1u);
    ASSERT_EQ(second.records.size(), 1u);
    const auto own = [](std::wstring_view code) { return code == L"CD"; };
    SHotelCellTexts texts;
    // The step from rich to poor shows whether anything is left over; the step back shows that the
    // shortened texts grow to their full length again.
    for (const SHotelRecord* record : {&first.records[0], &second.records[0], &first.records[0]}) {
        // These overloads write into the texts passed in; the overloads that return a value start
        // from empty texts and serve as the expected result below.
        HotelKey(*record, true, texts.key);
        CountOperators(record->operators.Std(), own, texts.operators);
        StarCells(*record, texts.stars);
        RatingCells(record->rating.Std(), 7, texts.rating);
        EXPECT_EQ(texts.key, HotelKey(*record, true).Std());
        const SOperatorCounts counts = CountOperators(record->operators.Std(), own);
        EXPECT_EQ(texts.operators.text, counts.text);
        EXPECT_EQ(texts.operators.tooltip, counts.tooltip);
        const SStarCells stars = StarCells(*record);
        EXPECT_EQ(texts.stars.shown, stars.shown);
        EXPECT_EQ(texts.stars.sortKey, stars.sortKey);
        EXPECT_EQ(texts.stars.tooltip, stars.tooltip);
        EXPECT_EQ(texts.stars.minMaxOwn, stars.minMaxOwn);
        const SRatingCells rating = RatingCells(record->rating.Std(), 7);
        EXPECT_EQ(texts.rating.value, rating.value);
        EXPECT_EQ(texts.rating.details, rating.details);
    }
    // The loop ended with the rich record, whose list is AB1;CD. Only CD is own, so it comes
    // first, although it is second in the list.
    EXPECT_EQ(texts.operators.tooltip, L"CD  / AB1 ");
    EXPECT_EQ(texts.rating.details, L"7_1_12_71_1");
}

TEST(HotelsAnswer, TopOfferTextStartsWithItsOperator)
{
    SHotelRecord record;
    record.topOffer = L"TUI;4;-;2";
    const CString text = TopOfferText(record, L"de");
    // Only the beginning is compared, since the rest of the text depends on the language passed
    // in.
    EXPECT_EQ(text.Left(4).Std(), L"TUI ");
    EXPECT_EQ(TopOfferOperator(record).Std(), L"TUI");
    record.topOffer = L"";
    EXPECT_EQ(TopOfferOperator(record).Std(), L"");
    // An index beyond the last field gives an empty text; a;b has only the fields 0 and 1.
    EXPECT_EQ(SemicolonField(L"a;b", 3).Std(), L"");
}

}  // namespace

// The records' fields against the lines a CLineRecordReader finds in the same text: lines of
// every length around the blocks the reader compares at once, tabs, a 0 and a carriage return
// within a line, a line beyond kMaxAnswerFieldLength (cut and counted), and a text that ends
// without a line feed a few characters into a record.
TEST(HotelsAnswer, RecordLinesAreTheLinesOfTheText)
{
    const auto line = [](int record, int index) {
        const int length = (record * 7 + index * 5) % 23;
        std::wstring text;
        // The letters start at a place given by record and line, so a field read from a
        // neighbouring line shows a different text.
        for (int i = 0; i < length; ++i)
            text += static_cast<wchar_t>(L'a' + (record + index + i) % 26);
        if ((index == 2 || index == 5) && record % 3 == 0)
            text += L"\tx";
        if ((index == 3 || index == 8) && record % 4 == 1)
            text.insert(text.begin(), L'\0');
        // Directly before the line feed, this carriage return looks like a CR LF line end, so the
        // record's field must lose it.
        if ((index == 4 || index == 9) && record % 5 == 2)
            text += L"\r";
        // Exactly one line is too long, the region reference of record 3, nine characters beyond
        // the limit.
        if (index == 7 && record == 3)
            text.assign(kMaxAnswerFieldLength + 9, L'r');
        return text;
    };
    for (const bool objectLayout : {false, true}) {
        const int lines = objectLayout ? OBJECT_RECORD_LINES : HOTEL_RECORD_LINES;
        // The tails give a ninth record with two lines, one with a single line, and no ninth
        // record at all.
        for (const std::wstring& tail : {std::wstring(L"Tail\n7"), std::wstring(L"T"), std::wstring()}) {
            SCOPED_TRACE(testing::Message() << (objectLayout ? "objects" : "hotels") << " tail " << tail.size());
            // Nine records are announced while eight whole ones follow, so the tail decides
            // whether there is a ninth.
            std::wstring text = Places() + L"9\n";
            for (int record = 0; record < 8; ++record)
                for (int index = 0; index < lines; ++index)
                    text += line(record, index) + L"\n";
            text += tail;
            // The reader's fields are views into this string, which therefore has to outlive the
            // expected records.
            const CString answerText(text);
            const SHotelsAnswer answer = ParseHotelsAnswer(answerText, objectLayout, true, 200);

            CLineRecordReader reader(answerText);
            // The four lines are the place count, the two places and the record count.
            ASSERT_TRUE(reader.SkipLines(4));
            std::vector<std::vector<std::wstring_view>> expected;
            std::vector<std::wstring_view> fields;
            while (reader.NextRecord(lines, fields))
                expected.push_back(fields);
            ASSERT_EQ(answer.records.size(), expected.size());
            EXPECT_EQ(answer.cutFields, reader.CutFields());
            EXPECT_EQ(answer.cutFields, 1);
            // The reader leaves a carriage return at the end of its field while the parsed record
            // has dropped it; one is removed here so that the two can be compared.
            const auto plain = [](std::wstring_view field) {
                return field.empty() || field.back() != L'\r' ? field : field.substr(0, field.size() - 1);
            };
            for (std::size_t i = 0; i < expected.size(); ++i) {
                SCOPED_TRACE(testing::Message() << "record " << i);
                const SHotelRecord& r = answer.records[i];
                const std::vector<std::wstring_view>& f = expected[i];
                EXPECT_EQ(r.name.Std(), plain(f[0]));
                EXPECT_EQ(r.iff.Std(), plain(f[1]));
                EXPECT_EQ(r.place.Std(), plain(f[5]));
                EXPECT_EQ(r.regionRef.Std(), plain(f[7]));
                EXPECT_EQ(r.airport.Std(), plain(f[8]));
                EXPECT_EQ(r.wishPercent.Std(), plain(f[9]));
                EXPECT_EQ(r.days.Std(), plain(f[11]));
                EXPECT_EQ(r.price.Std(), plain(f[12]));
                // The generated lines contain no semicolon, so find returns npos and substr yields
                // the whole line.
                EXPECT_EQ(r.ownStars.Std(), plain(f[13]).substr(0, plain(f[13]).find(L';')));
                EXPECT_EQ(r.operators.Std(), plain(f[15]));
                EXPECT_EQ(r.topOffer.Std(), plain(f[16]));
                if (objectLayout) {
                    EXPECT_EQ(r.objectOperator.Std(), plain(f[18]).substr(0, plain(f[18]).find(L';')));
                    EXPECT_EQ(r.accommodation.Std(), plain(f[19]).substr(0, plain(f[19]).find(L';')));
                }
            }
            EXPECT_EQ(answer.records[3].regionRef.GetLength(), kMaxAnswerFieldLength);
        }
    }
}

// Long lists and fields are put together outside the buffer that serves a hotel's texts; the
// cells must read the same as for short ones. Numbers as "%d" prints them, negative ones too.
TEST(HotelsAnswer, CellsOfLongFieldsAndAnyNumber)
{
    const auto isOwn = [](std::wstring_view code) { return code.size() % 3 == 0; };
    // The sizes lie closely around 64 and go far beyond it, so lists on both sides of a buffer's
    // limit are covered.
    for (const int codes : {1, 5, 63, 64, 65, 300, 900}) {
        SCOPED_TRACE(codes);
        std::wstring list;
        std::wstring own;
        std::wstring other;
        int owned = 0;
        for (int i = 0; i < codes; ++i) {
            // The lengths go 1, 2, 3, 4 and repeat, so every third code of four is own. Five codes
            // are A, BB, CCC, DDDD and E, which gives 1 / 4 with CCC on the own side.
            const std::wstring code(static_cast<std::size_t>(1 + i % 4), static_cast<wchar_t>(L'A' + i % 26));
            list += (i == 0 ? L"" : L";") + code;
            const bool isOwnCode = code.size() % 3 == 0;
            (isOwnCode ? own : other) += code + L" ";
            owned += isOwnCode ? 1 : 0;
        }
        // The dash of an empty own side has a blank after it, as a code has; the dash of the other
        // side has none.
        const std::wstring tooltip = (own.empty() ? L"- " : own) + L" / " + (other.empty() ? L"-" : other);
        SOperatorCounts counts;
        // The old text must be replaced and not added to.
        counts.tooltip = L"left over from the row before";
        CountOperators(list, isOwn, counts);
        EXPECT_EQ(counts.text, std::to_wstring(owned) + L" / " + std::to_wstring(codes - owned));
        EXPECT_EQ(counts.tooltip, tooltip);
        EXPECT_EQ(CountOperators(list, isOwn).tooltip, tooltip);
    }

    // This is the greatest length a parsed field can have, as longer lines are cut to it.
    const std::wstring longStars(kMaxAnswerFieldLength, L'4');
    SHotelRecord record;
    record.ownStars = std::wstring_view(longStars);
    record.minStars = L"3.5";
    record.maxStars = std::wstring_view(longStars);
    SStarCells stars;
    StarCells(record, stars);
    // The minimum 3.5 differs from the maximum, so the own value is shown, and having no point it
    // is its own sort key.
    EXPECT_EQ(stars.shown, longStars);
    EXPECT_EQ(stars.sortKey, longStars);
    EXPECT_EQ(stars.tooltip, L"Velmo: " + longStars + L" Min: 3.5 Max: " + longStars);
    EXPECT_EQ(stars.minMaxOwn, L"3.5;" + longStars + L";" + longStars);

    struct Case
    {
        int number;
        const wchar_t* details;
    };
    // The smallest int is written as a subtraction because 2147483648 does not fit an int, so
    // negating it would not give an int constant.
    for (const Case& c : {Case{-1, L"-1_1_2_3"}, Case{0, L"0_1_2_3"}, Case{2147483647, L"2147483647_1_2_3"},
             Case{-2147483647 - 1, L"-2147483648_1_2_3"}}) {
        EXPECT_EQ(RatingCells(L"1_2_3", c.number).details, c.details);
    }
    // The rating is passed directly, so it can be longer than any parsed field. Its value is still
    // the third part, 3, and the details keep all of it.
    const std::wstring longRating = L"1_2_3_" + std::wstring(3 * kMaxAnswerFieldLength, L'9');
    EXPECT_EQ(RatingCells(longRating, 12).details, L"12_" + longRating);
    EXPECT_EQ(RatingCells(longRating, 12).value, L"3");
}
