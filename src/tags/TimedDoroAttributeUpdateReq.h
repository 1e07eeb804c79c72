#pragma once

// The periodic cache-age request: every 30 minutes the ages of all clients (the two tag stores,
// later the hotel comments) go to the hotel tag service ("&ressource=load"); each client takes
// its member of the answer on the request's worker thread.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "tags/TagsRequestBase.h"
#include "tags/TimedUpdateClient.h"

namespace korvell {

class CTimedDoroAttributeUpdateReq : public basetags::CTagsRequestBase
{
public:
    // Each client with the owner of the ages it put into the body.
    using Clients = std::vector<std::pair<ITimedUpdateClient*, std::uint32_t>>;

    // `applied` runs on the worker after the clients have taken the answer.
    CTimedDoroAttributeUpdateReq(basetags::ITags& hotelStore, Clients clients, std::function<void()> applied);

    void OnJson(CHttpFile& file, const Json::Value& root) override;

private:
    Clients m_clients;
    std::function<void()> m_applied;
};

}  // namespace korvell
