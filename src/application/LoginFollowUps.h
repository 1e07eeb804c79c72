#pragma once

// The parts of other subsystems that the login-time data step hands work to. The application
// object holds them by pointer; the subsystems register themselves when they come into being,
// and a login without them skips their step.

#include <json/json.h>

#include <string>

class CEvent;

// A tag store (hotel tags, agency tags) as the login's "hoteltags=" line updates it.
class ILoginTagStore
{
public:
    virtual ~ILoginTagStore() = default;
    // The member name of the store in the "hoteltags=" object: "hoteltags" or "agencytags".
    virtual std::string GetName() const = 0;
    // Applies the store's member; appends its report to `log`.
    virtual bool ApplyServerUpdate(const Json::Value& update, std::wstring& log) = 0;
};

// The index of commented hotels (member "commented_hotels").
class ILoginCommentedHotels
{
public:
    virtual ~ILoginCommentedHotels() = default;
    // Applies the member; appends its report to `log`.
    virtual void ApplyCommentedHotels(const Json::Value& commentedHotels, std::wstring& log) = 0;
};

// The desk-application drop-folder watcher, started at each login.
class IDeskFolderWatcher
{
public:
    virtual ~IDeskFolderWatcher() = default;
    virtual bool IsRunning() const = 0;
    // Runs until `stopEvent` is set.
    virtual void Start(CEvent& stopEvent) = 0;
};
