#pragma once

// The ids of the texts in the string tables res/strings/{de,en,fr,pl,nl}.txt, the one place that
// names them. Code passes these names to LoadAppString, never a bare number. The German text is
// quoted beside each id.
//
// A new id goes into its group below and into kAllStringIds at the end; the StringIds test reads
// this file and fails when the list and the constants disagree, and fails on an id that one of
// the five tables lacks.

#include <array>

#include "platform/WinTypes.h"

// --- shared --------------------------------------------------------------------------------------
inline constexpr UINT IDS_CANCEL = 4881;         // "Abbrechen"
inline constexpr UINT IDS_LANGUAGE_CODE = 4886;  // the table's own language code, "de"
inline constexpr UINT IDS_NO_PREFERENCE = 4151;  // "egal"

// --- connection errors of the application object -------------------------------------------------
// "Ein Login in Velmora ist leider nicht möglich. Bitte überprüfen Sie, ob die Uhrzeit ..."
inline constexpr UINT IDS_CONNECTION_CHECK_CLOCK = 4850;
// "Es konnte leider keine Verbindung zum Server aufgebaut werden. ... Service-Hotline. \n%s."
inline constexpr UINT IDS_CONNECTION_FAILED_HOTLINE = 4446;

// --- start page of the browser views before the login ------------------------------------------
inline constexpr UINT IDS_START_PAGE_WELCOME = 4782;  // "Willkommen bei %APPLICATIONNAME%"

// --- start switches ------------------------------------------------------------------------------
// "SEARCHENGINE FEHLER:\n\nINI hat die Schalter 'LOCALBOOKING' und 'SEARCHTESTBOOKING' ..."
inline constexpr UINT IDS_SEARCHENGINE_CONFLICT = 60120;

// --- ini debug dialog ----------------------------------------------------------------------------
inline constexpr UINT IDS_INI_DEBUG_TITLE = 60130;    // "INI Debug"
inline constexpr UINT IDS_INI_DEBUG_HEADING = 60131;  // "Aktive Ini-Dateien:"

// --- date input ----------------------------------------------------------------------------------
// "Bitte überprüfen Sie den Reisezeitraum \nEingabeformat: TTMMJJ"
inline constexpr UINT IDS_DATE_INPUT_FORMAT = 4574;

// --- login dialog --------------------------------------------------------------------------------
inline constexpr UINT IDS_LOGIN_TITLE = 4877;           // "Anmeldung"
inline constexpr UINT IDS_LOGIN_RETAIN = 4878;          // "Einstellungen merken"
inline constexpr UINT IDS_LOGIN_AUTOLOGIN = 4879;       // "Autologin"
inline constexpr UINT IDS_LOGIN_BUTTON = 4880;          // "Anmelden"
inline constexpr UINT IDS_LOGIN_LABEL_USERNAME = 4882;  // "Benutzername:"
inline constexpr UINT IDS_LOGIN_LABEL_PASSWORD = 4883;  // "Passwort:"
inline constexpr UINT IDS_LOGIN_LABEL_AGENCY = 4884;    // "Agenturkennung (optional):"
inline constexpr UINT IDS_LOGIN_SYSTEM_STATUS = 4885;   // "Systemstatus"

// --- login field names: defaults of the labels the profile may rename ----------------------------
inline constexpr UINT IDS_LOGIN_FIELD_USER = 4449;           // "Benutzer:"
inline constexpr UINT IDS_LOGIN_FIELD_PASSWORD = 4448;       // "Passwort:"
inline constexpr UINT IDS_LOGIN_FIELD_AGENCY = 4447;         // "Agenturkennung:"
inline constexpr UINT IDS_LOGIN_USER_IN_MESSAGE = 4456;      // "Benutzername"
inline constexpr UINT IDS_LOGIN_PASSWORD_IN_MESSAGE = 4445;  // "Passwort"

