#pragma once

#include <json/json.h>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <httplib.h>

class CInventoryData;
class CStateStore;
class CTestServer;

// The tag service of the hotel tags (URL id 43) and the agency tags (URL id 44):
//
//   POST /vr-scripts/api/hoteltags.php?SID=..&ressource=load
//        body {"agencytags": ages, "commented_hotels": age, "hoteltags": ages}, ages being
//        {"defined_tags": n, "icons": n, "taggings": n, "tags": n}; answers
//        {"agencytags": update, "hoteltags": update} with each store's changes after its ages
//   POST /vr-scripts/api/<store>.php?SID=..&ressource=update_taggings
//        body {"add": [{"iff": h, "tag": t or [t..]}], "del": [...], "iff": .., "region": r};
//        answers [] (the change is kept)
//   POST /vr-scripts/api/<store>.php?SID=..&ressource=update_defined_tags
//        body {"defined": [{"tag_id", "image_id"}], "icons": [{"id", "d", "n"}], "order": [..],
//        "tags": [{"id", "t"}]}; answers {"icons": [{"tmp", "new"}], "tags": [{"tmp", "new"}]}
//   The login's inventory line "hoteltags=" carries both stores' updates for the ages of the
//   inventory query's "changed_after[<store>][<kind>]" parameters, and "commented_hotels" of
//   server/data/inventory/hoteltags.json.
//
// An update is whole ("full_update": true, every tag, icon and tagging) for an age of 0 or one
// the server did not hand out; else it holds the changes after the age (deleted tags and icons
// with null). Every change the service keeps takes the next "last_change" number. Answers are
// "Content-Type: application/json". Faults may be armed per resource under the job key
// "<path>#<ressource>"; SetForcedAnswer answers a resource with a text of the test's choice.
//
// Fixtures: server/data/tags/hoteltags.json and agencytags.json (generate.py), tagging hotels
// of the search fixture. With a state folder (CStateStore "tags") both stores, their change
// numbers included, are written after each change and read back at the next start.
class CTagService
{
public:
    using Id = unsigned;

    explicit CTagService(const CTestServer& server);

    // The update object of a store ("hoteltags", "agencytags") for a client's ages.
    Json::Value UpdateFor(const std::string& store, const Json::Value& ages) const;
    // The JSON of the inventory line "hoteltags=" for the query's ages.
    std::string LoginLine(const httplib::Request& request) const;
    void Handle(const std::string& store, const httplib::Request& request, httplib::Response& response);

    // The index of commented hotels for a session and the client's age (the comment service);
    // nothing for a session it does not know. Without one, the fixture's index is sent.
    using CommentedHotelsSource = std::function<std::optional<Json::Value>(const std::string& sessionId, int age)>;
    void SetCommentedHotelsSource(CommentedHotelsSource source);

    // Tests: the answer of every request for `resource` until called with nothing.
    void SetForcedAnswer(const std::string& resource, std::optional<std::string> answer);
    // Tests: the tags of a hotel as the service holds them.
    std::set<Id> HotelTags(const std::string& store, Id hotel) const;
    // Tests: renames a tag (a change the next update carries).
    void RenameTag(const std::string& store, Id tag, const std::string& text);
    std::vector<std::pair<Id, Id>> DefinedTags(const std::string& store) const;

private:
    struct STag
    {
        std::string text;
        bool readOnly = false;
        int changed = 0;
        bool deleted = false;
    };
    struct SIcon
    {
        std::string base64;
        int changed = 0;
        bool deleted = false;
    };
    struct STaggingChange
    {
        int serial = 0;
        bool add = true;
        Id region = 0;
        Id hotel = 0;
        Id tag = 0;
    };
    struct SHotel
    {
        Id region = 0;
        std::set<Id> tags;
    };
    struct SStore
    {
        int base = 0;
        int serial = 0;
        std::map<Id, STag> tags;
        std::map<Id, SIcon> icons;
        std::vector<std::pair<Id, Id>> defined;
        int definedChanged = 0;
        std::map<Id, SHotel> hotels;
        std::vector<STaggingChange> taggingLog;
        Id nextId = 1000;
    };

    // The stores as the state document holds them, and back.
    static Json::Value StateOf(const SStore& store);
    static SStore StoreOf(const Json::Value& document);
    void SaveLocked() const;

    Json::Value UpdateForLocked(const std::string& store, const Json::Value& ages) const;
    SStore Load(const CTestServer& server, const std::string& name) const;
    bool IsPartial(const SStore& store, int age) const { return age >= store.base && age <= store.serial; }
    Json::Value TagsPart(const SStore& store, int age) const;
    Json::Value IconsPart(const SStore& store, int age) const;
    Json::Value DefinedPart(const SStore& store, int age) const;
    Json::Value TaggingsPart(const SStore& store, int age) const;
    Json::Value UpdateTaggings(SStore& store, const Json::Value& body);
    Json::Value UpdateDefinedTags(SStore& store, const Json::Value& body);
    void Tag(SStore& store, bool add, Id region, Id hotel, Id tag);

    std::shared_ptr<const CStateStore> m_state;
    mutable std::mutex m_mutex;
    std::map<std::string, SStore> m_stores;
    Json::Value m_commentedHotels;
    CommentedHotelsSource m_commentedHotelsSource;
    std::map<std::string, std::string> m_forcedAnswers;
};

// Registers the two service paths and hands the inventory its "hoteltags=" line.
std::shared_ptr<CTagService> RegisterTagEndpoints(CTestServer& server, CInventoryData& inventory);
