#pragma once

// Values that belong to a deployment rather than to the program: hosts, the service-status
// page, credentials of the program's own server requests. The built-in values are the delivered
// ones; a deployment replaces them before start-up (COfferViewApp::SetDeploymentSettings), and
// sets the car-rental partner and the mask gateway in its deployment.ini
// (common/DeploymentSettingsFile.h).

#include <vector>

#include "platform/CString.h"
#include "platform/WinTypes.h"

// One agency's access to the car-rental partner.
struct SCarRentalAccount
{
    DWORD customer = 0;  // the agency's customer number
    CString agentRef;
    CString password;  // never logged
};

struct SDeploymentSettings
{
    // Base64 of "user:password" of the program's own server requests (never logged).
    CString basicCredential = L"UmF2ZW5ob2xtOnRxNTdr";
    // Base64 of "user:password" that web workspaces of the program's own pages send (never logged).
    CString pageCredential = L"Qm9sdGVyOnc5bXRaeUk=";
    // The maker's service-status site, without a trailing "/".
    CString statusPageBase = L"https://status.korvell.example";
    // The issuer unit that picks the client certificate.
    CString certificateUnit = L"Korvell AG";
    // Shown when the profile has no "Hotline" value. URL-escaped like the value the login answer
    // stores, because the texts that show it unescape it ("+" alone would become a blank).
    CString hotline = L"Service-Hotline:+%2B49+000+000000";
    // The market place's log-on page, opened as the "Kampagnen" tab for agencies that book
    // through it.
    CString marketPlaceLogonUrl = L"https://marketplace.velmora.example/logon";
    // Customers whose menus offer car rental.
    std::vector<DWORD> carRentalCustomers;
    // Pages the help menu opens in the browser: the Polish manual, the English help document,
    // and the secure web server of the agency administration (without a trailing "/").
    CString polishManual = L"https://content-pl.velmora.example/docs/velmora-instrukcja.pdf";
    CString englishHelp = L"https://content.velmora.example/docs/velmora-help-en.pdf";
    CString agencyAdministrationServer = L"https://secure.korvell.example";
    // The product page with the program's information and download, shown where a part of the
    // installation is missing.
    CString productPage = L"https://www.korvell.example/velmora/";
    // The terminal booking mask's gateway: its path on the program's server and the access the
    // mask sends in each request. No access is built in: without one the mask sends nothing.
    CString maskGatewayPath = L"/vr-scripts/merlinx/gateway.php";
    CString maskGatewayUser;
    CString maskGatewayPassword;  // never logged
    // The access key the Selling Platform's automation interface asks for (never logged).
    CString sellingPlatformAccessKey = L"h3kq7e2m8w4t";
    // The car-rental partner: its host and port (plain HTTP) and one access row per agency. No
    // access is built in: an agency without a row asks the partner with empty values.
    CString carRentalPartnerHost = L"opencar.holidayauto.example";
    int carRentalPartnerPort = 80;
    std::vector<SCarRentalAccount> carRentalAccounts;
    // How long an export waits for a local reservation client (TCP, local HTTP service).
    DWORD exportClientTimeoutMs = 10000;
};