// --- login sequence: status lines and refusals ---------------------------------------------------
inline constexpr UINT IDS_LOGIN_AUTHENTICATING = 4428;          // "Authentifizierung läuft, bitte warten..."
inline constexpr UINT IDS_LOGIN_ALWAYS_THIS_LOGIN = 4429;       // "Beim Programmstart wird immer dieser Login ..."
inline constexpr UINT IDS_LOGIN_AUTOLOGIN_NEEDS_RETAIN = 4430;  // "Autologin benötigt 'Einstellungen merken'."
inline constexpr UINT IDS_LOGIN_LOADING_SETTINGS = 4431;        // "Einstellungen laden..."
inline constexpr UINT IDS_LOGIN_AUTHENTICATION_FAILED = 4440;   // "Fehler! Authentifizierung fehlgeschlagen"
inline constexpr UINT IDS_LOGIN_SETTINGS_FAILED = 4441;         // "Fehler beim Übermitteln der Einstellungen."
inline constexpr UINT IDS_LOGIN_SUB_AGENCY_LOCKED = 4442;       // "Fehler! Unteragentur gesperrt."
inline constexpr UINT IDS_LOGIN_NO_CONNECTION = 4443;           // "Fehler! Verbindungsaufbau nicht möglich."
inline constexpr UINT IDS_LOGIN_MISSING_INPUT = 4455;           // "Bitte %s und %s angeben."

// --- login sequence: what ended a step (our own texts)
inline constexpr UINT IDS_LOGIN_SERVER_ERROR = 60301;       // "Fehler! Der Server meldet einen Fehler (HTTP %d)."
inline constexpr UINT IDS_LOGIN_UNREADABLE_ANSWER = 60302;  // "Fehler! Die Antwort des Servers ist nicht lesbar."
inline constexpr UINT IDS_LOGIN_NO_ANSWER = 60303;          // "Fehler! Der Server hat nicht rechtzeitig geantwortet."
inline constexpr UINT IDS_LOGIN_CONNECTION_LOST = 60304;    // "Fehler! Die Verbindung zum Server wurde unterbrochen."
inline constexpr UINT IDS_LOGIN_CANCELLED = 60305;          // "Anmeldung abgebrochen."
inline constexpr UINT IDS_LOGIN_KEYRING_MISSING = 60306;    // "Kein Schlüsselbund erreichbar: ..."

// --- login answer: the server's numbered errors --------------------------------------------------
inline constexpr UINT IDS_LOGIN_ERROR_NO_SESSION = 4433;           // "Fehler: Es konnte keine Session angelegt werden."
inline constexpr UINT IDS_LOGIN_ERROR_UNKNOWN_LOGIN = 4434;        // "Fehler: Login unbekannt, ..."
inline constexpr UINT IDS_LOGIN_ERROR_SESSION_NOT_FILLED = 4435;   // "Fehler: Ihre Session wurde nicht gefüllt. ..."
inline constexpr UINT IDS_LOGIN_ERROR_TECHNICAL = 4436;            // "Fehler: Es ist ein technisches Problem ..."
inline constexpr UINT IDS_LOGIN_ERROR_SIGNED_IN_ELSEWHERE = 4438;  // "Dieser Berater ist schon an einer anderen ..."
inline constexpr UINT IDS_LOGIN_ERROR_NO_TERMINAL_ID = 4439;       // "Es sind keine TerminalIDs mehr frei."

// --- automatic login window ----------------------------------------------------------------------
inline constexpr UINT IDS_AUTOLOGIN_TITLE = 4887;      // "%APPLICATIONNAME% Identifizierung"
inline constexpr UINT IDS_AUTOLOGIN_LOADING = 4888;    // "Daten werden geladen..."
inline constexpr UINT IDS_AUTOLOGIN_RETRY = 4889;      // "Wiederholen"
inline constexpr UINT IDS_AUTOLOGIN_HELP = 4890;       // "Hilfe"
inline constexpr UINT IDS_AUTOLOGIN_HELP_TEXT = 4103;  // "Bei Problemen mit dem Login ... Tel:%s"

