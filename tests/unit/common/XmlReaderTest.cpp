#include "common/XmlReader.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

std::wstring Attrib(const CXmlReader& reader, const wchar_t* name, int size = 64)
{
    std::vector<wchar_t> buffer(static_cast<std::size_t>(size), L'#');
    reader.GetAttrib(name, buffer.data(), size);
    return buffer.data();
}

struct ChildData
{
    bool found = false;
    std::wstring text;
};

ChildData ReadChildData(const CXmlReader& reader, const wchar_t* name, int size, int count, bool decode = false)
{
    std::vector<wchar_t> buffer(static_cast<std::size_t>(size) + 1, L'#');
    buffer.back() = L'!';  // a guard one past the buffer
    ChildData result;
    result.found = reader.GetChildData(name, buffer.data(), size, count, decode);
    result.text = buffer.data();
    EXPECT_EQ(buffer.back(), L'!') << "written past the buffer";
    return result;
}

std::vector<std::pair<std::wstring, std::wstring>> Pairs(const CXmlReader& reader)
{
    std::vector<std::pair<std::wstring, std::wstring>> pairs;
    for (const PVAL& attribute : reader.GetAttribs()) {
        pairs.emplace_back(attribute.name, attribute.value);
    }
    return pairs;
}

// A document checked and entered, as every caller starts.
CXmlReader Entered(const std::wstring& body)
{
    CXmlReader reader(L"<?xml version=\"1.0\"?>" + body);
    EXPECT_TRUE(reader.IsXmlDoc());
    reader.IntoElem();
    return reader;
}

TEST(XmlReaderDocument, NewReaderSelectsNothingUntilTheDocumentIsSelected)
{
    CXmlReader reader(L"<a>1</a>");
    EXPECT_FALSE(reader.FindElem(L"a"));
    EXPECT_TRUE(reader.FindElem());  // no name: the whole document
    EXPECT_TRUE(reader.FindElem(L"a"));
    EXPECT_EQ(reader.GetElemContent(), L"1");
}

TEST(XmlReaderDocument, IsXmlDocNormalisesBlanksAtTagEdges)
{
    const std::vector<std::pair<std::wstring, std::wstring>> cases = {
        {L"<?xml?>< a  >x</a >", L"<?xml?><a >x</a>"},  // one blank goes per pass
        {L"<?xml?><  b>", L"<?xml?>< b>"},
        {L"<?xml?> >< ", L"<?xml?>><"},
    };
    for (const auto& [document, normalised] : cases) {
        CXmlReader reader(document);
        EXPECT_TRUE(reader.IsXmlDoc());
        EXPECT_EQ(reader.GetDoc(), normalised);
    }
    CXmlReader plain(L"<a >1</a>");
    EXPECT_FALSE(plain.IsXmlDoc());
    EXPECT_EQ(plain.GetDoc(), L"<a>1</a>");
    EXPECT_TRUE(plain.FindElem(L"a"));  // selected all the same
}

TEST(XmlReaderFind, TagMatchingRules)
{
    struct Case
    {
        std::wstring body;
        std::wstring content;  // of the element FindElem("item") selects; "-" for none
    };
    const std::vector<Case> cases = {
        {L"<item>a</item>", L"a"}, {L"<item id=\"1\">a</item>", L"a"},
        {L"<item_x>a</item_x>", L"a"},                   // an underscore continues the name
        {L"<items><item>b</item></items>", L"<item>b"},  // the plural matches first, up to the child's end
        {L"<itemx/><item>c</item>", L"c"},               // a one-letter longer name before "/" does not
        {L"<item/><item>d</item>", L"d"},                // "/" right after the name never matches
        {L"<item a=\"1\"/><b/>", L"<b/"},                // no closing tag: ends at the next "/>"
        {L"<item a=\"1\"><b>", L""},                     // no end at all: reads as empty
        {L"<other>e</other>", L"-"}, {L"<item", L"-"},   // the document ends right after the tag text
        {L"<item ", L"-"},                               // no ">" follows
    };
    for (const Case& test : cases) {
        CXmlReader reader = Entered(test.body);
        const bool found = reader.FindElem(L"item");
        EXPECT_EQ(found ? reader.GetElemContent() : L"-", test.content) << test.body;
    }
}

