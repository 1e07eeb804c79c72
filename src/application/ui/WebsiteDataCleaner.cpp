/*
 * Clears the data of the program's own hosts out of WebKit through one chain of asynchronous
 * calls. StartRun fetches the records, OnFetched sorts out the ones to remove, and RemoveNext and
 * OnRemoved then alternate, one record at a time, until EndRun logs the result and frees the run.
 * The state of a run sits in an SRun, which the cleaner and the pending GLib call both point to.
 * Each callback either starts one further call or ends the run, so an SRun has at most one call
 * outstanding and is deleted once.
 */
#include "application/ui/WebsiteDataCleaner.h"

#include <webkit2/webkit2.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "application/OfferViewApp.h"
#include "net/UrlDirectory.h"
#include "platform/CodePage.h"

namespace {

// Cookies stay: the agent's logins live in them.
constexpr auto kRemovedTypes =
    static_cast<WebKitWebsiteDataTypes>(WEBKIT_WEBSITE_DATA_ALL & ~WEBKIT_WEBSITE_DATA_COOKIES);
// A removal that failed for a reason of its own (ERROR_GEN_FAILURE).
constexpr DWORD kOtherRemovalError = 31;

// Joins the names of the set bits in table order: disk cache and local storage together give "disk
// cache, local storage". A bit without a table entry adds nothing, and no bits give an empty text.
std::wstring KindsOf(WebKitWebsiteDataTypes types)
{
    static const std::pair<WebKitWebsiteDataTypes, const wchar_t*> kNames[] = {
        {WEBKIT_WEBSITE_DATA_MEMORY_CACHE, L"memory cache"},
        {WEBKIT_WEBSITE_DATA_DISK_CACHE, L"disk cache"},
        {WEBKIT_WEBSITE_DATA_OFFLINE_APPLICATION_CACHE, L"application cache"},
        {WEBKIT_WEBSITE_DATA_SESSION_STORAGE, L"session storage"},
        {WEBKIT_WEBSITE_DATA_LOCAL_STORAGE, L"local storage"},
        {WEBKIT_WEBSITE_DATA_WEBSQL_DATABASES, L"WebSQL"},
        {WEBKIT_WEBSITE_DATA_INDEXEDDB_DATABASES, L"IndexedDB"},
        {WEBKIT_WEBSITE_DATA_PLUGIN_DATA, L"plug-in data"},
        {WEBKIT_WEBSITE_DATA_DEVICE_ID_HASH_SALT, L"device id salt"},
        {WEBKIT_WEBSITE_DATA_HSTS_CACHE, L"HSTS"},
        {WEBKIT_WEBSITE_DATA_ITP, L"tracking prevention"},
        {WEBKIT_WEBSITE_DATA_SERVICE_WORKER_REGISTRATIONS, L"service workers"},
        {WEBKIT_WEBSITE_DATA_DOM_CACHE, L"DOM cache"},
    };
    std::wstring kinds;
    for (const auto& [type, name] : kNames) {
        if ((types & type) == 0)
            continue;
        if (!kinds.empty())
            kinds += L", ";
        kinds += name;
    }
    return kinds;
}

// Cookies are reported apart from the rest, since a run leaves them alone: a record holding only
// cookies gets hasCookies, but neither hasOtherData nor any kinds. A null name becomes an empty
// domain.
SBrowserDataRecord RecordOf(WebKitWebsiteData* data)
{
    const auto types = webkit_website_data_get_types(data);
    const char* name = webkit_website_data_get_name(data);
    SBrowserDataRecord record;
    record.domain = Utf8ToWide(name != nullptr ? name : "");
    record.hasCookies = (types & WEBKIT_WEBSITE_DATA_COOKIES) != 0;
    record.hasOtherData = (types & kRemovedTypes) != 0;
    record.kinds = KindsOf(static_cast<WebKitWebsiteDataTypes>(types & kRemovedTypes));
    return record;
}

// Error codes are unique only within their GLib domain, so the domain is compared first. A failure
// from another domain, or one without an error object, gives kOtherRemovalError.
DWORD RemovalErrorOf(const GError* error)
{
    if (error != nullptr && error->domain == G_IO_ERROR) {
        if (error->code == G_IO_ERROR_NOT_FOUND)
            return CCacheCleanerRun::ErrorNotFound;
        if (error->code == G_IO_ERROR_PERMISSION_DENIED)
            return CCacheCleanerRun::ErrorAccessDenied;
    }
    return kOtherRemovalError;
}

bool WasCancelled(const GError* error)
{
    return error != nullptr && g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
}

struct SDataUnref
{
    void operator()(WebKitWebsiteData* data) const { webkit_website_data_unref(data); }
};

}  // namespace