// --- update download -----------------------------------------------------------------------------
inline constexpr UINT IDS_UPDATE_AVAILABLE = 4444;   // "Es steht ein aktuelles Update für ... zur Verfügung. ..."
inline constexpr UINT IDS_UPDATE_PROGRESS = 4731;    // "Update Download: %d von %d (%d%% fertig)"
inline constexpr UINT IDS_UPDATE_FAILED = 4108;      // "Fehler: Beim Download des Updates ..."
inline constexpr UINT IDS_UPDATE_DONE = 4109;        // "Der Download des Updates ist abgeschlossen. ..."
inline constexpr UINT IDS_UPDATE_ERROR_BASE = 5123;  // "... ist ein Fehler aufgetreten. ... Service-Hotline:"
inline constexpr UINT IDS_UPDATE_TECHNICAL_PROBLEM = 5124;  // "... ist ein technisches Problem aufgetreten. ..."

// --- transfer choice of the search bar -----------------------------------------------------------
inline constexpr UINT IDS_TRANSFER = 4829;                     // "Transfer"
inline constexpr UINT IDS_TRANSFER_TRAIN_TO_FLIGHT = 4901;     // "Zug zum Flug"
inline constexpr UINT IDS_TRANSFER_WITH_TRANSFER = 4539;       // "nur mit Transfer"
inline constexpr UINT IDS_TRANSFER_WITHOUT_TRANSFER = 4624;    // "nur ohne Transfer"
inline constexpr UINT IDS_TRANSFER_WITH_RENTAL_CAR = 4538;     // "nur mit Mietwagen"
inline constexpr UINT IDS_TRANSFER_WITH_TRAIN_JOURNEY = 5121;  // "nur mit Bahnfahrt"

// --- offer info balloon: caption, notice and the labels of its lines -----------------------------
inline constexpr UINT IDS_OFFER_INFO_CAPTION = 4414;       // "Angebots-Info"
inline constexpr UINT IDS_OFFER_INFO_NO_TRANSFER = 4415;   // "Achtung: keine Transferleistung enthalten"
inline constexpr UINT IDS_OFFER_INFO_ROOM = 4593;          // "Zimmer"
inline constexpr UINT IDS_OFFER_INFO_BOARD = 4419;         // "Verpflegung:"
inline constexpr UINT IDS_OFFER_INFO_EXTRAS = 4420;        // "Zusatzleistung:"
inline constexpr UINT IDS_OFFER_INFO_SERVICE_CODE = 4416;  // "Leistungscode:"
inline constexpr UINT IDS_OFFER_INFO_ROOM_CODE = 4413;     // "Zimmercode:"
inline constexpr UINT IDS_OFFER_INFO_TRAVEL_TYPE = 4418;   // "Reiseart:"

// --- board: the code an offer carries and the text shown for it ----------------------------------
// The codes are data, compared with the offers' board codes, so every table holds the same codes.
inline constexpr UINT IDS_BOARD_CODE_AS_PROGRAMME = 4762;        // "LP"
inline constexpr UINT IDS_BOARD_AS_PROGRAMME = 4761;             // "Laut Programm"
inline constexpr UINT IDS_BOARD_CODE_ROOM_ONLY = 4773;           // "Ü"
inline constexpr UINT IDS_BOARD_ROOM_ONLY = 4772;                // "Übernachtung"
inline constexpr UINT IDS_BOARD_CODE_BREAKFAST = 4775;           // "ÜF"
inline constexpr UINT IDS_BOARD_BREAKFAST = 4774;                // "Übernachtung mit Frühstück"
inline constexpr UINT IDS_BOARD_CODE_HALF_BOARD = 4768;          // "HP"
inline constexpr UINT IDS_BOARD_HALF_BOARD = 4771;               // "Halbpension"
inline constexpr UINT IDS_BOARD_CODE_HALF_BOARD_PLUS = 4770;     // "H+"
inline constexpr UINT IDS_BOARD_HALF_BOARD_PLUS = 4769;          // "Halbpension plus"
inline constexpr UINT IDS_BOARD_CODE_FULL_BOARD = 4776;          // "VP"
inline constexpr UINT IDS_BOARD_FULL_BOARD = 4779;               // "Vollpension"
inline constexpr UINT IDS_BOARD_CODE_FULL_BOARD_PLUS = 4778;     // "V+"
inline constexpr UINT IDS_BOARD_FULL_BOARD_PLUS = 4777;          // "Vollpension plus"
inline constexpr UINT IDS_BOARD_CODE_ALL_INCLUSIVE = 4764;       // "AI"
inline constexpr UINT IDS_BOARD_ALL_INCLUSIVE = 4763;            // "All Inclusive"
inline constexpr UINT IDS_BOARD_CODE_ALL_INCLUSIVE_PLUS = 4766;  // "A+"
inline constexpr UINT IDS_BOARD_ALL_INCLUSIVE_PLUS = 4765;       // "All Inclusive plus"