TEST(XmlReaderFind, ElementWithoutEndContainsNothing)
{
    CXmlReader reader = Entered(L"<open k=v><child>1</child>");
    ASSERT_TRUE(reader.FindElem(L"open"));
    EXPECT_EQ(Attrib(reader, L"k"), L"v");
    reader.IntoElem();
    EXPECT_FALSE(reader.FindElem(L"child"));
}

TEST(XmlReaderFind, MissingElementChangesNothing)
{
    CXmlReader reader = Entered(L"<a x=1>inner</a>");
    ASSERT_TRUE(reader.FindElem(L"a"));
    EXPECT_FALSE(reader.FindElem(L"zzz"));
    EXPECT_EQ(reader.GetElemContent(), L"inner");
    EXPECT_EQ(reader.GetAttribs().size(), 1u);
}

TEST(XmlReaderAttributes, PiecesOfTheStartTag)
{
    using Pairs_t = std::vector<std::pair<std::wstring, std::wstring>>;
    const std::vector<std::pair<std::wstring, Pairs_t>> cases = {
        {L"<e a=\"1\" b='2'>", {{L"a", L"1"}, {L"b", L"2"}}},
        {L"<e  a=1>", {{L"", L""}, {L"a", L"1"}}},  // an empty piece is an attribute too
        {L"<e a=1/>", {{L"a", L"1/"}}},             // the "/" stays with the last value
        {L"<e a=x=y>", {{L"a", L"x"}}},             // a value ends at a second "="
        {L"<e flag>", {{L"flag", L""}}},
        {L"<e a=\"two words\">", {{L"a", L"two"}, {L"words\"", L""}}},
        {L"<e a=\"it's\">", {{L"a", L"its"}}},
        {L"<e>", {}},
    };
    for (const auto& [body, expected] : cases) {
        CXmlReader reader = Entered(body + L"x</e>");
        ASSERT_TRUE(reader.FindElem(L"e")) << body;
        EXPECT_EQ(Pairs(reader), expected) << body;
    }
}

TEST(XmlReaderAttributes, GetAttribCopiesTheFirstOfItsNameAndCuts)
{
    CXmlReader reader = Entered(L"<e name=abcdef name=second>x</e>");
    ASSERT_TRUE(reader.FindElem(L"e"));
    EXPECT_EQ(Attrib(reader, L"name"), L"abcdef");
    EXPECT_EQ(Attrib(reader, L"name", 4), L"abc");
    EXPECT_EQ(Attrib(reader, L"name", 1), L"");
    EXPECT_EQ(Attrib(reader, L"missing"), L"");
    EXPECT_EQ(Attrib(reader, L"Name"), L"");  // exact case
}

TEST(XmlReaderAttributes, ParentWinsUntilBothAreDroppedOnLeaving)
{
    CXmlReader reader = Entered(L"<w id=outer><c id=inner>1</c></w>");
    ASSERT_TRUE(reader.FindElem(L"w"));
    ASSERT_TRUE(reader.FindElem(L"c"));  // same level: searched inside w
    EXPECT_EQ(Attrib(reader, L"id"), L"outer");
    EXPECT_EQ(reader.GetAttribs().size(), 2u);
    reader.OutOfElem();
    EXPECT_TRUE(reader.GetAttribs().empty());
}

TEST(XmlReaderAttributes, OutOfElemKeepsTheAttributesOfEnclosingElements)
{
    CXmlReader reader = Entered(L"<w id=outer><c id=inner>1</c></w>");
    ASSERT_TRUE(reader.FindElem(L"w"));
    reader.IntoElem();
    ASSERT_TRUE(reader.FindElem(L"c"));
    reader.IntoElem();
    reader.OutOfElem();  // back at c's level: c's range still encloses
    EXPECT_EQ(Pairs(reader).size(), 2u);
    reader.OutOfElem();  // at w's level: c's attributes go, w's stay
    ASSERT_EQ(reader.GetAttribs().size(), 1u);
    EXPECT_EQ(reader.GetAttribs()[0].value, L"outer");
}

