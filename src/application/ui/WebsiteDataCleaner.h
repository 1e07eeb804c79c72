#pragma once

// The browser-data cleaner on WebKitGTK: a run asks the website-data manager (of the default
// web context, which the program's web views share) for every record it keeps, counts them,
// removes the data of the program's own servers record by record (all but cookies) and writes
// the summary to the application log.
//
// Everything happens on the UI thread through GLib's asynchronous calls, so no thread is
// needed and the browser engine is only ever touched from its own thread. One run at a time:
// StartRun refuses while one is going. Destroying the cleaner cancels a running run; its last
// callbacks then end it without writing anything.

#include <functional>

#include "application/BrowserDataCleaner.h"
#include "application/CacheCleanerRun.h"

typedef struct _WebKitWebsiteDataManager WebKitWebsiteDataManager;
typedef struct _GObject GObject;
typedef struct _GAsyncResult GAsyncResult;

class CWebsiteDataCleaner : public IBrowserDataCleaner
{
public:
    // `manager` null: the default web context's. `isOwnDomain` null: the URL directory's own
    // hosts (CCacheCleanerRun::IsOwnDomain).
    explicit CWebsiteDataCleaner(
        WebKitWebsiteDataManager* manager = nullptr, CCacheCleanerRun::OwnDomainTest isOwnDomain = nullptr);
    ~CWebsiteDataCleaner() override;
    CWebsiteDataCleaner(const CWebsiteDataCleaner&) = delete;
    CWebsiteDataCleaner& operator=(const CWebsiteDataCleaner&) = delete;

    bool StartRun() override;
    bool IsRunning() const { return m_run != nullptr; }
    // Called on the UI thread after each run that ended (with its counters), for whoever waits
    // for one.
    void SetRunEndedHandler(std::function<void(const CCacheCleanerRun&)> handler) { m_onRunEnded = std::move(handler); }

private:
    struct SRun;

    static void OnFetched(GObject* source, GAsyncResult* result, void* data);
    static void OnRemoved(GObject* source, GAsyncResult* result, void* data);
    static void RemoveNext(SRun* run);
    static void EndRun(SRun* run, const CString* entry);

    WebKitWebsiteDataManager* m_manager = nullptr;
    CCacheCleanerRun::OwnDomainTest m_isOwnDomain;
    std::function<void(const CCacheCleanerRun&)> m_onRunEnded;
    SRun* m_run = nullptr;
};