// ---- Starter
inline constexpr UINT IDS_STARTER_PROGRAM_MISSING = 9601;       // "… kann nicht mehr gestartet werden."
inline constexpr UINT IDS_STARTER_UPDATE_FAILED = 9602;         // "… ein unerwarteter Fehler …"
inline constexpr UINT IDS_STARTER_PROGRAM_NOT_REPLACED = 9603;  // "… ist ein Fehler aufgetreten. …"
inline constexpr UINT IDS_STARTER_INVALID_PATH = 9604;          // "Ungültiger Installationspfad."

// ---- Proxy password dialog
inline constexpr UINT IDS_PROXY_LOGIN_TITLE = 60110;     // "Proxy-Anmeldung"
inline constexpr UINT IDS_PROXY_LOGIN_PROMPT = 60111;    // "Der Proxyserver verlangt eine Anmeldung. ..."
inline constexpr UINT IDS_OK = 60112;                    // "OK"
inline constexpr UINT IDS_PROXY_LOGIN_USERNAME = 60113;  // "Benutzername:"
inline constexpr UINT IDS_PROXY_LOGIN_PASSWORD = 60114;  // "Passwort:"

// ---- Desktop shell
inline constexpr UINT IDS_BROWSER_LAUNCH_FAILED = 60101;  // "Die Seite konnte nicht im Webbrowser geöffnet werden: …"

// ---- Settings (profile)
// "Ihre gespeicherten Einstellungen waren beschädigt … aufbewahrt als:\n%s"
inline constexpr UINT IDS_PROFILE_REPLACED = 60201;
// "Ihre Einstellungen konnten nicht geöffnet werden. … nicht gespeichert. …"
inline constexpr UINT IDS_PROFILE_IN_MEMORY = 60202;
// "Ihre Einstellungen konnten nicht gespeichert werden. … gehen … verloren. …"
inline constexpr UINT IDS_PROFILE_WRITE_FAILED = 60203;

// ---- Event loop
// "Es ist ein unerwarteter Fehler aufgetreten. %APPLICATIONNAME% arbeitet weiter; …"
inline constexpr UINT IDS_UNEXPECTED_ERROR = 60211;

