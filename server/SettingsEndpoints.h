#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include <httplib.h>

class CTestServer;

// The settings service "/vr-scripts/api/to_settings.php" (URL id 38): the agent's tour-operator
// sets.
//
//   GET ?action=save_sets&for=agency|office&sets=<code>;<bits>|<code>;<bits>...&SID=<session>
//
// with the program's Basic authorisation (401 without it). "OK" when saved; a refusal is an
// error text: "ERROR:0001#..." without a session, "ERROR:0002#..." for another "for", an item
// without ";" or bits outside 0..7 (1, 2, 4 = sets 1 to 3). Another action is 404.
//
// Test controls (also over HTTP with --control):
//   POST   /__control/settings  answer=<text>   every save answers <text> (e.g. "ERROR:0003#...")
//   DELETE /__control/settings                  saves are answered as above again
class CSettingsEndpoints
{
public:
    static constexpr const char* kPath = "/vr-scripts/api/to_settings.php";
    static constexpr const char* kControlPath = "/__control/settings";

    struct SSavedSets
    {
        std::string owner;                // "agency" or "office"
        std::map<std::string, int> sets;  // bits by operator code
        int saves = 0;
    };

    explicit CSettingsEndpoints(const CTestServer& server);

    void Handle(const httplib::Request& request, httplib::Response& response);
    void HandleControl(const httplib::Request& request, httplib::Response& response);

    // Tests: the sets last saved for a session; nothing when none were.
    std::optional<SSavedSets> SavedSets(const std::string& sessionId) const;
    // Tests: every save answers `answer` instead, until cleared with an empty text.
    void SetForcedAnswer(std::string answer);

private:
    std::string SaveSets(const httplib::Request& request);

    std::string m_credential;
    mutable std::mutex m_mutex;
    std::map<std::string, SSavedSets> m_saved;  // by session id
    std::string m_forcedAnswer;
};

std::shared_ptr<CSettingsEndpoints> RegisterSettingsEndpoints(CTestServer& server);
