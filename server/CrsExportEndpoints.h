#pragma once

// The export service: turns an offer into the record of the agent's reservation system. The
// record is built from the query alone, so a test knows byte for byte what a client receives.
// Tests make the next answers the service's numbered error through the control path, and read
// the export requests and export-log jobs received.

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <httplib.h>

class CTestServer;
class CLoginServerData;

class CCrsExportData
{
public:
    static constexpr const char* kPath = "/vr-scripts/api/crs_export.php";
    // POST error=<n>&text=<text>[&count=<n>]: the next answers are "ERROR #<n>: <text>";
    // GET: the requests received (JSON); DELETE: forget them and the error.
    static constexpr const char* kControlPath = "/test/crs-export";

    explicit CCrsExportData(std::string credential);

    void Handle(const httplib::Request& request, httplib::Response& response);
    void HandleExportLog(const httplib::Request& request, httplib::Response& response);
    void HandleControl(const httplib::Request& request, httplib::Response& response);

    // The record the service builds for a query.
    static std::string RecordFor(const httplib::Request& request);

private:
    struct SReceived
    {
        std::string kind;  // "export" or "exportlog"
        std::string target;
    };

    std::string m_credential;
    std::mutex m_mutex;
    std::vector<SReceived> m_received;
    int m_errorNumber = 0;
    std::string m_errorText;
    int m_errorCount = 0;  // answers still spoiled; 0 with a number: until cleared
};

std::shared_ptr<CCrsExportData> RegisterCrsExportEndpoints(
    CTestServer& server, std::shared_ptr<CLoginServerData> login);
