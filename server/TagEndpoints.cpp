/*
 * Serves two tag stores to clients that keep their own copy and ask for what changed after the
 * change number they last saw. A store starts from its fixture or the saved state, and each change
 * raises its serial and stamps what it touched. The update parts compare those stamps with the
 * client's age and send the differences or everything. Handle covers the service requests and
 * LoginLine the same data at login; m_mutex guards the stores, and methods ending in Locked expect
 * the caller to hold it.
 */
#include "server/TagEndpoints.h"

#include <stdexcept>

#include "server/InventoryEndpoints.h"
#include "server/TestServer.h"

namespace {

constexpr const char* kStores[] = {"hoteltags", "agencytags"};
constexpr const char* kJson = "application/json";
constexpr const char* kStateName = "tags";

std::string PathOf(const std::string& store)
{
    return "/vr-scripts/api/" + store + ".php";
}

Json::Value Parse(const std::string& text)
{
    Json::Value root;
    Json::CharReaderBuilder builder;
    std::string errors;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    if (!reader->parse(text.data(), text.data() + text.size(), &root, &errors))
        return Json::Value();
    return root;
}

std::string Write(const Json::Value& value)
{
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    builder["emitUTF8"] = true;
    return Json::writeString(builder, value);
}

// Anything but an integer member counts as age 0, be it missing or a string such as "7". The
// object test comes first because jsoncpp throws on a name lookup in an array or a number.
int AgeOf(const Json::Value& ages, const char* kind)
{
    return ages.isObject() && ages[kind].isInt() ? ages[kind].asInt() : 0;
}

}  // namespace

CTagService::CTagService(const CTestServer& server)
    : m_state(server.State())
{
    // The fixtures are loaded before the restore to give it something to fall back on: a state
    // document that lacks one store keeps that store's fixture, and one that does not fit leaves
    // both.
    for (const char* store : kStores)
        m_stores[store] = Load(server, store);
    m_state->Restore(kStateName, [this](const Json::Value& document) {
        // Builds into a local map, since StoreOf may throw on a wrong type; m_stores is replaced
        // only after both stores have converted.
        std::map<std::string, SStore> stores;
        for (const char* store : kStores)
            stores[store] = document.isMember(store) ? StoreOf(document[store]) : m_stores[store];
        m_stores = std::move(stores);
    });
    if (std::optional<std::string> line = server.ReadDataFile("inventory/hoteltags.json"))
        m_commentedHotels = Parse(*line)["commented_hotels"];
}

// Builds a store whose entries all carry the fixture's serial as their change number. With serial
// 5, base is 5 too, so a client of age 5 gets no tags, while one of age 4 lies below base and gets
// everything. A missing file throws and ends the construction of the service.
CTagService::SStore CTagService::Load(const CTestServer& server, const std::string& name) const
{
    const std::optional<std::string> text = server.ReadDataFile("tags/" + name + ".json");
    if (!text)
        throw std::runtime_error("tag fixture missing: " + name);
    const Json::Value fixture = Parse(*text);
    SStore store;
    // nextId keeps its default of 1000, so fixture ids must stay below it, or a new tag or icon
    // could overwrite one.
    store.base = store.serial = fixture["serial"].asInt();
    for (const Json::Value& tag : fixture["tags"])
        store.tags[tag["id"].asUInt()] = STag{tag["text"].asString(), tag["readonly"].asBool(), store.base, false};
    for (const Json::Value& icon : fixture["icons"])
        store.icons[icon["id"].asUInt()] = SIcon{icon["icon"].asString(), store.base, false};
    for (const Json::Value& pair : fixture["defined_tags"])
        store.defined.emplace_back(pair["tag_id"].asUInt(), pair["icon_id"].asUInt());
    store.definedChanged = store.base;
    const Json::Value& taggings = fixture["taggings"];
    for (const std::string& region : taggings.getMemberNames()) {
        for (const std::string& hotel : taggings[region].getMemberNames()) {
            SHotel& entry = store.hotels[static_cast<Id>(std::stoul(hotel))];
            entry.region = static_cast<Id>(std::stoul(region));
            for (const Json::Value& tag : taggings[region][hotel])
                entry.tags.insert(tag.asUInt());
        }
    }
    return store;
}

// ---------------------------------------------------------------- kept state

