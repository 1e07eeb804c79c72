#include "grids/AnswerLineScanner.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "grids/LineRecordReader.h"

namespace {

struct SLines
{
    std::vector<std::wstring> lines;
    int cut = 0;
};

template <class Reader> SLines ReadAll(const std::wstring& text)
{
    Reader reader{std::wstring_view(text)};
    SLines result;
    while (reader.HasMoreLines())
        result.lines.emplace_back(reader.NextLine());
    result.lines.emplace_back(reader.NextLine());  // past the end: empty
    result.cut = reader.CutFields();
    return result;
}

// The scanner finds the line feeds a block of 64 characters at a time: lines that end just before,
// on and after a block's edge, runs of line feeds, a last line without one and fields beyond the
// cut length must give the lines, the cut and the end that the plain reader gives.
TEST(AnswerLineScanner, ReadsTheLinesThePlainReaderReads)
{
    struct Case
    {
        const char* name;
        std::wstring text;
    };
    std::vector<Case> cases = {
        {"empty", L""},
        {"one line feed", L"\n"},
        {"one line without line feed", L"abc"},
        {"line feeds only", std::wstring(200, L'\n')},
        {"CR LF lines", L"3\r\nab\r\n\r\nc\r\n"},
        {"field beyond the cut", L"1\n" + std::wstring(2500, L'x') + L"\nnext\n"},
        {"last field beyond the cut", L"1\n" + std::wstring(1001, L'y')},
        {"field of exactly the cut", std::wstring(1000, L'z') + L"\n"},
        {"characters beyond ASCII", L"\u00E4\u20AC\n\U0001F600\n\u0A0A\n\u010A\n"},
    };
    for (int edge = 60; edge <= 68; ++edge) {
        cases.push_back({"line ends at a block edge", std::wstring(static_cast<std::size_t>(edge), L'a') + L"\nb\nc"});
        cases.push_back({"text ends at a block edge", std::wstring(static_cast<std::size_t>(edge), L'a') + L"\n"});
    }
    std::wstring mixed;
    for (int i = 0; i < 2000; ++i)
        mixed += std::wstring(static_cast<std::size_t>(i * 7 % 23), static_cast<wchar_t>(L'a' + i % 26)) + L"\n";
    cases.push_back({"lines of many lengths", mixed});
    cases.push_back({"lines of many lengths, the last without line feed", mixed + L"tail"});

    for (const Case& c : cases) {
        const SLines plain = ReadAll<CLineRecordReader>(c.text);
        const SLines scanned = ReadAll<CAnswerLineScanner>(c.text);
        EXPECT_EQ(scanned.lines, plain.lines) << c.name << " (" << c.text.size() << " characters)";
        EXPECT_EQ(scanned.cut, plain.cut) << c.name;
    }
}

TEST(AnswerLineScanner, CountLineCountAndSkippedLines)
{
    const std::wstring text = L" 12 \r\n-3x\nh1\nh2\nrest";
    CAnswerLineScanner scanner{std::wstring_view(text)};
    EXPECT_EQ(scanner.ReadCountLine(), 12);
    EXPECT_EQ(scanner.ReadCount(), -3);
    EXPECT_TRUE(scanner.SkipLines(2));
    EXPECT_EQ(scanner.NextLine(), L"rest");
    EXPECT_FALSE(scanner.SkipLines(1));

    CAnswerLineScanner noCount{std::wstring_view(L"x1\n")};
    EXPECT_EQ(noCount.ReadCountLine(), std::nullopt);
    EXPECT_FALSE(noCount.HasMoreLines());
}

}  // namespace
