#include "server/LocalClientStandIns.h"

#include <stdexcept>
#include <system_error>

#include "server/StandInJackPlusService.h"
#include "server/StandInLog.h"
#include "server/StandInTcpClient.h"

namespace {

// The ranges the program accepts in the port files (the stand-ins skip the clients' defaults).
constexpr int kSabreFirst = 12000;
constexpr int kSabreLast = 12250;
constexpr int kSabreHolidaysFirst = 12251;
constexpr int kSabreHolidaysLast = 12300;
// The bosys client's default port; the program takes any other from its control file.
constexpr int kBosysDefaultPort = 13999;

// Any free port but the client's default one.
std::unique_ptr<CStandInTcpClient> BosysStandIn()
{
    auto client = std::make_unique<CStandInTcpClient>();
    if (client->Port() != kBosysDefaultPort)
        return client;
    // The system handed out the default port itself: the next free one, while the first still
    // holds the default, is another.
    return std::make_unique<CStandInTcpClient>();
}

std::string TcpLine(const char* name, int port, const std::filesystem::path& log)
{
    return std::string("stand-in ") + name + " on 127.0.0.1:" + std::to_string(port) + " (tcp, log " + log.string() +
        ")";
}

}  // namespace

CLocalClientStandIns::CLocalClientStandIns(const std::filesystem::path& folder)
    : m_folder(folder)
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
        throw std::runtime_error("cannot create the stand-ins' folder " + folder.string() + ": " + error.message());
    // The logs first: a folder that cannot be written stops the start before a port is taken.
    auto sabreLog = std::make_shared<CStandInLog>(folder / kSabreLog);
    auto sabreHolidaysLog = std::make_shared<CStandInLog>(folder / kSabreHolidaysLog);
    auto jackPlusLog = std::make_shared<CStandInLog>(folder / kJackPlusLog);
    auto bosysLog = std::make_shared<CStandInLog>(folder / kBosysLog);
    m_sabre = CStandInTcpClient::InRange(kSabreFirst, kSabreLast);
    m_sabre->SetLog(std::move(sabreLog));
    m_sabreHolidays = CStandInTcpClient::InRange(kSabreHolidaysFirst, kSabreHolidaysLast);
    m_sabreHolidays->SetLog(std::move(sabreHolidaysLog));
    m_jackPlus = std::make_unique<CStandInJackPlusService>();
    m_jackPlus->SetLog(std::move(jackPlusLog));
    m_bosys = BosysStandIn();
    m_bosys->SetLog(std::move(bosysLog));
}

CLocalClientStandIns::~CLocalClientStandIns() = default;

int CLocalClientStandIns::SabrePort() const
{
    return m_sabre->Port();
}

int CLocalClientStandIns::SabreHolidaysPort() const
{
    return m_sabreHolidays->Port();
}

std::string CLocalClientStandIns::JackPlusBaseUri() const
{
    return m_jackPlus->BaseUri();
}

int CLocalClientStandIns::BosysPort() const
{
    return m_bosys->Port();
}

std::vector<std::string> CLocalClientStandIns::BannerLines() const
{
    return {TcpLine("sabre", SabrePort(), m_folder / kSabreLog),
        TcpLine("sabreholidays", SabreHolidaysPort(), m_folder / kSabreHolidaysLog),
        "stand-in jackplus at " + JackPlusBaseUri() + " (http, log " + (m_folder / kJackPlusLog).string() + ")",
        TcpLine("bosys", BosysPort(), m_folder / kBosysLog)};
}