Json::Value CTagService::StateOf(const SStore& store)
{
    // Writes the fields that StoreOf reads, under the same names, so the two must change together.
    // The base and the tagging log are kept as well: after a restart, an age handed out before it
    // can still be answered with differences.
    Json::Value document(Json::objectValue);
    document["base"] = store.base;
    document["serial"] = store.serial;
    document["next_id"] = store.nextId;
    document["defined_changed"] = store.definedChanged;
    Json::Value& tags = document["tags"] = Json::Value(Json::arrayValue);
    for (const auto& [id, tag] : store.tags) {
        Json::Value entry(Json::objectValue);
        entry["id"] = id;
        entry["text"] = tag.text;
        entry["readonly"] = tag.readOnly;
        entry["changed"] = tag.changed;
        entry["deleted"] = tag.deleted;
        tags.append(entry);
    }
    Json::Value& icons = document["icons"] = Json::Value(Json::arrayValue);
    for (const auto& [id, icon] : store.icons) {
        Json::Value entry(Json::objectValue);
        entry["id"] = id;
        entry["icon"] = icon.base64;
        entry["changed"] = icon.changed;
        entry["deleted"] = icon.deleted;
        icons.append(entry);
    }
    Json::Value& defined = document["defined"] = Json::Value(Json::arrayValue);
    for (const auto& [tag, icon] : store.defined) {
        Json::Value pair(Json::arrayValue);
        pair.append(tag);
        pair.append(icon);
        defined.append(pair);
    }
    Json::Value& hotels = document["hotels"] = Json::Value(Json::arrayValue);
    for (const auto& [id, hotel] : store.hotels) {
        Json::Value entry(Json::objectValue);
        entry["id"] = id;
        entry["region"] = hotel.region;
        entry["tags"] = Json::Value(Json::arrayValue);
        for (const Id tag : hotel.tags)
            entry["tags"].append(tag);
        hotels.append(entry);
    }
    Json::Value& log = document["tagging_log"] = Json::Value(Json::arrayValue);
    for (const STaggingChange& change : store.taggingLog) {
        Json::Value entry(Json::objectValue);
        entry["serial"] = change.serial;
        entry["add"] = change.add;
        entry["region"] = change.region;
        entry["hotel"] = change.hotel;
        entry["tag"] = change.tag;
        log.append(entry);
    }
    return document;
}

// Missing members read as null, which converts to 0, false or an empty list, whereas a member of
// the wrong type throws and makes the restore fail as a whole.
CTagService::SStore CTagService::StoreOf(const Json::Value& document)
{
    SStore store;
    store.base = document["base"].asInt();
    store.serial = document["serial"].asInt();
    store.nextId = document["next_id"].asUInt();
    store.definedChanged = document["defined_changed"].asInt();
    for (const Json::Value& tag : document["tags"])
        store.tags[tag["id"].asUInt()] =
            STag{tag["text"].asString(), tag["readonly"].asBool(), tag["changed"].asInt(), tag["deleted"].asBool()};
    for (const Json::Value& icon : document["icons"])
        store.icons[icon["id"].asUInt()] =
            SIcon{icon["icon"].asString(), icon["changed"].asInt(), icon["deleted"].asBool()};
    for (const Json::Value& pair : document["defined"])
        store.defined.emplace_back(pair[0].asUInt(), pair[1].asUInt());
    for (const Json::Value& hotel : document["hotels"]) {
        SHotel& entry = store.hotels[hotel["id"].asUInt()];
        entry.region = hotel["region"].asUInt();
        for (const Json::Value& tag : hotel["tags"])
            entry.tags.insert(tag.asUInt());
    }
    for (const Json::Value& change : document["tagging_log"])
        store.taggingLog.push_back({change["serial"].asInt(), change["add"].asBool(), change["region"].asUInt(),
            change["hotel"].asUInt(), change["tag"].asUInt()});
    return store;
}

// Needs m_mutex held, so that the document shows both stores at one moment and saves cannot
// overtake each other. Both stores are written, whichever of them changed.
void CTagService::SaveLocked() const
{
    if (!m_state->IsKept())
        return;
    Json::Value document(Json::objectValue);
    for (const auto& [name, store] : m_stores)
        document[name] = StateOf(store);
    m_state->Save(kStateName, document);
}

// ---------------------------------------------------------------- updates

Json::Value CTagService::TagsPart(const SStore& store, int age) const
{
    // An age within base..serial gets differences, any other the whole set. With base 5 and serial
    // 8, age 6 brings the entries changed at 7 and 8, while age 3 or 9 brings everything.
    const bool partial = IsPartial(store, age);
    Json::Value part(Json::objectValue);
    part["last_change"] = store.serial;
    part["full_update"] = !partial;
    part["data"] = Json::Value(Json::arrayValue);
    for (const auto& [id, tag] : store.tags) {
        // In a partial update deleted tags must pass, as the null text below is how the client
        // learns of them; a whole update leaves them out.
        if (partial ? tag.changed <= age : tag.deleted)
            continue;
        Json::Value entry(Json::objectValue);
        entry["id"] = id;
        entry["text"] = tag.deleted ? Json::Value() : Json::Value(tag.text);
        entry["readonly"] = tag.readOnly;
        part["data"].append(entry);
    }
    return part;
}

