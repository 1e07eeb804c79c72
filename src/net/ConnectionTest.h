#pragma once

// The connection test that vr.ini can switch on for support: run at the start of every login,
// before the login query, it downloads two small images of the program's server into the folder
// "downloadtest" and/or checks that the server host answers, and writes each outcome to the
// application log.
//
// vr.ini lines are read with every blank removed and in lower case; a line beginning with "#"
// is a comment. "vr_downloadtest=1" runs the downloads and ends the reading; "vr_pingtest=1"
// runs the host check (once per such line) and the reading goes on.
//
// The host check never goes through a command interpreter: the host comes from the URL
// directory, must be a plain host name or IP address (else it is refused and nothing runs), and
// `ping` is started with an argument vector; where no ping is installed a TCP connection to the
// server's port stands in for it. Every step is bounded by a time-out, so a silent server holds
// the login for at most those times.

#include <chrono>
#include <filesystem>
#include <string>

#include "platform/CString.h"

class CUrlDirectory;

class CConnectionTest
{
public:
    struct SSettings
    {
        // Where "downloadtest" is made; empty: the current folder.
        std::filesystem::path workFolder;
        std::chrono::milliseconds downloadTimeout{10000};
        std::chrono::milliseconds pingTimeout{10000};
        int pingCount = 4;
        // Looked up in PATH.
        std::string pingProgram = "ping";
    };

    explicit CConnectionTest(const CUrlDirectory& directory);
    CConnectionTest(const CUrlDirectory& directory, SSettings settings);

    // The tests vr.ini asks for; false when vr.ini cannot be opened (nothing else happens).
    bool TestConnection();

    // The two test downloads into "downloadtest/secure_frei.gif".
    void RunDownloads();
    // The reachability check of `host` by ping; where ping is not installed, a TCP connect to
    // `port` tells whether the host answers.
    void CheckHost(const CString& host, unsigned port);

    // A host name (letters, digits, "-" and "." in labels of up to 63 characters, none
    // beginning or ending with "-"), an IPv4 address or an IPv6 address (in brackets or not).
    static bool IsValidHost(const CString& host);

private:
    // Empty when the image arrived whole and was written; else what went wrong.
    CString Download(const CString& url, const std::filesystem::path& target);
    void Ping(const std::string& program, const std::string& host);
    void ConnectTo(const std::string& host, unsigned port);

    const CUrlDirectory& m_directory;
    SSettings m_settings;
};
