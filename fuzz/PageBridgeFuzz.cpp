// Calls of the page bridge with the process's own token: any query after
// "velmora-bridge://call/<token>?" decodes to a method, an argument array and where its caller stands, or is refused, and
// every call with a method name that the script side encodes decodes back to what it was.
//   ./build-fuzz/bin/fuzz_PageBridgeFuzz -max_total_time=60

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <json/value.h>

#include "shell/PageBridgeProtocol.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string& token = CPageBridgeProtocol::ProcessToken();
    const std::string query(reinterpret_cast<const char*>(data), size);
    const std::string uri = std::string(CPageBridgeProtocol::Scheme) + "://call/" + token + "?" + query;
    CPageBridgeProtocol::SRequest request;
    if (CPageBridgeProtocol::DecodeRequest(uri, token, request))
        Check(request.args.isArray());
    // Another token never decodes.
    std::string other = token;
    other[0] = other[0] == '0' ? '1' : '0';
    Check(!CPageBridgeProtocol::DecodeRequest(uri, other, request));

    Json::Value sent(Json::arrayValue);
    sent.append(query);
    const bool fromTopDocument = size % 2 == 0;
    CPageBridgeProtocol::SRequest decoded;
    // A call needs a method name: the empty one is refused.
    const bool roundTrip = CPageBridgeProtocol::DecodeRequest(
        CPageBridgeProtocol::EncodeRequest(token, {query, sent, fromTopDocument}), token, decoded);
    Check(roundTrip == !query.empty());
    Check(
        !roundTrip || (decoded.method == query && decoded.args == sent && decoded.fromTopDocument == fromTopDocument));
    return 0;
}