Json::Value CTagService::IconsPart(const SStore& store, int age) const
{
    const bool partial = IsPartial(store, age);
    Json::Value part(Json::objectValue);
    part["last_change"] = store.serial;
    part["full_update"] = !partial;
    part["data"] = Json::Value(Json::arrayValue);
    for (const auto& [id, icon] : store.icons) {
        if (partial ? icon.changed <= age : icon.deleted)
            continue;
        Json::Value entry(Json::objectValue);
        entry["id"] = id;
        entry["icon"] = icon.deleted ? Json::Value() : Json::Value(icon.base64);
        part["data"].append(entry);
    }
    return part;
}

Json::Value CTagService::DefinedPart(const SStore& store, int age) const
{
    Json::Value part(Json::objectValue);
    part["last_change"] = store.serial;
    // This list is not sent as differences: data is null when nothing changed after the age, and
    // otherwise the complete list in its order, even if one pair changed.
    if (IsPartial(store, age) && store.definedChanged <= age)
        return part["data"] = Json::Value(), part;
    part["data"] = Json::Value(Json::arrayValue);
    for (const auto& [tag, icon] : store.defined) {
        Json::Value entry(Json::objectValue);
        entry["tag_id"] = tag;
        entry["icon_id"] = icon;
        part["data"].append(entry);
    }
    return part;
}

Json::Value CTagService::TaggingsPart(const SStore& store, int age) const
{
    // A whole update is built from the current hotels, a partial one by replaying taggingLog,
    // since a hotel's tag set does not tell when a tag came or went.
    const bool partial = IsPartial(store, age);
    Json::Value part(Json::objectValue);
    part["last_change"] = store.serial;
    part["full_update"] = !partial;
    Json::Value add(Json::objectValue);
    Json::Value del(Json::objectValue);
    if (!partial) {
        for (const auto& [hotel, entry] : store.hotels) {
            Json::Value& tags = add[std::to_string(entry.region)][std::to_string(hotel)];
            tags = Json::Value(Json::arrayValue);
            for (const Id tag : entry.tags)
                tags.append(tag);
        }
    } else {
        for (const STaggingChange& change : store.taggingLog) {
            if (change.serial <= age)
                continue;
            // Additions are grouped by region and hotel, removals by hotel alone. The first append
            // turns a fresh null member into an array.
            if (change.add)
                add[std::to_string(change.region)][std::to_string(change.hotel)].append(change.tag);
            else
                del[std::to_string(change.hotel)].append(change.tag);
        }
    }
    part["add"] = add;
    part["del"] = del;
    return part;
}

// The locking entrance to UpdateForLocked. Handle already holds m_mutex, which is not recursive,
// and so must call the other one.
Json::Value CTagService::UpdateFor(const std::string& name, const Json::Value& ages) const
{
    std::lock_guard lock(m_mutex);
    return UpdateForLocked(name, ages);
}

Json::Value CTagService::UpdateForLocked(const std::string& name, const Json::Value& ages) const
{
    const SStore& store = m_stores.at(name);
    Json::Value update(Json::objectValue);
    update["tags"] = TagsPart(store, AgeOf(ages, "tags"));
    update["icons"] = IconsPart(store, AgeOf(ages, "icons"));
    update["defined_tags"] = DefinedPart(store, AgeOf(ages, "defined_tags"));
    update["taggings"] = TaggingsPart(store, AgeOf(ages, "taggings"));
    return update;
}

std::string CTagService::LoginLine(const httplib::Request& request) const
{
    Json::Value line(Json::objectValue);
    for (const char* store : kStores) {
        Json::Value ages(Json::objectValue);
        for (const char* kind : {"icons", "tags", "taggings", "defined_tags"}) {
            const std::string key = std::string("changed_after[") + store + "][" + kind + "]";
            ages[kind] = request.has_param(key) ? std::atoi(request.get_param_value(key).c_str()) : 0;
        }
        // UpdateFor takes the lock itself for each store, so m_mutex may be locked only after this
        // loop; locking it earlier would deadlock.
        line[store] = UpdateFor(store, ages);
    }
    const std::string key = "changed_after[commented_hotels]";
    const int age = request.has_param(key) ? std::atoi(request.get_param_value(key).c_str()) : 0;
    std::lock_guard lock(m_mutex);
    std::optional<Json::Value> commented;
    // The source runs under the lock and must not call back into a locking method of this service.
    // When it returns nothing, the fixture's index is used, unlike in Handle, which then leaves
    // the member out.
    if (m_commentedHotelsSource)
        commented = m_commentedHotelsSource(request.get_param_value("SID"), age);
    if (commented)
        line["commented_hotels"] = *commented;
    else if (!m_commentedHotels.isNull())
        line["commented_hotels"] = m_commentedHotels;
    return Write(line);
}

