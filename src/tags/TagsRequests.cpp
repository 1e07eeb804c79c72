// Sending a store's edits to the tag service. Each operation sends synchronously on the UI
// thread; the local data changes only when the server has accepted the change, and the
// operation then reads the store back to tell whether the wanted state was reached.

#include <algorithm>
#include <iterator>

#include "net/Base64.h"
#include "net/InternetSessionManager.h"
#include "platform/CodePage.h"
#include "tags/Tags.h"
#include "tags/UpdateDefTagsReq.h"
#include "tags/UpdateTaggingReq.h"
#include "tags/UpdateTaggingsReq.h"

namespace korvell::basetags {

namespace {

// Set difference; both inputs are sorted, as set_difference demands. {1, 2, 3} minus {2, 5} gives
// {1, 3}.
std::set<ITags::Id> Minus(const std::set<ITags::Id>& from, const std::set<ITags::Id>& taken)
{
    std::set<ITags::Id> rest;
    std::set_difference(from.begin(), from.end(), taken.begin(), taken.end(), std::inserter(rest, rest.end()));
    return rest;
}

}  // namespace

// Returns false, with body untouched, if there is nothing to send. Tags that lose their definition
// are added to affected, which is not cleared here.
bool ITags::BuildDefinedTagsRequest(std::string& body, std::set<Id>& affected) const
{
    CReadLockGuard guard(m_lock, true);
    Json::Value request(Json::objectValue);
    bool send = false;
    if (HasUnsavedChanges()) {
        Json::Value order(Json::arrayValue);
        // The whole order is sent, not just the swaps.
        for (const Id tag : m_order)
            order.append(Json::UInt(tag));
        request["order"] = order;

        Json::Value tags(Json::arrayValue);
        for (const Id tag : m_temporaryTags) {
            const auto text = m_tags.find(tag);
            // A tag that was defined and undefined again before saving keeps its temporary id but
            // is not sent.
            if (text == m_tags.end() || !m_defined.contains(tag))
                continue;
            Json::Value entry(Json::objectValue);
            entry["id"] = Json::UInt(tag);
            entry["t"] = WideToUtf8(text->second);
            tags.append(entry);
        }
        request["tags"] = tags;

        // The state the server last confirmed: the defined tags with the log undone.
        std::map<Id, Id> baseline = m_defined;
        // Going backwards lets the oldest value win: an icon changed from 1 to 2 and then to 3 has
        // logged 1 and 2, so the baseline gets 2 first and ends with 1.
        for (auto change = m_changeLog.rbegin(); change != m_changeLog.rend(); ++change) {
            if (change->kind == CTagChange::Define)
                baseline.erase(change->first);
            else if (change->kind == CTagChange::Undefine || change->kind == CTagChange::ChangeIcon)
                baseline[change->first] = change->second;
        }
        Json::Value defined(Json::arrayValue);
        for (const auto& [tag, icon] : baseline) {
            if (m_defined.contains(tag))
                continue;
            Json::Value entry(Json::objectValue);
            entry["tag_id"] = Json::UInt(tag);
            // A null image marks a tag that is no longer defined.
            entry["image_id"] = Json::Value::null;
            defined.append(entry);
            affected.insert(tag);
        }
        for (const auto& [tag, icon] : m_defined) {
            const auto before = baseline.find(tag);
            // Tags whose icon equals the baseline are left out, so only new definitions and
            // changed icons are sent.
            if (before != baseline.end() && before->second == icon)
                continue;
            Json::Value entry(Json::objectValue);
            entry["tag_id"] = Json::UInt(tag);
            // This may be a temporary icon id; the icons list below then has an entry with the
            // same id and the image data.
            entry["image_id"] = Json::UInt(icon);
            defined.append(entry);
        }
        request["defined"] = defined;
        send = true;
    }
    // Stands outside the block above because an added icon alone does not count in
    // HasUnsavedChanges.
    if (!m_pendingIcons.empty()) {
        Json::Value icons(Json::arrayValue);
        for (const auto& [icon, pending] : m_pendingIcons) {
            std::string data;
            Base64Encode(pending.png, data, false);
            Json::Value entry(Json::objectValue);
            entry["id"] = Json::UInt(icon);
            entry["d"] = data;
            entry["n"] = WideToUtf8(pending.name);
            icons.append(entry);
        }
        request["icons"] = icons;
        send = true;
    }
    if (!send)
        return false;
    body = CTagsRequestBase::JsonBody(request);
    return true;
}

bool ITags::SaveDefinedTags()
{
    std::string body;
    std::set<Id> affected;
    // With nothing to send, no request is made and the checks below decide at once.
    if (BuildDefinedTagsRequest(body, affected)) {
        auto* request = new CUpdateDefTagsReq(*this, affected);
        request->SetBody(body);
        CInternetSessionManager::Instance().SendRequest(request);
    }
    // Icons waiting for the server count as unsaved too: a failed upload of icons alone fails.
    return !HasUnsavedChanges() && !HasNewIcons();
}

bool ITags::UpdateTagging(const std::set<Id>& wanted, Id region, Id hotel)
{
    std::set<Id> current;
    GetObjectTags(current, hotel);
    if (current == wanted)
        return true;
    // Only the differences are sent: with 1 and 2 set and 2 and 3 wanted, 3 is added and 1
    // removed.
    auto* request = new CUpdateTaggingReq(*this, Minus(wanted, current), Minus(current, wanted), region, hotel);
    request->SetBody(request->Body());
    CInternetSessionManager::Instance().SendRequest(request);

    // SendRequest's result is not used here. The store is read again instead, so a request that
    // changed nothing gives false.
    std::set<Id> after;
    GetObjectTags(after, hotel);
    return after == wanted;
}

bool ITags::UpdateTaggings(const std::map<Id, int>& states, Id region, const std::set<Id>& hotels)
{
    std::map<Id, std::pair<std::set<Id>, std::set<Id>>> plan;  // hotel -> (current, wanted)
    bool anyChange = false;
    for (const Id hotel : hotels) {
        std::set<Id> current;
        GetObjectTags(current, hotel);
        std::set<Id> wanted;
        for (const auto& [tag, state] : states) {
            // A state other than these two removes the tag, and so does leaving a tag out of
            // states. A hotel with 1 and 2, given 1 as KeepWhereSet and 3 as SetOnAll, ends with 1
            // and 3.
            if (state == SetOnAll || (state == KeepWhereSet && current.contains(tag)))
                wanted.insert(tag);
        }
        anyChange = anyChange || wanted != current;
        plan[hotel] = {std::move(current), std::move(wanted)};
    }
    // An empty set of hotels ends here too and counts as success.
    if (!anyChange)
        return true;

    CUpdateTaggingsReq::Changes changes;
    for (const auto& [hotel, state] : plan) {
        std::set<Id> added = Minus(state.second, state.first);
        std::set<Id> removed = Minus(state.first, state.second);
        // Hotels that already have the wanted tags are left out of the request.
        if (!added.empty() || !removed.empty())
            changes[hotel] = {std::move(added), std::move(removed)};
    }
    auto* request = new CUpdateTaggingsReq(*this, std::move(changes), region);
    request->SetBody(request->Body());
    CInternetSessionManager::Instance().SendRequest(request);

    // Checks against the plan, as the changes were moved into the request. One hotel that differs
    // is enough for false, even if others have reached their state.
    for (const auto& [hotel, state] : plan) {
        std::set<Id> after;
        GetObjectTags(after, hotel);
        if (after != state.second)
            return false;
    }
    return true;
}

}  // namespace korvell::basetags
