/*
 * Serves a fixed set of search packages to each user over one GET path, where the action field
 * picks listing, fetching or removing. The handler checks the credential and the user, then asks a
 * CDeskStore that it shares ownership of. The store keeps no packages per user, only the set of
 * users who removed theirs; a mutex guards that set, and it is saved through the state store and
 * read back when the store is built.
 */
#include "server/DeskExchangeEndpoints.h"

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include <json/json.h>

#include "server/BasicAuthorization.h"
#include "server/StateStore.h"
#include "server/TestServer.h"

namespace {

constexpr const char* kPath = "/orvado/spectr/send_packages_spectrane.php";
constexpr const char* kTextType = "text/plain; charset=utf-8";
constexpr const char* kJsonType = "application/json; charset=utf-8";
constexpr const char* kStateName = "desk";

// The members point to string literals, which live as long as the program, so Find can hand out a
// pointer that stays valid after its lock is released.
struct SPackage
{
    const char* id;
    const char* type;
    const char* user;
    const char* name;
    const char* offer;  // the getoffer answer
};

// The offer texts are sent exactly as written and never parsed here, which is how the cut-off JSON
// of 1103 reaches the client. The start and return stamps of 1101 lie 2592000 seconds apart, a
// window of 30 days for a stay of 7 to 14.
const SPackage kPackages[] = {
    // A family of three in an apartment from Cologne, a week in June: criteria that offers of the
    // search world meet (a hotel at Cala d'Or).
    {"1101", "Pauschal", "Jörg Berger", "Mallorca Juni",
        R"({"port":"654","participants":"30;28;7","stars":"4","boardtype":2,"roomtype":7,"HotelBit":0,)"
        R"("price":"2500","operator":"","departureairports":"CGN","destinationairports":"PMI","minduration":7,)"
        R"("maxduration":14,"startdate":"1811844000","returndate":"1814436000"})"},
    {"1102", "Hotel", "Anna Weiß", "Kreta Hotels",
        R"({"port":"653","participants":"30;30","roomtype":"Doppelzimmer","startdate":"morgen"})"},
    {"1103", "Pauschal", "Team Nord", "Defekt", R"({"port":"654","participants":)"},
};

class CDeskStore
{
public:
    // With a state folder the users who removed their packages are kept across restarts.
    explicit CDeskStore(std::shared_ptr<const CStateStore> state)
        : m_state(std::move(state))
    {
        // The set is built aside and moved in at the end, so an exception while reading a document
        // leaves m_removed unchanged. No lock is taken, as no other thread can know the store
        // during construction.
        m_state->Restore(kStateName, [this](const Json::Value& document) {
            std::set<std::string> removed;
            for (const Json::Value& user : document["removed_users"])
                removed.insert(user.asString());
            m_removed = std::move(removed);
        });
    }

    // The user's packages: all until the user deleted them.
    Json::Value List(const std::string& user)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        Json::Value list(Json::arrayValue);
        if (m_removed.count(user) != 0)
            return list;
        for (const SPackage& package : kPackages) {
            Json::Value entry;
            entry["OfferID"] = package.id;
            entry["PackageType"] = package.type;
            entry["Username"] = package.user;
            entry["Bezeichner"] = package.name;
            list.append(entry);
        }
        return list;
    }

    // A user who removed the packages finds none of them, not even by a valid id, so getoffer
    // agrees with the empty offerlist.
    const SPackage* Find(const std::string& user, const std::string& id)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (m_removed.count(user) != 0)
            return nullptr;
        for (const SPackage& package : kPackages) {
            if (id == package.id)
                return &package;
        }
        return nullptr;
    }

    void Remove(const std::string& user)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        // A repeated removal changes nothing and so skips the save.
        if (!m_removed.insert(user).second)
            return;
        // The document holds the whole set, not just the new user, because Restore replaces the
        // set with what it reads. After users 12 and 15 it is {"removed_users":["12","15"]}.
        Json::Value document(Json::objectValue);
        document["removed_users"] = Json::Value(Json::arrayValue);
        for (const std::string& each : m_removed)
            document["removed_users"].append(each);
        // Saving under the lock keeps the writes in the order of the removals; otherwise an older,
        // smaller set could be written last.
        m_state->Save(kStateName, document);
    }

private:
    std::shared_ptr<const CStateStore> m_state;
    std::mutex m_mutex;
    std::set<std::string> m_removed;
};

}  // namespace

// The handler keeps a reference to the server, which must outlive it, and a share of the store,
// which lives as long as the handler.
void RegisterDeskExchangeEndpoints(CTestServer& server)
{
    auto store = std::make_shared<CDeskStore>(server.State());
    server.OnGet(kPath, [&server, store](const httplib::Request& request, httplib::Response& response) {
        // Refusals set no status of their own, so a client has to read the body to tell an error
        // from an answer.
        if (!CarriesBasicCredential(request, server.BasicCredential())) {
            response.set_content("ERROR: 403", kTextType);
            return;
        }
        const std::string user = request.get_param_value("GetUserID");
        if (user == "666") {
            response.set_content("ERROR: unknown user", kTextType);
            return;
        }
        const std::string action = request.get_param_value("action");
        if (action == "offerlist") {
            Json::StreamWriterBuilder writer;
            writer["indentation"] = "";
            writer["emitUTF8"] = true;
            response.set_content(Json::writeString(writer, store->List(user)), kJsonType);
        } else if (action == "getoffer") {
            const SPackage* package = store->Find(user, request.get_param_value("OfferID"));
            if (package == nullptr)
                response.set_content("ERROR: no such offer", kTextType);
            else
                response.set_content(package->offer, kJsonType);
        } else if (action == "removeoffers") {
            // The answer is OK even when the user had removed the packages before.
            store->Remove(user);
            response.set_content("OK", kTextType);
        } else {
            response.set_content("ERROR: unknown action", kTextType);
        }
    });
}
