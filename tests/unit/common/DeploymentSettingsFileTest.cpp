/*
 * Checks how key=value lines become deployment settings, how unusable lines are reported and what
 * the log shows of them. Apply takes lines already split, Read starts from a file on disk, and
 * LogLines turns a reading into log text. Results are compared with the values of a
 * default-constructed settings object, so a value changed by mistake shows up too. The tests that
 * touch the disk each make a temporary home of their own.
 */
#include "common/DeploymentSettingsFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "platform/CodePage.h"
#include "support/TempHome.h"
#include "support/TestFiles.h"

namespace {

// Expected texts are byte strings, so wide text becomes UTF-8 before it is compared; ü, for
// example, turns into the two bytes C3 BC.
std::string Narrow(const CString& text)
{
    return WideToUtf8(text.Std());
}

// The settings as one text, so that a case names every value it expects in one place.
std::string Summary(const SDeploymentSettings& settings)
{
    // Host and port appear in each summary, customers and accounts only if there are rows. The
    // page addresses are left out, so a comparison of summaries does not notice a change to them;
    // the last test covers those.
    std::string text = Narrow(settings.carRentalPartnerHost) + ":" + std::to_string(settings.carRentalPartnerPort);
    for (const DWORD customer : settings.carRentalCustomers)
        text += " customer " + std::to_string(customer);
    for (const SCarRentalAccount& account : settings.carRentalAccounts)
        text += " account " + std::to_string(account.customer) + "/" + Narrow(account.agentRef) + "/" +
            Narrow(account.password);
    // An empty user and password still leave their slash, which is why the expected texts can end
    // in " /".
    text += " gateway " + Narrow(settings.maskGatewayPath) + " " + Narrow(settings.maskGatewayUser) + "/" +
        Narrow(settings.maskGatewayPassword);
    return text;
}

// Taken from a default-constructed object, so a changed default needs no edit here. The cases
// below that spell their result out do repeat the defaults, such as port 80, and must be changed
// with them.
const std::string kBuiltIn = Summary(SDeploymentSettings());

struct SFileCase
{
    const char* name;
    std::vector<const wchar_t*> lines;
    std::string settings;           // Summary of the result
    // Line numbers count from 1, in the order of the file.
    std::vector<int> problemLines;  // the lines named as skipped
};

TEST(DeploymentSettingsFileTest, LinesSetTheirValuesAndUnusableLinesAreNamed)
{
    const SFileCase cases[] = {
        {"empty file keeps the built-in values", {}, kBuiltIn, {}},
        {"the run's file",
            {L"# written by scripts/run", L"car_rental_host=127.0.0.1", L"car_rental_port=40123",
                L"car_rental_customer=556677", L"car_rental_account=556677,40711,k7w2&q9=",
                L"mask_gateway_user=velmora-mask", L"mask_gateway_password=gateway-test-secret"},
            "127.0.0.1:40123 customer 556677 account 556677/40711/k7w2&q9= gateway "
            "/vr-scripts/merlinx/gateway.php velmora-mask/gateway-test-secret",
            {}},
        {"blanks and comment lines",
            {L"  car_rental_host =  partner.example  ", L"; old host", L"", L"   ", L"\tmask_gateway_path= /gw.php"},
            "partner.example:80 gateway /gw.php /", {}},
        {"the last of a single key wins, repeatable keys add rows",
            {L"car_rental_port=81", L"car_rental_port=82", L"car_rental_customer=1", L"car_rental_customer=2"},
            "opencar.holidayauto.example:82 customer 1 customer 2 gateway /vr-scripts/merlinx/gateway.php /", {}},
        {"a password keeps its commas and equals signs",
            {L"car_rental_account=7, ref ,a,b=c", L"mask_gateway_password=x=y"},
            "opencar.holidayauto.example:80 account 7/ref/a,b=c gateway /vr-scripts/merlinx/gateway.php /x=y", {}},
        {"unusable lines are skipped, the others still count",
            {L"car_rental_port=0", L"car_rental_port=65536", L"car_rental_port=8o", L"car_rental_host=evil/path",
                L"car_rental_host=user@host", L"car_rental_host=", L"car_rental_customer=-3",
                L"car_rental_customer=4294967296", L"car_rental_account=12,ref", L"car_rental_account=x,ref,pw",
                L"car_rental_account=12,,pw", L"mask_gateway_path=gateway.php", L"mask_gateway_path=/a?b=1",
                L"carrental_host=typo", L"no equals sign", L"=value", L"car_rental_port=443"},
            "opencar.holidayauto.example:443 gateway /vr-scripts/merlinx/gateway.php /",
            {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
    };
    for (const SFileCase& test : cases) {
        SCOPED_TRACE(test.name);
        std::vector<CString> lines(test.lines.begin(), test.lines.end());
        // Fresh for each case, because customers and accounts add rows and would otherwise carry
        // over into the next summary.
        SDeploymentSettings settings;
        const CDeploymentSettingsFile::SReading reading = CDeploymentSettingsFile::Apply(lines, settings);
        EXPECT_EQ(Summary(settings), test.settings);
        std::vector<int> problemLines;
        for (const CDeploymentSettingsFile::SProblem& problem : reading.problems)
            problemLines.push_back(problem.line);
        EXPECT_EQ(problemLines, test.problemLines);
    }
}

TEST(DeploymentSettingsFileTest, AMissingFileChangesNothingAndLogsNothing)
{
    vel::test::TempHome home;
    SDeploymentSettings settings;
    // Only the path is built here; no file is written. The same path must come back from
    // DefaultPath below, so the temporary home has to be in place before that call.
    const auto file = home.ConfigHome() / "Velmora" / "deployment.ini";
    const CDeploymentSettingsFile::SReading reading = CDeploymentSettingsFile::Read(file, settings);
    // A missing file is the normal case and gives found == false without a log line. A file that
    // exists but is refused gives found == true and one problem.
    EXPECT_FALSE(reading.found);
    EXPECT_EQ(Summary(settings), kBuiltIn);
    EXPECT_TRUE(CDeploymentSettingsFile::LogLines(file, reading).empty());
    EXPECT_EQ(CDeploymentSettingsFile::DefaultPath(), file);
}

TEST(DeploymentSettingsFileTest, TheLogNamesKeysAndSkippedLinesButNoValue)
{
    vel::test::TempHome home;
    const auto file = home.Root() / "deployment.ini";
    // A Windows editor's file: CR LF, and a password typed in the ANSI code page.
    vel::test::WriteFileBytes(file,
        "mask_gateway_user=velmora-mask\r\nmask_gateway_password=Gr\xFCn-secret\r\n"
        "car_rental_account=556677,40711\r\nbogus_key=hidden-value\r\n");
    SDeploymentSettings settings;
    const CDeploymentSettingsFile::SReading reading = CDeploymentSettingsFile::Read(file, settings);
    // The byte FC before "n" is not valid UTF-8, so it is read as the Windows-1252 letter ü, which
    // Narrow writes as C3 BC.
    EXPECT_EQ(Narrow(settings.maskGatewayPassword), "Gr\xC3\xBCn-secret");
    std::string log;
    for (const CString& line : CDeploymentSettingsFile::LogLines(file, reading))
        log += Narrow(line) + "\n";
    EXPECT_EQ(log,
        "Deployment settings from " + file.string() +
            ": mask_gateway_user, mask_gateway_password\n"
            "Deployment settings: line 3 of " +
            file.string() +
            " skipped: not \"<customer number>,<agent ref>,<password>\"\n"
            "Deployment settings: line 4 of " +
            file.string() + " skipped: unknown key \"bogus_key\"\n");
    // The log also holds the path of the file, so none of these words may occur in the name of the
    // temporary folder.
    for (const char* secret : {"secret", "velmora-mask", "40711", "hidden-value"})
        EXPECT_EQ(log.find(secret), std::string::npos) << secret;
}

// Only a small regular file is read. Anything else is named in one line and read no further: a
// FIFO would hold up the start before any window, a file of many megabytes would cost many
// times its size in memory.
TEST(DeploymentSettingsFileTest, AFileThatIsNoSmallRegularFileIsNamedNotApplied)
{
    vel::test::TempHome home;
    struct Case
    {
        const char* name;
        // A plain function pointer, so the lambdas below cannot capture anything. An ASSERT that
        // fails inside one leaves only the lambda, and the test goes on.
        void (*make)(const std::filesystem::path& file);
        std::string reason;
    };
    const Case cases[] = {
        {"a FIFO", [](const std::filesystem::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); },
            "a FIFO, not a regular file"},
        {"a folder", [](const std::filesystem::path& file) { std::filesystem::create_directories(file); },
            "a folder, not a regular file"},
        {"31 MB",
            [](const std::filesystem::path& file) {
                // A valid setting at the start: if the file were read in spite of its size, port
                // 81 would make the summary differ from the built-in one.
                vel::test::WriteFileBytes(file, "car_rental_port=81\n");
                // 31 * 1024 * 1024 is 32505856, the size named in the expected reason.
                std::filesystem::resize_file(file, 31 * 1024 * 1024);
            },
            "larger than 65536 bytes (32505856 bytes)"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const auto file = home.Root() / (std::string(test.name) + ".ini");
        test.make(file);
        SDeploymentSettings settings;
        const CDeploymentSettingsFile::SReading reading = CDeploymentSettingsFile::Read(file, settings);
        EXPECT_TRUE(reading.found);
        // The refusal counts as one problem of the whole file, which is why the log line below
        // names no line number.
        ASSERT_EQ(reading.problems.size(), 1u);
        EXPECT_EQ(Summary(settings), kBuiltIn);
        const std::vector<CString> log = CDeploymentSettingsFile::LogLines(file, reading);
        // The line about the file comes first and the refusal second; the size must be certain
        // before log[1] is read.
        ASSERT_EQ(log.size(), 2u);
        EXPECT_EQ(Narrow(log[1]), "Deployment settings: " + file.string() + " skipped: " + test.reason);
    }
}

// What the file holds reaches the log only as the key of an unknown line, escaped: no control
// byte, no line break of its own, no undecodable byte, and a long key cut.
TEST(DeploymentSettingsFileTest, UnknownKeysAreLoggedEscapedAndAFloodOfBadLinesIsCounted)
{
    vel::test::TempHome home;
    const auto file = home.Root() / "deployment.ini";
    std::string content = "bad\x1b[31mkey\rX=1\n\xC3\x28key=2\n" + std::string(200, 'k') + "=3\n";
    for (int line = 0; line < 30; ++line)
        content += "no equals sign\n";
    vel::test::WriteFileBytes(file, content);
    SDeploymentSettings settings;
    const CDeploymentSettingsFile::SReading reading = CDeploymentSettingsFile::Read(file, settings);
    ASSERT_EQ(reading.problems.size(), 33u);
    const std::vector<CString> log = CDeploymentSettingsFile::LogLines(file, reading);
    // One line for the file, the first 20 problems, and one line that counts the rest: 33 - 20 =
    // 13.
    ASSERT_EQ(log.size(), 1u + 20u + 1u);
    EXPECT_EQ(Narrow(log[1]),
        "Deployment settings: line 1 of " + file.string() + " skipped: unknown key \"bad\\x1B[31mkey\\x0DX\"");
    EXPECT_EQ(
        Narrow(log[2]), "Deployment settings: line 2 of " + file.string() + " skipped: unknown key \"\xC3\x83(key\"");
    EXPECT_EQ(Narrow(log[3]),
        "Deployment settings: line 3 of " + file.string() + " skipped: unknown key \"" + std::string(64, 'k') +
            "... (200 Zeichen)\"");
    EXPECT_EQ(Narrow(log.back()), "Deployment settings: 13 more lines of " + file.string() + " skipped");
    for (const CString& line : log) {
        // Refuses the control characters below 0x20 as well as 0x7F to 0x9F, which terminals may
        // also act on.
        for (const wchar_t c : line.Std())
            EXPECT_TRUE(c >= 0x20 && (c < 0x7F || c > 0x9F)) << Narrow(line);
    }
}
}  // namespace

// The addresses of the pages a deployment moves: a web address is taken, anything else is
// skipped and the built-in one stays.
TEST(DeploymentSettingsFile, PageAddressesAreTakenOnlyAsWebAddresses)
{
    const struct
    {
        const wchar_t* line;
        // A pointer to member lets one loop check a different setting in each row.
        CString SDeploymentSettings::*member;
        // Null means that the line is refused and the built-in address must remain.
        const wchar_t* address;
        std::size_t problems;
    } cases[] = {
        {L"marketplace_logon_url=http://127.0.0.1:8080/orvado/marketplace/index.php",
            &SDeploymentSettings::marketPlaceLogonUrl, L"http://127.0.0.1:8080/orvado/marketplace/index.php", 0},
        {L"status_page_base=HTTPS://status.example", &SDeploymentSettings::statusPageBase, L"HTTPS://status.example",
            0},
        {L"polish_manual=http://h/docs/pl.pdf", &SDeploymentSettings::polishManual, L"http://h/docs/pl.pdf", 0},
        {L"english_help=http://h/docs/en.pdf", &SDeploymentSettings::englishHelp, L"http://h/docs/en.pdf", 0},
        {L"agency_administration_server=http://h/admin", &SDeploymentSettings::agencyAdministrationServer,
            L"http://h/admin", 0},
        {L"product_page=http://h/velmora/", &SDeploymentSettings::productPage, L"http://h/velmora/", 0},
        {L"marketplace_logon_url=javascript:alert(1)", &SDeploymentSettings::marketPlaceLogonUrl, nullptr, 1},
        {L"product_page=file:///etc/passwd", &SDeploymentSettings::productPage, nullptr, 1},
        {L"status_page_base=http://a b", &SDeploymentSettings::statusPageBase, nullptr, 1},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(Narrow(test.line));
        SDeploymentSettings settings;
        const auto reading = CDeploymentSettingsFile::Apply({CString(test.line)}, settings);
        EXPECT_EQ(reading.problems.size(), test.problems);
        EXPECT_EQ(settings.*test.member,
            test.address != nullptr ? CString(test.address) : SDeploymentSettings().*test.member);
    }
}
