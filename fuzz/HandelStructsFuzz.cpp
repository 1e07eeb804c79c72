// The reference-data answer of the login through the application object, as the login applies
// it: COfferViewApp::HandelStructs with its section cache in the init folder and the versions
// in the profile, the CID line and the "hoteltags=" line into tag stores. Each answer is
// applied twice from an empty cache, by two application objects, as two logins would: the
// first takes the sections from the answer and caches them, the second finds the same versions
// and reads the cache. Checked: both logins end with the same reference data (the cache gives
// back what the answer carried); a stored version is "NULL" or the answer's own, and "NULL"
// for the sections the server sends at every login; and each tag store gets exactly its own
// member of the tags object, once per login, the commented hotels likewise (nothing after a
// refused tour-operator section, which ends the step).
//   ./build-fuzz/bin/fuzz_HandelStructsFuzz -max_total_time=60

#include <json/json.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "FuzzHome.h"
#include "application/LoginFollowUps.h"
#include "application/OfferViewApp.h"
#include "common/ReferenceDataText.h"
#include "common/StructSection.h"
#include "net/JsonText.h"
#include "platform/CodePage.h"
#include "platform/Profile.h"

namespace {

constexpr const wchar_t* kAgency = L"ACME";

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

class CRecordingTagStore : public ILoginTagStore
{
public:
    explicit CRecordingTagStore(std::string name)
        : m_name(std::move(name))
    { }
    std::string GetName() const override { return m_name; }
    bool ApplyServerUpdate(const Json::Value& update, std::wstring& log) override
    {
        updates.push_back(update);
        log += L"applied\n";
        return true;
    }

    std::vector<Json::Value> updates;

private:
    std::string m_name;
};

class CRecordingComments : public ILoginCommentedHotels
{
public:
    void ApplyCommentedHotels(const Json::Value& commentedHotels, std::wstring&) override
    {
        received.push_back(commentedHotels);
    }

    std::vector<Json::Value> received;
};

// What one login left in the application object and the profile.
struct SLoginOutcome
{
    bool handled = false;
    CString imageClips;
    CString bauesp;
    CString oneWayBlacklist;
    CString cid;
    DWORD switches2 = 0;
    std::size_t entries = 0;
    std::size_t airports = 0;
    std::size_t irisEntries = 0;
    std::size_t suggestions = 0;
    std::vector<std::pair<CString, COLORREF>> vaColors;
    std::size_t toepfe = 0;
    std::map<UINT, COLORREF> hotelColors;

    bool operator==(const SLoginOutcome&) const = default;
};

void ResetCache()
{
    CProfile::Instance().DeleteSection(L"");
    std::error_code ignored;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(fuzzhome::InitFolder()))
        std::filesystem::remove(entry.path(), ignored);
}

SLoginOutcome Login(const std::wstring& answer, CRecordingTagStore& hotelTags, CRecordingTagStore& agencyTags,
    CRecordingComments& comments)
{
    COfferViewApp app;
    app.MutableAgent().m_strAgencyName = kAgency;
    app.SetTagStores(&hotelTags, &agencyTags, &comments);
    SLoginOutcome outcome;
    outcome.handled = app.HandelStructs(answer);
    outcome.imageClips = app.ReferenceData().m_strGiataImageClips;
    outcome.bauesp = app.ReferenceData().m_strBauesp;
    outcome.oneWayBlacklist = CProfile::Instance().GetString(L"Initialisierung", L"OWBlackList", L"");
    outcome.cid = app.Agent().m_strCid;
    outcome.switches2 = app.Switches().m_dwSwitches2;
    outcome.entries = app.ReferenceData().m_vaModel.GetEntries().size();
    outcome.airports = app.ReferenceData().m_airports.GetAirports().size();
    outcome.irisEntries = app.ReferenceData().m_irisFlags.GetEntries().size();
    outcome.suggestions = app.ReferenceData().m_hotelSuggestions.size();
    for (const SVaColor& color : app.ReferenceData().m_vaColors)
        outcome.vaColors.emplace_back(color.code, color.color);
    outcome.toepfe = app.ReferenceData().m_toepfe.size();
    outcome.hotelColors = app.ReferenceData().m_hotelColors;
    return outcome;
}

void CheckVersions(const CReferenceDataText& text)
{
    for (const STRUCT_SECTION& section : StructSections::Table()) {
        const CString key = StructSections::FormatKey(section, kAgency);
        const CString stored = CProfile::Instance().GetString(StructSections::ProfileSection, key, L"NULL");
        if (stored == StructSections::NoVersion)
            continue;
        Check(!StructSections::IsAlwaysSent(section.kind));
        Check(stored.CompareNoCase(CString(text.Line(2 * static_cast<std::size_t>(section.kind)))) == 0);
    }
}

// The member `name` of the tags object, when the line holds an object with that member.
std::optional<Json::Value> Member(const std::optional<Json::Value>& tags, const char* name)
{
    if (!tags || !tags->isObject() || !tags->isMember(name))
        return std::nullopt;
    return (*tags)[name];
}

void CheckReceived(const std::vector<Json::Value>& received, const std::optional<Json::Value>& expected)
{
    Check(received.size() == (expected ? 2u : 0u));
    for (const Json::Value& value : received)
        Check(value == *expected);
}

// A refused tour-operator section ends the login's data step before the tags.
void CheckTags(const CReferenceDataText& text, bool handled, const CRecordingTagStore& hotelTags,
    const CRecordingTagStore& agencyTags, const CRecordingComments& comments)
{
    std::optional<Json::Value> tags;
    const std::optional<std::wstring_view> line = text.KeyedLineValue(L"hoteltags=");
    if (handled && line) {
        Json::Value root;
        std::string errors;
        if (ParseJsonText(WideToUtf8(*line), root, errors))
            tags = root;
    }
    CheckReceived(hotelTags.updates, Member(tags, "hoteltags"));
    CheckReceived(agencyTags.updates, Member(tags, "agencytags"));
    CheckReceived(comments.received, Member(tags, "commented_hotels"));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzhome::InitFolder();
    CProfile::OpenFile(fuzzhome::Root() / "profile.sqlite");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The answer as the connection gives it: decoded text, never a lone surrogate.
    const std::wstring answer = Utf8ToWide(std::string_view(reinterpret_cast<const char*>(data), size));
    const CReferenceDataText text(answer);
    ResetCache();

    CRecordingTagStore hotelTags("hoteltags");
    CRecordingTagStore agencyTags("agencytags");
    CRecordingComments comments;
    const SLoginOutcome fromAnswer = Login(answer, hotelTags, agencyTags, comments);
    CheckVersions(text);
    const SLoginOutcome fromCache = Login(answer, hotelTags, agencyTags, comments);
    CheckVersions(text);
    Check(fromAnswer == fromCache);
    CheckTags(text, fromAnswer.handled, hotelTags, agencyTags, comments);
    fuzzhome::TrimApplicationLog();
    return 0;
}