// ---------------------------------------------------------------- changes

void CTagService::Tag(SStore& store, bool add, Id region, Id hotel, Id tag)
{
    // The region comes from the request only for a hotel that has neither tags nor a region;
    // otherwise the stored one stays and also goes into the log.
    SHotel& entry = store.hotels[hotel];
    if (entry.tags.empty() && entry.region == 0)
        entry.region = region;
    // The results of insert and erase tell whether the set really changed. A repeated add or the
    // removal of an absent tag takes no number and no log entry; with serial 8, a real change
    // becomes 9 in both store and log.
    if (add ? !entry.tags.insert(tag).second : entry.tags.erase(tag) == 0)
        return;
    store.taggingLog.push_back({++store.serial, add, entry.region, hotel, tag});
}

// Additions run before removals, so a tag named for the same hotel in both lists ends up removed.
// An entry may carry one tag id or an array of them.
Json::Value CTagService::UpdateTaggings(SStore& store, const Json::Value& body)
{
    const Id region = body["region"].asUInt();
    for (const bool add : {true, false}) {
        for (const Json::Value& entry : body[add ? "add" : "del"]) {
            const Json::Value& tags = entry["tag"];
            if (tags.isArray()) {
                for (const Json::Value& tag : tags)
                    Tag(store, add, region, entry["iff"].asUInt(), tag.asUInt());
            } else {
                Tag(store, add, region, entry["iff"].asUInt(), tags.asUInt());
            }
        }
    }
    return Json::Value(Json::arrayValue);
}

// New icons and tags arrive with temporary ids; each gets the store's next id, and the answer
// pairs the two. With nextId at 1000, one icon and one tag become 1000 and 1001, as both draw from
// one counter. They must be registered before the defined list is read, since its entries may
// refer to temporary ids.
Json::Value CTagService::UpdateDefinedTags(SStore& store, const Json::Value& body)
{
    const int serial = ++store.serial;
    Json::Value answer(Json::objectValue);
    answer["tags"] = Json::Value(Json::arrayValue);
    answer["icons"] = Json::Value(Json::arrayValue);
    std::map<Id, Id> icons;
    for (const Json::Value& icon : body["icons"]) {
        const Id id = store.nextId++;
        icons[icon["id"].asUInt()] = id;
        store.icons[id] = SIcon{icon["d"].asString(), serial, false};
        Json::Value pair(Json::objectValue);
        pair["tmp"] = icon["id"];
        pair["new"] = id;
        answer["icons"].append(pair);
    }
    std::map<Id, Id> tags;
    for (const Json::Value& tag : body["tags"]) {
        const Id id = store.nextId++;
        tags[tag["id"].asUInt()] = id;
        store.tags[id] = STag{tag["t"].asString(), false, serial, false};
        Json::Value pair(Json::objectValue);
        pair["tmp"] = tag["id"];
        pair["new"] = id;
        answer["tags"].append(pair);
    }
    // An id that did not come as new in this request is taken as a permanent one and passes
    // unchanged.
    const auto mapped = [](const std::map<Id, Id>& ids, Id id) {
        const auto entry = ids.find(id);
        return entry == ids.end() ? id : entry->second;
    };
    std::map<Id, Id> defined(store.defined.begin(), store.defined.end());
    for (const Json::Value& entry : body["defined"]) {
        const Id tag = mapped(tags, entry["tag_id"].asUInt());
        // A null image_id withdraws the tag: it leaves the defined list and is taken from each
        // hotel that has it, through Tag, so that partial updates report the removals. Tag adds no
        // hotel here, so the loop stays valid.
        if (entry["image_id"].isNull()) {
            defined.erase(tag);
            for (auto& [hotel, hotelEntry] : store.hotels) {
                if (hotelEntry.tags.contains(tag))
                    Tag(store, false, hotelEntry.region, hotel, tag);
            }
        } else {
            defined[tag] = mapped(icons, entry["image_id"].asUInt());
        }
    }
    store.defined.clear();
    // The order list decides the result: a defined tag it does not name is dropped, and an id in
    // it that is not defined is skipped.
    for (const Json::Value& id : body["order"]) {
        const Id tag = mapped(tags, id.asUInt());
        if (defined.contains(tag))
            store.defined.emplace_back(tag, defined[tag]);
    }
    // Takes the current serial, which removed taggings may have raised since the top. If the
    // request drew 11 and two hotels lost a tag at 12 and 13, definedChanged is 13.
    store.definedChanged = store.serial;
    return answer;
}

