#pragma once

#include <array>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include <httplib.h>

class CTestServer;

// The reference data of the login: the inventory query (URL id 34,
// "/vr-scripts/api/inventory.php?SID=...&strVA_MD5U=<version>&...") and the
// region request of the login ("/vr-scripts/api/search.php" with
// "action=parameter_get_reg&country=<market>").
//
// Inventory answer, UTF-8, lines separated by "\n":
//   lines 2k, 2k + 1   version and data of section k (0 to 10); the data line
//                      stays empty when the request named the current version
//                      (compared without regard to case), and both stay empty
//                      for a section asked for with "-1"
//   line 22            empty
//   line 23            the agency's saved tour-operator sets
//   then               the keyed lines "hC1=", "hC2=", "CID=", "zp2lists=" (or
//                      "tp2lists=", the other spelling the client accepts),
//                      "hoteltags=", and last "tkt=" with the rest of the text
// A section's version is a hash of its data, so it changes exactly when the
// data does. Without "SID" the answer is "ERROR:0001".
//
// Sources: server/data/reference/ (tour operators, airports, operator sets,
// tooltips, trip-page lists, regions per market DE PL FR GB NL) and
// server/data/inventory/ (the other sections and keyed lines).
class CInventoryData
{
public:
    static constexpr int kSectionCount = 11;

    explicit CInventoryData(const CTestServer& server);

    // Tests: replace a section's data; its version follows. `version` set keeps
    // that version instead (a server that changes data under an old version).
    void SetSection(int kind, std::string data, std::optional<std::string> version = std::nullopt);
    std::string Version(int kind) const;
    std::string Data(int kind) const;
    // Tests: replace a keyed line ("tkt=", "hoteltags=" ...) or drop it (empty).
    // The trip-page lists go out under the key they were set with ("zp2lists=" or
    // "tp2lists=").
    void SetKeyedLine(const std::string& key, std::string value);
    // Tests: answer every inventory (region) request with `answer` instead of
    // the data, until called with nothing.
    void SetForcedInventoryAnswer(std::optional<std::string> answer);
    // The tag service's line "hoteltags=" for the request's ages; the fixture's line goes out
    // while none is set, or once a test replaced the line.
    void SetHotelTagsSource(std::function<std::string(const httplib::Request&)> source);
    void SetForcedRegionAnswer(std::optional<std::string> answer);

    std::string BuildAnswer(const httplib::Request& request) const;
    // Nothing for a market without fixture data.
    std::optional<std::string> RegionAnswer(const std::string& country) const;

    // The query parameter that carries the client's version of section `kind`.
    static const char* VersionParameter(int kind);
    static std::string VersionOf(const std::string& data);

private:
    struct Section
    {
        std::string version;
        std::string data;
    };

    void AppendKeyedLines(std::string& answer, const httplib::Request& request) const;

    const CTestServer& m_server;
    mutable std::mutex m_mutex;
    std::array<Section, kSectionCount> m_sections;
    std::string m_operatorSets;
    std::string m_markLines;  // "hC1=", "hC2=", "CID=" lines, each ended by "\n"
    std::string m_tripPageLists;
    std::string m_tripPageKey = "zp2lists=";
    std::optional<std::string> m_forcedInventoryAnswer;
    std::optional<std::string> m_forcedRegionAnswer;
    std::string m_hotelTags;
    std::function<std::string(const httplib::Request&)> m_hotelTagsSource;
    bool m_hotelTagsReplaced = false;
    std::string m_tooltips;
};

// Registers both endpoints on `server`; the returned data lets a test change
// sections while the server runs.
std::shared_ptr<CInventoryData> RegisterInventoryEndpoints(CTestServer& server);
