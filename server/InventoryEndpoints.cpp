/*
 * Answers the inventory query and the region request from fixture data. The constructor loads the
 * inventory fixtures into memory, and BuildAnswer joins them into a text whose line positions
 * carry meaning, leaving out section data the client already has. Setters can replace parts while
 * requests are running, so the replaceable state is read and written under m_mutex. Region files
 * are read through the server per request, unless a forced answer is set.
 */
#include "server/InventoryEndpoints.h"

#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <strings.h>

#include "server/TestServer.h"

namespace {

constexpr const char* kInventoryPath = "/vr-scripts/api/inventory.php";
constexpr const char* kSearchPath = "/vr-scripts/api/search.php";
constexpr const char* kTextType = "text/plain; charset=utf-8";

// Fixture file of each section, by kind.
constexpr std::array<const char*, CInventoryData::kSectionCount> kSectionFiles{"reference/touroperators.xml",
    "reference/airports.txt", "inventory/owblack.txt", "inventory/hv.txt", "inventory/hempf.txt",
    "inventory/favhotel.txt", "inventory/vacolor.txt", "inventory/gic.txt", "inventory/toepfe.txt",
    "inventory/iris.txt", "inventory/bauesp.txt"};

// Same order as kSectionFiles: the index is the section's kind and also fixes its place in the
// answer. A missing entry would still compile and leave a null pointer at the end.
constexpr std::array<const char*, CInventoryData::kSectionCount> kVersionParameters{"strVA_MD5U", "strDLC_MD5U",
    "strOWBLack_MD5U", "strHV_MD5U", "strHEMPF_MD5U", "strFavHotel_MD5U", "strVAColor_MD5U", "strGIATAImageClip_MD5U",
    "strDataTyp_MD5U", "strIRIS_MD5U", "strBASP_MD5U"};

// The file name is built from this spelling, not the request's, so "de" reads "regions-DE.txt".
constexpr std::array<const char*, 5> kMarkets{"DE", "PL", "FR", "GB", "NL"};

// The fixtures are one line each; a final line end from an editor is no part of the data.
std::string WithoutLineEnd(std::string text)
{
    // A line end left in a section's data would shift the lines after it in the answer.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

// Throws for a missing file, so a CInventoryData is never built with a fixture absent.
std::string Fixture(const CTestServer& server, const std::string& file)
{
    std::optional<std::string> content = server.ReadDataFile(file);
    if (!content)
        throw std::runtime_error("missing test server fixture " + file);
    return WithoutLineEnd(std::move(*content));
}

// Needed before indexing, as operator[] of std::array is not required to check its range.
void CheckKind(int kind)
{
    if (kind < 0 || kind >= CInventoryData::kSectionCount)
        throw std::out_of_range("no inventory section " + std::to_string(kind));
}

bool SameVersion(const std::string& left, const std::string& right)
{
    // strcasecmp stops at a NUL byte, so the lengths are compared as well.
    return left.size() == right.size() && strcasecmp(left.c_str(), right.c_str()) == 0;
}

}  // namespace

CInventoryData::CInventoryData(const CTestServer& server)
    : m_server(server)
{
    for (int kind = 0; kind < kSectionCount; ++kind) {
        std::string data = Fixture(server, kSectionFiles[kind]);
        // Braced initialisers run left to right, so the hash is taken before the data is moved
        // away.
        m_sections[kind] = Section{VersionOf(data), std::move(data)};
    }
    m_operatorSets = Fixture(server, "reference/touroperator-sets.txt");
    // Fixture() cut the last line end; it is put back because AppendKeyedLines adds none after
    // these lines.
    m_markLines = Fixture(server, "inventory/keyed.txt") + "\n";
    m_tripPageLists = Fixture(server, "reference/zp2lists.json");
    m_hotelTags = Fixture(server, "inventory/hoteltags.json");
    m_tooltips = Fixture(server, "reference/tooltips.txt");
}

// Mixes in one byte at a time, wrapping at 64 bits, and prints 16 hex digits; text[17] leaves room
// for the terminator. Without the unsigned cast, bytes from 0x80 up would be sign-extended where
// char is signed and change the hash.
std::string CInventoryData::VersionOf(const std::string& data)
{
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (char byte : data) {
        hash ^= static_cast<unsigned char>(byte);
        hash *= 0x100000001b3ULL;
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llX", static_cast<unsigned long long>(hash));
    return text;
}

const char* CInventoryData::VersionParameter(int kind)
{
    CheckKind(kind);
    return kVersionParameters[kind];
}

void CInventoryData::SetSection(int kind, std::string data, std::optional<std::string> version)
{
    CheckKind(kind);
    std::lock_guard lock(m_mutex);
    // The version is settled first, since the next line empties `data`.
    m_sections[kind].version = version ? std::move(*version) : VersionOf(data);
    m_sections[kind].data = std::move(data);
}

std::string CInventoryData::Version(int kind) const
{
    CheckKind(kind);
    std::lock_guard lock(m_mutex);
    return m_sections[kind].version;
}

std::string CInventoryData::Data(int kind) const
{
    CheckKind(kind);
    std::lock_guard lock(m_mutex);
    return m_sections[kind].data;
}

// Setting "hoteltags=" also shuts out the tag source for good, so an empty value drops that line.
// A value for "marks" must bring its own line ends. An unknown key throws and changes nothing.
void CInventoryData::SetKeyedLine(const std::string& key, std::string value)
{
    std::lock_guard lock(m_mutex);
    if (key == "tkt=")
        m_tooltips = std::move(value);
    else if (key == "tp2lists=" || key == "zp2lists=") {
        m_tripPageLists = std::move(value);
        m_tripPageKey = key;
    } else if (key == "hoteltags=") {
        m_hotelTags = std::move(value);
        m_hotelTagsReplaced = true;
    } else if (key == "marks")
        m_markLines = std::move(value);
    else
        throw std::invalid_argument("no keyed line " + key);
}

void CInventoryData::SetForcedInventoryAnswer(std::optional<std::string> answer)
{
    std::lock_guard lock(m_mutex);
    m_forcedInventoryAnswer = std::move(answer);
}

// The source runs inside BuildAnswer with m_mutex held, so it must not call this object's locking
// methods: the mutex is not recursive.
void CInventoryData::SetHotelTagsSource(std::function<std::string(const httplib::Request&)> source)
{
    std::lock_guard lock(m_mutex);
    m_hotelTagsSource = std::move(source);
}

void CInventoryData::SetForcedRegionAnswer(std::optional<std::string> answer)
{
    std::lock_guard lock(m_mutex);
    m_forcedRegionAnswer = std::move(answer);
}

std::string CInventoryData::BuildAnswer(const httplib::Request& request) const
{
    std::lock_guard lock(m_mutex);
    // Comes before the SID check, so a forced answer also reaches requests without a session.
    if (m_forcedInventoryAnswer)
        return *m_forcedInventoryAnswer;
    if (request.get_param_value("SID").empty())
        return "ERROR:0001";
    std::string answer;
    for (int kind = 0; kind < kSectionCount; ++kind) {
        const Section& section = m_sections[kind];
        // An absent parameter reads as "", which matches no computed version, so the client gets
        // the full data.
        const std::string asked = request.get_param_value(kVersionParameters[kind]);
        if (asked == "-1") {
            answer += "\n\n";
            continue;
        }
        answer += section.version + "\n";
        if (!SameVersion(asked, section.version))
            answer += section.data;
        answer += "\n";
    }
    answer += "\n";                   // line 22
    answer += m_operatorSets + "\n";  // line 23
    AppendKeyedLines(answer, request);
    return answer;
}

// The caller must hold m_mutex.
void CInventoryData::AppendKeyedLines(std::string& answer, const httplib::Request& request) const
{
    answer += m_markLines;
    if (!m_tripPageLists.empty())
        answer += m_tripPageKey + m_tripPageLists + "\n";
    if (m_hotelTagsSource && !m_hotelTagsReplaced)
        answer += "hoteltags=" + m_hotelTagsSource(request) + "\n";
    else if (!m_hotelTags.empty())
        answer += "hoteltags=" + m_hotelTags + "\n";
    // The tooltips take the rest of the text, so they come last.
    if (!m_tooltips.empty())
        answer += "tkt=" + m_tooltips;
}

// The lock covers just the forced answer and is released before the file is read. An unknown
// market and a missing file both give nothing, which the endpoint reports as "ERROR:0002".
std::optional<std::string> CInventoryData::RegionAnswer(const std::string& country) const
{
    {
        std::lock_guard lock(m_mutex);
        if (m_forcedRegionAnswer)
            return m_forcedRegionAnswer;
    }
    for (const char* market : kMarkets) {
        if (strcasecmp(market, country.c_str()) == 0)
            return m_server.ReadDataFile(std::string("reference/regions-") + market + ".txt");
    }
    return std::nullopt;
}

std::shared_ptr<CInventoryData> RegisterInventoryEndpoints(CTestServer& server)
{
    // Both handlers share ownership, so the data lives on if the caller drops the returned
    // pointer. It refers to `server`, which must outlive its use.
    auto data = std::make_shared<CInventoryData>(server);
    server.OnGet(kInventoryPath, [data](const httplib::Request& request, httplib::Response& response) {
        response.set_content(data->BuildAnswer(request), kTextType);
    });
    server.OnGet(kSearchPath, [data](const httplib::Request& request, httplib::Response& response) {
        if (request.get_param_value("action") != "parameter_get_reg") {
            response.status = 404;
            response.set_content("unknown action", kTextType);
            return;
        }
        const std::optional<std::string> regions = data->RegionAnswer(request.get_param_value("country"));
        response.set_content(regions ? *regions : std::string("ERROR:0002"), kTextType);
    });
    return data;
}
