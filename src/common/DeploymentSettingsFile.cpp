/*
 * Reads a deployment's settings from key=value lines and lays them over the values already in an
 * SDeploymentSettings. Read fetches the lines and passes them to Apply, which splits them and
 * gives one pair at a time to ApplyLine, where it is stored or refused. A refused line is noted
 * with its number and reason, and the others still count. The resulting SReading holds the
 * accepted keys and the problems, from which LogLines makes the log text.
 */
#include "common/DeploymentSettingsFile.h"

#include <algorithm>
#include <cwchar>
#include <utility>
#include <optional>

#include "common/IniReaders.h"
#include "common/TextHelpers.h"
#include "platform/CodePage.h"
#include "platform/KnownFolders.h"

namespace {

// An unknown key is logged to tell a typing error; more of a very long one tells nothing more.
constexpr std::size_t kMostLoggedKeyLength = 64;
// A file of nothing but broken lines is told in a few lines, not in one per line.
constexpr std::size_t kMostLoggedProblems = 20;

// A whole decimal number of at most 10 digits, nothing else; nothing when it does not fit.
std::optional<unsigned long long> WholeNumber(const CString& text)
{
    // Ten digits reach at most 9,999,999,999, so the conversion below cannot overflow. Leading
    // zeros are accepted: "0080" gives 80.
    if (text.IsEmpty() || text.GetLength() > 10)
        return std::nullopt;
    for (int i = 0; i < text.GetLength(); ++i) {
        if (text[i] < L'0' || text[i] > L'9')
            return std::nullopt;
    }
    return std::wcstoull(text.GetString(), nullptr, 10);
}

// Accepts what a DWORD holds, except 0. "4294967295" is taken; "4294967296" also has ten digits
// and passes WholeNumber, but is refused here before the cast could turn it into 0.
std::optional<DWORD> CustomerNumber(const CString& text)
{
    const std::optional<unsigned long long> number = WholeNumber(text);
    if (!number || *number == 0 || *number > 0xFFFFFFFFull)
        return std::nullopt;
    return static_cast<DWORD>(*number);
}

// "<customer>,<agent ref>,<password>": the password is the rest, commas included.
std::optional<SCarRentalAccount> AccountOf(const CString& value)
{
    // "4711, AB ,x,y" gives customer 4711, agent ref "AB" and password "x,y". With fewer than two
    // commas second is negative and there is no account.
    const int first = value.Find(L',');
    const int second = first < 0 ? -1 : value.Find(L',', first + 1);
    if (second < 0)
        return std::nullopt;
    CString customer = value.Left(first);
    CString agentRef = value.Mid(first + 1, second - first - 1);
    // Only the first two parts are trimmed; a blank right after the second comma belongs to the
    // password.
    customer.Trim();
    agentRef.Trim();
    const std::optional<DWORD> number = CustomerNumber(customer);
    if (!number || agentRef.IsEmpty())
        return std::nullopt;
    return SCarRentalAccount{*number, agentRef, value.Mid(second + 1)};
}

// A name or address without anything a URL would read as more than the host.
bool IsHostName(const CString& value)
{
    // The colon is refused because the port has a key of its own, and "@" because a URL reads what
    // precedes it as a user name. A literal IPv6 address is refused too, for its colons.
    return !value.IsEmpty() && value.FindOneOf(L" \t/?#@:\\") < 0;
}

bool IsPath(const CString& value)
{
    // "?" and "#" would end the path and begin a query or fragment. The test for an empty value
    // comes first because value[0] needs a character.
    return !value.IsEmpty() && value[0] == L'/' && value.FindOneOf(L" \t?#\\") < 0;
}

// An address the program may open: the web's two schemes, nothing a page could run.
bool IsWebAddress(const CString& value)
{
    CString lower = value;
    lower.MakeLower();
    const bool web = lower.Find(L"http://") == 0 || lower.Find(L"https://") == 0;
    return web && value.Find(L' ') == -1 && value.Find(L'\t') == -1;
}

bool IsSkipped(const CString& line)
{
    // Apply trims the line beforehand, so an indented comment is skipped as well.
    return line.IsEmpty() || line[0] == L'#' || line[0] == L';';
}

}  // namespace

std::filesystem::path CDeploymentSettingsFile::DefaultPath()
{
    const std::filesystem::path configHome = KnownFolders::ConfigHome();
    // The empty path makes Read return at once without looking for a file.
    if (configHome.empty())
        return {};
    return configHome / WideToUtf8(KnownFolders::kProductName) / WideToUtf8(kFileName);
}

