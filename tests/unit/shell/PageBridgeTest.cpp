// The program's answers to the calls of a page's window.external.
#include "shell/PageBridge.h"

#include "shell/PageBridgeProtocol.h"

#include <gtest/gtest.h>

namespace {

struct SRecordingClient : IPageBridgeClient
{
    bool IsBridgeAllowed() const override { return allowed; }
    bool OnBridgeCall(const std::string& method, const Json::Value& args, Json::Value& result) override
    {
        calls.push_back(method);
        if (method != "GetVersion")
            return false;
        result = args[0].asString() + "-5.5";
        return true;
    }

    bool allowed = true;
    std::vector<std::string> calls;
};

TEST(PageBridge, OnlyAWellFormedCallOfAnAllowedPageReachesTheProgram)
{
    const std::string token = "00112233445566778899aabbccddeeff";
    Json::Value args(Json::arrayValue);
    args.append("v");
    const std::string call = CPageBridgeProtocol::EncodeRequest(token, "GetVersion", args);

    struct Case
    {
        const char* what;
        std::string uri;
        bool allowed;
        int status;
        const char* body;
        size_t calls;
    };
    const Case cases[] = {
        {"a known method", call, true, 200, R"({"ok":true,"result":"v-5.5"})", 1},
        {"an unknown method", CPageBridgeProtocol::EncodeRequest(token, "Nothing", args), true, 200, R"({"ok":false})", 1},
        {"a page that may not use the bridge", call, false, 403, R"({"ok":false})", 0},
        {"another token", CPageBridgeProtocol::EncodeRequest("ffeeddccbbaa99887766554433221100", "GetVersion", args),
            true, 403, R"({"ok":false})", 0},
        {"no call at all", "velmora-bridge://call/" + token + "?%7", true, 403, R"({"ok":false})", 0},
    };
    for (const Case& test : cases) {
        SRecordingClient client;
        client.allowed = test.allowed;
        CPageBridge bridge(client, {}, token);
        std::string body;
        EXPECT_EQ(bridge.Answer(test.uri, body), test.status) << test.what;
        EXPECT_EQ(body, test.body) << test.what;
        EXPECT_EQ(client.calls.size(), test.calls) << test.what;
    }
}

TEST(PageBridge, TheDocumentScriptCallsTheBridgeSchemeWithItsToken)
{
    SRecordingClient client;
    const CPageBridge bridge(client, {"www.velmora.example"}, "feedbeef");
    EXPECT_EQ(bridge.Scheme(), "velmora-bridge");
    const std::string script = bridge.DocumentStartScript();
    EXPECT_NE(script.find("velmora-bridge://call/feedbeef?"), std::string::npos);
    EXPECT_NE(script.find("www.velmora.example"), std::string::npos);
}

}  // namespace
