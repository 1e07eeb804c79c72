#pragma once

// The test server's stores that outlive a restart when asked (velmora-testserver --state DIR):
// each store is one JSON document "<name>.json" in the folder, read at start and written whole
// after each change through CAtomicFile (part file, fsync, rename), so a kill leaves the last
// document or the one before. Without a folder nothing is read or written and the stores live
// in memory only, as the tests want them. A document that cannot be read or written is logged
// (the request log's sink) and the store goes on with what it has in memory.

#include <json/json.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

class CStateStore
{
public:
    using LogSink = std::function<void(const std::string& line)>;

    // An empty folder keeps nothing. The folder is created at the first save.
    CStateStore(std::filesystem::path folder, LogSink log);

    bool IsKept() const { return !m_folder.empty(); }
    const std::filesystem::path& Folder() const { return m_folder; }
    // The document saved last; nothing without a folder, without a document of that name, or
    // when it does not read as JSON (logged).
    std::optional<Json::Value> Load(const std::string& name) const;
    // Hands the document saved last to `apply`, which builds its store from it and takes it
    // over only at its end: a document of the wrong form (jsoncpp throws on a wrong type) is
    // logged and the store keeps what it had. False when nothing was applied.
    bool Restore(const std::string& name, const std::function<void(const Json::Value& document)>& apply) const;
    // Replaces the document; nothing without a folder. Callers hold their own lock, so two
    // saves of one store never cross.
    void Save(const std::string& name, const Json::Value& document) const;

private:
    std::filesystem::path FileOf(const std::string& name) const;
    void Log(const std::string& line) const;

    std::filesystem::path m_folder;
    LogSink m_log;
};