// Holds m_mutex from the first check to the save. The order of checks matters: a forced answer
// wins even without a session, then a missing SID gives 403, and an unknown resource or a body
// that is no object ends in 400.
void CTagService::Handle(const std::string& name, const httplib::Request& request, httplib::Response& response)
{
    const std::string resource = request.get_param_value("ressource");
    std::lock_guard lock(m_mutex);
    if (const auto forced = m_forcedAnswers.find(resource); forced != m_forcedAnswers.end()) {
        response.set_content(forced->second, kJson);
        return;
    }
    if (request.get_param_value("SID").empty()) {
        response.status = 403;
        response.set_content(R"({"error":"no session"})", kJson);
        return;
    }
    const Json::Value body = Parse(request.body);
    SStore& store = m_stores.at(name);
    if (resource == "load" && body.isObject()) {
        Json::Value answer(Json::objectValue);
        // A load answers for the stores named in the body, not for the one in the URL.
        for (const char* each : kStores) {
            if (body.isMember(each))
                answer[each] = UpdateForLocked(each, body[each]);
        }
        if (body.isMember("commented_hotels") && m_commentedHotelsSource) {
            const std::optional<Json::Value> commented =
                m_commentedHotelsSource(request.get_param_value("SID"), body["commented_hotels"].asInt());
            if (commented)
                answer["commented_hotels"] = *commented;
        }
        response.set_content(Write(answer), kJson);
    } else if (resource == "update_taggings" && body.isObject()) {
        response.set_content(Write(UpdateTaggings(store, body)), kJson);
        SaveLocked();
    } else if (resource == "update_defined_tags" && body.isObject()) {
        response.set_content(Write(UpdateDefinedTags(store, body)), kJson);
        SaveLocked();
    } else {
        response.status = 400;
        response.set_content(R"({"error":"bad request"})", kJson);
    }
}

void CTagService::SetCommentedHotelsSource(CommentedHotelsSource source)
{
    std::lock_guard lock(m_mutex);
    m_commentedHotelsSource = std::move(source);
}

void CTagService::SetForcedAnswer(const std::string& resource, std::optional<std::string> answer)
{
    std::lock_guard lock(m_mutex);
    // Only nullopt lifts the override; an empty string is an answer like any other.
    if (answer)
        m_forcedAnswers[resource] = std::move(*answer);
    else
        m_forcedAnswers.erase(resource);
}

std::set<CTagService::Id> CTagService::HotelTags(const std::string& store, Id hotel) const
{
    std::lock_guard lock(m_mutex);
    const SStore& entry = m_stores.at(store);
    const auto found = entry.hotels.find(hotel);
    return found == entry.hotels.end() ? std::set<Id>{} : found->second.tags;
}

void CTagService::RenameTag(const std::string& store, Id tag, const std::string& text)
{
    std::lock_guard lock(m_mutex);
    SStore& entry = m_stores.at(store);
    // An unknown id creates the tag here. The new serial is what makes partial updates include it.
    entry.tags[tag].text = text;
    entry.tags[tag].changed = ++entry.serial;
    SaveLocked();
}

std::vector<std::pair<CTagService::Id, CTagService::Id>> CTagService::DefinedTags(const std::string& store) const
{
    std::lock_guard lock(m_mutex);
    return m_stores.at(store).defined;
}

std::shared_ptr<CTagService> RegisterTagEndpoints(CTestServer& server, CInventoryData& inventory)
{
    // The lambdas below each hold the shared pointer, so the service lives on while one of them
    // does, even if the caller drops the result.
    auto service = std::make_shared<CTagService>(server);
    for (const char* store : kStores) {
        const std::string path = PathOf(store);
        server.OnAny(
            path, [service, name = std::string(store)](const httplib::Request& request, httplib::Response& response) {
                service->Handle(name, request, response);
            });
        // Gives loads and updates of one path separate keys, for example
        // "/vr-scripts/api/hoteltags.php#load".
        server.SetJobKeyOf(path,
            [path](const httplib::Request& request) { return path + "#" + request.get_param_value("ressource"); });
    }
    inventory.SetHotelTagsSource([service](const httplib::Request& request) { return service->LoginLine(request); });
    return service;
}
