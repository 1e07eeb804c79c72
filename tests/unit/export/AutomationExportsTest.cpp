// The automation channels (Selling Platform, CETS) driven with a recording client: the call
// sequence, the version check, and every failure reported as one.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "common/AppStrings.h"
#include "export/ExportStringIds.h"
#include "export/AutomationExports.h"

namespace {

// Records every call; answers FALSE for the dispatch ids in `refused` and raises for `raising`.
class CRecordingAutomation : public IAutomationClient
{
public:
    // These defaults describe a client that works from start to finish; a test switches off the
    // one thing it wants to see fail.
    bool available = true;
    bool creatable = true;
    // Both maps are asked with count(), so the key alone decides: an entry whose value is false
    // would still refuse or raise.
    std::map<int, bool> refused;
    std::map<int, bool> raising;
    // Holds Create, DispatchIdOf, Invoke and Release in the order they arrive. The tests compare
    // the whole vector, so a missing, additional or swapped call fails them. IsAvailable leaves no
    // entry.
    std::vector<std::wstring> calls;

    bool IsAvailable() const override { return available; }
    // The entry is written before the answer, so a refused creation still shows up as the last
    // call; the "no dispatch" case below relies on that.
    bool Create(const std::wstring& name) override
    {
        calls.push_back(L"Create " + name);
        return creatable;
    }
    // Resolves one name, to 7. The CETS test therefore expects "Invoke 7", which proves that the
    // resolved id is the one used for the call.
    std::optional<int> DispatchIdOf(const std::wstring& method) override
    {
        calls.push_back(L"DispatchIdOf " + method);
        return method == L"AttachSession" ? std::optional<int>(7) : std::nullopt;
    }
    // Turns a call into one comparable text: id 5 with one argument becomes "Invoke 5 [<XML/>]",
    // id 10 without arguments just "Invoke 10".
    SAutomationResult Invoke(int id, const std::vector<std::wstring>& arguments) override
    {
        std::wstring call = L"Invoke " + std::to_wstring(id);
        for (const std::wstring& argument : arguments)
            call += L" [" + argument + L"]";
        calls.push_back(call);
        SAutomationResult result;
        result.boolValue = !refused.count(id);
        // Independent of boolValue: an id listed only in `raising` still answers TRUE, so the
        // export has to look at `raised` to notice that failure.
        result.raised = raising.count(id) != 0;
        // The error details are filled on each call, raised or not; they mean something only
        // together with `raised`.
        result.source = L"Spice";
        result.description = L"Server busy";
        result.code = 0x6BA;
        result.message = L"The RPC server is unavailable.";
        // Id 10 is the one call that returns text; the outdated-version test finds it again in the
        // AmaSell error line.
        result.textValue = id == 10 ? L"last error" : L"";
        return result;
    }
    void Release() override { calls.push_back(L"Release"); }
};

struct CRecordingFeedback : IExportFeedback
{
    std::vector<CString> lines;
    // Kept apart from `lines` because the tests distinguish what the user is told from what goes
    // to the trace.
    std::vector<UINT> told;
    void Log(const CString& line) override { lines.push_back(line); }
    // Drops the detail text, so these tests check which message was chosen and not its wording.
    void Tell(UINT id, const CString&) override { told.push_back(id); }
    // Searches for a part of a line. Find returns -1 when nothing matches and 0 for a match at the
    // start, hence the comparison with >= 0.
    bool Logged(const wchar_t* text) const
    {
        for (const CString& line : lines) {
            if (line.Find(text) >= 0)
                return true;
        }
        return false;
    }
};

// Complete input for one export. A null version leaves installedVersion untouched, which is not
// the same as setting an empty text.
SSellingPlatformExport SellingPlatformInput(int type, const wchar_t* version)
{
    SSellingPlatformExport input;
    input.exportType = type;
    input.record = L"<XML/>";
    input.accessKey = L"k3y";
    input.tracker1 = L"VL";
    input.tracker2 = L"1FA";
    if (version != nullptr)
        input.installedVersion = CString(version);
    return input;
}

// Major and minor number decide before the build: 7.1A500 is outdated although 500 is above 120,
// and 10.0C1 is current although its build is 1. Within 7.2A the border lies between 119 and 120,
// and a missing build counts as too low. Text in front of the number is skipped, while a
// lower-case letter makes the version unknown.
TEST(GetAmadeusVersion, ComparedAsAWhole)
{
    using V = CAutomationExports::EVersion;
    const struct
    {
        const wchar_t* version;
        V expected;
    } cases[] = {
        {L"7.1A500", V::Outdated},
        {L"7.2A120", V::Current},
        {L"7.5B300", V::Current},
        {L"8.0A200", V::Current},
        {L"7.2A119", V::Outdated},
        {L"6.9Z999", V::Outdated},
        {L"Version 10.0C1", V::Current},
        {L"7.2a120", V::Unknown},
        {L"", V::Unknown},
        {L"7.2A", V::Outdated},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CAutomationExports::CheckSellingPlatformVersion(CString(c.version)), c.expected) << c.version;
    // No version at all is a separate input from the empty text in the table; both end as Unknown.
    EXPECT_EQ(CAutomationExports::CheckSellingPlatformVersion(std::nullopt), V::Unknown);
}

// The access key has to go in first and the record last, and Release closes the sequence on
// success too.
TEST(SellingPlatformExport, CurrentVersionPutsTheRecordWithoutMarkers)
{
    CRecordingAutomation client;
    CRecordingFeedback feedback;
    EXPECT_TRUE(CAutomationExports::ExportToSellingPlatform(client, SellingPlatformInput(3, L"7.2A120"), feedback));
    EXPECT_EQ(client.calls,
        (std::vector<std::wstring>{L"Create Spice.ApplAccess", L"Invoke 2 [k3y]", L"Invoke 9 [start]",
            L"Invoke 3 [TOMA]", L"Invoke 5 [<XML/>]", L"Release"}));
    EXPECT_TRUE(feedback.told.empty());
    // The key does reach the client, as "Invoke 2 [k3y]" shows, but must not appear in the trace.
    EXPECT_FALSE(feedback.Logged(L"k3y"));
}

// An outdated version is a warning, not a failure: the export returns true and the record is still
// handed over. Type 10 passes it through id 13 where type 3 uses id 5, and then asks id 10 for the
// last error.
TEST(SellingPlatformExport, OutdatedVersionSetsBothMarkers)
{
    CRecordingAutomation client;
    CRecordingFeedback feedback;
    EXPECT_TRUE(CAutomationExports::ExportToSellingPlatform(client, SellingPlatformInput(10, L"7.1A500"), feedback));
    // The trackers go in crosswise: id 27 takes tracker2 (1FA) and id 28 takes tracker1 (VL), both
    // before the record.
    EXPECT_EQ(client.calls,
        (std::vector<std::wstring>{L"Create Spice.ApplAccess", L"Invoke 2 [k3y]", L"Invoke 9 [start]",
            L"Invoke 3 [TOMA]", L"Invoke 27 [1FA]", L"Invoke 28 [VL]", L"Invoke 13 [<XML/>]", L"Invoke 10",
            L"Release"}));
    EXPECT_EQ(feedback.told, std::vector<UINT>{IDS_EXPORT_SELLING_PLATFORM_OUTDATED});
    EXPECT_TRUE(feedback.Logged(L"AMASELL_EXPORT: Version Mismatch!"));
    // The text from id 10 is logged although the export succeeded.
    EXPECT_TRUE(feedback.Logged(L"AmaSell Error #0: last error (ExchangeXmlData)."));
}

// Each row breaks one step and names the single message expected for it. Once the object was
// created, Release must come last whatever failed; where creation itself failed there is nothing
// to release, and Create stays the last call.
TEST(SellingPlatformExport, FailuresEndTheExportAsFailed)
{
    const struct
    {
        const char* name;
        // 0 stands for "no such id" here and in raisingId; the loop then leaves the client's maps
        // empty.
        int refusedId;
        int raisingId;
        bool creatable;
        UINT told;
        const wchar_t* lastCall;
    } cases[] = {
        {"access key refused", 2, 0, true, IDS_EXPORT_ACCESS_KEY_REFUSED, L"Release"},
        {"service not loaded", 3, 0, true, IDS_EXPORT_SELLING_PLATFORM_START_FAILED, L"Release"},
        {"data refused", 5, 0, true, IDS_EXPORT_SELLING_PLATFORM_DATA_FAILED, L"Release"},
        {"exception", 0, 9, true, IDS_EXPORT_AUTOMATION_FAILED, L"Release"},
        {"no dispatch", 0, 0, false, IDS_EXPORT_SELLING_PLATFORM_UNAVAILABLE, L"Create Spice.ApplAccess"},
    };
    for (const auto& c : cases) {
        CRecordingAutomation client;
        client.creatable = c.creatable;
        if (c.refusedId != 0)
            client.refused[c.refusedId] = true;
        if (c.raisingId != 0)
            client.raising[c.raisingId] = true;
        CRecordingFeedback feedback;
        EXPECT_FALSE(CAutomationExports::ExportToSellingPlatform(client, SellingPlatformInput(3, L"7.2A120"), feedback))
            << c.name;
        // Comparing the whole vector also rules out a second message for the same failure.
        EXPECT_EQ(feedback.told, std::vector<UINT>{c.told}) << c.name;
        EXPECT_EQ(client.calls.back(), c.lastCall) << c.name;
    }
}

// Availability is checked before anything is created, so not even a Create entry may appear. The
// missing version adds no message of its own.
TEST(SellingPlatformExport, AbsentClientIsToldAndNothingCalled)
{
    CRecordingAutomation client;
    client.available = false;
    CRecordingFeedback feedback;
    EXPECT_FALSE(CAutomationExports::ExportToSellingPlatform(client, SellingPlatformInput(3, nullptr), feedback));
    EXPECT_TRUE(client.calls.empty());
    EXPECT_EQ(feedback.told, std::vector<UINT>{IDS_EXPORT_CLIENT_UNAVAILABLE});
}

// A missing CETS is no message to the user: `told` stays empty and the one trace line follows the
// current language.
TEST(CetsExport, WithoutAnInstallationOnlyTheTraceTells)
{
    SetAppStringFolder(std::filesystem::path(VEL_SOURCE_DIR) / "res" / "strings");
    for (const AppLanguage language : {AppLanguage::German, AppLanguage::English}) {
        SetAppLanguage(language);
        CUnavailableAutomationClient none;
        CRecordingFeedback feedback;
        EXPECT_FALSE(CAutomationExports::ExportToCets(none, {L"x", false}, feedback));
        EXPECT_TRUE(feedback.told.empty());
        EXPECT_EQ(feedback.lines, std::vector<CString>{LoadAppText(IDS_EXPORT_NO_CETS)});
    }
    // The loop compares with LoadAppText and would accept whatever the string table holds; this
    // literal pins the German wording itself.
    SetAppLanguage(AppLanguage::German);
    EXPECT_EQ(LoadAppText(IDS_EXPORT_NO_CETS), CString(L"ERROR: Es wurde keine Installation von CETS gefunden."));
}

// The second member of the input is the debug switch: with true the record gets Mode="Test" behind
// Lang="DE" and loses everything after </OFFER>, here "tail".
TEST(CetsExport, AttachSessionWithTheRecord)
{
    CRecordingAutomation client;
    CRecordingFeedback feedback;
    EXPECT_TRUE(CAutomationExports::ExportToCets(client, {L"<OFFER Lang=\"DE\"/></OFFER>tail", true}, feedback));
    // The class is requested by its braced id instead of a name, and the record travels as second
    // argument behind "P".
    EXPECT_EQ(client.calls,
        (std::vector<std::wstring>{L"Create {C928A8DC-74DE-43c9-930B-AA2769A7AEED}", L"DispatchIdOf AttachSession",
            L"Invoke 7 [P] [<OFFER Lang=\"DE\" Mode=\"Test\"/></OFFER>]", L"Release"}));
    EXPECT_EQ(feedback.lines,
        (std::vector<CString>{L"CETS_EXPORT: Start CoGetClassObject", L"CETS_EXPORT: AttacheDispatch",
            L"CETS_EXPORT: Resolve AttacheSession", L"CETS_EXPORT: Call AttacheSession", L"CETS_EXPORT: DONE"}));

    // Client and feedback are reused, so `lines` still holds the five lines of the first run; that
    // is why the next check searches for a line and does not compare the whole vector. The code
    // 0x6BA is written with eight lower-case digits, 000006ba.
    client.raising[7] = true;
    EXPECT_FALSE(CAutomationExports::ExportToCets(client, {L"rec", false}, feedback));
    EXPECT_TRUE(feedback.Logged(L"CETS_EXPORT: _com_error Source: 'Spice', Description: 'Server busy', Code: 000006ba, "
                                L"Msg: 'The RPC server is unavailable.'"));
}

// The cut comes right after the first </OFFER>, so <B/> and the second end tag go. Lang="EN" gets
// no Mode attribute, and a text without the end tag comes back unchanged even with Lang="DE".
TEST(CetsExport, DebugTextUpToTheFirstOffer)
{
    EXPECT_EQ(CAutomationExports::CetsDebugText(L"<A>1</OFFER><B/></OFFER>"), L"<A>1</OFFER>");
    EXPECT_EQ(CAutomationExports::CetsDebugText(L"<A Lang=\"EN\"></OFFER>x"), L"<A Lang=\"EN\"></OFFER>");
    EXPECT_EQ(CAutomationExports::CetsDebugText(L"<A Lang=\"DE\">"), L"<A Lang=\"DE\">");
}

}  // namespace
