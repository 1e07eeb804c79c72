// The BUMA channel over a recording DDE client: the conversation, the text with its zero byte,
// and a poke the client did not acknowledge.
#include <gtest/gtest.h>

#include "export/ExportStringIds.h"
#include "export/BumaDdeExport.h"

namespace {

// Stands in for the DDE conversation: each step adds one text to `steps`, and the two switches let
// Connect or Poke fail while the step is still recorded.
class CRecordingDde : public IDdeClient
{
public:
    bool acknowledge = true;
    bool connects = true;
    std::vector<std::string> steps;
    // A std::string keeps embedded zero bytes, so the terminating one can be checked as part of
    // the data.
    std::string poked;

    bool IsAvailable() const override { return true; }
    bool Initialize() override
    {
        steps.push_back("init");
        return true;
    }
    bool Connect(const std::wstring& service, const std::wstring& topic) override
    {
        // Narrows character by character, which is enough for the plain ASCII names used here.
        steps.push_back(
            "connect " + std::string(service.begin(), service.end()) + " " + std::string(topic.begin(), topic.end()));
        return connects;
    }
    bool Poke(const std::wstring& item, const std::string& data) override
    {
        steps.push_back("poke " + std::string(item.begin(), item.end()));
        poked = data;
        return acknowledge;
    }
    void Disconnect() override { steps.push_back("disconnect"); }
    void Uninitialize() override { steps.push_back("uninit"); }
};

struct CToldIds : IExportFeedback
{
    std::vector<UINT> told;
    void Log(const CString&) override { }
    void Tell(UINT id, const CString&) override { told.push_back(id); }
};

// Disconnect has to come before Uninitialize, and both after the poke.
TEST(BumaDdeExport, PokesTheRecordWithItsZeroByte)
{
    CRecordingDde dde;
    CToldIds feedback;
    EXPECT_TRUE(CBumaDdeExport::ExportViaDde(dde, L"0123456789", EAnsiCodePage::Windows1252, feedback));
    // The length is given because the constructor would otherwise stop at the zero byte: ten
    // digits plus that byte make 11.
    EXPECT_EQ(dde.poked, std::string("0123456789\0", 11));
    EXPECT_EQ(dde.steps,
        (std::vector<std::string>{"init", "connect STINET RESERVATION", "poke LAMISRECORD", "disconnect", "uninit"}));
    EXPECT_TRUE(feedback.told.empty());
}

// Both failures give the same message, and the DDE library is released in either case, even if no
// connection came about.
TEST(BumaDdeExport, FailuresAreReported)
{
    CRecordingDde unacknowledged;
    unacknowledged.acknowledge = false;
    CRecordingDde unconnected;
    unconnected.connects = false;
    for (CRecordingDde* dde : {&unacknowledged, &unconnected}) {
        CToldIds feedback;
        EXPECT_FALSE(CBumaDdeExport::ExportViaDde(*dde, L"x", EAnsiCodePage::Windows1252, feedback));
        EXPECT_EQ(feedback.told, std::vector<UINT>{IDS_EXPORT_BUMA_FAILED});
        EXPECT_EQ(dde->steps.back(), "uninit");
    }
    // A client that is not there gets a different message than a failed transmission.
    CUnavailableDdeClient none;
    CToldIds feedback;
    EXPECT_FALSE(CBumaDdeExport::ExportViaDde(none, L"x", EAnsiCodePage::Windows1252, feedback));
    EXPECT_EQ(feedback.told, std::vector<UINT>{IDS_EXPORT_CLIENT_UNAVAILABLE});

    CRecordingDde dde;
    // The character has no place in Windows-1252, so the export fails during conversion, before
    // Initialize; that is why `steps` stays empty.
    EXPECT_FALSE(CBumaDdeExport::ExportViaDde(dde, L"日", EAnsiCodePage::Windows1252, feedback));
    EXPECT_TRUE(dde.steps.empty());
}

}  // namespace
