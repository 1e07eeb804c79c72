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
    const std::string uri = CPageBridgeProtocol::EncodeRequest(token, "SendMessage", args);

    std::string method;
    Json::Value decoded;
    ASSERT_TRUE(CPageBridgeProtocol::DecodeRequest(uri, token, method, decoded));
    EXPECT_EQ(method, "SendMessage");
    EXPECT_EQ(decoded, args);

    struct Case
    {
        std::string uri;
        const char* why;
    };
    const Case refused[] = {
        {CPageBridgeProtocol::EncodeRequest("0123456789abcdef0123456789abcdef", "SendMessage", args), "another token"},
        {"velmora-bridge://call/" + token + "?%7B%22m%22%3A1%7D", "no method text"},
        {"velmora-bridge://call/" + token + "?%7B%22m%22%3A%22x%22%2C%22a%22%3A%7B%7D%7D", "arguments no array"},
        {"velmora-bridge://call/" + token + "?%7", "cut escape"},
        {"https://call/" + token + "?x", "another scheme"},
    };
    for (const Case& test : refused)
        EXPECT_FALSE(CPageBridgeProtocol::DecodeRequest(test.uri, token, method, decoded)) << test.why;
    EXPECT_FALSE(CPageBridgeProtocol::DecodeRequest(uri, "", method, decoded)) << "an empty token";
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