TEST(XmlReaderAttributes, ElementNamedLikeAnAttributeIsLookedUpUnderItsValue)
{
    CXmlReader reader = Entered(L"<cfg kind=hotel><hotel>H</hotel><kind>K</kind></cfg>");
    ASSERT_TRUE(reader.FindElem(L"cfg"));
    reader.IntoElem();
    EXPECT_EQ(ReadChildData(reader, L"kind", 16, 1).text, L"H");
    ASSERT_TRUE(reader.FindElem(L"kind"));
    EXPECT_EQ(reader.GetElemContent(), L"H");
}

TEST(XmlReaderWalk, SiblingsNeedLeavingAndEnteringBetweenSelections)
{
    CXmlReader reader = Entered(L"<op>A</op><op>B</op><op>C</op>");
    ASSERT_TRUE(reader.FindElem(L"op", 0));
    EXPECT_FALSE(reader.FindElem(L"op", 1));  // searched inside the first one
    reader.OutOfElem();
    reader.IntoElem();
    ASSERT_TRUE(reader.FindElem(L"op", 1));
    EXPECT_EQ(reader.GetElemContent(), L"B");
}

TEST(XmlReaderWalk, TourOperatorSetsAsTheOperatorModelReadsThem)
{
    CXmlReader reader(L"<?xml version=\"1.0\"?>\r\n<root>\r\n"
                      L"<filterString>AB1,1,2,5;XY2,3,4,128</filterString>\r\n"
                      L"<tourOperatorSet><tourOperatorShort>AB1  </tourOperatorShort>"
                      L"<tourOperatorLong>Alpha &amp; Co</tourOperatorLong></tourOperatorSet>\r\n"
                      L"<tourOperatorSet><tourOperatorShort>XY2</tourOperatorShort>"
                      L"<tourOperatorLong>Xylo Reisen</tourOperatorLong></tourOperatorSet>\r\n"
                      L"</root>");
    ASSERT_TRUE(reader.IsXmlDoc());
    reader.IntoElem();
    ASSERT_TRUE(reader.FindElem(L"filterString"));
    EXPECT_EQ(reader.GetElemContent(), L"AB1,1,2,5;XY2,3,4,128");
    reader.OutOfElem();

    std::vector<std::pair<std::wstring, std::wstring>> operators;
    reader.IntoElem();
    for (int n = 0; reader.FindElem(L"tourOperatorSet", n); ++n) {
        const std::wstring shortName = ReadChildData(reader, L"tourOperatorShort", 128, 1).text;
        const std::wstring longName = ReadChildData(reader, L"tourOperatorLong", 128, 1).text;
        operators.emplace_back(shortName, longName);
        reader.OutOfElem();
        reader.IntoElem();
    }
    const std::vector<std::pair<std::wstring, std::wstring>> expected = {
        {L"AB1", L"Alpha &amp; Co"}, {L"XY2", L"Xylo Reisen"}};
    EXPECT_EQ(operators, expected);
}

// The n-th selection may resume the count of the (n-1)-th; it must still pick what counting
// from the start picks, nested elements of the same name included.
TEST(XmlReaderWalk, IndexedSelectionMatchesAFreshCount)
{
    const std::wstring body = L"<n>1<n>2</n></n><x/><n>3</n><n/><n a=1/><n>4</n>";
    CXmlReader walking = Entered(body);
    for (int n = 0; n < 8; ++n) {
        CXmlReader fresh = Entered(body);
        const bool expected = fresh.FindElem(L"n", n);
        EXPECT_EQ(walking.FindElem(L"n", n), expected) << n;
        EXPECT_EQ(walking.GetElemContent(), fresh.GetElemContent()) << n;
        walking.OutOfElem();
        walking.IntoElem();
    }
    // Going back to a lower index counts from the start again.
    ASSERT_TRUE(walking.FindElem(L"n", 1));
    EXPECT_EQ(walking.GetElemContent(), L"2");
}

