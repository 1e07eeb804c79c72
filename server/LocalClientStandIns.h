#pragma once

// The local reservation clients of an agent's machine, stood in for while the program is tried
// by hand (velmora-testserver --stand-ins DIR): a TCP client in the Sabre port range, one in the
// Sabre Holidays range, the bosys TCP client, and the JackPlus local HTTP client service. Each
// answers as in the
// tests and appends what it received to its own log in DIR (CStandInLog):
//
//   standin-sabre.log          the Sabre client (a port of 12001-12250)
//   standin-sabreholidays.log  the Sabre Holidays client (a port of 12252-12300)
//
// Neither takes its client's default port (12000, 12251): a program without port files, as in
// a test that runs beside a run by hand, must not reach the run's stand-in.
//   standin-jackplus.log       the JackPlus service (any port)
//   standin-bosys.log          the bosys client (any free port but its default 13999, for the
//                              same reason)
//
// The program finds them through files the caller writes from the ports: the first line of
// "sabre_port.ini" and "sabreholidays_port.ini" in the data folder, and
// "JackPlus.service.local.http.uri=<BaseUri>" in "~/.jackplus/local.services", and
// "Bosys_Port=<port>" in "bosys_control.ini" in the maker folder.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class CStandInJackPlusService;
class CStandInTcpClient;

class CLocalClientStandIns
{
public:
    static constexpr const char* kSabreLog = "standin-sabre.log";
    static constexpr const char* kSabreHolidaysLog = "standin-sabreholidays.log";
    static constexpr const char* kJackPlusLog = "standin-jackplus.log";
    static constexpr const char* kBosysLog = "standin-bosys.log";

    // Creates `folder` and starts the four; throws std::runtime_error when one cannot start
    // (no free port in its range, a log that cannot be written).
    explicit CLocalClientStandIns(const std::filesystem::path& folder);
    ~CLocalClientStandIns();
    CLocalClientStandIns(const CLocalClientStandIns&) = delete;
    CLocalClientStandIns& operator=(const CLocalClientStandIns&) = delete;

    int SabrePort() const;
    int SabreHolidaysPort() const;
    // "http://127.0.0.1:<port>/airob/"
    std::string JackPlusBaseUri() const;
    int BosysPort() const;

    // What the server prints on start, one line each:
    //   "stand-in sabre on 127.0.0.1:<port> (tcp, log <file>)"
    //   "stand-in sabreholidays on 127.0.0.1:<port> (tcp, log <file>)"
    //   "stand-in jackplus at <base uri> (http, log <file>)"
    //   "stand-in bosys on 127.0.0.1:<port> (tcp, log <file>)"
    std::vector<std::string> BannerLines() const;

private:
    std::filesystem::path m_folder;
    std::unique_ptr<CStandInTcpClient> m_sabre;
    std::unique_ptr<CStandInTcpClient> m_sabreHolidays;
    std::unique_ptr<CStandInJackPlusService> m_jackPlus;
    std::unique_ptr<CStandInTcpClient> m_bosys;
};
