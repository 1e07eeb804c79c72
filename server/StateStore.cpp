/*
 * Keeps each named JSON document as one file in a folder, or nothing at all when the folder path
 * is empty. Restore loads a document and hands it to the caller's function, while Save replaces
 * the file. Failed reads and writes end up as log lines, so a caller goes on with what it holds in
 * memory.
 */
#include "server/StateStore.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <memory>
#include <system_error>

#include "common/AtomicFile.h"

CStateStore::CStateStore(std::filesystem::path folder, LogSink log)
    : m_folder(std::move(folder))
    , m_log(std::move(log))
{ }

std::filesystem::path CStateStore::FileOf(const std::string& name) const
{
    return m_folder / (name + ".json");
}

void CStateStore::Log(const std::string& line) const
{
    if (m_log)
        m_log(line);
}

std::optional<Json::Value> CStateStore::Load(const std::string& name) const
{
    if (!IsKept())
        return std::nullopt;
    const std::filesystem::path file = FileOf(name);
    std::error_code missing;
    // A missing file is the normal first start and is not logged. The error_code overload turns a
    // failed lookup into the same case instead of throwing.
    if (!std::filesystem::exists(file, missing))
        return std::nullopt;
    std::string bytes;
    int errorNumber = 0;
    if (!CAtomicFile::Read(file, bytes, errorNumber)) {
        Log("state: " + file.string() + " cannot be read (" + std::strerror(errorNumber) +
            "), starting from the fixtures");
        return std::nullopt;
    }
    Json::Value document;
    Json::CharReaderBuilder builder;
    std::string errors;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    // Valid JSON is not enough: a document such as [1] is refused too, since a store looks its
    // members up by name.
    if (!reader->parse(bytes.data(), bytes.data() + bytes.size(), &document, &errors) || !document.isObject()) {
        Log("state: " + file.string() + " is no JSON object, starting from the fixtures");
        return std::nullopt;
    }
    return document;
}

bool CStateStore::Restore(const std::string& name, const std::function<void(const Json::Value& document)>& apply) const
{
    const std::optional<Json::Value> document = Load(name);
    if (!document)
        return false;
    try {
        // A throw from here is caught but not undone, so apply must change its store only as its
        // last step.
        apply(*document);
    } catch (const std::exception& failure) {
        Log("state: " + FileOf(name).string() + " does not fit its store (" + failure.what() +
            "), starting from the fixtures");
        return false;
    }
    Log("state: " + name + " restored from " + FileOf(name).string());
    return true;
}

void CStateStore::Save(const std::string& name, const Json::Value& document) const
{
    if (!IsKept())
        return;
    std::error_code error;
    // The outcome is left unread, because a folder that could not be made shows up as a failed
    // write below.
    std::filesystem::create_directories(m_folder, error);
    Json::StreamWriterBuilder builder;
    builder["indentation"] = " ";
    builder["emitUTF8"] = true;
    CAtomicFile::Options options;
    options.keepBackup = false;
    int errorNumber = 0;
    if (!CAtomicFile::Write(FileOf(name), Json::writeString(builder, document), options, errorNumber))
        Log("state: " + FileOf(name).string() + " cannot be written (" + std::strerror(errorNumber) + ")");
}