TEST(XmlReaderWalk, LevelsBeyondTheStackAreHarmless)
{
    CXmlReader reader = Entered(L"<a>1</a>");
    reader.OutOfElem();
    reader.OutOfElem();  // below level 0: ignored
    for (int i = 0; i < 10; ++i) {
        reader.IntoElem();  // beyond level 5: ignored
    }
    EXPECT_TRUE(reader.FindElem(L"a"));
}

TEST(XmlReaderChildData, JoinsTrimsAndCuts)
{
    CXmlReader reader = Entered(L"<r><t>one  </t><t>two</t><t> three </t></r>");
    ASSERT_TRUE(reader.FindElem(L"r"));
    reader.IntoElem();
    struct Case
    {
        int size;
        int count;
        ChildData expected;
    };
    const std::vector<Case> cases = {
        {64, 3, {true, L"one\r\ntwo\r\n three"}},
        {64, 1, {true, L"one"}},
        {64, 0, {false, L""}},
        {4, 1, {true, L"one"}},         // "one  " cut to 3, blanks then trimmed
        {3, 1, {true, L"on"}},          // too long: cut, still found
        {8, 3, {true, L"one\r\ntw"}},   // the second piece is cut to the space left
        {9, 3, {true, L"one\r\ntwo"}},  // trimmed blanks gave their space back
        {7, 3, {true, L"one"}},         // fewer than 5 left after the first: no join
        {1, 3, {true, L""}},
    };
    for (const Case& test : cases) {
        const ChildData actual = ReadChildData(reader, L"t", test.size, test.count);
        EXPECT_EQ(actual.found, test.expected.found) << test.size << "/" << test.count;
        EXPECT_EQ(actual.text, test.expected.text) << test.size << "/" << test.count;
    }
    const ChildData missing = ReadChildData(reader, L"none", 16, 1);
    EXPECT_FALSE(missing.found);
    EXPECT_EQ(missing.text, L"");
}

TEST(XmlReaderChildData, DecodesWhenAskedAndKeepsCdataMarkers)
{
    CXmlReader reader = Entered(L"<r><t>A &amp; B &#8364;</t><d><![CDATA[x]]></d></r>");
    ASSERT_TRUE(reader.FindElem(L"r"));
    reader.IntoElem();
    EXPECT_EQ(ReadChildData(reader, L"t", 64, 1, true).text, L"A & B \u20ac");
    EXPECT_EQ(ReadChildData(reader, L"t", 64, 1, false).text, L"A &amp; B &#8364;");
    EXPECT_EQ(ReadChildData(reader, L"d", 64, 1).text, L"<![CDATA[x]]>");
}

TEST(XmlReaderDecode, CharacterReferences)
{
    const std::vector<std::pair<std::wstring, std::wstring>> cases = {
        {L"&#8364;", L"\u20ac"},
        {L"&#65601;", L"A"},             // low 16 bits only
        {L"&#1234567;", L"&#1234567;"},  // too long: stays text
        {L"&auml;&Ouml;&szlig;&quot;&lt;&gt;&euro;&amp;", L"\u00e4\u00d6\u00df\"<>\u20ac&"},
        {L"&a;", L"\u00e4"},  // shortened: the first entry it begins
        {L"&;", L"\u00e4"},
        {L"&amp;lt;", L"&lt;"},  // one pass
        {L"a & b", L"a & b"},
        {L"&lt", L"&lt"},
        {L"x&verylong;", L"x&verylong;"},
        {L"&nbsp;", L"\ufffd"},  // unknown: the reference is replaced by U+FFFD
        {L"&#;", L"\ufffd"},
        {L"&#12x;y", L"\x0cy"},
        {L"", L""},
    };
    for (const auto& [input, expected] : cases) {
        std::vector<wchar_t> buffer(input.begin(), input.end());
        buffer.push_back(L'\0');
        CXmlReader::DecodeEntities(buffer.data());
        EXPECT_EQ(std::wstring(buffer.data()), expected);
    }
}

}  // namespace
