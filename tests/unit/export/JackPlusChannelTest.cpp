// The JackPlus service's address from local.services and the request a record becomes.
#include <gtest/gtest.h>

#include "export/JackPlusChannel.h"

namespace {

// Checks how the service address is read from the text of local.services, with a fixed local
// address as fallback, and how a record then becomes a GET or a POST to that address.
TEST(JackPlusAddress, LastNamedHttpLineWins)
{
    // Blanks around "=" and a "#" note are dropped and a missing final slash is added, since the
    // request path is appended directly. An https line does not count, so the default stays.
    const struct
    {
        const wchar_t* text;
        const wchar_t* uri;
    } cases[] = {
        {L"", L"http://localhost:7354/airob/"},
        {L"JackPlus.service.local.http.uri=http://127.0.0.1:9000/jp", L"http://127.0.0.1:9000/jp/"},
        {L"JackPlus.service.local.http.uri = http://h:1/a/ # note", L"http://h:1/a/"},
        {L"JackPlus.service.local.http.uri=https://h/\nother=http://x/", L"http://localhost:7354/airob/"},
        {L"JackPlus.service.local.http.uri=http://a/\r\nJackPlus.service.local.http.uri=http://b/x\r\n",
            L"http://b/x/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CJackPlusChannel::UriFromServices(c.text), c.uri) << c.text;
}

TEST(JackPlusAddress, FormRecordsArePostedOthersQueried)
{
    // A record starting with "xml=" goes unchanged into a POST body; another becomes the query,
    // with ö as the UTF-8 bytes %C3%B6.
    const SJackPlusRequest get = CJackPlusChannel::BuildRequest(L"http://h/airob/", L"a=1&ort=Köln");
    EXPECT_EQ(get.verb, "GET");
    EXPECT_EQ(get.url, "http://h/airob/fill?a=1&ort=K%C3%B6ln");
    const SJackPlusRequest post = CJackPlusChannel::BuildRequest(L"http://h/airob/", L"xml=<A/>");
    EXPECT_EQ(post.verb, "POST");
    EXPECT_EQ(post.url, "http://h/airob/filliris");
    EXPECT_EQ(post.body, "xml=<A/>");
}

}  // namespace
