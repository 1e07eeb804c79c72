// The program's answers to the calls of a page's window.external.
#include "shell/PageBridge.h"

#include "shell/PageBridgeProtocol.h"

#include <gtest/gtest.h>

namespace {

struct SRecordingClient : IPageBridgeClient
{
    bool IsBridgeAllowed() const override { return viewShowsOwnDocument; }
    bool IsOwnOrigin(const std::string& origin) const override { return origin == kOwnOrigin; }
    bool OnBridgeCall(const std::string& method, const Json::Value& args, Json::Value& result) override
    {
        calls.push_back(method);
        if (method != "GetVersion")
            return false;
        result = args[0].asString() + "-5.5";
        return true;
    }

    static constexpr const char* kOwnOrigin = "https://app.velmora.example";
    bool viewShowsOwnDocument = true;
    std::vector<std::string> calls;
};

CPageBridgeProtocol::SRequest Call(const char* method, bool fromTopDocument)
{
    Json::Value args(Json::arrayValue);
    args.append("v");
    return {method, args, fromTopDocument};
}

TEST(PageBridge, OnlyAWellFormedCallOfAnOwnDocumentReachesTheProgram)
{
    const std::string token = "00112233445566778899aabbccddeeff";
    const std::string own = SRecordingClient::kOwnOrigin;
    const std::string top = CPageBridgeProtocol::EncodeRequest(token, Call("GetVersion", true));
    const std::string frame = CPageBridgeProtocol::EncodeRequest(token, Call("GetVersion", false));
    const char* const known = R"({"ok":true,"result":"v-5.5"})";
    const char* const refused = R"({"ok":false})";

    struct Case
    {
        const char* what;
        std::string uri;
        std::string origin;
        bool viewShowsOwnDocument;
        int status;
        const char* body;
        size_t calls;
    };
    const Case cases[] = {
        {"a known method", top, own, true, 200, known, 1},
        {"an unknown method", CPageBridgeProtocol::EncodeRequest(token, Call("Nothing", true)), own, true, 200, refused,
            1},
        // The view has not yet heard of the document whose script calls while it loads.
        {"an own top document before the view names it", top, own, false, 200, known, 1},
        {"an own frame in an own document", frame, own, true, 200, known, 1},
        {"an own frame in a foreign document", frame, own, false, 403, refused, 0},
        {"a foreign top document", top, "https://partner.example", true, 403, refused, 0},
        {"an opaque document", top, "null", true, 403, refused, 0},
        {"no origin named, an own view", top, "", true, 200, known, 1},
        {"no origin named, a foreign view", top, "", false, 403, refused, 0},
        {"another token",
            CPageBridgeProtocol::EncodeRequest("ffeeddccbbaa99887766554433221100", Call("GetVersion", true)), own, true,
            403, refused, 0},
        {"no call at all", "velmora-bridge://call/" + token + "?%7", own, true, 403, refused, 0},
    };
    for (const Case& test : cases) {
        SRecordingClient client;
        client.viewShowsOwnDocument = test.viewShowsOwnDocument;
        CPageBridge bridge(client, {}, token);
        std::string body;
        EXPECT_EQ(bridge.Answer(test.uri, test.origin, body), test.status) << test.what;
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
