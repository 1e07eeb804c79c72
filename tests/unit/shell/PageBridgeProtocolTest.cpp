// The requests of window.external calls and the user script that makes them.
#include "shell/PageBridgeProtocol.h"

#include <gtest/gtest.h>

namespace {

TEST(PageBridgeProtocol, ARequestDecodesOnlyWithItsToken)
{
    const std::string& token = CPageBridgeProtocol::ProcessToken();
    ASSERT_EQ(token.size(), 32u);
    Json::Value args(Json::arrayValue);
    args.append(7);
    args.append("H\xC3\xA4ndler & Co?#%");
    for (const bool fromTopDocument : {true, false}) {
        const std::string uri = CPageBridgeProtocol::EncodeRequest(token, {"SendMessage", args, fromTopDocument});
        CPageBridgeProtocol::SRequest decoded;
        ASSERT_TRUE(CPageBridgeProtocol::DecodeRequest(uri, token, decoded));
        EXPECT_EQ(decoded.method, "SendMessage");
        EXPECT_EQ(decoded.args, args);
        EXPECT_EQ(decoded.fromTopDocument, fromTopDocument);
    }
    const std::string uri = CPageBridgeProtocol::EncodeRequest(token, {"SendMessage", args, true});

    // {"m":"x","a":[]} of a caller that does not say where it stands: a frame's.
    CPageBridgeProtocol::SRequest unsaid;
    ASSERT_TRUE(CPageBridgeProtocol::DecodeRequest(
        "velmora-bridge://call/" + token + "?%7B%22m%22%3A%22x%22%2C%22a%22%3A%5B%5D%7D", token, unsaid));
    EXPECT_FALSE(unsaid.fromTopDocument);

    struct Case
    {
        std::string uri;
        const char* why;
    };
    const Case refused[] = {
        {CPageBridgeProtocol::EncodeRequest("0123456789abcdef0123456789abcdef", {"SendMessage", args, true}),
            "another token"},
        {"velmora-bridge://call/" + token + "?%7B%22m%22%3A1%7D", "no method text"},
        {"velmora-bridge://call/" + token + "?%7B%22m%22%3A%22x%22%2C%22a%22%3A%7B%7D%7D", "arguments no array"},
        {"velmora-bridge://call/" + token + "?%7B%22m%22%3A%22x%22%2C%22a%22%3A%5B%5D%2C%22t%22%3A1%7D",
            "top no truth value"},
        {"velmora-bridge://call/" + token + "?%7", "cut escape"},
        {"https://call/" + token + "?x", "another scheme"},
    };
    CPageBridgeProtocol::SRequest decoded;
    for (const Case& test : refused)
        EXPECT_FALSE(CPageBridgeProtocol::DecodeRequest(test.uri, token, decoded)) << test.why;
    EXPECT_FALSE(CPageBridgeProtocol::DecodeRequest(uri, "", decoded)) << "an empty token";
}

TEST(PageBridgeProtocol, AnswersSayWhetherTheMethodExists)
{
    EXPECT_EQ(CPageBridgeProtocol::EncodeAnswer(true, Json::Value(true)), R"({"ok":true,"result":true})");
    EXPECT_EQ(CPageBridgeProtocol::EncodeAnswer(true, Json::Value()), R"({"ok":true,"result":null})");
    EXPECT_EQ(CPageBridgeProtocol::EncodeAnswer(false, Json::Value(1)), R"({"ok":false})");
}

TEST(PageBridgeProtocol, TheUserScriptCarriesTokenAndHostsAsLiterals)
{
    const std::string script = CPageBridgeProtocol::UserScript("feedbeef", {"app.velmora.example", "a\"b"});
    EXPECT_NE(script.find("\"velmora-bridge://call/feedbeef?\""), std::string::npos);
    EXPECT_NE(script.find(R"(["127.0.0.1","localhost","[::1]","app.velmora.example","a\"b"])"), std::string::npos)
        << script;
}

}  // namespace