// ---- Main window
inline constexpr UINT IDS_FRAME_TITLE = 4117;  // "%APPLICATIONNAME% - Korvell GmbH -"
inline constexpr UINT IDS_GRID_REGIONS = 4182;  // "Zielgebiete"
inline constexpr UINT IDS_GRID_OFFERS = 4203;  // "Angebote"
inline constexpr UINT IDS_GRID_FLIGHT_OFFERS = 4302;  // "Flugangebote"
inline constexpr UINT IDS_GRID_OUTBOUND_FLIGHTS = 4303;  // "Hinflüge"
inline constexpr UINT IDS_GRID_RETURN_FLIGHTS = 4304;  // "Rückflüge"
inline constexpr UINT IDS_GRID_HOLIDAY_HOMES = 4307;  // "Objekte"
inline constexpr UINT IDS_GRID_HOTELS = 4308;  // "Hotels"
inline constexpr UINT IDS_LANGUAGE_SWITCH_QUESTION = 4426;  // "Beim Ändern der Spracheinstellungen gehen alle momentanen Eingaben und Listen verloren. …"
inline constexpr UINT IDS_RESOLUTION_HINT = 4459;  // "Es wird eine Bildschirmauflösung von mind. 1024*768 Pixeln empfohlen, …"
inline constexpr UINT IDS_QUIT_QUESTION = 4462;  // "Möchten Sie diese %APPLICATIONNAME%-Sitzung wirklich beenden?"
inline constexpr UINT IDS_PRICE_LABEL = 4608;  // "%s bis:"
inline constexpr UINT IDS_STATUS_EXCLUSIVE = 4703;  // "(Exklusiv)"
inline constexpr UINT IDS_STATUS_INTERNAL = 4704;  // "(intern)"
inline constexpr UINT IDS_STATUS_INTERNAL_EXCLUSIVE = 4705;  // "(intern | exklusiv)"
inline constexpr UINT IDS_CUSTOMER_TAB_LABEL = 4708;  // "Kunde %d"