// A run lives on the heap from StartRun to its last callback: GLib holds its address while a
// call is outstanding, so it outlives a cleaner that is destroyed meanwhile (`owner` null).
struct CWebsiteDataCleaner::SRun
{
    CWebsiteDataCleaner* owner = nullptr;
    WebKitWebsiteDataManager* manager = nullptr;  // a reference of its own
    GCancellable* cancellable = nullptr;
    CCacheCleanerRun counts;
    std::vector<std::pair<SBrowserDataRecord, std::unique_ptr<WebKitWebsiteData, SDataUnref>>> own;
    // Index into `own` of the record being removed or due next; equal to the size when all are
    // done.
    size_t next = 0;

    SRun(CWebsiteDataCleaner* cleaner, CCacheCleanerRun::OwnDomainTest isOwnDomain)
        : owner(cleaner)
        , manager(WEBKIT_WEBSITE_DATA_MANAGER(g_object_ref(cleaner->m_manager)))
        , cancellable(g_cancellable_new())
        , counts(std::move(isOwnDomain))
    { }

    ~SRun()
    {
        // Members are destroyed only after this body, so without the explicit clear the records
        // would be released after the manager they came from.
        own.clear();
        g_object_unref(cancellable);
        g_object_unref(manager);
    }
};

namespace {

WebKitWebsiteDataManager* DefaultContextManager()
{
    WebKitWebContext* context = webkit_web_context_get_default();
    // WebKitGTK 2.50 crashes in a fetch on a context that has not set up its network side yet
    // (no web view made so far, as at start-up). Asking for the cookie manager sets it up,
    // without starting a web process.
    webkit_web_context_get_cookie_manager(context);
    return webkit_web_context_get_website_data_manager(context);
}

}  // namespace

CWebsiteDataCleaner::CWebsiteDataCleaner(WebKitWebsiteDataManager* manager, CCacheCleanerRun::OwnDomainTest isOwnDomain)
    : m_manager(manager != nullptr ? manager : DefaultContextManager())
    , m_isOwnDomain(std::move(isOwnDomain))
{
    // The default context only lends its manager, so a reference is taken in either case; the
    // destructor gives it back.
    g_object_ref(m_manager);
    if (!m_isOwnDomain) {
        // The own hosts are asked for at each test and not stored here, so a run sees the
        // directory as it is at that time.
        m_isOwnDomain = [](std::wstring_view domain) {
            return CCacheCleanerRun::IsOwnDomain(CUrlDirectory::Instance().OwnHosts(), domain);
        };
    }
}

CWebsiteDataCleaner::~CWebsiteDataCleaner()
{
    // The run is not deleted here, because the pending call still holds its address. The owner is
    // cleared before the cancel, so that later callbacks find no cleaner to touch; the last one
    // frees the run.
    if (m_run != nullptr) {
        m_run->owner = nullptr;
        g_cancellable_cancel(m_run->cancellable);
    }
    g_object_unref(m_manager);
}

bool CWebsiteDataCleaner::StartRun()
{
    if (m_run != nullptr)
        return false;
    m_run = new SRun(this, m_isOwnDomain);
    // Cookies are fetched too, although they are never removed, so that the counters also see
    // records that hold nothing else.
    webkit_website_data_manager_fetch(
        m_manager, WEBKIT_WEBSITE_DATA_ALL, m_run->cancellable, &CWebsiteDataCleaner::OnFetched, m_run);
    return true;
}

