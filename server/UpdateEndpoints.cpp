/*
 * Answers the requests of a program update: an announcement in JSON, the program itself and the
 * single files that go with it. The announcement's sizes and hashes are computed from the same
 * fixture files that the downloads send. Both sides read them anew for each request, so a changed
 * fixture needs no change here. The list of downloadable file names, however, is taken once, at
 * registration.
 */
#include "server/UpdateEndpoints.h"

#include <openssl/evp.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "server/TestServer.h"

namespace {

constexpr const char* kProgramPath = "/vr-scripts/autoupdate/index.php";
// The closing slash matters: file names are appended directly, both in the announcement and at
// registration.
constexpr const char* kFilesPath = "/vr-scripts/autoupdate/files/";
constexpr const char* kProgramFixture = "update/Velmain.ex";
constexpr const char* kFilesFixture = "update/files";
constexpr const char* kNewVersion = "5.6.0.2001";
constexpr const char* kUpdateLevel = "12";

// Where each announced single file goes below the update folder.
struct SAnnouncedFile
{
    const char* name;
    const char* folder;
};
// BuildUpdateAnnouncement picks these entries by index, so a further one is announced only once it
// is added there too.
constexpr std::array<SAnnouncedFile, 2> kAnnouncedFiles{{
    {"hinweis.txt", "daten"},
    {"laender.xml", "daten/laender"},
}};

// A missing folder sets `error` and gives an empty list instead of an exception. Subfolders are
// not entered.
std::vector<std::string> FixtureFileNames(const CTestServer& server)
{
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(server.DataDir() / kFilesFixture, error)) {
        if (entry.is_regular_file(error))
            names.push_back(entry.path().filename().string());
    }
    return names;
}

void ServeFile(const CTestServer& server, const std::string& fixture, httplib::Response& response)
{
    const std::optional<std::string> content = server.ReadDataFile(fixture);
    if (!content) {
        response.status = 404;
        response.set_content("no such update file\n", "text/plain");
        return;
    }
    response.set_content(*content, "application/octet-stream");
}

// Five fields joined by "#": address, target folder, name, size in bytes, hash. A hinweis.txt of 5
// bytes ends in "#daten#hinweis.txt#5#" and 64 hex digits. The address contains the bound port, so
// the server must have been started by then. A missing fixture is announced with size 0.
std::string AnnouncedItem(const CTestServer& server, const SAnnouncedFile& file)
{
    const std::string content = server.ReadDataFile(std::string(kFilesFixture) + "/" + file.name).value_or("");
    return server.BaseUrl() + kFilesPath + file.name + "#" + file.folder + "#" + file.name + "#" +
        std::to_string(content.size()) + "#" + Sha256Hex(content);
}

}  // namespace

std::string Sha256Hex(const std::string& bytes)
{
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_sha256(), nullptr);
    std::string hex;
    // Only `length` bytes are valid, 32 for SHA-256, while the buffer has room for the largest
    // digest. "%02x" keeps leading zeros, so byte 7 becomes "07" and the text always has two
    // digits per byte.
    for (unsigned int i = 0; i < length; ++i) {
        char pair[3];
        std::snprintf(pair, sizeof(pair), "%02x", digest[i]);
        hex += pair;
    }
    return hex;
}

Json::Value BuildUpdateAnnouncement(const CTestServer& server)
{
    const std::string program = server.ReadDataFile(kProgramFixture).value_or("");
    // Level, an unused field, no folder moves, then the files; a "NULL" item
    // between them keeps the numbering of the log lines honest.
    std::string download = std::string(kUpdateLevel) + "|0|NULL|" + AnnouncedItem(server, kAnnouncedFiles[0]) +
        "|NULL|" + AnnouncedItem(server, kAnnouncedFiles[1]);
    Json::Value update(Json::objectValue);
    update["lastversion"] = kNewVersion;
    update["download"] = download;
    // Json::Value has no constructor for size_t as such, and on some platforms the call would be
    // ambiguous without the cast.
    update["program_size"] = static_cast<Json::UInt64>(program.size());
    update["program_sha256"] = Sha256Hex(program);
    return update;
}

void RegisterUpdateEndpoints(CTestServer& server)
{
    server.OnGet(kProgramPath, [&server](const httplib::Request& request, httplib::Response& response) {
        // Comes before the session check, so an announcement needs no SID.
        if (request.get_param_value("job") == "announce") {
            response.set_content(
                Json::writeString(Json::StreamWriterBuilder(), BuildUpdateAnnouncement(server)), "application/json");
            return;
        }
        // A missing parameter reads as an empty string, so no SID and an empty SID both get 403.
        if (request.get_param_value("SID").empty()) {
            response.status = 403;
            response.set_content("no session\n", "text/plain");
            return;
        }
        ServeFile(server, kProgramFixture, response);
    });
    for (const std::string& name : FixtureFileNames(server)) {
        // `name` is captured by value because the list it refers to is gone after the loop, while
        // the handler stays with the server.
        server.OnGet(kFilesPath + name, [&server, name](const httplib::Request&, httplib::Response& response) {
            ServeFile(server, std::string(kFilesFixture) + "/" + name, response);
        });
    }
}