// True means the value is stored; on false settings is unchanged and reason is filled for the log.
// A reason may quote the key but not the value, which could be a password. When a single-value key
// appears twice, the later line wins.
bool CDeploymentSettingsFile::ApplyLine(
    const CString& key, const CString& value, SDeploymentSettings& settings, CString& reason)
{
    if (key == L"car_rental_host") {
        if (!IsHostName(value)) {
            reason = L"not a host name";
            return false;
        }
        settings.carRentalPartnerHost = value;
        return true;
    }
    if (key == L"mask_gateway_path") {
        if (!IsPath(value)) {
            reason = L"not a path beginning with \"/\"";
            return false;
        }
        settings.maskGatewayPath = value;
        return true;
    }
    if (key == L"car_rental_port") {
        const std::optional<unsigned long long> port = WholeNumber(value);
        if (!port || *port < 1 || *port > 65535) {
            reason = L"not a port from 1 to 65535";
            return false;
        }
        settings.carRentalPartnerPort = static_cast<int>(*port);
        return true;
    }
    if (key == L"car_rental_customer") {
        const std::optional<DWORD> customer = CustomerNumber(value);
        if (!customer) {
            reason = L"not a customer number";
            return false;
        }
        // Adds to the customers already in settings, and a repeated number is kept twice; the
        // accounts below grow the same way.
        settings.carRentalCustomers.push_back(*customer);
        return true;
    }
    if (key == L"car_rental_account") {
        const std::optional<SCarRentalAccount> account = AccountOf(value);
        if (!account) {
            reason = L"not \"<customer number>,<agent ref>,<password>\"";
            return false;
        }
        settings.carRentalAccounts.push_back(*account);
        return true;
    }
    // The pages a deployment moves: the campaigns tab, the service-status site, the help menu's
    // documents and administration, the product page.
    const std::pair<const wchar_t*, CString SDeploymentSettings::*> addresses[] = {
        {L"marketplace_logon_url", &SDeploymentSettings::marketPlaceLogonUrl},
        {L"status_page_base", &SDeploymentSettings::statusPageBase},
        {L"polish_manual", &SDeploymentSettings::polishManual},
        {L"english_help", &SDeploymentSettings::englishHelp},
        {L"agency_administration_server", &SDeploymentSettings::agencyAdministrationServer},
        {L"product_page", &SDeploymentSettings::productPage},
    };
    // A matching name always ends in a return, so the code after the loop sees only keys outside
    // the table. A further address key needs just a row above.
    for (const auto& [name, member] : addresses) {
        if (key != name)
            continue;
        if (!IsWebAddress(value)) {
            reason = L"not an http or https address";
            return false;
        }
        settings.*member = value;
        return true;
    }
    // User and password are taken without a check; an empty value is accepted and clears what was
    // set before.
    if (key == L"mask_gateway_user") {
        settings.maskGatewayUser = value;
        return true;
    }
    if (key == L"mask_gateway_password") {
        settings.maskGatewayPassword = value;
        return true;
    }
    // The key is the file's text: it may hold anything, so it reaches the log escaped.
    reason = L"unknown key \"" + EscapeForLog(key, kMostLoggedKeyLength) + L"\"";
    return false;
}

CDeploymentSettingsFile::SReading CDeploymentSettingsFile::Apply(
    const std::vector<CString>& lines, SDeploymentSettings& settings)
{
    SReading reading;
    // Set even if no line turns out usable, so LogLines still reports the file.
    reading.found = true;
    for (std::size_t index = 0; index < lines.size(); ++index) {
        CString line = lines[index];
        line.Trim();
        if (IsSkipped(line))
            continue;
        // Counted from 1 over all lines handed in, blank and comment lines included.
        const int number = static_cast<int>(index) + 1;
        const int equals = line.Find(L'=');
        // -1 means there is no "=", 0 that nothing stands before it. As the line is already
        // trimmed, a key that gets past here is not blank.
        if (equals <= 0) {
            reading.problems.push_back({number, L"no \"key=value\""});
            continue;
        }
        // The first "=" splits the line, so "mask_gateway_password=a=b" gives the value "a=b".
        CString key = line.Left(equals);
        CString value = line.Mid(equals + 1);
        key.Trim();
        value.Trim();
        CString reason;
        if (ApplyLine(key, value, settings, reason))
            reading.keys.push_back(key);
        else
            reading.problems.push_back({number, reason});
    }
    return reading;
}

CDeploymentSettingsFile::SReading CDeploymentSettingsFile::Read(
    const std::filesystem::path& file, SDeploymentSettings& settings)
{
    // As for a missing file, found is not set here, and without it LogLines writes nothing.
    if (file.empty())
        return {};
    std::vector<CString> lines;
    CString refusal;
    switch (ReadIniFileLines(CString(Utf8ToWide(file.string())), lines, refusal)) {
    case EIniFileRead::Missing:
        return {};
    case EIniFileRead::Refused: {
        SReading reading;
        reading.found = true;
        reading.problems.push_back({0, refusal});
        return reading;
    }
    case EIniFileRead::Read:
        break;
    }
    return Apply(lines, settings);
}

std::vector<CString> CDeploymentSettingsFile::LogLines(const std::filesystem::path& file, const SReading& reading)
{
    std::vector<CString> lines;
    if (!reading.found)
        return lines;
    const CString path = EscapeForLog(CString(Utf8ToWide(file.string())));
    CString taken;
    // These keys need no escaping, because ApplyLine accepts only names it knows. Values are left
    // out, as some are passwords.
    for (const CString& key : reading.keys)
        taken += (taken.IsEmpty() ? L"" : L", ") + key;
    lines.push_back(L"Deployment settings from " + path + L": " + (taken.IsEmpty() ? CString(L"none taken") : taken));
    const std::size_t told = std::min(reading.problems.size(), kMostLoggedProblems);
    for (std::size_t index = 0; index < told; ++index) {
        const SProblem& problem = reading.problems[index];
        CString line;
        if (problem.line > 0)
            line.Format(L"Deployment settings: line %d of %s skipped: %s", problem.line, path.GetString(),
                problem.reason.GetString());
        else
            line = L"Deployment settings: " + path + L" skipped: " + problem.reason;
        lines.push_back(line);
    }
    // With 25 problems, 20 are listed above and this line reports the other 5.
    if (told < reading.problems.size()) {
        CString line;
        line.Format(L"Deployment settings: %d more lines of %s skipped",
            static_cast<int>(reading.problems.size() - told), path.GetString());
        lines.push_back(line);
    }
    return lines;
}