void CWebsiteDataCleaner::OnFetched(GObject* source, GAsyncResult* result, void* data)
{
    auto* run = static_cast<SRun*>(data);
    GError* error = nullptr;
    GList* records = webkit_website_data_manager_fetch_finish(WEBKIT_WEBSITE_DATA_MANAGER(source), result, &error);
    // An empty GList is a null pointer, so null means either a failure or an empty store; only the
    // error tells them apart. A cancelled run, or one whose cleaner is gone, logs neither notice.
    if (records == nullptr) {
        const bool cancelled = WasCancelled(error) || run->owner == nullptr;
        const CString entry =
            error != nullptr ? CCacheCleanerRun::FetchFailedNotice() : CCacheCleanerRun::EmptyNotice();
        if (error != nullptr)
            g_error_free(error);
        EndRun(run, cancelled ? nullptr : &entry);
        return;
    }
    std::vector<SBrowserDataRecord> all;
    // The pointers are borrowed from the fetched list and are valid only until it is freed below.
    std::map<std::wstring, WebKitWebsiteData*> byDomain;
    for (GList* item = records; item != nullptr; item = item->next) {
        auto* record = static_cast<WebKitWebsiteData*>(item->data);
        all.push_back(RecordOf(record));
        byDomain.emplace(all.back().domain, record);
    }
    for (SBrowserDataRecord& record : run->counts.Sort(all)) {
        // Looked up before the move below empties the record's domain. Sort has to hand the
        // domains back unchanged, as at() throws for an unknown one.
        WebKitWebsiteData* webData = byDomain.at(record.domain);
        // Takes a reference of its own, since the list drops its references right after the loop.
        run->own.emplace_back(std::move(record), webkit_website_data_ref(webData));
    }
    g_list_free_full(records, reinterpret_cast<GDestroyNotify>(webkit_website_data_unref));
    RemoveNext(run);
}

void CWebsiteDataCleaner::RemoveNext(SRun* run)
{
    if (run->owner == nullptr) {
        EndRun(run, nullptr);
        return;
    }
    // With no own records this holds at once, and the summary is written without any removal.
    if (run->next == run->own.size()) {
        const CString summary = run->counts.Summary();
        EndRun(run, &summary);
        return;
    }
    // One record per call, so that each failure is known by its record.
    GList* one = g_list_append(nullptr, run->own[run->next].second.get());
    webkit_website_data_manager_remove(
        run->manager, kRemovedTypes, one, run->cancellable, &CWebsiteDataCleaner::OnRemoved, run);
    // Frees only the list node; the reference to the record stays with `own`.
    g_list_free(one);
}

void CWebsiteDataCleaner::OnRemoved(GObject* source, GAsyncResult* result, void* data)
{
    auto* run = static_cast<SRun*>(data);
    GError* error = nullptr;
    const bool removed = webkit_website_data_manager_remove_finish(WEBKIT_WEBSITE_DATA_MANAGER(source), result, &error);
    const SBrowserDataRecord& record = run->own[run->next].first;
    // Moves on after a failure as well, so a record that cannot be removed is not tried again and
    // the run comes to its end.
    ++run->next;
    if (WasCancelled(error)) {
        g_error_free(error);
        EndRun(run, nullptr);
        return;
    }
    if (removed) {
        run->counts.Removed(record);
    } else {
        // A copy takes the error text, so the stored record keeps its plain kinds: "disk cache"
        // with the message "Busy" is reported as "disk cache (Busy)".
        SBrowserDataRecord described = record;
        if (error != nullptr && error->message != nullptr)
            described.kinds += L" (" + Utf8ToWide(error->message) + L")";
        run->counts.NotRemoved(described, RemovalErrorOf(error));
    }
    if (error != nullptr)
        g_error_free(error);
    RemoveNext(run);
}

void CWebsiteDataCleaner::EndRun(SRun* run, const CString* entry)
{
    // Takes ownership, so the run is freed on either return, and only after the handler has
    // finished reading its counters.
    std::unique_ptr<SRun> ended(run);
    if (entry != nullptr)
        COfferViewApp::WriteLog(*entry, false, false);  // errno means nothing in a GLib callback
    CWebsiteDataCleaner* owner = run->owner;
    if (owner == nullptr)
        return;
    // Cleared before the handler is called, so that the handler finds IsRunning false and may
    // start the next run itself.
    owner->m_run = nullptr;
    if (owner->m_onRunEnded)
        owner->m_onRunEnded(run->counts);
}
