// The page-function tables, the answers of a page call and the log lines of failed calls.
#include "shell/PageFunctions.h"

#include <gtest/gtest.h>

namespace {

TEST(PageFunctions, TablesKnowTheirIdsOnly)
{
    EXPECT_EQ(CString(CPageFunctions::VoidFunctionName(2)), L"showWiedervorlageByVR");
    EXPECT_EQ(CString(CPageFunctions::VoidFunctionName(8)), L"KLVRRequestMarketPlace");
    EXPECT_EQ(CString(CPageFunctions::StringFunctionName(1)), L"addOffer");
    EXPECT_EQ(CString(CPageFunctions::StringFunctionName(10)), L"GETVELMORAWVACANCYDATA");
    EXPECT_EQ(CString(CPageFunctions::LongFunctionName(1)), L"getCountOffers");
    for (const int id : {-1, 0, 1, 9})
        EXPECT_EQ(CPageFunctions::VoidFunctionName(id), nullptr) << id;
    for (const int id : {0, 11})
        EXPECT_EQ(CPageFunctions::StringFunctionName(id), nullptr) << id;
    EXPECT_EQ(CPageFunctions::LongFunctionName(2), nullptr);
}

TEST(PageFunctions, ScriptsCarryNameAndArgumentAsLiterals)
{
    const std::string script = CPageFunctions::CallScript(L"addOffer", L"a\"b</script>\\ü");
    EXPECT_NE(script.find("window[\"addOffer\"]"), std::string::npos) << script;
    EXPECT_NE(script.find("\"a\\\"b</script>\\\\\xC3\xBC\""), std::string::npos) << script;
    EXPECT_NE(CPageFunctions::ResultScript(L"Testeingabe").find("frames['VRBODY']"), std::string::npos);
}

TEST(PageFunctions, AnswersGiveTextsAndThirtyTwoBitIntegersOnly)
{
    struct Case
    {
        const char* json;
        bool isText;
        const wchar_t* text;
        bool isLong;
        long number;
    };
    const Case cases[] = {
        {R"({"type":"string","value":"Angebot \u00e4"})", true, L"Angebot ä", false, 0},
        {R"({"type":"string","value":""})", true, L"", false, 0},
        {R"({"type":"number","value":42})", false, nullptr, true, 42},
        {R"({"type":"number","value":-2147483648})", false, nullptr, true, -2147483648L},
        {R"({"type":"number","value":2147483648})", false, nullptr, false, 0},
        {R"({"type":"number","value":1.5})", false, nullptr, false, 0},
        {R"({"type":"number","value":null})", false, nullptr, false, 0},
        {R"({"type":"boolean","value":true})", false, nullptr, false, 0},
        {R"({"type":"undefined","value":null})", false, nullptr, false, 0},
        {R"({"missing":true})", false, nullptr, false, 0},
        {R"({"error":"broken"})", false, nullptr, false, 0},
        {"not json", false, nullptr, false, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.json);
        const CPageFunctions::SAnswer answer = CPageFunctions::Decode(test.json);
        CString text = L"before";
        long number = 7;
        EXPECT_EQ(CPageFunctions::AsText(answer, text), test.isText);
        EXPECT_EQ(text, test.isText ? CString(test.text) : CString(L"before"));
        EXPECT_EQ(CPageFunctions::AsLong32(answer, number), test.isLong);
        EXPECT_EQ(number, test.isLong ? test.number : 7);
    }
    EXPECT_EQ(CPageFunctions::Decode(R"({"missing":true})").kind, CPageFunctions::SAnswer::EKind::Missing);
    const CPageFunctions::SAnswer error = CPageFunctions::Decode(R"({"error":"broken"})");
    EXPECT_EQ(error.kind, CPageFunctions::SAnswer::EKind::Error);
    EXPECT_EQ(error.text, L"broken");
}

TEST(PageFunctions, HostileAnswersAreNoAnswer)
{
    const std::string deep(5000, '[');
    const std::string deepValue = R"({"type":"string","value":)" + std::string(5000, '[') + "}";
    for (const std::string& json : {deep, deepValue, std::string(R"({"error":[]})"), std::string("[1]")}) {
        SCOPED_TRACE(json.substr(0, 30));
        CPageFunctions::SAnswer answer;
        EXPECT_NO_THROW(answer = CPageFunctions::Decode(json));
        CString text;
        EXPECT_FALSE(CPageFunctions::AsText(answer, text));
    }
}

TEST(PageFunctions, LogLinesNameTheCall)
{
    const CString handling = CPageFunctions::Handling(L"CallJSStringFunction", 3, L"x");
    EXPECT_EQ(handling, L"CallJSStringFunction( 3, x )");
    EXPECT_EQ(CPageFunctions::Handling(L"CallJSVoidFunction", CString(L"externUpdate"), L"y"),
        L"CallJSVoidFunction( externUpdate, y )");
    EXPECT_EQ(CPageFunctions::BrowserErrorLine(0x80020101UL, L"failed", handling),
        L"ComError #80020101, \"failed\", while handling CallJSStringFunction( 3, x )");
    EXPECT_EQ(CPageFunctions::UnknownExceptionLine(handling),
        L"Unknown Exception while handling CallJSStringFunction( 3, x )");
}

TEST(PageFunctions, LogLinesMaskSessionsOfTheAddressTheArgumentAndTheEnginesMessage)
{
    struct Case
    {
        const char* what;
        CString line;
        const wchar_t* expected;
    };
    const CString handling = CPageFunctions::Handling(L"CallJSVoidFunction", 7, L"offer=1&SID=s3cr3t&x=2");
    const Case cases[] = {
        {"argument", handling, L"CallJSVoidFunction( 7, offer=1&SID=***&x=2 )"},
        {"named function", CPageFunctions::Handling(L"CallJSVoidFunction", CString(L"f"), L"?VRSID=abc"),
            L"CallJSVoidFunction( f, ?VRSID=*** )"},
        {"loaded page", CPageFunctions::DocumentHandling(L"http://127.0.0.1/news.php?VERSION=5&SID=abc"),
            L"OnDocumentComplete( http://127.0.0.1/news.php?VERSION=5&SID=*** )"},
        {"engine message",
            CPageFunctions::BrowserErrorLine(
                1, L"TypeError at http://h/p?SID=zz&k=1:3", CPageFunctions::DocumentHandling(L"http://h/p?SID=zz")),
            L"ComError #00000001, \"TypeError at http://h/p?SID=***&k=1:3\", while handling "
            L"OnDocumentComplete( http://h/p?SID=*** )"},
        {"unknown exception", CPageFunctions::UnknownExceptionLine(L"CallJSStringFunction( 2, sid=q&password=p )"),
            L"Unknown Exception while handling CallJSStringFunction( 2, sid=***&password=*** )"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        EXPECT_EQ(test.line, CString(test.expected));
    }
}

}  // namespace