// Every id above, in the order of this file.
inline constexpr std::array kAllStringIds = {
    IDS_CANCEL,
    IDS_LANGUAGE_CODE,
    IDS_NO_PREFERENCE,
    IDS_CONNECTION_CHECK_CLOCK,
    IDS_CONNECTION_FAILED_HOTLINE,
    IDS_START_PAGE_WELCOME,
    IDS_SEARCHENGINE_CONFLICT,
    IDS_INI_DEBUG_TITLE,
    IDS_INI_DEBUG_HEADING,
    IDS_DATE_INPUT_FORMAT,
    IDS_LOGIN_TITLE,
    IDS_LOGIN_RETAIN,
    IDS_LOGIN_AUTOLOGIN,
    IDS_LOGIN_BUTTON,
    IDS_LOGIN_LABEL_USERNAME,
    IDS_LOGIN_LABEL_PASSWORD,
    IDS_LOGIN_LABEL_AGENCY,
    IDS_LOGIN_SYSTEM_STATUS,
    IDS_LOGIN_FIELD_USER,
    IDS_LOGIN_FIELD_PASSWORD,
    IDS_LOGIN_FIELD_AGENCY,
    IDS_LOGIN_USER_IN_MESSAGE,
    IDS_LOGIN_PASSWORD_IN_MESSAGE,
    IDS_LOGIN_AUTHENTICATING,
    IDS_LOGIN_ALWAYS_THIS_LOGIN,
    IDS_LOGIN_AUTOLOGIN_NEEDS_RETAIN,
    IDS_LOGIN_LOADING_SETTINGS,
    IDS_LOGIN_AUTHENTICATION_FAILED,
    IDS_LOGIN_SETTINGS_FAILED,
    IDS_LOGIN_SUB_AGENCY_LOCKED,
    IDS_LOGIN_NO_CONNECTION,
    IDS_LOGIN_MISSING_INPUT,
    IDS_LOGIN_SERVER_ERROR,
    IDS_LOGIN_UNREADABLE_ANSWER,
    IDS_LOGIN_NO_ANSWER,
    IDS_LOGIN_CONNECTION_LOST,
    IDS_LOGIN_CANCELLED,
    IDS_LOGIN_KEYRING_MISSING,
    IDS_LOGIN_ERROR_NO_SESSION,
    IDS_LOGIN_ERROR_UNKNOWN_LOGIN,
    IDS_LOGIN_ERROR_SESSION_NOT_FILLED,
    IDS_LOGIN_ERROR_TECHNICAL,
    IDS_LOGIN_ERROR_SIGNED_IN_ELSEWHERE,
    IDS_LOGIN_ERROR_NO_TERMINAL_ID,
    IDS_AUTOLOGIN_TITLE,
    IDS_AUTOLOGIN_LOADING,
    IDS_AUTOLOGIN_RETRY,
    IDS_AUTOLOGIN_HELP,
    IDS_AUTOLOGIN_HELP_TEXT,
    IDS_UPDATE_AVAILABLE,
    IDS_UPDATE_PROGRESS,
    IDS_UPDATE_FAILED,
    IDS_UPDATE_DONE,
    IDS_UPDATE_ERROR_BASE,
    IDS_UPDATE_TECHNICAL_PROBLEM,
    IDS_TRANSFER,
    IDS_TRANSFER_TRAIN_TO_FLIGHT,
    IDS_TRANSFER_WITH_TRANSFER,
    IDS_TRANSFER_WITHOUT_TRANSFER,
    IDS_TRANSFER_WITH_RENTAL_CAR,
    IDS_TRANSFER_WITH_TRAIN_JOURNEY,
    IDS_OFFER_INFO_CAPTION,
    IDS_OFFER_INFO_NO_TRANSFER,
    IDS_OFFER_INFO_ROOM,
    IDS_OFFER_INFO_BOARD,
    IDS_OFFER_INFO_EXTRAS,
    IDS_OFFER_INFO_SERVICE_CODE,
    IDS_OFFER_INFO_ROOM_CODE,
    IDS_OFFER_INFO_TRAVEL_TYPE,
    IDS_BOARD_CODE_AS_PROGRAMME,
    IDS_BOARD_AS_PROGRAMME,
    IDS_BOARD_CODE_ROOM_ONLY,
    IDS_BOARD_ROOM_ONLY,
    IDS_BOARD_CODE_BREAKFAST,
    IDS_BOARD_BREAKFAST,
    IDS_BOARD_CODE_HALF_BOARD,
    IDS_BOARD_HALF_BOARD,
    IDS_BOARD_CODE_HALF_BOARD_PLUS,
    IDS_BOARD_HALF_BOARD_PLUS,
    IDS_BOARD_CODE_FULL_BOARD,
    IDS_BOARD_FULL_BOARD,
    IDS_BOARD_CODE_FULL_BOARD_PLUS,
    IDS_BOARD_FULL_BOARD_PLUS,
    IDS_BOARD_CODE_ALL_INCLUSIVE,
    IDS_BOARD_ALL_INCLUSIVE,
    IDS_BOARD_CODE_ALL_INCLUSIVE_PLUS,
    IDS_BOARD_ALL_INCLUSIVE_PLUS,
    IDS_STARTER_PROGRAM_MISSING,
    IDS_STARTER_UPDATE_FAILED,
    IDS_STARTER_PROGRAM_NOT_REPLACED,
    IDS_STARTER_INVALID_PATH,
    IDS_PROXY_LOGIN_TITLE,
    IDS_PROXY_LOGIN_PROMPT,
    IDS_OK,
    IDS_PROXY_LOGIN_USERNAME,
    IDS_PROXY_LOGIN_PASSWORD,
    IDS_BROWSER_LAUNCH_FAILED,
    IDS_PROFILE_REPLACED,
    IDS_PROFILE_IN_MEMORY,
    IDS_PROFILE_WRITE_FAILED,
    IDS_UNEXPECTED_ERROR,
    IDS_FRAME_TITLE,
    IDS_GRID_REGIONS,
    IDS_GRID_OFFERS,
    IDS_GRID_FLIGHT_OFFERS,
    IDS_GRID_OUTBOUND_FLIGHTS,
    IDS_GRID_RETURN_FLIGHTS,
    IDS_GRID_HOLIDAY_HOMES,
    IDS_GRID_HOTELS,
    IDS_LANGUAGE_SWITCH_QUESTION,
    IDS_RESOLUTION_HINT,
    IDS_QUIT_QUESTION,
    IDS_PRICE_LABEL,
    IDS_STATUS_EXCLUSIVE,
    IDS_STATUS_INTERNAL,
    IDS_STATUS_INTERNAL_EXCLUSIVE,
    IDS_CUSTOMER_TAB_LABEL,
};
