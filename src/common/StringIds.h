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

// --- login sequence: what ended a step (our own texts); 60301-60304 and 4443 are also the texts
// of every failed request and unreadable answer (common/RequestFailure.h: result grids, ServiceCenter)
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
inline constexpr UINT IDS_UPDATE_BY_SYSTEM_PACKAGES = 68770;  // "Updates für %APPLICATIONNAME% kommen ... Paketen des Systems. ..."
inline constexpr UINT IDS_UPDATE_ERROR_BASE = 5123;  // "... ist ein Fehler aufgetreten. ... Service-Hotline:"
inline constexpr UINT IDS_UPDATE_TECHNICAL_PROBLEM = 5124;  // "... ist ein technisches Problem aufgetreten. ..."
inline constexpr UINT IDS_UPDATE_FILE_NO_WRITE_RIGHTS = 4162;    // "... keine Schreibrechte für die Datei (%s) ..."
inline constexpr UINT IDS_UPDATE_FOLDER_NO_WRITE_RIGHTS = 4163;  // "... keine Schreibrechte für das Verzeichnis (%s) ..."
inline constexpr UINT IDS_UPDATE_FILE_READ_ONLY = 4165;          // "... Die Datei (%s) ist schreibgeschützt. ..."
inline constexpr UINT IDS_UPDATE_FOLDER_READ_ONLY = 4166;        // "... Das Verzeichnis (%s) ist schreibgeschützt. ..."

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
inline constexpr UINT IDS_ROOM_CODE_PROGRAMME = 4796;  // "LP"
inline constexpr UINT IDS_ROOM_CODE_STUDIO = 4798;  // "ST"
inline constexpr UINT IDS_ROOM_CODE_FAMILY = 4793;  // "FZ"
inline constexpr UINT IDS_ROOM_CODE_BUNGALOW = 4787;  // "BU"
inline constexpr UINT IDS_ROOM_CODE_SUITE = 4799;  // "SU"
inline constexpr UINT IDS_ROOM_CODE_SINGLE = 4792;  // "EZ"
inline constexpr UINT IDS_ROOM_CODE_DOUBLE = 4789;  // "DZ"
inline constexpr UINT IDS_ROOM_CODE_APARTMENT = 4786;  // "AP"
inline constexpr UINT IDS_ROOM_CODE_VILLA = 4801;  // "V"
inline constexpr UINT IDS_ROOM_CODE_SUPERIOR = 4800;  // "SP"
inline constexpr UINT IDS_ROOM_CODE_TRIPLE = 4790;  // "TZ"
inline constexpr UINT IDS_ROOM_CODE_DUPLEX = 4791;  // "DX"
inline constexpr UINT IDS_ROOM_CODE_MULTI_BED = 4797;  // "MZ"
inline constexpr UINT IDS_ROOM_CODE_HOLIDAY_FLAT = 4795;  // "FW"
inline constexpr UINT IDS_ROOM_CODE_HOLIDAY_HOME = 4794;  // "FH"
inline constexpr UINT IDS_ROOM_CODE_DOUBLE_DELUXE = 4788;  // "DL"
inline constexpr UINT IDS_SEA_VIEW = 4508;  // "MB"
inline constexpr UINT IDS_SEA_VIEW_PARTIAL = 4690;  // "SB"
inline constexpr UINT IDS_SEA_VIEW_SIDE = 4509;  // "MSB"
inline constexpr UINT IDS_OFFER_INFO_TRAVEL_TYPE = 4418;   // "Reiseart:"

// --- board: the code an offer carries and the text shown for it ----------------------------------
// Each language has its own codes: the agent types and reads them, and the offers grid's board
// filter turns a chosen code back into the server's meal-plan bit.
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

// --- room codes of the room bits, one set per language ----------------------------------------

// --- vacancy and price check of an offer: why it failed -----------------------------------------
inline constexpr UINT IDS_VACANCY_CHECK_NOT_STARTED = 10350;  // "Die Vakanzprüfung konnte nicht gestartet werden."
inline constexpr UINT IDS_VACANCY_CHECK_BAD_DATE = 10351;  // "Das Reisedatum des Angebots ist ungültig: %s"
inline constexpr UINT IDS_VACANCY_CHECK_NO_ANSWER = 10352;  // "Der Vakanzdienst antwortet nicht (Fehler %u)."
inline constexpr UINT IDS_VACANCY_CHECK_BAD_ANSWER = 10353;  // "Die Antwort des Vakanzdienstes ist unlesbar."

// ---- Customer tab balloon
inline constexpr UINT IDS_CUSTOMER_TAB_NEW_NAME = 61100;  // "Neuer Kundenname"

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

// ---- Main window after the login
inline constexpr UINT IDS_TAB_INFOCENTER = 4407;             // "InfoCenter"
inline constexpr UINT IDS_TAB_SERVICECENTER = 4149;          // "ServiceCenter"
inline constexpr UINT IDS_TAB_FAMILY = 4963;                 // "Family"
inline constexpr UINT IDS_TAB_FLIGHTS = 4962;                // "Flüge"
inline constexpr UINT IDS_PRICE_LABEL = 4608;                // "%s bis:"
inline constexpr UINT IDS_STATUS_EXCLUSIVE = 4703;           // "(Exklusiv)"
inline constexpr UINT IDS_STATUS_INTERNAL = 4704;            // "(intern)"
inline constexpr UINT IDS_STATUS_INTERNAL_EXCLUSIVE = 4705;  // "(intern | exklusiv)"
// ---- Customer tab strip and the information tab row
inline constexpr UINT IDS_TAB_CUSTOMER_NUMBER = 4708;    // "Kunde %d"
inline constexpr UINT IDS_TAB_MENU_NEW_CUSTOMER = 4709;  // "Neuer Kunde"
inline constexpr UINT IDS_TAB_MENU_CLOSE = 4710;         // "Schließen"
inline constexpr UINT IDS_TAB_MENU_RENAME = 4712;        // "Umbenennen"
inline constexpr UINT IDS_TAB_MENU_CANCEL = 4098;        // "Abbrechen"
inline constexpr UINT IDS_INFO_TAB_NEWS = 4311;          // "News"
// ---- main menu: menu 128, its rebuild after a login and the Extras toggles
inline constexpr UINT IDS_MENU_FULL_HITS = 4161;              // "nur Volltreffer anzeigen"
inline constexpr UINT IDS_LANGUAGE_ENGLISH = 4422;            // "Englisch"
inline constexpr UINT IDS_LANGUAGE_FRENCH = 4423;             // "Französisch"
inline constexpr UINT IDS_LANGUAGE_GERMAN = 4424;             // "Deutsch"
inline constexpr UINT IDS_LANGUAGE_POLISH = 4425;             // "Polnisch"
inline constexpr UINT IDS_MENU_ADMIN_TOOL = 4510;             // "Admintool\tStrg+A"
inline constexpr UINT IDS_MENU_AGENCY_ADMINISTRATION = 4511;  // "Agenturverwaltung..."
inline constexpr UINT IDS_MENU_BOOKING_MASK = 4512;           // "&Buchungsmaske\tStrg+B"
inline constexpr UINT IDS_MENU_EXTRAS = 4513;                 // "&Extras"
inline constexpr UINT IDS_MENU_APPLICATION_HELP = 4516;       // "%APPLICATIONNAME%-Hilfe\tF1"
inline constexpr UINT IDS_MENU_HELP = 4517;                   // "&Hilfe"
inline constexpr UINT IDS_MENU_ABOUT = 4518;                  // "Inf&o über %APPLICATIONNAME%..."
inline constexpr UINT IDS_MENU_LANGUAGE = 4519;               // "Sprache"
inline constexpr UINT IDS_MENU_CAR_RENTAL = 4520;             // "&Mietwagen\tStrg+M"
inline constexpr UINT IDS_MENU_MODULES = 4521;                // "&Module"
inline constexpr UINT IDS_MENU_FAQ = 4523;                    // "FAQs"
inline constexpr UINT IDS_MENU_HOTLINE = 4524;                // "Service-Hotline"
inline constexpr UINT IDS_MENU_MANUAL = 4525;                 // "Handbuch\tF1"
inline constexpr UINT IDS_MENU_REMOTE_SUPPORT = 4526;         // "Remoteunterstützung"
inline constexpr UINT IDS_MENU_ALL_BOOKED_OUT = 4530;         // "alle Ausgebuchten mit anzeigen"
inline constexpr UINT IDS_MENU_BOOKED_OUT_FLIGHTS = 4531;     // "Ausgebuchte Flüge mitanzeigen"
inline constexpr UINT IDS_MENU_BOOKED_OUT_HOTELS = 4532;      // "Ausgebuchte Hotels mitanzeigen"
inline constexpr UINT IDS_MENU_NO_BOOKED_OUT = 4533;          // "Keine Ausgebuchten mitanzeigen"
inline constexpr UINT IDS_MENU_SPECTRANE = 4753;              // "Datenaustausch mit KL-Spectrane"
inline constexpr UINT IDS_LANGUAGE_DUTCH = 4873;              // "Niederländisch"
inline constexpr UINT IDS_MENU_ATTRIBUTE_CACHE = 4929;        // "Doro-Attribute aktualisieren"
inline constexpr UINT IDS_MENU_CHECK_UPDATES = 5118;          // "Auf Updates prüfen..."
inline constexpr UINT IDS_MENU_FILE = 61000;                  // "&Datei"
inline constexpr UINT IDS_MENU_EDIT = 61001;                  // "&Bearbeiten"
inline constexpr UINT IDS_MENU_LOGIN = 61002;                 // "&Login..."
inline constexpr UINT IDS_MENU_NEW_CUSTOMER = 61003;          // "&Neuer Kunde\tStrg+N"
inline constexpr UINT IDS_MENU_CLOSE_CUSTOMER = 61004;        // "S&chließen..."
inline constexpr UINT IDS_MENU_SHOW_BOOKING = 61005;          // "Buchung anzeigen..."
inline constexpr UINT IDS_MENU_EXIT = 61006;                  // "&Beenden"
inline constexpr UINT IDS_MENU_UNDO = 61007;                  // "&Rückgängig\tStrg+Z"
inline constexpr UINT IDS_MENU_CUT = 61008;                   // "&Ausschneiden\tStrg+X"
inline constexpr UINT IDS_MENU_COPY = 61009;                  // "&Kopieren\tStrg+C"
inline constexpr UINT IDS_MENU_PASTE = 61010;                 // "E&infügen\tStrg+V"
inline constexpr UINT IDS_MENU_SETTINGS = 61011;              // "Einstellungen..."
inline constexpr UINT IDS_MENU_EXCLUSIVE_ONLY = 61012;        // "nur Exklusivdaten anzeigen"
inline constexpr UINT IDS_MENU_VIZEDIV = 61013;               // "VizeDiv Reseller"
// Tooltips of menu commands that stay greyed until their windows are built.
// The lock-key panes of the status bar.
inline constexpr UINT IDS_INDICATOR_CAPS = 59137;  // "UF"
inline constexpr UINT IDS_INDICATOR_NUM = 59138;   // "NUM"
inline constexpr UINT IDS_INDICATOR_SCRL = 59139;  // "RF"

// ---- hotline dialog and name dialog
inline constexpr UINT IDS_NAME_BOOKING_NUMBER_PROMPT = 4127;  // "Bitte geben Sie eine Buchungsnummer ein:"
inline constexpr UINT IDS_NAME_BOOKING_NUMBER_TITLE = 4128;   // "Buchungsdaten holen"
inline constexpr UINT IDS_HOTLINE_TITLE = 61020;              // "Service-Hotline"
inline constexpr UINT IDS_HOTLINE_TEXT = 61021;  // "Für alle Fragen rund um das Velmora\nwenden Sie sich bitt..."
inline constexpr UINT IDS_NAME_TITLE = 61022;    // "Neues Projekt anlegen"
inline constexpr UINT IDS_NAME_PROMPT = 61023;   // "Bitte geben Sie eine Kundenbezeichnung ein: "

// ---- quit dialog
inline constexpr UINT IDS_QUIT_QUESTION = 4462;  // "Möchten Sie diese %APPLICATIONNAME%-Sitzung wirklich been..."
inline constexpr UINT IDS_QUIT_RESTORE_OFFERS = 5096;  // "ServiceCenter Angebote beim Neustart von %APPLICATIONNAME..."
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
// ---- Main window: web workspaces
inline constexpr UINT IDS_ONLINE_BOOKING_TAB = 4461;  // "Online-Buchung"
inline constexpr UINT IDS_RENTAL_CAR_TAB = 4536;      // "Mietwagen"
inline constexpr UINT IDS_SETTINGS_TAB = 4711;        // "Einstellungen"
inline constexpr UINT IDS_SERVICECENTER_COUNT = 4713;  // "ServiceCenter (%d)"

// ---- Travel types of the search bars
inline constexpr UINT IDS_TRAVELTYPE_PACKAGE_LASTMINUTE = 61200;  // "Pauschal + LM"
inline constexpr UINT IDS_TRAVELTYPE_LASTMINUTE = 61201;  // "Last Minute"
inline constexpr UINT IDS_TRAVELTYPE_PACKAGE = 61202;  // "Pauschal"
inline constexpr UINT IDS_TRAVELTYPE_FLIGHT = 61203;  // "Flug"
inline constexpr UINT IDS_TRAVELTYPE_HOTEL = 61204;  // "Hotel"
inline constexpr UINT IDS_TRAVELTYPE_HOLIDAY_HOME = 61205;  // "Ferienwohnung"
inline constexpr UINT IDS_TRAVELTYPE_FLIGHT_ONLY = 61206;  // "Nur Flug"
inline constexpr UINT IDS_TRAVELTYPE_CITY_TRIPS = 61207;  // "Städtereisen"
inline constexpr UINT IDS_TRAVELTYPE_FAMILY = 61208;  // "Familie"

// --- booking hand-overs ----------------------------------------------------------------------------
inline constexpr UINT IDS_MODULE_NOT_AVAILABLE = 4122;  // "Fehler! Das gewünschte Modul steht nicht zur Verfügung."
inline constexpr UINT IDS_CONSULTATION_TAB = 4463;      // "Beratung"
inline constexpr UINT IDS_HANDOVER_NEW_TAB = 4839;      // "Neuen Beratungstab (%s) erstellen."
inline constexpr UINT IDS_HANDOVER_OVERWRITE_TAB = 4840;  // "Beratungstab (%s) überschreiben."
inline constexpr UINT IDS_HANDOVER_UPDATE_TAB = 4841;     // "Beratungstab (%s) aktualisieren."
inline constexpr UINT IDS_HANDOVER_MASK_ONLY = 4849;      // "Nur in die Buchungsmaske übertragen."
inline constexpr UINT IDS_HANDOVER_MASK_AND = 4853;       // "Buchungsmaske und "
inline constexpr UINT IDS_MARKETPLACE_OFFER_TAB = 5102;   // "%s-Angebot"
inline constexpr UINT IDS_WEBMASK_TRANSFER_FAILED = 5190;  // "Fehler bei Übertrag in Buchungsmaske!"
// "Eine Webseite möchte eine Anmeldung oder die Buchungsmaske von %APPLICATIONNAME% öffnen. ..."
inline constexpr UINT IDS_CONFIRM_PROTOCOL_START = 5191;
inline constexpr UINT IDS_CUSTOMER_DATA_TITLE = 5192;   // "Kundendaten"
inline constexpr UINT IDS_CUSTOMER_DATA_CHOICE = 5193;  // "Übernehmen in:"
// "Eine Webseite möchte %APPLICATIONNAME% als Benutzer „%s“ der Agentur „%s“ anmelden …"
inline constexpr UINT IDS_CONFIRM_PROTOCOL_LOGIN = 5194;

// --- result grids: regions grid, set grid, messages of the result pages --------------------------
inline constexpr UINT IDS_REGION_ALL = 4102;                 // "<Alle Regionen>"
inline constexpr UINT IDS_FILTER_SHOW_ALL = 4178;            // "<alles anzeigen>"
inline constexpr UINT IDS_REGION_HEADER_HOTELS = 4183;       // "Hot."
inline constexpr UINT IDS_REGION_TIP_HOTELS = 4184;          // "Anzahl Hotels (sortieren)"
inline constexpr UINT IDS_REGION_HEADER_OBJECTS = 4185;      // "Obj."
inline constexpr UINT IDS_REGION_TIP_OBJECTS = 4186;         // "Anzahl Objekte (sortieren)"
inline constexpr UINT IDS_REGION_TIP_PRICE = 4188;           // "Preis ab (sortieren)"
inline constexpr UINT IDS_REGION_HEADER_WISH = 4189;         // "%"
inline constexpr UINT IDS_REGION_TIP_WISH = 4190;            // "Wunscherfüllung in % (sortieren)"
inline constexpr UINT IDS_REGION_HEADER_REGION = 4191;       // "Region"
inline constexpr UINT IDS_REGION_TIP_REGION = 4192;          // "Regionsziel (sortieren)"
inline constexpr UINT IDS_REGION_HEADER_DESTINATION = 4193;  // "Reiseziel"
inline constexpr UINT IDS_REGION_TIP_DESTINATION = 4194;     // "Reiseziel (sortieren)"
inline constexpr UINT IDS_REGION_HEADER_AIRPORT = 4195;      // "Ziel"
inline constexpr UINT IDS_REGION_TIP_AIRPORT = 4196;         // "Zielflughafen (sortieren)"
// The hotels grid.
inline constexpr UINT IDS_HOTEL_ALL_PLACES = 4101;  // "<Alle Orte>"
inline constexpr UINT IDS_HOTEL_HEADER_BEACH = 4197;  // "ST"
inline constexpr UINT IDS_HOTEL_TIP_BEACH = 4198;  // "Direkte Strandlage (sortieren)"
inline constexpr UINT IDS_HOTEL_HEADER_HOTEL = 4204;  // "Hotel"
inline constexpr UINT IDS_HOTEL_TIP_HOTEL = 4207;  // "Hotelname (sortieren)"
inline constexpr UINT IDS_HOTEL_HEADER_IFF = 4208;  // "IFF"
inline constexpr UINT IDS_HOTEL_HEADER_FIREPLACE = 4209;  // "KA"
inline constexpr UINT IDS_HOTEL_TIP_FIREPLACE = 4210;  // "Kamin / Ofen (sortieren)"
inline constexpr UINT IDS_HOTEL_MAP_SELECTION = 4211;  // "Auswahl über Karte"
inline constexpr UINT IDS_HOTEL_HEADER_SERVICE = 4212;  // "Leistung"
inline constexpr UINT IDS_HOTEL_TIP_SERVICE = 4213;  // "Objektcode (sortieren)"
inline constexpr UINT IDS_HOTEL_HEADER_OBJECT = 4216;  // "Objekt"
inline constexpr UINT IDS_HOTEL_TIP_OBJECT = 4217;  // "Objektname (sortieren)"
inline constexpr UINT IDS_HOTEL_HEADER_POOL = 4218;  // "SB"
inline constexpr UINT IDS_HOTEL_TIP_POOL = 4219;  // "Schwimmbad (sortieren)"
inline constexpr UINT IDS_HOTEL_TIP_PRICE = 4221;  // "Preise ab (sortieren)"
inline constexpr UINT IDS_HOTEL_HEADER_WISH = 4222;  // "%"
inline constexpr UINT IDS_HOTEL_TIP_WISH = 4223;  // "Wunscherfüllung in % (sortieren)"
inline constexpr UINT IDS_HOTEL_HEADER_SAUNA = 4224;  // "SA"
inline constexpr UINT IDS_HOTEL_TIP_SAUNA = 4225;  // "Sauna (sortieren)"
inline constexpr UINT IDS_HOTEL_HEADER_CHILDREN = 4226;  // "KI"
inline constexpr UINT IDS_HOTEL_TIP_CHILDREN = 4227;  // "Speziell für Kinder (sortieren)"
inline constexpr UINT IDS_HOTEL_HEADER_SPORTS = 4228;  // "SP"
inline constexpr UINT IDS_HOTEL_TIP_SPORTS = 4229;  // "Großes Sportangebot (sortieren)"
inline constexpr UINT IDS_HOTEL_TIP_STARS = 4231;  // "Sterne (sortieren)"
inline constexpr UINT IDS_HOTEL_HEADER_DAYS = 4232;  // "Tg"
inline constexpr UINT IDS_HOTEL_TIP_DAYS = 4233;  // "Tage (sortieren)"
inline constexpr UINT IDS_HOTEL_HEADER_TOP_OFFER = 4234;  // "Top-Angebot"
inline constexpr UINT IDS_HOTEL_TIP_TOP_OFFER = 4235;  // "Top-Angebot (sortieren)"
inline constexpr UINT IDS_HOTEL_HEADER_TV = 4236;  // "TV"
inline constexpr UINT IDS_HOTEL_TIP_TV = 4237;  // "TV/SAT (sortieren)"
inline constexpr UINT IDS_HOTEL_HEADER_OPERATORS = 4238;  // "VAs"
inline constexpr UINT IDS_HOTEL_TIP_OPERATORS = 4239;  // "Anzahl Veranstalter (sortieren)"
inline constexpr UINT IDS_HOTEL_HEADER_WELLNESS = 4240;  // "WE"
inline constexpr UINT IDS_HOTEL_TIP_WELLNESS = 4241;  // "Wellness-Fitness (sortieren)"
inline constexpr UINT IDS_HEADER_DEST_AIRPORT = 4242;  // "Ziel"
inline constexpr UINT IDS_TIP_DEST_AIRPORT = 4243;  // "Zielflughafen (sortieren)"
inline constexpr UINT IDS_HOTEL_HEADER_PLACE = 4244;  // "Zielort"
inline constexpr UINT IDS_HOTEL_TIP_PLACE = 4245;  // "Zielort (sortieren)"
inline constexpr UINT IDS_HOTEL_NO_RATINGS = 4781;  // "Zu dem gewünschten Hotel gibt es noch keine Hotelbewertungen."
inline constexpr UINT IDS_NO_OFFERS = 4412;                  // "Zu diesen Suchkriterien gibt es keine Angebote."
inline constexpr UINT IDS_REGION_INFO = 4688;                // "Regionsinfos"
inline constexpr UINT IDS_SERVER_CONNECTION_RETRY = 4706;  // "Es konnte keine Verbindung zum Server aufgebaut werden. Bitte versuchen Sie es erneut."
inline constexpr UINT IDS_VA_HEADER_SET1 = 9710;       // "Set1"
inline constexpr UINT IDS_VA_HEADER_SET2 = 9711;       // "Set2"
inline constexpr UINT IDS_VA_HEADER_SET3 = 9712;       // "Set3"
inline constexpr UINT IDS_VA_HEADER_CODE = 9713;       // "Kürzel"
inline constexpr UINT IDS_VA_HEADER_NAME = 9714;       // "Veranstalter"

// --- settings sheet and its pages ---------------------------------------------------------------
inline constexpr UINT IDS_SETTINGS_CRS_PAGE = 4645;  // "Res.-Systeme"
inline constexpr UINT IDS_SETTINGS_DEFAULT_SEARCH_PAGE = 4646;  // "Häufige Suchkriterien"
inline constexpr UINT IDS_SETTINGS_OPERATOR_SET_PAGE = 4866;  // "Veranstalter-Set"
inline constexpr UINT IDS_SETTINGS_DOUBLE_CLICK_PAGE = 4867;  // "Doppelklick"
inline constexpr UINT IDS_SETTINGS_SCHEDULED_AIR_PAGE = 4904;  // "Linienflug"
inline constexpr UINT IDS_SETTINGS_MORE_PAGE = 5115;  // "Weitere"
inline constexpr UINT IDS_CRS_LISTED_HELP = 4627;  // "GL: Gelistetes CRS"
inline constexpr UINT IDS_CRS_PREFERRED_HELP = 4628;  // "BV: Bevorzugtes CRS"
inline constexpr UINT IDS_CRS_SYSTEM_HEADER = 4629;  // "Res.-System"
inline constexpr UINT IDS_CRS_SHORT_CODE_HEADER = 4630;  // "EXP"
inline constexpr UINT IDS_CRS_LISTED_HEADER = 4631;  // "GL"
inline constexpr UINT IDS_CRS_PREFERRED_HEADER = 4632;  // "BV"
inline constexpr UINT IDS_CRS_EXPORT_HEADER = 4647;  // "Export von TUI-Angeboten in CRS mit IRIS.plus"
inline constexpr UINT IDS_CRS_EXPORT_IRIS = 4648;  // "Immer zu IRIS.plus exportieren"
inline constexpr UINT IDS_CRS_EXPORT_TOMA = 4649;  // "Immer zu TOMA exportieren"
inline constexpr UINT IDS_CRS_EXPORT_ASK = 4650;  // "Bei jedem Export Benutzerauswahl"
inline constexpr UINT IDS_CRS_START_WEB_CLIENT = 67000;  // "START-Web Client"
inline constexpr UINT IDS_CRS_START_WEB_BASIC = 67001;  // "START Web Basic"
inline constexpr UINT IDS_CRS_UNKNOWN_SYSTEM = 67022;  // "Unknown: SID %u, %d"
inline constexpr UINT IDS_DEFAULTS_APPLY_ON_CLEAR = 4633;  // "Anwenden beim \"Eingaben leeren\""
inline constexpr UINT IDS_DEFAULTS_APPLY_ON_NEW_CUSTOMER = 4634;  // "Anwenden beim Öffnen eines neuen Kunden"
inline constexpr UINT IDS_DEFAULTS_CLEAR = 4152;  // "Eingaben leeren"
inline constexpr UINT IDS_DEFAULTS_DEPARTURE = 67002;  // "Abflughafen / PLZ:"
inline constexpr UINT IDS_DEFAULTS_DESTINATION = 67003;  // "Zielflughafen:"
inline constexpr UINT IDS_DEFAULTS_OPERATOR_TEXT = 67004;  // "VA:"
inline constexpr UINT IDS_DEFAULTS_USE_OPERATOR_SETS = 67005;  // "nutze Veranstaltersets:"
inline constexpr UINT IDS_DEFAULTS_SET1 = 67006;  // "VA 1"
inline constexpr UINT IDS_DEFAULTS_SET2 = 67007;  // "VA 2"
inline constexpr UINT IDS_DEFAULTS_SET3 = 67008;  // "VA 3"
inline constexpr UINT IDS_DEFAULTS_PRICE = 67009;  // "Preis (%s) bis:"
inline constexpr UINT IDS_DEFAULTS_DURATION = 67010;  // "Aufenthaltsdauer:"
inline constexpr UINT IDS_DEFAULTS_DURATION_TO = 67011;  // "Bis"
inline constexpr UINT IDS_DEFAULTS_ZZF = 67012;  // "Zug zum Flug"
inline constexpr UINT IDS_DEFAULTS_TRANSFER = 67013;  // "Transfer:"
inline constexpr UINT IDS_DEFAULTS_TRANSFER_OFF = 67014;  // "Aus"
inline constexpr UINT IDS_DEFAULTS_TRANSFER_WITH = 67015;  // "Nur mit Transfer"
inline constexpr UINT IDS_DEFAULTS_TRANSFER_WITHOUT = 67016;  // "Nur ohne Transfer"
inline constexpr UINT IDS_DEFAULTS_TRANSFER_CAR = 67017;  // "Nur mit Mietwagen"
inline constexpr UINT IDS_DOUBLE_CLICK_OFFICE = 67018;  // "Standard Bürovorgaben nutzen"
inline constexpr UINT IDS_DOUBLE_CLICK_COMPARISON = 67019;  // "Produktvergleich öffnen"
inline constexpr UINT IDS_DOUBLE_CLICK_MULTI_VACANCY = 67020;  // "Multivakanz öffnen"
inline constexpr UINT IDS_DOUBLE_CLICK_VACANCY = 67021;  // "Vakanzfenster öffnen"
inline constexpr UINT IDS_DEFAULTS_XVA_GREEN = 67024;  // "XVA": the free-text operators are marked green
inline constexpr UINT IDS_DOUBLE_CLICK_GROUP = 67023;  // "Aktion bei einem Doppelklick auf ein Angebot"
inline constexpr UINT IDS_SAIR_SCREEN_GROUP = 4911;  // "Preisdetails auf dem Bildschirm"
inline constexpr UINT IDS_SAIR_SCREEN_TOTAL = 4912;  // "nur Gesamtpreis anzeigen"
inline constexpr UINT IDS_SAIR_SCREEN_ALL = 4913;  // "alle Preiskomponenten (Fare, Taxes && Service Fee) anzeigen"
inline constexpr UINT IDS_SAIR_PRINT_GROUP = 4914;  // "Preisdetails auf der Reisebestätigung (Druck)"
inline constexpr UINT IDS_SAIR_PRINT_TOTAL = 4915;  // "nur Gesamtpreis anzeigen"
inline constexpr UINT IDS_SAIR_PRINT_ALL = 4916;  // "alle Preiskomponenten (Fare, Taxes && Service Fee) anzeigen"
inline constexpr UINT IDS_MORE_HOTEL_INFO_GROUP = 5116;  // "Hotelinfos"
inline constexpr UINT IDS_MORE_LARGE_GIATA_IMAGES = 5117;  // "Große GIATA Hotelbilder anzeigen"
inline constexpr UINT IDS_VA_SETS_BY_HEAD_OFFICE = 4970;  // "Ihre VA-Sets werden durch Ihre Zentrale verwaltet. ..."
inline constexpr UINT IDS_VA_SETS_FOR_ALL_OFFICES = 4971;  // "Bitte beachten Sie, dass Ihre Änderungen für alle Büros ..."
inline constexpr UINT IDS_VA_SAVE_REFUSED = 67030;  // "Die Veranstalter-Sets wurden nicht gespeichert: Der Server hat die Änderung abgelehnt ... %s"
inline constexpr UINT IDS_VA_SAVE_EMPTY = 67031;  // "... Der Server hat eine leere Antwort gesendet. ..."
inline constexpr UINT IDS_VA_SAVE_UNREADABLE = 67032;  // "... Die Antwort des Servers war nicht lesbar. ..."
inline constexpr UINT IDS_VA_SAVE_FAILED = 67033;  // "... Der Server war nicht erreichbar (Fehler %s). ..."
inline constexpr UINT IDS_SETTINGS_SAVE_FAILED = 67034;  // "Die Einstellungen konnten nicht gespeichert werden."
inline constexpr UINT IDS_VA_MENU_ALL_ON = 9715;       // "Alle Veranstalter aktivieren"
inline constexpr UINT IDS_VA_MENU_ALL_OFF = 9716;      // "Alle Veranstalter deaktivieren"
inline constexpr UINT IDS_VA_MENU_COMPANY_ON = 9717;   // "Alle Konzern-Veranstalter aktivieren"
inline constexpr UINT IDS_VA_MENU_COMPANY_OFF = 9718;  // "Alle Konzern-Veranstalter deaktivieren"
inline constexpr UINT IDS_VA_MENU_OTHERS_ON = 9719;    // "Alle nicht Konzern-Veranstalter aktivieren"
inline constexpr UINT IDS_VA_MENU_OTHERS_OFF = 9720;   // "Alle nicht Konzern-Veranstalter deaktivieren"
inline constexpr UINT IDS_VA_MENU_X_ON = 9721;         // "Alle X-Veranstalter aktivieren"
inline constexpr UINT IDS_VA_MENU_X_OFF = 9722;        // "Alle X-Veranstalter deaktivieren"
inline constexpr UINT IDS_GRID_COPY_VALUE = 9723;      // "Den Wert '%s' in die Zwischenablage kopieren"
inline constexpr UINT IDS_GRID_COPY_ALL = 9724;        // "Kopiere vollständigen Gridinhalt"
inline constexpr UINT IDS_SERVER_ERROR_ANSWER = 9725;  // "Der Server meldet einen Fehler: %s"

// --- main search bar: lists, labels and the clipboard menu ------------------------------------
inline constexpr UINT IDS_MAINBAR_ADULTS = 4111;  // "%d Erwachsene"
inline constexpr UINT IDS_MAINBAR_ADULT = 4112;  // "%d Erwachsener"
inline constexpr UINT IDS_MAINBAR_ONE_PERSON = 4167;  // "1 Person"
inline constexpr UINT IDS_MAINBAR_PERSONS = 4169;  // "%d Personen"
inline constexpr UINT IDS_MAINBAR_HOTEL_ATTRIBUTES = 4383;  // "Hotelattribute"
inline constexpr UINT IDS_MAINBAR_OBJECT_ATTRIBUTES = 4553;  // "Objektattribute"
inline constexpr UINT IDS_MAINBAR_OBJECT_TYPE = 4570;  // "Objektart"
inline constexpr UINT IDS_MAINBAR_BEDROOMS = 4575;  // "Schlafzimmer"
inline constexpr UINT IDS_MAINBAR_BOARD = 4588;  // "Verpflegung"
inline constexpr UINT IDS_MAINBAR_MIN_STARS = 4610;  // "mindestens %d Sterne"
inline constexpr UINT IDS_MAINBAR_STARS = 4831;  // "Sterne"
inline constexpr UINT IDS_MAINBAR_HOTEL_RATING = 5077;  // "Hotelbewertung"
inline constexpr UINT IDS_MAINBAR_COPY = 5079;  // "Kopieren"
inline constexpr UINT IDS_MAINBAR_PASTE = 5080;  // "Einfügen"
inline constexpr UINT IDS_MAINBAR_BOARD_LIST = 9760;  // "Übernachtung|Frühstück|Halbpension|Vollpension|All Inclusive"
inline constexpr UINT IDS_MAINBAR_OBJECT_TYPE_LIST = 9761;  // "Haus|Ferienhaus|Anlage|Ferienwohnung"
inline constexpr UINT IDS_MAINBAR_ROOM_LIST = 9762;  // "Einzelzimmer|Doppelzimmer|Studio|Appartement|Suite|Bungalow|Familienzimmer|Villa"
inline constexpr UINT IDS_MAINBAR_ROOM_LIST_HOTEL_ONLY = 9763;  // "Ferienhaus|Ferienwohnung"
inline constexpr UINT IDS_MAINBAR_LABEL_ROOM = 9764;  // "Zimmer:"
inline constexpr UINT IDS_MAINBAR_LABEL_STARS = 9765;  // "Sterne:"
inline constexpr UINT IDS_MAINBAR_LABEL_HOTEL_NAME = 9766;  // "Hotelname:"
inline constexpr UINT IDS_MAINBAR_LABEL_PLACE = 9767;  // "Ort:"
inline constexpr UINT IDS_MAINBAR_LABEL_TRANSFER = 9768;  // "Transfer:"
inline constexpr UINT IDS_MAINBAR_LABEL_DEST_AIRPORTS = 9769;  // "Zielflughafen:"
inline constexpr UINT IDS_MAINBAR_LABEL_CHILD_AGES = 9770;  // "Alter Kinder:"
inline constexpr UINT IDS_MAINBAR_CLEAR_INPUTS = 9771;  // "Eingaben Leeren"
inline constexpr UINT IDS_MAINBAR_FULL_TEXT_SEARCH = 9772;  // "Volltextsuche"
inline constexpr UINT IDS_MAINBAR_LABEL_DEPARTURE = 9773;  // "Abflughafen:"
inline constexpr UINT IDS_MAINBAR_LABEL_DATES = 9774;  // "Reisezeitraum:"
inline constexpr UINT IDS_MAINBAR_LABEL_DURATION = 9775;  // "Dauer:"
inline constexpr UINT IDS_MAINBAR_LABEL_PRICE = 9776;  // "Preis bis:"
inline constexpr UINT IDS_MAINBAR_LABEL_OPERATORS = 9777;  // "Veranstalter:"
inline constexpr UINT IDS_MAINBAR_FEATURE_CHECKS = 9778;  // "Familien|Direkte Strandlage|Meerblick|Wellness"
inline constexpr UINT IDS_MAINBAR_CRUISE = 9779;  // "Nur Cruise"

// Every id above, in the order of this file.
// ---- grid view: header buttons and the tabs of the panel area
inline constexpr UINT IDS_GRIDVIEW_REFRESH = 4099;          // "Aktualisieren"
inline constexpr UINT IDS_GRIDVIEW_REFRESH_REGIONS = 4100;  // "Aktualisieren"
inline constexpr UINT IDS_INFO_TAB_RATING = 4309;           // "Bewertung"
inline constexpr UINT IDS_INFO_TAB_HOTEL = 4310;            // "Hotel"
inline constexpr UINT IDS_INFO_TAB_VACANCIES = 4312;        // "Vakanzen"
inline constexpr UINT IDS_GRIDVIEW_MAP = 4410;              // "Karte"
inline constexpr UINT IDS_INFO_TAB_USP = 4864;              // "Inklusivleistungen"
inline constexpr UINT IDS_GRIDVIEW_TAGS = 4926;             // "Doro-Attribute"
inline constexpr UINT IDS_GRIDVIEW_COMMENTS = 4927;         // "Kommentare"
inline constexpr UINT IDS_GRIDVIEW_SET_TAGS = 4953;         // "Doro-Attribute setzen"

// ---- Search bar base: the booking-request page and the price calculation
inline constexpr UINT IDS_BOOKING_REQUEST_TITLE = 4110;  // "Buchungsanfrage"
// "Die Anzahl der Personen oder das Alter eines Kindes wurde vor der BA geändert, bitte ..."
inline constexpr UINT IDS_BOOKING_REQUEST_PERSONS_CHANGED = 4153;
inline constexpr UINT IDS_PRICE_CALCULATION_TITLE = 10400;  // "Preisberechnung"

// ---- Search bar base: date fields, weekdays and the labels of the travel-type row
inline constexpr UINT IDS_DATE_TYPING_ERROR = 4126;  // "Bitte überprüfen Sie Ihre Datumseingabe. Korrektes Eingabeformat TTMM oder TTMMJJ."
inline constexpr UINT IDS_WEEKDAY_SHORT_SUNDAY = 4580;  // "So"
inline constexpr UINT IDS_WEEKDAY_SHORT_MONDAY = 4581;  // "Mo"
inline constexpr UINT IDS_WEEKDAY_SHORT_TUESDAY = 4582;  // "Di"
inline constexpr UINT IDS_WEEKDAY_SHORT_WEDNESDAY = 4583;  // "Mi"
inline constexpr UINT IDS_WEEKDAY_SHORT_THURSDAY = 4584;  // "Do"
inline constexpr UINT IDS_WEEKDAY_SHORT_FRIDAY = 4585;  // "Fr"
inline constexpr UINT IDS_WEEKDAY_SHORT_SATURDAY = 4586;  // "Sa"
inline constexpr UINT IDS_BAR_LABEL_PACKAGE = 9740;  // "Last Minute / Pauschal"
inline constexpr UINT IDS_BAR_LABEL_CHARTER = 9741;  // "Nur Flug"
inline constexpr UINT IDS_BAR_LABEL_ONE_WAY = 9742;  // "Oneway"
inline constexpr UINT IDS_BAR_LABEL_HOTEL_ONLY = 9743;  // "Nur Hotel"
inline constexpr UINT IDS_BAR_LABEL_HOLIDAY_HOMES = 9744;  // "Ferienhäuser"
inline constexpr UINT IDS_BAR_LABEL_CRUISE = 9745;  // "Nur Cruise"
inline constexpr UINT IDS_BAR_LABEL_CITY_TRIPS = 9746;  // "Städtereisen"
inline constexpr UINT IDS_BAR_CLEAR_INPUTS = 9747;  // "Eingaben leeren"
inline constexpr UINT IDS_BAR_LABEL_HOTEL_NAME = 9748;  // "Hotelname:"
inline constexpr UINT IDS_BAR_LABEL_HOTEL_NAME_CODE = 9749;  // "Hotelname / -code:"
inline constexpr UINT IDS_BAR_LABEL_OBJECT_NAME = 9750;  // "Objektname:"
inline constexpr UINT IDS_BAR_LABEL_DEPARTURE_POSTCODE = 9751;  // "Abflughafen/Plz:"
inline constexpr UINT IDS_BAR_LABEL_DEPARTURE_AIRPORT = 9752;  // "Abflughafen"
inline constexpr UINT IDS_BAR_LABEL_EARLIEST_OUTBOUND = 9753;  // "Frühester Hinflug:"
inline constexpr UINT IDS_BAR_LABEL_LATEST_RETURN = 9754;  // "Spätester Rückflug:"
inline constexpr UINT IDS_BAR_LABEL_DESTINATION_REGION = 9755;  // "Zielregion:"
inline constexpr UINT IDS_BAR_LABEL_EARLIEST_ARRIVAL = 9756;  // "Früheste Anreise:"
inline constexpr UINT IDS_BAR_LABEL_LATEST_DEPARTURE = 9757;  // "Späteste Abreise:"
inline constexpr UINT IDS_BAR_LABEL_ADULTS = 9758;  // "Erwachsene:"
inline constexpr UINT IDS_BAR_LABEL_TRAVELLERS = 9759;  // "Reisende:"
// ---- search parameter string: date checks, tag filters, free-style field
inline constexpr UINT IDS_DATE_CHECK_DEPARTURE_ORDER = 4600;  // "Bitte überprüfen Sie Ihre Datumseingabe. Die späteste Abreise liegt vor der frühesten Anreise."
inline constexpr UINT IDS_DATE_CHECK_FLIGHT_ORDER = 4601;     // "Bitte überprüfen Sie Ihre Datumseingabe. Der späteste Rückflug liegt vor dem frühesten Hinflug."
inline constexpr UINT IDS_DATE_CHECK_PAST = 4602;             // "Bitte überprüfen Sie Ihre Datumseingabe. Die eingegebene Zeitspanne liegt in der Vergangenheit."
inline constexpr UINT IDS_TAG_FILTER_NO_HITS = 5099;          // "Ihre Suche nach den Doro- und/oder Ketten-Attributen liefert keine Ergebnisse. ..."
inline constexpr UINT IDS_FREESTYLE_INVALID = 9730;           // "Ungültige Eingabe! ... Eingabe wird für diese Anfrage ignoriert."
inline constexpr UINT IDS_SEARCH_NO_FRAME = 9731;             // "ptr error"
// ---- one-way flight legs
inline constexpr UINT IDS_ONEWAY_ROUTE_BLACKLISTED = 4651;          // "Aus rechtlichen Gründen dürfen einige Airlines auf dieser\nStrecke keine Oneway-Verbindungen anbieten."
inline constexpr UINT IDS_ONEWAY_MORE_INFANTS_THAN_ADULTS = 4652;   // "Pro Vollzahler darf nur 1 Baby mitgenommen werden.\n..."
inline constexpr UINT IDS_ONEWAY_OUTBOUND_INCOMPLETE = 4653;        // "Bitte komplettieren Sie die Hinflugstrecke."
inline constexpr UINT IDS_ONEWAY_RETURN_INCOMPLETE = 4654;          // "Bitte komplettieren Sie die Rückflugstrecke."
// ---- hotel filters of the main bar, the attribute dialogs and the extended hotel search
inline constexpr UINT IDS_ATTRIBUTES_ACTIVE_COUNT = 4616;  // "weitere %d Attribute aktiv"
inline constexpr UINT IDS_MORE_HOTEL_ATTRIBUTES = 4617;  // "weitere Hotelattribute"
inline constexpr UINT IDS_MORE_OBJECT_ATTRIBUTES = 4618;  // "weitere Objektattribute"
inline constexpr UINT IDS_OPERATOR_SET1_TIP = 4716;  // "Veranstalterset 1 aus den Einstellungen wird abgefragt"
inline constexpr UINT IDS_OPERATOR_SET2_TIP = 4717;  // "Veranstalterset 2 aus den Einstellungen wird abgefragt"
inline constexpr UINT IDS_OPERATOR_SET3_TIP = 4718;  // "Veranstalterset 3 aus den Einstellungen wird abgefragt"
inline constexpr UINT IDS_OPERATOR_MODE_TIP = 4719;  // "Zwischen den Veranstalter-Sets und dem Veranstalter-Freitext wechseln."
inline constexpr UINT IDS_NO_OPERATOR_SETS = 4969;  // "Es sind noch keine VA-Sets definiert. Bitte wenden Sie sich hierzu an "
inline constexpr UINT IDS_AGENCY_TAGS_CAPTION = 5078;  // "Ketten-Attribute"
inline constexpr UINT IDS_NO_AGENCY_TAGS_TIP = 5097;  // "Von Ihrer Agentur wurden noch keine Attribute definiert oder gesetzt."
inline constexpr UINT IDS_HOTEL_ATTRIBUTE_TIP_1 = 9800;  // "Hotels mit kinderfreundlichen Angeboten, z.B. Kinderbetreuung, Kinderp"
inline constexpr UINT IDS_HOTEL_ATTRIBUTE_TIP_2 = 9801;  // "Besonders attraktive Angebote für Alleinreisende."
inline constexpr UINT IDS_HOTEL_ATTRIBUTE_TIP_3 = 9802;  // "Besonders attraktive Angebote für Alleinreisende mit Kind."
inline constexpr UINT IDS_HOTEL_ATTRIBUTE_TIP_4 = 9803;  // "Hotels, die sich besonders für den Urlaub zu zweit eignen, z.B. durch "
inline constexpr UINT IDS_HOTEL_ATTRIBUTE_TIP_5 = 9804;  // "Besondere Angebote für Frischvermählte."
inline constexpr UINT IDS_HOTEL_ATTRIBUTE_TIP_6 = 9805;  // "Hotels, die in unmittelbarer Nähe zum Zentrum attraktiver Städtereisez"
inline constexpr UINT IDS_HOTEL_ATTRIBUTE_TIP_7 = 9806;  // "Hotels, die in unmittelbarer Strandnähe liegen, d.h. nicht mehr als 50"
inline constexpr UINT IDS_HOTEL_ATTRIBUTE_TIP_8 = 9807;  // "Hotels mit kostenlosem W-LAN in der Lobby und/oder auf dem Zimmer."
inline constexpr UINT IDS_HOTEL_ATTRIBUTE_TIP_9 = 9808;  // "Hotels mit besonders edlem Ambiente, exklusivem Service und Annehmlich"
inline constexpr UINT IDS_HOTEL_ATTRIBUTE_TIP_10 = 9809;  // "Hotels mit eigenem Swimming-Pool in der Außenanlage."
inline constexpr UINT IDS_HOTEL_ATTRIBUTE_TIP_11 = 9810;  // "Hotels mit barrierefreier Ausstattung."
inline constexpr UINT IDS_HOTEL_ATTRIBUTE_TIP_12 = 9811;  // "In diesem Hotel ist das Mitbringen eines Haustiers erlaubt (eventuell "
inline constexpr UINT IDS_HOTEL_ATTRIBUTE_TIP_13 = 9812;  // "Hotels mit Clubcharakter, z.B. einem besonderen Unterhaltungs- und Spo"
inline constexpr UINT IDS_HOTEL_ATTRIBUTE_TIP_14 = 9813;  // "Hotels mit besonders stilvoller, romantischer bzw. landestypischer Atm"
inline constexpr UINT IDS_HOTEL_ATTRIBUTE_TIP_15 = 9814;  // "Hotels in ruhiger Lage, z.B. am Waldrand oder Ortsausgang. Lebhafte Ei"
inline constexpr UINT IDS_HOTEL_ATTRIBUTE_TIP_16 = 9815;  // "Hotels mit eigenem Hallenbad."
inline constexpr UINT IDS_HOTEL_ATTRIBUTE_TIP_17 = 9816;  // "Hotels mit Wellnesseinrichtungen (z.B. Spa oder Thalassozentrum) oder "
inline constexpr UINT IDS_HOTEL_ATTRIBUTE_TIP_18 = 9817;  // "Hotels mit besonderen kulinarischen Angeboten (z.B. Sternekoch, Show-C"
inline constexpr UINT IDS_HOTEL_ATTRIBUTE_TIP_19 = 9818;  // "Hotels mit vielfältigem Sport- und Freizeitangebot, z.B. Tennis, Parag"
inline constexpr UINT IDS_HOTEL_ATTRIBUTE_TIP_20 = 9819;  // "Hotels mit Fitnesseinrichtungen und/oder -kursen, z.B. persönlicher Tr"
inline constexpr UINT IDS_HOTEL_ATTRIBUTE_TIP_21 = 9820;  // "Hotels für Gäste, die Abenteuer, Partys und jede Menge Aktivitäten suc"
inline constexpr UINT IDS_HOTEL_ATTRIBUTE_TIP_22 = 9821;  // "Hotels mit einer angeschlossenen Golfanlage bzw. Golfsportmöglichkeite"
inline constexpr UINT IDS_HOTEL_ATTRIBUTE_TIP_23 = 9822;  // "Hotels mit eigenem Tennisplatz und Zusatzangeboten wie Schlägerverleih"
inline constexpr UINT IDS_HOTEL_ATTRIBUTE_TIP_24 = 9823;  // "Hotels mit eigenem Reitstall bzw. Reitmöglichkeiten in unmittelbarer N"
inline constexpr UINT IDS_HOTEL_ATTRIBUTE_TIP_25 = 9824;  // "Hotels mit eigener Tauchbasis bzw. Tauchmöglichkeiten in unmittelbarer"
inline constexpr UINT IDS_HOTEL_ATTRIBUTE_TIP_26 = 9825;  // "Hotels mit eigener Nautikstation bzw. Surfmöglichkeiten in unmittelbar"
inline constexpr UINT IDS_HOTEL_ATTRIBUTE_TIP_27 = 9826;  // "Hotels mit eigener Nautikstation bzw. Segelmöglichkeiten in unmittelba"
inline constexpr UINT IDS_HOTEL_ATTRIBUTE_TIP_28 = 9827;  // "Hotels mit Fahrrad- bzw. Mountainbike-Verleih. "
inline constexpr UINT IDS_HOTEL_ATTRIBUTE_TIP_29 = 9828;  // "Hotels mit Wintersportmöglichkeiten bzw. einem oder mehreren Skigebiet"
inline constexpr UINT IDS_HOTEL_ATTRIBUTE_TIP_30 = 9829;  // "Hotels, die in einer zum Wandern bzw. Trekking idealen Region liegen. "
inline constexpr UINT IDS_HOTEL_ATTRIBUTE_TIP_31 = 9830;  // "Hotels mit eigener Wasserrutsche."
inline constexpr UINT IDS_HOTEL_ATTRIBUTE_TIP_32 = 9831;  // "Kleine Unterkünfte mit privater, freundlicher Atmosphäre und nicht meh"
inline constexpr UINT IDS_HOTEL_ATTRIBUTE_TIP_33 = 9832;  // "Hotels mit Sauna- und/oder Badelandschaften, z.B. Hamam."
inline constexpr UINT IDS_HOTEL_ATTRIBUTE_TIP_34 = 9833;  // "Hotels mit ayurvedischen Behandlungs- und/oder Ernährungsangeboten."
inline constexpr UINT IDS_HOTEL_ATTRIBUTE_TIP_35 = 9834;  // "Hotels mit Entspannungsangeboten wie Yoga, Tai Chi oder Aromatherapie."
inline constexpr UINT IDS_HOTEL_ATTRIBUTE_TIP_36 = 9835;  // "Hotels mit einem Beauty-Zentrum und/oder kosmetischen Behandlungen wie"
inline constexpr UINT IDS_HOTEL_ATTRIBUTE_TIP_37 = 9836;  // "Hotels, die verschiedene Massagen oder Körperbehandlungen (z.B. Fango,"
inline constexpr UINT IDS_HOTEL_ATTRIBUTE_TIP_38 = 9837;  // "Hotels mit Thalassoanwendungen, z.B. Meerwasserbecken, Aerosol oder Hy"
inline constexpr UINT IDS_HOTEL_ATTRIBUTE_TIP_39 = 9838;  // "Hotels, die in der Nähe eines Sandstrands (nicht Kies oder Fels) liege"
inline constexpr UINT IDS_HOTEL_ATTRIBUTE_TIP_40 = 9839;  // "Hotels mit Schönheitsfarm (Beautybehandlungen, Wellnesseinrichtungen e"
inline constexpr UINT IDS_HOTEL_ATTRIBUTE_TIP_41 = 9840;  // "Hotels in zentraler Lage, d.h. mitten im oder in kurzer Entfernung zum"
inline constexpr UINT IDS_HOTEL_ATTRIBUTE_TIP_42 = 9841;  // "Hotels mit Zugang zu Internet oder W-LAN,  in der Lobby und/oder auf d"
inline constexpr UINT IDS_HOTEL_ATTRIBUTE_TIP_43 = 9842;  // "Hotels mit kostenlosen Parkmöglichkeiten auf dem Hotelgelände oder in "
inline constexpr UINT IDS_HOTEL_ATTRIBUTE_TIP_44 = 9843;  // "Hotels mit Squash-Möglichkeiten."
inline constexpr UINT IDS_HOTEL_ATTRIBUTE_TIP_45 = 9844;  // "Hotels mit eigenem Fußballcamp und Angeboten speziell für Fußballmanns"
inline constexpr UINT IDS_HOTEL_ATTRIBUTE_TIP_46 = 9845;  // "Hotels mit verschiedenen Wassersportmöglichkeiten wie Surfen, Tauchen,"
inline constexpr UINT IDS_HOTEL_ATTRIBUTE_TIP_47 = 9846;  // "Hotels, die in der unmittelbaren Nähe eines Strandes liegen (Sand-, Ki"
inline constexpr UINT IDS_HOTEL_ATTRIBUTE_TIP_48 = 9847;  // "Urlaub nur für Erwachsene - Hotels, die ihren Gästen Zeit für Zweisamk"
inline constexpr UINT IDS_HOTEL_ATTRIBUTE_TIP_49 = 9848;  // "Hotels mit preislich attraktiven Angeboten für Familien, z.B. Kinderfe"
inline constexpr UINT IDS_ATTRIBUTES_SELECTED = 9849;  // "%d Attribute ausgewählt"
inline constexpr UINT IDS_ATTRIBUTE_SELECTED = 9850;  // "%d Attribut ausgewählt"
inline constexpr UINT IDS_RATING_SLIDER_LABEL = 9851;  // "Gesammtbewertung"
inline constexpr UINT IDS_RATING_SCALE_HINT = 9852;  // "(1=sehr schlecht | 6=ausgezeichnet)"
inline constexpr UINT IDS_CLEAR_INPUTS = 9853;  // "Eingaben leeren"
inline constexpr UINT IDS_HOTEL_TAG_SEARCH_TITLE = 9854;  // "Doro-Attribute suchen"
inline constexpr UINT IDS_MAINBAR_LABEL_FREESTYLE = 9855;  // "Freestyle:"
inline constexpr UINT IDS_MAINBAR_LABEL_KID_MANIPULATION = 9856;  // "KID Manipul.:"

// --- labels of the attribute dialogs and of the hotel rating search ------------------------------
inline constexpr UINT IDS_HOTEL_ATTRIBUTE_LABEL_1 = 9900;  // "Familien"
inline constexpr UINT IDS_HOTEL_ATTRIBUTE_LABEL_2 = 9901;  // "Singles"
inline constexpr UINT IDS_HOTEL_ATTRIBUTE_LABEL_3 = 9902;  // "Singles mit Kind"
inline constexpr UINT IDS_HOTEL_ATTRIBUTE_LABEL_4 = 9903;  // "Urlaub zu zweit"
inline constexpr UINT IDS_HOTEL_ATTRIBUTE_LABEL_5 = 9904;  // "Hochzeitsreisen"
inline constexpr UINT IDS_HOTEL_ATTRIBUTE_LABEL_6 = 9905;  // "Städtereise"
inline constexpr UINT IDS_HOTEL_ATTRIBUTE_LABEL_7 = 9906;  // "Direkte Strandlage"
inline constexpr UINT IDS_HOTEL_ATTRIBUTE_LABEL_8 = 9907;  // "Kostenloses WLAN"
inline constexpr UINT IDS_HOTEL_ATTRIBUTE_LABEL_9 = 9908;  // "Deluxe"
inline constexpr UINT IDS_HOTEL_ATTRIBUTE_LABEL_10 = 9909;  // "Pool"
inline constexpr UINT IDS_HOTEL_ATTRIBUTE_LABEL_11 = 9910;  // "Barrierefrei"
inline constexpr UINT IDS_HOTEL_ATTRIBUTE_LABEL_12 = 9911;  // "Haustiere erlaubt"
inline constexpr UINT IDS_HOTEL_ATTRIBUTE_LABEL_13 = 9912;  // "Club"
inline constexpr UINT IDS_HOTEL_ATTRIBUTE_LABEL_14 = 9913;  // "Charme / Flair"
inline constexpr UINT IDS_HOTEL_ATTRIBUTE_LABEL_15 = 9914;  // "ruhige Lage"
inline constexpr UINT IDS_HOTEL_ATTRIBUTE_LABEL_16 = 9915;  // "Hallenbad"
inline constexpr UINT IDS_HOTEL_ATTRIBUTE_LABEL_17 = 9916;  // "Wellness"
inline constexpr UINT IDS_HOTEL_ATTRIBUTE_LABEL_18 = 9917;  // "Gourmet / Genießen"
inline constexpr UINT IDS_HOTEL_ATTRIBUTE_LABEL_19 = 9918;  // "Großes Sportangebot"
inline constexpr UINT IDS_HOTEL_ATTRIBUTE_LABEL_20 = 9919;  // "Fitness"
inline constexpr UINT IDS_HOTEL_ATTRIBUTE_LABEL_21 = 9920;  // "Action && Fun"
inline constexpr UINT IDS_HOTEL_ATTRIBUTE_LABEL_22 = 9921;  // "Golf"
inline constexpr UINT IDS_HOTEL_ATTRIBUTE_LABEL_23 = 9922;  // "Tennis"
inline constexpr UINT IDS_HOTEL_ATTRIBUTE_LABEL_24 = 9923;  // "Reiten"
inline constexpr UINT IDS_HOTEL_ATTRIBUTE_LABEL_25 = 9924;  // "Tauchen"
inline constexpr UINT IDS_HOTEL_ATTRIBUTE_LABEL_26 = 9925;  // "Surfen"
inline constexpr UINT IDS_HOTEL_ATTRIBUTE_LABEL_27 = 9926;  // "Segeln"
inline constexpr UINT IDS_HOTEL_ATTRIBUTE_LABEL_28 = 9927;  // "Rad / Mountainbike"
inline constexpr UINT IDS_HOTEL_ATTRIBUTE_LABEL_29 = 9928;  // "Wintersport"
inline constexpr UINT IDS_HOTEL_ATTRIBUTE_LABEL_30 = 9929;  // "Wandern"
inline constexpr UINT IDS_HOTEL_ATTRIBUTE_LABEL_31 = 9930;  // "Wasserrutsche"
inline constexpr UINT IDS_HOTEL_ATTRIBUTE_LABEL_32 = 9931;  // "Klein / familiär / nett"
inline constexpr UINT IDS_HOTEL_ATTRIBUTE_LABEL_33 = 9932;  // "Sauna- und Badelandschaften"
inline constexpr UINT IDS_HOTEL_ATTRIBUTE_LABEL_34 = 9933;  // "Ayurveda"
inline constexpr UINT IDS_HOTEL_ATTRIBUTE_LABEL_35 = 9934;  // "Entspannungsangebote für Geist und Körper"
inline constexpr UINT IDS_HOTEL_ATTRIBUTE_LABEL_36 = 9935;  // "Kosmetische Behandlungen"
inline constexpr UINT IDS_HOTEL_ATTRIBUTE_LABEL_37 = 9936;  // "Massagen und Körperbehandlungen"
inline constexpr UINT IDS_HOTEL_ATTRIBUTE_LABEL_38 = 9937;  // "Thalasso"
inline constexpr UINT IDS_HOTEL_ATTRIBUTE_LABEL_39 = 9938;  // "Sandstrand"
inline constexpr UINT IDS_HOTEL_ATTRIBUTE_LABEL_40 = 9939;  // "Schönheitsfarm"
inline constexpr UINT IDS_HOTEL_ATTRIBUTE_LABEL_41 = 9940;  // "Zentrale Lage"
inline constexpr UINT IDS_HOTEL_ATTRIBUTE_LABEL_42 = 9941;  // "Internet"
inline constexpr UINT IDS_HOTEL_ATTRIBUTE_LABEL_43 = 9942;  // "Kostenlose Parkplätze"
inline constexpr UINT IDS_HOTEL_ATTRIBUTE_LABEL_44 = 9943;  // "Squash"
inline constexpr UINT IDS_HOTEL_ATTRIBUTE_LABEL_45 = 9944;  // "Fußballschule"
inline constexpr UINT IDS_HOTEL_ATTRIBUTE_LABEL_46 = 9945;  // "Wassersport"
inline constexpr UINT IDS_HOTEL_ATTRIBUTE_LABEL_47 = 9946;  // "Strandnah (max. 400m)"
inline constexpr UINT IDS_HOTEL_ATTRIBUTE_LABEL_48 = 9947;  // "Adults only"
inline constexpr UINT IDS_HOTEL_ATTRIBUTE_LABEL_49 = 9948;  // "Familienvergünstigungen"
inline constexpr UINT IDS_HOTEL_ATTRIBUTE_HEADING_1 = 9950;  // "Zielgruppe"
inline constexpr UINT IDS_HOTEL_ATTRIBUTE_HEADING_2 = 9951;  // "Unterkunft / Umgebung"
inline constexpr UINT IDS_HOTEL_ATTRIBUTE_HEADING_3 = 9952;  // "Body 'n' Soul"
inline constexpr UINT IDS_HOTEL_ATTRIBUTE_HEADING_4 = 9953;  // "Aktivurlaub"
inline constexpr UINT IDS_HOTEL_ATTRIBUTE_HEADING_5 = 9954;  // "Sport"
inline constexpr UINT IDS_OBJEKT_ATTRIBUTE_LABEL_1 = 9960;  // "Pool"
inline constexpr UINT IDS_OBJEKT_ATTRIBUTE_LABEL_2 = 9961;  // "Sauna"
inline constexpr UINT IDS_OBJEKT_ATTRIBUTE_LABEL_3 = 9962;  // "TV / SAT"
inline constexpr UINT IDS_OBJEKT_ATTRIBUTE_LABEL_4 = 9963;  // "Kamin / Ofen"
inline constexpr UINT IDS_OBJEKT_ATTRIBUTE_LABEL_5 = 9964;  // "Rollstuhlgeeignet"
inline constexpr UINT IDS_OBJEKT_ATTRIBUTE_LABEL_6 = 9965;  // "Angeln"
inline constexpr UINT IDS_OBJEKT_ATTRIBUTE_LABEL_7 = 9966;  // "Haustiere erlaubt"
inline constexpr UINT IDS_OBJEKT_ATTRIBUTE_LABEL_8 = 9967;  // "Geschirrspüler"
inline constexpr UINT IDS_OBJEKT_ATTRIBUTE_LABEL_9 = 9968;  // "Waschmaschine"
inline constexpr UINT IDS_OBJEKT_ATTRIBUTE_LABEL_10 = 9969;  // "Haus mit Boot"
inline constexpr UINT IDS_OBJEKT_ATTRIBUTE_LABEL_11 = 9970;  // "Tennis"
inline constexpr UINT IDS_OBJEKT_ATTRIBUTE_LABEL_12 = 9971;  // "Garage"
inline constexpr UINT IDS_OBJEKT_ATTRIBUTE_LABEL_13 = 9972;  // "Kinderbett"
inline constexpr UINT IDS_OBJEKT_ATTRIBUTE_LABEL_14 = 9973;  // "Whirlpool"
inline constexpr UINT IDS_OBJEKT_ATTRIBUTE_HEADING_1 = 9975;  // "Unterkunft"
inline constexpr UINT IDS_OBJEKT_ATTRIBUTE_HEADING_2 = 9976;  // "Sport && Freizeit"
inline constexpr UINT IDS_OBJEKT_ATTRIBUTE_HEADING_3 = 9977;  // "Entfernungen"
inline constexpr UINT IDS_OBJEKT_DISTANCE_TO_WATER = 9980;  // "Entfernung zum See/Meer:"
inline constexpr UINT IDS_OBJEKT_DISTANCE_TO_SKI_LIFT = 9981;  // "Entfernung zum Skilift:"
inline constexpr UINT IDS_OBJEKT_DISTANCE_ANY = 9982;  // "beliebig"
inline constexpr UINT IDS_OBJEKT_DISTANCE_DIRECT = 9983;  // "direkt"
inline constexpr UINT IDS_OBJEKT_DISTANCE_UP_TO = 9984;  // "bis %s"
inline constexpr UINT IDS_RATING_AREA_1 = 10000;  // "Hotel"
inline constexpr UINT IDS_RATING_AREA_2 = 10001;  // "Lage"
inline constexpr UINT IDS_RATING_AREA_3 = 10002;  // "Strand"
inline constexpr UINT IDS_RATING_AREA_4 = 10003;  // "Zimmer"
inline constexpr UINT IDS_RATING_AREA_5 = 10004;  // "Essen"
inline constexpr UINT IDS_RATING_AREA_6 = 10005;  // "Pool"
inline constexpr UINT IDS_RATING_AREA_7 = 10006;  // "Service"
inline constexpr UINT IDS_RATING_AREA_8 = 10007;  // "Sport"
inline constexpr UINT IDS_RATING_AREA_9 = 10008;  // "Familie"
inline constexpr UINT IDS_RATING_AREA_10 = 10009;  // "Kultur"
inline constexpr UINT IDS_RATING_AREA_11 = 10010;  // "Infrastruktur"
inline constexpr UINT IDS_RATING_AREA_12 = 10011;  // "Aktivitäten"
inline constexpr UINT IDS_RATING_AREA_13 = 10012;  // "Skigebiet"
inline constexpr UINT IDS_RATING_AREA_14 = 10013;  // "Skiangebot"
inline constexpr UINT IDS_RATING_AREA_15 = 10014;  // "Wellness"
inline constexpr UINT IDS_RATING_CRITERION_1_1 = 10020;  // "Sauberkeit"
inline constexpr UINT IDS_RATING_CRITERION_1_2 = 10021;  // "Familientauglichkeit"
inline constexpr UINT IDS_RATING_CRITERION_1_3 = 10022;  // "Paartauglichkeit"
inline constexpr UINT IDS_RATING_CRITERION_1_4 = 10023;  // "Singletauglichkeit"
inline constexpr UINT IDS_RATING_CRITERION_1_5 = 10024;  // "Gruppentauglichkeit"
inline constexpr UINT IDS_RATING_CRITERION_1_6 = 10025;  // "Erholungswert"
inline constexpr UINT IDS_RATING_CRITERION_1_7 = 10026;  // "Charme"
inline constexpr UINT IDS_RATING_CRITERION_2_1 = 10027;  // "Entfernung Strand"
inline constexpr UINT IDS_RATING_CRITERION_2_2 = 10028;  // "Ausflugmöglichkeiten"
inline constexpr UINT IDS_RATING_CRITERION_2_3 = 10029;  // "Einkaufsmöglichkeiten"
inline constexpr UINT IDS_RATING_CRITERION_2_4 = 10030;  // "Restaurants"
inline constexpr UINT IDS_RATING_CRITERION_2_5 = 10031;  // "Party"
inline constexpr UINT IDS_RATING_CRITERION_2_6 = 10032;  // "Freizeitmöglichkeiten"
inline constexpr UINT IDS_RATING_CRITERION_3_1 = 10033;  // "Erreichbarkeit"
inline constexpr UINT IDS_RATING_CRITERION_3_2 = 10034;  // "Weitläufigkeit"
inline constexpr UINT IDS_RATING_CRITERION_3_3 = 10035;  // "Ausstattung"
inline constexpr UINT IDS_RATING_CRITERION_3_4 = 10036;  // "Gastronomie"
inline constexpr UINT IDS_RATING_CRITERION_3_5 = 10037;  // "Sportmöglichkeiten"
inline constexpr UINT IDS_RATING_CRITERION_4_1 = 10038;  // "Sauberkeit"
inline constexpr UINT IDS_RATING_CRITERION_4_2 = 10039;  // "Zimmergröße"
inline constexpr UINT IDS_RATING_CRITERION_4_3 = 10040;  // "Ausstattung"
inline constexpr UINT IDS_RATING_CRITERION_4_4 = 10041;  // "Bad"
inline constexpr UINT IDS_RATING_CRITERION_4_5 = 10042;  // "Design"
inline constexpr UINT IDS_RATING_CRITERION_5_1 = 10043;  // "Sauberkeit"
inline constexpr UINT IDS_RATING_CRITERION_5_2 = 10044;  // "Speisen"
inline constexpr UINT IDS_RATING_CRITERION_5_3 = 10045;  // "Getränke"
inline constexpr UINT IDS_RATING_CRITERION_5_4 = 10046;  // "Alll Inclusive"
inline constexpr UINT IDS_RATING_CRITERION_5_5 = 10047;  // "Spezielle Speisen"
inline constexpr UINT IDS_RATING_CRITERION_6_1 = 10048;  // "Sauberkeit"
inline constexpr UINT IDS_RATING_CRITERION_6_2 = 10049;  // "Größe"
inline constexpr UINT IDS_RATING_CRITERION_6_3 = 10050;  // "Erholungswert"
inline constexpr UINT IDS_RATING_CRITERION_6_4 = 10051;  // "Wasserrutsche"
inline constexpr UINT IDS_RATING_CRITERION_7_1 = 10052;  // "Personal"
inline constexpr UINT IDS_RATING_CRITERION_7_2 = 10053;  // "Deutschsprachigkeit"
inline constexpr UINT IDS_RATING_CRITERION_7_3 = 10054;  // "Rezeption"
inline constexpr UINT IDS_RATING_CRITERION_8_1 = 10055;  // "Sportmöglichkeiten"
inline constexpr UINT IDS_RATING_CRITERION_8_2 = 10056;  // "Sportgeräte"
inline constexpr UINT IDS_RATING_CRITERION_8_3 = 10057;  // "Animation"
inline constexpr UINT IDS_RATING_CRITERION_8_4 = 10058;  // "Tennis"
inline constexpr UINT IDS_RATING_CRITERION_8_5 = 10059;  // "Golf"
inline constexpr UINT IDS_RATING_CRITERION_8_6 = 10060;  // "Fitnessclub"
inline constexpr UINT IDS_RATING_CRITERION_9_1 = 10061;  // "Kinderanimation"
inline constexpr UINT IDS_RATING_CRITERION_9_2 = 10062;  // "Kinderspeisen"
inline constexpr UINT IDS_RATING_CRITERION_9_3 = 10063;  // "Kinderpool"
inline constexpr UINT IDS_RATING_CRITERION_9_4 = 10064;  // "Kinderbetreuung"
inline constexpr UINT IDS_RATING_CRITERION_9_5 = 10065;  // "Spielplatz"
inline constexpr UINT IDS_RATING_CRITERION_10_1 = 10066;  // "Sehenswürdigkeiten"
inline constexpr UINT IDS_RATING_CRITERION_10_2 = 10067;  // "Museen"
inline constexpr UINT IDS_RATING_CRITERION_10_3 = 10068;  // "Events"
inline constexpr UINT IDS_RATING_CRITERION_10_4 = 10069;  // "Galerien"
inline constexpr UINT IDS_RATING_CRITERION_10_5 = 10070;  // "Theater"
inline constexpr UINT IDS_RATING_CRITERION_10_6 = 10071;  // "Parks"
inline constexpr UINT IDS_RATING_CRITERION_10_7 = 10072;  // "Städteführungen"
inline constexpr UINT IDS_RATING_CRITERION_11_1 = 10073;  // "Touristeninformation"
inline constexpr UINT IDS_RATING_CRITERION_11_2 = 10074;  // "Flughafen"
inline constexpr UINT IDS_RATING_CRITERION_11_3 = 10075;  // "Bahnhof"
inline constexpr UINT IDS_RATING_CRITERION_11_4 = 10076;  // "Verkehrsmittel"
inline constexpr UINT IDS_RATING_CRITERION_11_5 = 10077;  // "Autovermietung"
inline constexpr UINT IDS_RATING_CRITERION_12_1 = 10078;  // "Vielfalt"
inline constexpr UINT IDS_RATING_CRITERION_12_2 = 10079;  // "Angebot"
inline constexpr UINT IDS_RATING_CRITERION_12_3 = 10080;  // "Qualität"
inline constexpr UINT IDS_RATING_CRITERION_12_4 = 10081;  // "Hotelaktivitäten"
inline constexpr UINT IDS_RATING_CRITERION_12_5 = 10082;  // "Kurse"
inline constexpr UINT IDS_RATING_CRITERION_13_1 = 10083;  // "Snowboard"
inline constexpr UINT IDS_RATING_CRITERION_13_2 = 10084;  // "Ski Alpin"
inline constexpr UINT IDS_RATING_CRITERION_13_3 = 10085;  // "Langlauf"
inline constexpr UINT IDS_RATING_CRITERION_13_4 = 10086;  // "Anfänger"
inline constexpr UINT IDS_RATING_CRITERION_13_5 = 10087;  // "Fortgeschrittene"
inline constexpr UINT IDS_RATING_CRITERION_13_6 = 10088;  // "Pistenqualität"
inline constexpr UINT IDS_RATING_CRITERION_13_7 = 10089;  // "Pistenvielfalt"
inline constexpr UINT IDS_RATING_CRITERION_13_8 = 10090;  // "Lift Erreichbarkeit"
inline constexpr UINT IDS_RATING_CRITERION_14_1 = 10091;  // "Skipass"
inline constexpr UINT IDS_RATING_CRITERION_14_2 = 10092;  // "Kursangebot"
inline constexpr UINT IDS_RATING_CRITERION_14_3 = 10093;  // "Skischule"
inline constexpr UINT IDS_RATING_CRITERION_14_4 = 10094;  // "Verleih"
inline constexpr UINT IDS_RATING_CRITERION_14_5 = 10095;  // "Wintersportmöglichkeiten"
inline constexpr UINT IDS_RATING_CRITERION_14_6 = 10096;  // "Après Ski"
inline constexpr UINT IDS_RATING_CRITERION_15_1 = 10097;  // "Massage"
inline constexpr UINT IDS_RATING_CRITERION_15_2 = 10098;  // "Sauna"
inline constexpr UINT IDS_RATING_CRITERION_15_3 = 10099;  // "Kosmetik"
inline constexpr UINT IDS_RATING_CRITERION_15_4 = 10100;  // "Thermalbad"
inline constexpr UINT IDS_RATING_CRITERION_15_5 = 10101;  // "Ambiente"
inline constexpr UINT IDS_RATING_RECOMMENDATION_HEADING = 10110;  // "Weiterempfehlungsrate"
inline constexpr UINT IDS_RATING_RECOMMENDATION_ANY = 10111;  // "egal"
inline constexpr UINT IDS_RATING_RECOMMENDATION_80 = 10112;  // "mind. 80%"
inline constexpr UINT IDS_RATING_RECOMMENDATION_90 = 10113;  // "mind. 90%"
inline constexpr UINT IDS_RATING_RECOMMENDATION_100 = 10114;  // "100 %"
inline constexpr UINT IDS_RATING_TARGET_GROUP_HEADING = 10115;  // "Zielgruppe"
inline constexpr UINT IDS_RATING_TARGET_GROUP_ALL = 10116;  // "Alle"
inline constexpr UINT IDS_RATING_TARGET_GROUP_FAMILY = 10117;  // "Familie"
inline constexpr UINT IDS_RATING_TARGET_GROUP_FRIENDS = 10118;  // "Freunde"
inline constexpr UINT IDS_RATING_TARGET_GROUP_COUPLE = 10119;  // "Paar"
inline constexpr UINT IDS_RATING_TARGET_GROUP_SINGLE = 10120;  // "Single"

// ---- hotels grid: context menu, colour groups, cell tooltips and balloons
inline constexpr UINT IDS_HOTELMENU_HOTEL_INFO = 4406;  // "Hotelinfos"
inline constexpr UINT IDS_HOTELMENU_WORLD_MAP = 5125;  // "Weltkarte (Hotel / Ort)"
inline constexpr UINT IDS_MENU_SERVICECENTER = 4141;  // "ServiceCenter"
inline constexpr UINT IDS_MENU_SC_MARK = 4135;  // "fürs ServiceCenter vormerken"
inline constexpr UINT IDS_MENU_SC_MAX5 = 4144;  // "Maximal 5 Hotels"
inline constexpr UINT IDS_MENU_SC_UNMARK = 4132;  // "Vormerkung aufheben"
inline constexpr UINT IDS_SC_UNMARK_QUESTION = 4145;  // "Wollen Sie wirklich die Vormerkungen für das ServiceCenter aufheben?"
inline constexpr UINT IDS_SC_CHECK_FAILED = 4129;  // "Das Angebot konnte nicht auf Vakanz geprüft werden."
inline constexpr UINT IDS_SC_LIMIT_REACHED = 4130;  // "Das Limit von %s. Angeboten ist erreicht, es können keine weiteren Ang"
inline constexpr UINT IDS_SC_REMOVE_ALL_TITLE = 4131;  // "Alle vorgemerkten Angebote werden gelöscht…"
inline constexpr UINT IDS_SC_FETCHING_OFFERS = 4133;  // "Angebotsdaten werden ermittelt."
inline constexpr UINT IDS_SC_TIP_UNCHECKED = 4134;  // "Das Angebot konnte nicht auf vakanz geprüft werden."
inline constexpr UINT IDS_SC_TIP_NOT_FREE = 4137;  // "Das Angebot ist nicht mehr frei."
inline constexpr UINT IDS_SC_TIP_FREE = 4140;  // "Das Angebot ist noch frei."
inline constexpr UINT IDS_SC_TRANSFER_COUNT_ONE = 4146;  // "%d von %d Angebot wird übergeben"
inline constexpr UINT IDS_SC_TRANSFER_COUNT = 4147;  // "%d von %d Angeboten werden übergeben"
inline constexpr UINT IDS_SC_BEING_CHECKED = 4148;  // "   ... wird geprüft"
inline constexpr UINT IDS_SC_OK = 4625;  // "OK"
inline constexpr UINT IDS_SC_UPDATE_FIRST = 4965;  // "Aktuell können Sie keine Angebote ins ServiceCenter übertragen, da wir"
inline constexpr UINT IDS_SC_TRANSFER_TITLE = 10460;  // "Datenübertragung ins ServiceCenter"
inline constexpr UINT IDS_HOTELMENU_REMOVE_FROM_GROUPS = 4397;  // "Hotel aus allen Gruppe entfernen"
inline constexpr UINT IDS_HOTELMENU_GROUP1 = 4398;  // "Hotel Gruppe 1"
inline constexpr UINT IDS_HOTELMENU_GROUP12 = 4399;  // "Hotel Gruppe 1 und 2"
inline constexpr UINT IDS_HOTELMENU_GROUP2 = 4400;  // "Hotel Gruppe 2"
inline constexpr UINT IDS_HOTELMENU_GROUPS_SAVE = 4401;  // "Gruppeneinstellungen aktivieren"
inline constexpr UINT IDS_HOTELMENU_GROUPS_SAVE_QUESTION = 4402;  // "Sollen die Gruppeneinstellungen auf dem Server aktiviert werden?"
inline constexpr UINT IDS_HOTELMENU_GROUPS_EXPORT = 4403;  // "Gruppen lokal exportieren"
inline constexpr UINT IDS_HOTELMENU_GROUPS_IMPORT = 4404;  // "Gruppen lokal importieren"
inline constexpr UINT IDS_HOTELMENU_COLOUR_GROUPS = 4405;  // "Hotelfarbgruppen"
inline constexpr UINT IDS_HOTELMENU_OBJECT_INFO = 4554;  // "Objektinfos"
inline constexpr UINT IDS_HOTELMENU_COLOURS_SAVE_FAILED = 4802;  // "Fehler beim Speichern der Hotelfarben.\n\nBitte exportieren Sie Ihre Einstellungen lokal und versuchen Sie es später\nerneut die Einstellungen zu importieren und zu aktivieren."
inline constexpr UINT IDS_HOTELMENU_COLOURS_SAVED = 4803;  // "Einstellungen wurden erfolgreich gespeichert."
inline constexpr UINT IDS_HOTELMENU_SETTINGS = 4865;  // "Einstellungen"
inline constexpr UINT IDS_HOTELMENU_TAG_UNKNOWN = 4925;  // "Unbekannt"
inline constexpr UINT IDS_HOTELMENU_TAGS_SAVE_FAILED = 4935;  // "Speichern der Einstellungen fehlgeschlagen."
inline constexpr UINT IDS_HOTELMENU_SET_AGENCY_TAGS = 5086;  // "Ketten-Attribute setzen"
inline constexpr UINT IDS_HOTELMENU_MORE_TAGS = 5087;  // "Weitere ..."
inline constexpr UINT IDS_HOTELMENU_COPY_IFF = 10250;  // "IFF '%s' in die Zwischenablage kopieren"
inline constexpr UINT IDS_HOTELMENU_IMAGE_CLIP = 10251;  // "Giata ImageClip anzeigen"
inline constexpr UINT IDS_HOTELGRID_ONE_COMMENT = 10252;  // "Es ist ein Kommentar vorhanden."
inline constexpr UINT IDS_HOTELGRID_COMMENTS = 10253;  // "Es sind %d Kommentare vorhanden."
inline constexpr UINT IDS_HOTELGRID_TAGS_HINT = 10254;  // "Klicken Sie auf den Doro-Attribute Button, um die Attribute zu bearbeiten."
inline constexpr UINT IDS_HOTELMENU_FILE_FILTER = 10255;  // "Text - File *.txt|*.txt|All Files (*.*)|*.*"
inline constexpr UINT IDS_HOTELGRID_RATING_TITLE = 10256;  // "Hotelbewertung"
inline constexpr UINT IDS_HOTELGRID_RATING_SAMPLE = 10257;  // "Beispiel: Die vollständige Hotelbewertung ist mit Ihrem Zugang nicht freigeschaltet."
inline constexpr UINT IDS_HOTELGRID_RATING_SCORE = 10258;  // "Bewertung: %s von 100"
// ---- offers grid: columns, status and remark texts, header filters, row menu
inline constexpr UINT IDS_OFFER_HEADER_FLIGHT = 4252;  // "F"
inline constexpr UINT IDS_OFFER_TIP_FLIGHT = 4253;  // "Ausgebuchte (Flug)"
inline constexpr UINT IDS_OFFER_HEADER_FLIGHT_HOTEL = 4254;  // "F H"
inline constexpr UINT IDS_OFFER_TIP_FLIGHT_HOTEL = 4255;  // "Ausgebuchte (Flug Hotel)"
inline constexpr UINT IDS_OFFER_HEADER_HOTEL = 4256;  // "H"
inline constexpr UINT IDS_OFFER_TIP_HOTEL = 4257;  // "Ausgebuchte (Hotel)"
inline constexpr UINT IDS_OFFER_HEADER_OBJECT = 4258;  // "O"
inline constexpr UINT IDS_OFFER_TIP_OBJECT = 4259;  // "Ausgebuchte (Objekt)"
inline constexpr UINT IDS_OFFER_HEADER_OPERATOR = 4289;  // "VA"
inline constexpr UINT IDS_OFFER_TIP_OPERATOR = 4290;  // "Veranstalter (sortieren)"
inline constexpr UINT IDS_OFFER_HEADER_WEEKDAY = 4287;  // "Tag"
inline constexpr UINT IDS_OFFER_TIP_WEEKDAY = 4288;  // "Anreisetag (sortieren)"
inline constexpr UINT IDS_OFFER_HEADER_DATE_OUT = 4270;  // "Datum-Hin"
inline constexpr UINT IDS_OFFER_HEADER_DATE = 4262;  // "Datum"
inline constexpr UINT IDS_OFFER_TIP_DATE = 4263;  // "Anreisedatum (sortieren)"
inline constexpr UINT IDS_OFFER_HEADER_RETURN = 4264;  // "Datum-Rück"
inline constexpr UINT IDS_OFFER_TIP_RETURN = 4265;  // "Abreisedatum (sortieren)"
inline constexpr UINT IDS_OFFER_HEADER_DAYS = 4250;  // "Tg"
inline constexpr UINT IDS_OFFER_TIP_DAYS = 4251;  // "Reisedauer in Tagen (sortieren)"
inline constexpr UINT IDS_OFFER_HEADER_FROM = 4246;  // "Ab"
inline constexpr UINT IDS_OFFER_TIP_FROM = 4247;  // "Abflughafen (sortieren)"
inline constexpr UINT IDS_OFFER_HEADER_OBJECT_KIND = 4280;  // "Objektart"
inline constexpr UINT IDS_OFFER_TIP_OBJECT_KIND = 4281;  // "Objektart (sortieren)"
inline constexpr UINT IDS_OFFER_HEADER_ROOM = 4293;  // "Zimmer"
inline constexpr UINT IDS_OFFER_TIP_ROOM = 4294;  // "Zimmerart (sortieren)"
inline constexpr UINT IDS_OFFER_HEADER_BOARD = 4291;  // "V"
inline constexpr UINT IDS_OFFER_TIP_BOARD = 4292;  // "Verpflegung (sortieren)"
inline constexpr UINT IDS_OFFER_HEADER_SEA_VIEW = 4277;  // "MB"
inline constexpr UINT IDS_OFFER_TIP_SEA_VIEW = 4278;  // "Meerblick (sortieren)"
inline constexpr UINT IDS_OFFER_HEADER_REMARK = 4260;  // "Bem"
inline constexpr UINT IDS_OFFER_TIP_REMARK = 4261;  // "Bemerkung (sortieren)"
inline constexpr UINT IDS_OFFER_TIP_PRICE_OBJECT = 4282;  // "Preis pro Objekt (sortieren)"
inline constexpr UINT IDS_OFFER_TIP_PRICE_PERSON = 4284;  // "Preis pro Person (sortieren)"
inline constexpr UINT IDS_OFFER_HEADER_OFFER_TYPE = 4248;  // "AT"
inline constexpr UINT IDS_OFFER_TIP_OFFER_TYPE = 4249;  // "Angebotstyp (sortieren)"
inline constexpr UINT IDS_OFFER_HEADER_TRANSFER = 4271;  // "T"
inline constexpr UINT IDS_OFFER_TIP_TRANSFER = 4272;  // "Transferleistung"
inline constexpr UINT IDS_OFFER_HEADER_PERCENT = 4285;  // "%"
inline constexpr UINT IDS_OFFER_TIP_PERCENT = 4286;  // "Wunscherfüllung in % (sortieren)"
inline constexpr UINT IDS_OFFER_FLIGHT_BOOKED_OUT = 4268;  // "Flug ist ausgebucht"
inline constexpr UINT IDS_OFFER_FLIGHT_FREE = 4269;  // "Flug ist noch frei"
inline constexpr UINT IDS_OFFER_AND = 4721;  // "und"
inline constexpr UINT IDS_OFFER_HOTEL_BOOKED_OUT = 4273;  // "Hotel ist ausgebucht"
inline constexpr UINT IDS_OFFER_HOTEL_FREE = 4274;  // "Hotel ist noch frei"
inline constexpr UINT IDS_OFFER_ON_REQUEST = 4855;  // "Buchung nur auf Anfrage"
inline constexpr UINT IDS_OFFER_CHILD_REDUCTION_ABBR = 4275;  // "KE"
inline constexpr UINT IDS_OFFER_CHILD_REDUCTION = 4276;  // "Kinderermäßigung"
inline constexpr UINT IDS_OFFER_EARLY_BOOKING_ABBR = 4266;  // "FB"
inline constexpr UINT IDS_OFFER_EARLY_BOOKING = 4267;  // "Frühbucherrabatt"
inline constexpr UINT IDS_OFFER_RENTAL_CAR_ABBR = 4279;  // "MW"
inline constexpr UINT IDS_OFFER_RAIL_AND_FLY_ABBR = 4875;  // "ZzF"
inline constexpr UINT IDS_OFFER_SERVICES_ABBR = 4295;  // "ZL"
inline constexpr UINT IDS_OFFER_RAIL_AND_FLY = 4876;  // "Rail && Fly inklusive (innerhalb Deutschlands)"
inline constexpr UINT IDS_OFFER_TYPE_CHARTER_ABBR = 4677;  // "C"
inline constexpr UINT IDS_OFFER_TYPE_CHARTER = 4676;  // "Charter"
inline constexpr UINT IDS_OFFER_TYPE_HOTEL_ABBR = 4681;  // "E"
inline constexpr UINT IDS_OFFER_TYPE_HOTEL = 4680;  // "Nur Hotel"
inline constexpr UINT IDS_OFFER_TYPE_HOLIDAY_HOME_ABBR = 4679;  // "FH"
inline constexpr UINT IDS_OFFER_TYPE_HOLIDAY_HOME = 4678;  // "Ferienhaus"
inline constexpr UINT IDS_OFFER_TYPE_SPECIAL_ABBR = 4687;  // "S"
inline constexpr UINT IDS_OFFER_TYPE_SPECIAL = 4686;  // "Spezial"
inline constexpr UINT IDS_OFFER_TRANSFER_INCLUDED = 4623;  // "Transferleistung im Angebot enthalten"
inline constexpr UINT IDS_OFFER_TRANSFER_NOT_INCLUDED = 4622;  // "Angebot ohne Transferleistung"
inline constexpr UINT IDS_OFFER_RESET_FILTERS_QUESTION = 4179;  // "Keine Angebote gefunden.\n\nAufgrund der von Ihnen benutzen Filter kann es zu Kombinationen kommen, zu denen es keine Angebote gibt.\n\nSollen die Filter zurückgesetzt werden?"
inline constexpr UINT IDS_OFFER_MENU_MULTI_VACANCY = 4540;  // "Multivakanz"
inline constexpr UINT IDS_OFFER_MENU_BOOKING_REQUEST = 4123;  // "Buchungsanfrage"
inline constexpr UINT IDS_OFFER_MENU_MASK_FLIGHT = 4119;  // "Buchungsmaske Flug"
inline constexpr UINT IDS_OFFER_MENU_MASK_HOTEL = 4120;  // "Buchungsmaske Hotel"
inline constexpr UINT IDS_OFFER_MENU_MASK = 4118;  // "Buchungsmaske"
inline constexpr UINT IDS_OFFER_MENU_ALTERNATIVE_FLIGHTS = 4863;  // "Alternativ Flüge (KL ONLY)"
inline constexpr UINT IDS_OFFER_MENU_PRICE_COMPARISON = 4655;  // "Preisvergleich"
inline constexpr UINT IDS_OFFER_MENU_PRODUCT_COMPARISON = 4181;  // "Produktvergleich"
inline constexpr UINT IDS_OFFER_MENU_BUY = 4125;  // "BUY.bye"
inline constexpr UINT IDS_OFFER_MENU_SPECIAL_TOURS = 4409;  // "Karstadt Special-Tours"
inline constexpr UINT IDS_OFFER_MENU_RENTAL_CAR = 4537;  // "Mietwagen auswählen"
inline constexpr UINT IDS_OFFER_SC_ENTRY_WITH_AIRPORT = 4138;  // "%d) %s am %s ab %s für %s"
inline constexpr UINT IDS_OFFER_SC_ENTRY = 4139;  // "%d) %s am %s für %s"
inline constexpr UINT IDS_OFFER_MENU_CATALOGUE = 4594;  // "Katalog Beschreibung"
inline constexpr UINT IDS_OFFER_MENU_AIRPORT_INFO = 4180;  // "Abflughafeninfos"
inline constexpr UINT IDS_OFFER_HEADER_TRAVEL_TYPE = 10300;  // "Reiseart"
inline constexpr UINT IDS_OFFER_TIP_TRAVEL_TYPE = 10301;  // "Reiseart (sortieren)"
inline constexpr UINT IDS_OFFER_HEADER_PROMOTION = 10302;  // "Promotion"
inline constexpr UINT IDS_OFFER_MENU_TOTAL_PRICE = 10303;  // "Gesamtpreisdarstellung"
inline constexpr UINT IDS_OFFER_MENU_PRODUCT_COMPARISON_XML = 10304;  // "Produktvergleich XML (only KL)"
inline constexpr UINT IDS_OFFER_MENU_ADMIN = 10305;  // "Admin"
inline constexpr UINT IDS_OFFER_MENU_PRICE_CALCULATION = 10306;  // "Preisberechnung"
inline constexpr UINT IDS_OFFER_MENU_COPY_BOOKING_ID = 10307;  // "BuchungsID '%s' in die Zwischenablage kopieren"
inline constexpr UINT IDS_OFFER_MENU_COPY_OFFER = 10308;  // "Kopiere Angebotsdaten"
inline constexpr UINT IDS_OFFER_EXPORT_ERROR = 10309;  // "ERROR EXPORT"
inline constexpr UINT IDS_OFFER_CHECK_UNDEFINED = 10310;  // "Die Verfügbarkeit konnte nicht geprüft werden: %s"
inline constexpr UINT IDS_SC_TRANSFER_INTERNAL_ERROR = 10311;  // "Interne Fehler beim übertragen der Daten."
inline constexpr UINT IDS_SC_TRANSFER_NO_REGIONS = 10312;  // "ERROR: Kann Regionsliste nicht finden!"

// --- vacancy list, its price balloon and the vacancy information balloon ----------------------
inline constexpr UINT IDS_PRICE_BALLOON_TOTAL = 4732;  // "Gesamt"
inline constexpr UINT IDS_PRICE_BALLOON_CHILD = 4733;  // "Kind %d"
inline constexpr UINT IDS_PRICE_BALLOON_NOT_SPECIFIED = 4734;  // "nicht angegeben"
inline constexpr UINT IDS_PRICE_BALLOON_FULL_PAYER = 4735;  // "Vollzahler %d"
inline constexpr UINT IDS_VAKANZ_COL_FROM = 4736;  // "Ab"
inline constexpr UINT IDS_VAKANZ_COL_DATE = 4737;  // "Datum"
inline constexpr UINT IDS_VAKANZ_COL_DAYS = 4738;  // "Tg"
inline constexpr UINT IDS_VAKANZ_COL_TOTAL = 4739;  // "Gesamtpreis"
inline constexpr UINT IDS_VAKANZ_COL_HOTEL = 4740;  // "Hotel"
inline constexpr UINT IDS_VAKANZ_COL_WEEKDAY = 4741;  // "Tag"
inline constexpr UINT IDS_VAKANZ_COL_TIME = 4742;  // "UHR"
inline constexpr UINT IDS_VAKANZ_COL_OPERATOR = 4743;  // "VA"
inline constexpr UINT IDS_VAKANZ_COL_BOARD = 4744;  // "Verpfl."
inline constexpr UINT IDS_VAKANZ_COL_FULL_PRICE = 4745;  // "Vollz."
inline constexpr UINT IDS_VAKANZ_COL_ROOM = 4746;  // "Zimmer"
inline constexpr UINT IDS_VACANCY_INFO_OPERATOR_NOTICE = 4870;  // "Mitteilung des Reiseveranstalters:"
inline constexpr UINT IDS_VACANCY_INFO_FURTHER = 4871;  // "Weitere Mitteilungen:"
inline constexpr UINT IDS_VACANCY_INFO_REMARK = 4872;  // "Bemerkung des Reiseveranstalters:"
inline constexpr UINT IDS_VAKANZ_REMOVE = 4902;  // "Vakanz löschen"
inline constexpr UINT IDS_VAKANZ_MENU_FLIGHT_FORM = 4917;  // "Linienflug Buchungsmaske"
inline constexpr UINT IDS_PRICE_BALLOON_DIFFERENCE = 4961;  // "Diff. zum Basisangebot"
inline constexpr UINT IDS_VAKANZ_COL_DESTINATION = 5126;  // "Ziel"
// The bar's page commands and offer follow-ups.
inline constexpr UINT IDS_FULLTEXT_CUSTOMER_TAB = 4620;  // "IC - Angebot"
inline constexpr UINT IDS_SESSION_ERROR_RELOGIN = 4691;  // "Es ist ein Fehler aufgetreten. Bitte loggen Sie sich erneut ins %APPLICATIONNAME% ein, um den Fehler zu beheben."
inline constexpr UINT IDS_PRODUCT_COMPARISON_TITLE = 4851;  // "Produktvergleich"
inline constexpr UINT IDS_BOOKING_REQUEST_URL_EMPTY = 10490;  // "Die URL ist leer!"
inline constexpr UINT IDS_PAGE_COMMAND_ERROR = 10491;  // "ERROR"
inline constexpr UINT IDS_PAGE_COMMAND_ERROR_COMMAND = 10492;  // "ERROR COMMAND"
inline constexpr UINT IDS_PAGE_COMMAND_ARRIVED = 10493;  // "Angekommen"
// The product comparison.
inline constexpr UINT IDS_COMPARISON_CLOSE = 4689;  // "Schließen"
inline constexpr UINT IDS_COMPARISON_TRANSFER = 4720;  // "Übertragen"
inline constexpr UINT IDS_COMPARISON_CHECK_MORE = 4859;  // "weitere Angebote prüfen"
inline constexpr UINT IDS_COMPARISON_TRIP_PAGE = 4907;  // "Paginar vorbereiten"
inline constexpr UINT IDS_COMPARISON_TARGET_SERVICECENTER = 10660;  // "ServiceCenter"
inline constexpr UINT IDS_COMPARISON_TARGET_BOOKING_MASK = 10661;  // "Buchungsmaske"
inline constexpr UINT IDS_COMPARISON_TRIP_PAGE_INFO = 10662;  // "Paginar?"

// --- price comparison dialog ---------------------------------------------------------------------
inline constexpr UINT IDS_PRICE_COMPARISON_PROMOTION_YES = 4408;  // "Ja"
inline constexpr UINT IDS_PRICE_COMPARISON_COL_DEPARTURE = 4656;  // "Ab"
inline constexpr UINT IDS_PRICE_COMPARISON_COL_DAYS = 4657;  // "Tg"
inline constexpr UINT IDS_PRICE_COMPARISON_COL_OFFER_TYPE = 4658;  // "AT"
inline constexpr UINT IDS_PRICE_COMPARISON_COL_REMARKS = 4659;  // "Bem"
inline constexpr UINT IDS_PRICE_COMPARISON_COL_DATE = 4660;  // "Datum"
inline constexpr UINT IDS_PRICE_COMPARISON_COL_TOTAL = 4661;  // "Gesamtpreis"
inline constexpr UINT IDS_PRICE_COMPARISON_COL_SERVICE = 4662;  // "Leistungscode"
inline constexpr UINT IDS_PRICE_COMPARISON_COL_SEA_VIEW = 4663;  // "MB"
inline constexpr UINT IDS_PRICE_COMPARISON_COL_PRICE = 4664;  // "%s pro P."
inline constexpr UINT IDS_PRICE_COMPARISON_COL_FREE = 4667;  // "Frei"
inline constexpr UINT IDS_PRICE_COMPARISON_COL_CHECK_TEXT = 4668;  // "VA-Meldung"
inline constexpr UINT IDS_PRICE_COMPARISON_COL_OPERATOR = 4669;  // "VA"
inline constexpr UINT IDS_PRICE_COMPARISON_COL_BOARD = 4670;  // "V"
inline constexpr UINT IDS_PRICE_COMPARISON_COL_ROOM = 4671;  // "Zimmer"
inline constexpr UINT IDS_PRICE_COMPARISON_COL_BOOKING_CODE = 4672;  // "Zimmercode"
inline constexpr UINT IDS_PRICE_COMPARISON_NO_OFFERS = 4673;  // "Leider gibt es keine Angebote zu diesem Termin."
inline constexpr UINT IDS_PRICE_COMPARISON_BEING_CHECKED = 4675;  // "Wird auf Vakanz geprüft..."
inline constexpr UINT IDS_PRICE_COMPARISON_PAUSE = 4897;  // "Vakanzen pausieren"
inline constexpr UINT IDS_PRICE_COMPARISON_RESUME = 4898;  // "Vakanzen fortsetzen"
inline constexpr UINT IDS_PRICE_COMPARISON_COL_ARRIVAL = 4967;  // "An"
inline constexpr UINT IDS_PRICE_COMPARISON_CHECK_NOT_STARTED = 10640;  // "Vakanzprüfung konnte nicht gestartet werden"
inline constexpr UINT IDS_PRICE_COMPARISON_CHECK_NO_ANSWER = 10641;  // "Keine Antwort der Vakanzprüfung"
inline constexpr UINT IDS_PRICE_COMPARISON_COL_PROMOTION = 10642;  // "Promotion"
inline constexpr UINT IDS_PRICE_COMPARISON_CLOSE = 10643;  // "Schließen"
inline constexpr UINT IDS_PRICE_COMPARISON_DEPARTURE_DATE = 10644;  // "Abreisetermin:"
inline constexpr UINT IDS_PRICE_COMPARISON_AIRPORT = 10645;  // "Abflughafen:"
inline constexpr UINT IDS_PRICE_COMPARISON_REFRESH = 10646;  // "Aktualisieren"
inline constexpr UINT IDS_PRICE_COMPARISON_EXPORT_SERVICECENTER = 10647;  // "ServiceCenter"
inline constexpr UINT IDS_PRICE_COMPARISON_EXPORT_WEB_MASK = 10648;  // "Web-Buchungsmaske"
// --- kill-rule administration and the hotel ratings balloon ------------------------------------
inline constexpr UINT IDS_RATINGS_COUNT = 4384;  // "Anzahl Bewertungen"
inline constexpr UINT IDS_RATINGS_DETAILS = 4385;  // "Details"
inline constexpr UINT IDS_RATINGS_FOOD = 4386;  // "Essen && Trinken"
inline constexpr UINT IDS_RATINGS_FAMILY = 4387;  // "Familienfreundlichkeit"
inline constexpr UINT IDS_RATINGS_OVERALL = 4388;  // "Gesamtbewertung"
inline constexpr UINT IDS_RATINGS_HOTEL = 4389;  // "Hotel"
inline constexpr UINT IDS_RATINGS_LOCATION = 4390;  // "Lage"
inline constexpr UINT IDS_RATINGS_POOL = 4391;  // "Pool"
inline constexpr UINT IDS_RATINGS_SERVICE = 4392;  // "Service"
inline constexpr UINT IDS_RATINGS_SPORT = 4393;  // "Sport && Freizeit"
inline constexpr UINT IDS_RATINGS_BEACH = 4394;  // "Strand"
inline constexpr UINT IDS_RATINGS_RECOMMENDED = 4395;  // "Weiterempfohlen"
inline constexpr UINT IDS_RATINGS_ROOM = 4396;  // "Zimmer"
inline constexpr UINT IDS_KILL_SEND = 10680;  // "Senden"
inline constexpr UINT IDS_KILL_MARGIN = 10681;  // "Marge"
inline constexpr UINT IDS_KILL_FROM = 10682;  // "KillVon"
inline constexpr UINT IDS_KILL_TO = 10683;  // "KillBis"
inline constexpr UINT IDS_KILL_FROM_DATE = 10684;  // "KillVon (Datum)"
inline constexpr UINT IDS_KILL_TO_DATE = 10685;  // "KillBis (Datum)"
inline constexpr UINT IDS_KILL_FROM_PRICE = 10686;  // "KillVon (Preis)"
inline constexpr UINT IDS_KILL_TO_PRICE = 10687;  // "KillBis (Preis)"
inline constexpr UINT IDS_KILL_DATE_INVALID = 10688;  // "Bitte geben Sie ein gültiges Datum im Format TTMMJJ ein: "%s""
inline constexpr UINT IDS_KILL_TITLE = 10689;  // "Dialog"
// ---- One-way flights grid
inline constexpr UINT IDS_ONEWAY_HEADER_DEPARTS = 4296;  // "Abflug"
inline constexpr UINT IDS_ONEWAY_TIP_DEPARTS = 4297;  // "Abflugsuhrzeit (sortieren)"
inline constexpr UINT IDS_ONEWAY_HEADER_ARRIVES = 4298;  // "Ankunft"
inline constexpr UINT IDS_ONEWAY_TIP_ARRIVES = 4299;  // "Ankunftsuhrzeit (sortieren)"
inline constexpr UINT IDS_ONEWAY_HEADER_FLIGHT_NO = 4300;  // "FlugNr"
inline constexpr UINT IDS_ONEWAY_TIP_FLIGHT_NO = 4301;  // "FlugNr (sortieren)"
// The flight-only bar and its charter and one-way tabs.
inline constexpr UINT IDS_FLIGHTBAR_DEPARTURE_POSTCODE = 4555;  // "Abflughafen/Plz:"
inline constexpr UINT IDS_FLIGHTBAR_ADULTS = 4560;  // "Erwachsene:"
inline constexpr UINT IDS_FLIGHTBAR_DEPARTURE_AIRPORT = 4595;  // "Abflughafen"
inline constexpr UINT IDS_FLIGHTBAR_EARLIEST_OUTBOUND = 4603;  // "Frühester Hinflug:"
inline constexpr UINT IDS_FLIGHTBAR_LATEST_RETURN = 4609;  // "Spätester Rückflug:"
inline constexpr UINT IDS_ONEWAY_TWO_LEGS = 4811;  // "Zwei Strecken"
inline constexpr UINT IDS_ONEWAY_ONE_LEG = 4812;  // "Eine Strecke"
inline constexpr UINT IDS_ONEWAY_LABEL_TYPE = 4814;  // "Typ:"
inline constexpr UINT IDS_ONEWAY_LABEL_OUTBOUND_FROM = 4815;  // "Hinflug von:"
inline constexpr UINT IDS_ONEWAY_LABEL_RETURN_FROM = 4816;  // "Rückflug von:"
inline constexpr UINT IDS_ONEWAY_LABEL_OUTBOUND_TO = 4817;  // "nach:"
inline constexpr UINT IDS_ONEWAY_LABEL_RETURN_TO = 4818;  // "nach:"
inline constexpr UINT IDS_ONEWAY_LABEL_OUTBOUND_DATE = 4820;  // "Hinflug am:"
inline constexpr UINT IDS_ONEWAY_LABEL_RETURN_DATE = 4821;  // "Rückflug am:"
inline constexpr UINT IDS_FLIGHTBAR_CHILD_AGES = 4822;  // "Alter Kinder:"
inline constexpr UINT IDS_FLIGHTBAR_STAY = 4832;  // "Aufenthaltsdauer:"
inline constexpr UINT IDS_FLIGHTBAR_DESTINATION_AIRPORT = 4833;  // "Zielflughafen:"
inline constexpr UINT IDS_FLIGHTBAR_DURATION_TO = 4906;  // "bis"
inline constexpr UINT IDS_FLIGHTBAR_TAB_CHARTER = 4918;  // "Hin- und Rückflug"
inline constexpr UINT IDS_FLIGHTBAR_TAB_ONEWAY = 4919;  // "Oneway"
inline constexpr UINT IDS_FLIGHTBAR_TAB_SCHEDULED = 4920;  // "Fare Wizard"
inline constexpr UINT IDS_FLIGHTBAR_OPERATORS = 4921;  // "VA/Airline:"
inline constexpr UINT IDS_FLIGHTBAR_CHILD_AGE_TIP = 5085;  // "Alter der Kinder bei Rückflug"
inline constexpr UINT IDS_FLIGHTBAR_LIST_MISSING = 10600;  // "ERROR: Konnte Liste nicht finden."
inline constexpr UINT IDS_FLIGHTBAR_NO_MAIN_WINDOW = 10601;  // "ptr error"

// Flight booking form and its plug-in host
inline constexpr UINT IDS_FLIGHTFORM_TAB = 4960;  // "Linienflug"
inline constexpr UINT IDS_PLUGIN_LOADED = 62700;  // "Erfolgreich geladen."
inline constexpr UINT IDS_PLUGIN_VIEW_MISSING = 62701;  // "Fehler beim Erstellen der View.\n..."
inline constexpr UINT IDS_PLUGIN_CREATE_FAILED = 62702;  // "Erstellen fehlgeschlagen (#%u)."
inline constexpr UINT IDS_FLIGHTFORM_PLUGIN_MISSING = 62703;  // "Das Buchungsformular für Linienflüge ..."
// --- booking mask --------------------------------------------------------------------------------
inline constexpr UINT IDS_MASK_ACTION = 4464;  // "Aktion"
inline constexpr UINT IDS_MASK_ADDITION = 4465;  // "Zusatz"
inline constexpr UINT IDS_MASK_AGENCY = 4466;  // "Agentur"
inline constexpr UINT IDS_MASK_AGE = 4467;  // "Alter"
inline constexpr UINT IDS_MASK_REQUEST = 4468;  // "Anf"
inline constexpr UINT IDS_MASK_ADDRESS = 4469;  // "A"
inline constexpr UINT IDS_MASK_COUNT = 4470;  // "Anz"
inline constexpr UINT IDS_MASK_OCCUPANCY = 4471;  // "Bel"
inline constexpr UINT IDS_MASK_TO = 4472;  // "Bis"
inline constexpr UINT IDS_MASK_PAGING = 4473;  // "Blättern"
inline constexpr UINT IDS_MASK_HIDE = 4474;  // "Ausblenden"
inline constexpr UINT IDS_MASK_CLEAR = 4475;  // "Leeren"
inline constexpr UINT IDS_MASK_CLOSE = 4476;  // "Schließen"
inline constexpr UINT IDS_MASK_SEND = 4477;  // "Senden"
inline constexpr UINT IDS_MASK_CONSULTANT = 4478;  // "Berater"
inline constexpr UINT IDS_MASK_CURRENCY = 4479;  // "Währung"
inline constexpr UINT IDS_MASK_EMAIL = 4480;  // "E-Mail"
inline constexpr UINT IDS_MASK_EXP = 4481;  // "Exp."
inline constexpr UINT IDS_MASK_FIRST_NAME = 4482;  // "Vorname/Titel"
inline constexpr UINT IDS_MASK_TOTAL = 4483;  // "Gesamt"
inline constexpr UINT IDS_MASK_CUSTOMER_NO = 4484;  // "KdNr"
inline constexpr UINT IDS_MASK_LAST_NAME = 4485;  // "Name"
inline constexpr UINT IDS_MASK_SERVICE = 4486;  // "Leistung"
inline constexpr UINT IDS_MASK_MARK = 4487;  // "M"
inline constexpr UINT IDS_MASK_RETURN_CODE = 4488;  // "Returncode"
inline constexpr UINT IDS_MASK_OPERATOR_MESSAGE = 4489;  // "VA"
inline constexpr UINT IDS_MASK_MULTI_FUNCTION = 4490;  // "MFZ"
inline constexpr UINT IDS_MASK_PERSONS = 4491;  // "Pers."
inline constexpr UINT IDS_MASK_POSITION = 4492;  // "Pos"
inline constexpr UINT IDS_MASK_PRICE = 4493;  // "Preis"
inline constexpr UINT IDS_MASK_PROCESS = 4494;  // "Vorgang"
inline constexpr UINT IDS_MASK_REMARK = 4495;  // "Bem."
inline constexpr UINT IDS_MASK_STREET = 4496;  // "Straße"
inline constexpr UINT IDS_MASK_STATUS = 4497;  // "St"
inline constexpr UINT IDS_MASK_TRAVELLER_NAME = 4498;  // "Name/Vorname/Titel"
inline constexpr UINT IDS_MASK_TRAVELLER = 4499;  // "TL"
inline constexpr UINT IDS_MASK_PHONE_FLAG = 4500;  // "Tel.-KD"
inline constexpr UINT IDS_MASK_PHONE = 4501;  // "Telefon"
inline constexpr UINT IDS_MASK_TOUR_OPERATOR = 4502;  // "Veranstalter"
inline constexpr UINT IDS_MASK_TRAVEL_TYPE = 4503;  // "Reiseart"
inline constexpr UINT IDS_MASK_UNDER = 4504;  // "Unter"
inline constexpr UINT IDS_MASK_V = 4505;  // "V"
inline constexpr UINT IDS_MASK_FROM = 4506;  // "Von"
inline constexpr UINT IDS_MASK_ASSIGNMENT = 4507;  // "Zuordnung"
inline constexpr UINT IDS_MASK_ZIP_CITY = 5101;  // "PLZ/Ort"
inline constexpr UINT IDS_MASK_ANSWER_EMPTY = 62200;  // "Das Buchungssystem hat eine leere Antwort geschickt."
inline constexpr UINT IDS_MASK_ANSWER_NOT_XML = 62201;  // "Die Antwort des Buchungssystems ist kein XML-Dokument."
inline constexpr UINT IDS_MASK_ANSWER_UNREADABLE = 62202;  // "Die Antwort des Buchungssystems ist nicht lesbar."
inline constexpr UINT IDS_MASK_GATEWAY_NOT_SET_UP = 62203;  // "Für die Buchungsmaske ist kein Zugang eingerichtet."
inline constexpr UINT IDS_MASK_SERVER_ERROR = 62204;  // "Das Buchungssystem hat mit einem Fehler geantwortet (%d)."
inline constexpr UINT IDS_MASK_ANSWER_CUT = 62205;  // "Die Antwort des Buchungssystems kam unvollständig an."
inline constexpr UINT IDS_MASK_ROW_INSERT = 62206;  // "Zeile einfügen"
inline constexpr UINT IDS_MASK_ROW_COPY = 62207;  // "Zeile kopieren"
inline constexpr UINT IDS_MASK_ROW_DELETE = 62208;  // "Zeile löschen"
inline constexpr UINT IDS_MASK_ROW_EMPTY = 62209;  // "Zeile leeren"
inline constexpr UINT IDS_MASK_FIELD_MISSING = 62210;  // "Bitte füllen Sie das Pflichtfeld „%s“ aus."

// --- about box and crash reports -----------------------------------------------------------------
inline constexpr UINT IDS_ABOUT_TITLE = 4107;          // "Info über %APPLICATIONNAME%"
inline constexpr UINT IDS_ABOUT_VERSION_LINE = 62800;  // "%APPLICATIONNAME% Version"
inline constexpr UINT IDS_ABOUT_MAKER_LINE = 62801;    // "Copyright © 2007 Korvell GmbH" (2007: the current year)
inline constexpr UINT IDS_ABOUT_INI_DEBUG = 62802;     // "Ini-Debug"
inline constexpr UINT IDS_ABOUT_TERMINAL_ID = 62803;   // "Terminal-ID:"
// "Die Systeminformationen konnten nicht in die Zwischenablage kopiert werden."
inline constexpr UINT IDS_ABOUT_COPY_FAILED = 62804;
// "Beim letzten Mal ist ein schwerer Fehler aufgetreten; %APPLICATIONNAME% musste beendet werden. ..."
inline constexpr UINT IDS_CRASH_REPORT_QUESTION = 62805;
inline constexpr UINT IDS_CRASH_REPORT_FAILED = 4847;   // "Das Erstellen der Crashreportdatei ist fehlgeschlagen."
inline constexpr UINT IDS_CRASH_REPORT_WRITTEN = 4848;  // "Die Crashreportdatei wurde erfolgreich erstellt."

// --- desk application drop folder ---------------------------------------------------------------
inline constexpr UINT IDS_DESK_REQUEST_NO_MAIN_WINDOW = 62806;  // "Error Surface Anfrage: MainFrame unbekannt"
// --- reservation-system export: target captions, the export's messages ------------------------
inline constexpr UINT IDS_EXPORT_SELLING_PLATFORM = 4105;  // "Amadeus Selling Platform"
inline constexpr UINT IDS_EXPORT_SELLING_PLATFORM_IRIS = 4106;  // "Amadeus Selling Platform - IRIS.plus"
inline constexpr UINT IDS_EXPORT_BUMA = 4124;  // "Buma"
inline constexpr UINT IDS_EXPORT_AIROB = 4154;  // "Airob"
inline constexpr UINT IDS_EXPORT_CETS = 4155;  // "CETS"
inline constexpr UINT IDS_EXPORT_JACKPLUS = 4156;  // "Jack Plus"
inline constexpr UINT IDS_EXPORT_JACKPLUS_IRIS = 4157;  // "JackPlus - IRIS.plus"
inline constexpr UINT IDS_EXPORT_NO_CETS = 4158;  // "ERROR: Es wurde keine Installation von CETS gefunden."
inline constexpr UINT IDS_EXPORT_MERLIN_OFFICE = 4527;  // "Merlin-Office"
inline constexpr UINT IDS_EXPORT_MYSABRE_MERLIN = 4528;  // "MySabre+merlin"
inline constexpr UINT IDS_EXPORT_MYSABRE_MERLIN_IRIS = 4529;  // "MySabre+merlin - IRIS.plus"
inline constexpr UINT IDS_EXPORT_BUMA_FAILED = 4558;  // "Es ist ein Fehler aufgetreten beim Übertrag an die Buma."
inline constexpr UINT IDS_EXPORT_NO_CHANNEL = 4561;  // "Es ist ein Fehler aufgetreten. Bitte klicken Sie auf Aktualisieren ..."
inline constexpr UINT IDS_EXPORT_CLIENT_NOT_RESPONDING = 4568;  // "Der MerlinX-Client antwortet nicht."
inline constexpr UINT IDS_EXPORT_PORT_OUT_OF_RANGE = 4569;  // "ERROR: Der von Ihnen hinterlegte Port für den Export an Merlin-Web ..."
inline constexpr UINT IDS_EXPORT_SELLING_PLATFORM_START_FAILED = 4589;  // "Fehler beim Initialisieren der Amadeus Selling Platform."
inline constexpr UINT IDS_EXPORT_SELLING_PLATFORM_UNAVAILABLE = 4590;  // "Amadeus Selling Platform Schnittstelle nicht verfügbar."
inline constexpr UINT IDS_EXPORT_SELLING_PLATFORM_DATA_FAILED = 4591;  // "Daten konnten nicht an Amadeus Selling Platform übertragen werden."
inline constexpr UINT IDS_EXPORT_BOSYS = 4856;  // "Bosys"
inline constexpr UINT IDS_EXPORT_BOSYS_IRIS = 4868;  // "Bosys - IRIS.plus"
inline constexpr UINT IDS_EXPORT_SYNCCESS_IRIS = 4869;  // "Synccess (Ziel) IRIS.plus"
inline constexpr UINT IDS_EXPORT_SABRE_SHOP_HOLIDAYS_IRIS = 4909;  // "Sabre Shop Holidays - IRIS.plus"
inline constexpr UINT IDS_EXPORT_SABRE_SHOP_HOLIDAYS = 4910;  // "Sabre Shop Holidays"
inline constexpr UINT IDS_EXPORT_CETS_IRIS = 4968;  // "CETS - IRIS.plus"
inline constexpr UINT IDS_EXPORT_SELLING_PLATFORM_NO_VERSION = 5119;  // "Wir konnten die Versionsinformationen der Amadeus Selling Platform ..."
inline constexpr UINT IDS_EXPORT_SELLING_PLATFORM_OUTDATED = 5120;  // "Ihre Version der Amadeus Selling Platform ist nicht aktuell. Es kön..."
inline constexpr UINT IDS_EXPORT_PROFIPACK_REFUSED = 62000;  // "Profipaktete werden in dieser Version nicht unterstützt."
inline constexpr UINT IDS_EXPORT_INTERNAL_ERROR = 62001;  // "Beim Export ist ein interner Fehler aufgetreten. Bitte versuchen si..."
inline constexpr UINT IDS_EXPORT_CLIENT_UNAVAILABLE = 62002;  // "Der Client dieses Reservierungssystems (%s) ist auf diesem Computer..."
inline constexpr UINT IDS_EXPORT_UNREPRESENTABLE = 62003;  // "Das Angebot enthält Zeichen, die das Reservierungssystem nicht dars..."
inline constexpr UINT IDS_EXPORT_TIMEOUT = 62004;  // "Der Client von %s hat nicht rechtzeitig geantwortet. Bitte prüfen S..."
inline constexpr UINT IDS_EXPORT_BUSY = 62005;  // "Ein Export läuft noch. Bitte warten Sie, bis er abgeschlossen ist."
inline constexpr UINT IDS_EXPORT_ACCESS_KEY_REFUSED = 62006;  // "Access Key ungültig. Das Angebot wurde nicht übertragen."
inline constexpr UINT IDS_EXPORT_AUTOMATION_FAILED = 62007;  // "Die Übergabe an das Reservierungssystem ist fehlgeschlagen: %s"
inline constexpr UINT IDS_EXPORT_JACKPLUS_FAILED = 62008;  // "JackPlus hat das Angebot nicht angenommen (%s)."
inline constexpr UINT IDS_EXPORT_EMPTY_REPLY = 62009;  // "Der Server hat für %s keinen Datensatz geliefert. Bitte versuchen S..."
inline constexpr UINT IDS_EXPORT_FAILED_DETAIL = 62010;  // "Fehler:"
inline constexpr UINT IDS_EXPORT_TARGET_HEADING = 62050;  // "Übergabe an %s:"
inline constexpr UINT IDS_EXPORT_DELIVERED = 62051;  // "Das Angebot wurde an %s übergeben."
inline constexpr UINT IDS_SC_TRANSFERRED = 62052;  // "Ins ServiceCenter übertragen: %s – Angebote im ServiceCenter: %d."
inline constexpr UINT IDS_SC_NOTHING_TICKED = 62053;  // "Kein Angebot ist angekreuzt: Es wurde nichts ins ServiceCenter übertragen."
inline constexpr UINT IDS_EXPORT_HOLIDAY_PORT_OUT_OF_RANGE = 62054;  // "ERROR: Der von Ihnen hinterlegte Port für den Export an Sabre Shop Hol..."

// ---- tag windows: tag dialog, tag search, settings pages, icon preview
inline constexpr UINT IDS_TAGPAGE_HOTEL_CAPTION = 4905;  // "Doro-Attribute"
inline constexpr UINT IDS_TAGPAGE_CHOOSE_ICON = 4937;  // "Bitte wählen sie ein Symbol aus."
inline constexpr UINT IDS_TAGPAGE_READ_ONLY = 4938;  // "Dieses Attribut ist schreibgeschützt."
inline constexpr UINT IDS_TAGPAGE_DEFINE_GROUP = 4939;  // "Attribut definieren:"
inline constexpr UINT IDS_TAGPAGE_STEP_ICON = 4940;  // "1. Symbol für neues Attribut wählen."
inline constexpr UINT IDS_TAGPAGE_STEP_NAME = 4941;  // "2. Bezeichung des neuen Attributs."
inline constexpr UINT IDS_TAGPAGE_ADD = 4942;  // "Hinzufügen"
inline constexpr UINT IDS_TAGPAGE_DEFINED_GROUP = 4943;  // "Definierte Attribute:"
inline constexpr UINT IDS_TAGPAGE_DELETE = 4944;  // "Löschen"
inline constexpr UINT IDS_TAGPAGE_UP = 4945;  // "nach Oben"
inline constexpr UINT IDS_TAGPAGE_DOWN = 4946;  // "nach Unten"
inline constexpr UINT IDS_TAGS_CLEAR_SELECTION = 4954;  // "Auswahl aufheben"
inline constexpr UINT IDS_TAGS_EDIT_ATTRIBUTES = 4955;  // "Attribute bearbeiten"
inline constexpr UINT IDS_TAGPAGE_NAME_MISSING = 4957;  // "Bitte eine Bezeichnung für das Attribut eingeben."
inline constexpr UINT IDS_TAGPAGE_DELETE_ASK = 4958;  // "Durch das Löschen des Attributs werden auch alle Markierungen verwo..."
inline constexpr UINT IDS_TAGPAGE_IMAGE_DISCARDED = 5088;  // "Bild verworfen"
inline constexpr UINT IDS_TAGS_HOTELS_SELECTED = 5089;  // "%d Hotels ausgewählt"
inline constexpr UINT IDS_TAGPAGE_FILE_TOO_BIG = 5090;  // "Die Datei ist zu groß.\nEs sind maximal 2048 Bytes erlaubt."
inline constexpr UINT IDS_TAGPAGE_PNG_ONLY = 5091;  // "Es sind nur PNG (Portable Network Graphics) erlaubt.\nBitte wählen ..."
inline constexpr UINT IDS_TAGPAGE_ICON_SIZE = 5093;  // "Das hochzuladende Symbol muss genau die Größe 16x16px haben."
inline constexpr UINT IDS_TAGPAGE_CHANGE_ICON = 5094;  // "Symbol ändern"
inline constexpr UINT IDS_TAGPAGE_UPLOAD = 5095;  // "Hochladen"
inline constexpr UINT IDS_TAGPAGE_NAME_LOCKED_TIP = 5098;  // "Beschreibung nicht änderbar. Wählen Sie ein neues Symbol."
inline constexpr UINT IDS_TAGPAGE_UPLOAD_FORMAT = 5100;  // "Format: PNG\nGröße: 16x16px"
inline constexpr UINT IDS_TAGPAGE_NAME_EXISTS = 5111;  // "Die von Ihnen gewählte Bezeichnung existiert bereits für\nein ander..."
inline constexpr UINT IDS_ICONPREVIEW_NOTICE = 5112;  // "Das Bild wird im System gespeichert.\nBitte stellen Sie sicher, das..."
inline constexpr UINT IDS_ICONPREVIEW_GROUP = 5113;  // "Vorschau"
inline constexpr UINT IDS_ICONPREVIEW_CAPTION = 5114;  // "Symbol-Vorschau"
inline constexpr UINT IDS_TAGPAGE_PNG_FILTER = 65000;  // "Portable Network Graphic (*.png)|*.png|Alle Dateien (*.*)|*.*"
inline constexpr UINT IDS_TAGPAGE_UNSAVED_ASK = 65001;  // "Die Änderungen an den Attributen sind noch nicht gespeichert.\nSoll..."
inline constexpr UINT IDS_TAGPAGE_APPLY = 65002;  // "Übernehmen"
inline constexpr UINT IDS_TAGPAGE_UPLOAD_TITLE = 65200;  // "Öffnen"
// --- the offer frame's transfer bar ----------------------------------------------------------------
inline constexpr UINT IDS_POPUP_BAR_BOOKING_MASK = 4908;  // "Buchungsmaske"
inline constexpr UINT IDS_POPUP_BAR_NO_TRIP_PAGE = 4964;  // "Keine Paginar mit diesem Veranstalter möglich."
inline constexpr UINT IDS_POPUP_BAR_TAMSEL_MASK = 63000;  // "Tamsel Mask"
// "Bitte wählen Sie aus, wohin das Angebot übertragen werden soll."
inline constexpr UINT IDS_POPUP_NO_TARGET = 63001;
// "Die Seite hat kein gültiges Angebot übergeben. Es wurde nichts übertragen."
inline constexpr UINT IDS_POPUP_INVALID_OFFER = 63002;
// --- car rental -------------------------------------------------------------------------------
inline constexpr UINT IDS_CAR_RENTAL_NOT_REACHED = 4541;        // "Anfrage bei Holiday Auto scheitert."
inline constexpr UINT IDS_CAR_RENTAL_DATE_FORMAT = 4542;        // "Bitte überprüfen Sie das Abflugdatum Eingabeformat: TTMMJJ"
inline constexpr UINT IDS_CAR_RENTAL_UNREADABLE = 4543;         // "Fehler in der Rückgabe von Holiday Auto."
inline constexpr UINT IDS_CAR_RENTAL_CONDITIONS_FAILED = 4544;  // "Fehler bei der Anfrage der Informationen."
inline constexpr UINT IDS_CAR_RENTAL_COL_TYPE = 4545;           // "Wagentyp"
inline constexpr UINT IDS_CAR_RENTAL_COL_GROUP = 4546;          // "Grp"
inline constexpr UINT IDS_CAR_RENTAL_COL_PRICE = 4547;          // "Euro"
inline constexpr UINT IDS_CAR_RENTAL_COL_PRICE_CANX = 4548;     // "Euro+"
inline constexpr UINT IDS_CAR_RENTAL_COL_PROMO = 4549;          // "Promo"
inline constexpr UINT IDS_CAR_RENTAL_COL_PROMO_CANX = 4550;     // "Promo+"
inline constexpr UINT IDS_CAR_RENTAL_CAPTION = 64000;           // "Orvado - Mietwagen"
inline constexpr UINT IDS_CAR_RENTAL_SEARCH = 64001;            // "Suche starten"
inline constexpr UINT IDS_CAR_RENTAL_CLOSE = 64002;             // "Schließen"
inline constexpr UINT IDS_CAR_RENTAL_BOOK = 64003;              // "Buchen"
inline constexpr UINT IDS_CAR_RENTAL_LEGEND = 64004;            // "Legende"
inline constexpr UINT IDS_CAR_RENTAL_LEGEND_TEXT = 64005;       // "aut Automatik a/c Klima cd CD-Radio dr Anz. Türen str Anz..."
inline constexpr UINT IDS_CAR_RENTAL_SETTINGS = 64006;          // "Einstellungen"
inline constexpr UINT IDS_CAR_RENTAL_START = 64007;             // "Anmiettag:"
inline constexpr UINT IDS_CAR_RENTAL_DAYS = 64008;              // "Dauer:"
inline constexpr UINT IDS_CAR_RENTAL_STATION = 64009;           // "Station:"
inline constexpr UINT IDS_CAR_RENTAL_SERVER_ERROR = 64010;      // "Holiday Auto antwortet mit einem Fehler (HTTP %d)."
inline constexpr UINT IDS_CAR_RENTAL_REFUSED = 64011;           // "Holiday Auto lehnt die Anfrage ab: %s"
inline constexpr UINT IDS_CAR_RENTAL_NO_CARS = 64012;           // "Holiday Auto bietet für diese Station und Zeit keine Wage..."
inline constexpr UINT IDS_CAR_RENTAL_NO_DATE = 64013;           // "Bitte geben Sie den Anmiettag ein."
inline constexpr UINT IDS_CAR_RENTAL_SEARCHING = 64014;         // "Holiday Auto wird angefragt ..."

// --- desk exchange ----------------------------------------------------------------------------
inline constexpr UINT IDS_DESK_LOAD = 4747;             // "Auswahl laden"
inline constexpr UINT IDS_DESK_DELETE_LIST = 4748;      // "Liste löschen"
inline constexpr UINT IDS_DESK_ACTION = 4749;           // "Aktion:"
inline constexpr UINT IDS_DESK_REFRESH = 4750;          // "Aktualisieren"
inline constexpr UINT IDS_DESK_DELETED = 4751;          // "Ihre Liste wurden vollständig gelöscht."
inline constexpr UINT IDS_DESK_DELETE_QUESTION = 4752;  // "Soll die gesamte Liste gelöscht werden?"
inline constexpr UINT IDS_DESK_RECEIVED = 4754;         // "Empfangen"
inline constexpr UINT IDS_DESK_COL_PROVIDER = 4756;     // "Bereit gestellt von"
inline constexpr UINT IDS_DESK_COL_PACKAGE = 4757;      // "Paket"
inline constexpr UINT IDS_DESK_COL_NUMBER = 4758;       // "Nr."
inline constexpr UINT IDS_DESK_COL_TYPE = 4760;         // "Typ"
inline constexpr UINT IDS_DESK_SERVER_ERROR = 64020;    // "Der Server meldet einen Fehler: %s"
inline constexpr UINT IDS_DESK_UNREADABLE = 64021;      // "ERROR: Die Antwort des Servers ist nicht lesbar."
inline constexpr UINT IDS_DESK_EMPTY = 64022;           // "Für Sie liegen keine Pakete bereit."
inline constexpr UINT IDS_DESK_INVALID_FIELDS = 64023;  // "Das Paket wurde nicht geladen: diese Angaben sind ungülti..."

// --- customer data ----------------------------------------------------------------------------
inline constexpr UINT IDS_CUSTOMER_DATA_CAPTION = 4835;    // "Neue Kundendaten"
inline constexpr UINT IDS_CUSTOMER_DATA_MIDOFFICE = 4836;  // "Daten aus dem Midoffice-System: %s"
inline constexpr UINT IDS_CUSTOMER_DATA_NUMBER = 4837;     // "Kundennummer: %s"
inline constexpr UINT IDS_CUSTOMER_DATA_GROUP = 4838;      // "Kundendaten:"
inline constexpr UINT IDS_CUSTOMER_DATA_PHONE = 64050;     // "Tel:"
inline constexpr UINT IDS_CUSTOMER_DATA_MOBILE = 64051;    // "Mobil:"
inline constexpr UINT IDS_CUSTOMER_DATA_EMAIL = 64052;     // "E-Mail:"
// --- hotel comments: list, form, comment list control, answers of the comment service ---------------
inline constexpr UINT IDS_COMMENT_CATEGORY_CUSTOMER_REPORT = 4930;  // "Kundenmitteilung"
inline constexpr UINT IDS_COMMENT_CATEGORY_INFO_TRAVEL = 4931;  // "Inforeise"
inline constexpr UINT IDS_COMMENT_CATEGORY_OWN_EXPERIENCE = 4932;  // "Eigene Reiseerfahrungen"
inline constexpr UINT IDS_COMMENT_DELETE_TIP = 4933;  // "Kommentar löschen"
inline constexpr UINT IDS_COMMENTS_NONE_FOUND = 4934;  // "Es wurden keine Kommentare gefunden."
inline constexpr UINT IDS_COMMENT_DISCARD_CHANGES = 4936;  // "Änderungen verwerfen?"
inline constexpr UINT IDS_COMMENT_CAPTURE_TITLE = 4947;  // "Hotelkommentar verfassen"
inline constexpr UINT IDS_COMMENT_CAPTURE_AUTHOR = 4948;  // "2. Tragen Sie Ihren Namen ein."
inline constexpr UINT IDS_COMMENT_CAPTURE_MESSAGE = 4949;  // "3. Verfassen Sie den Kommentar."
inline constexpr UINT IDS_COMMENTS_SHOW_TITLE = 4950;  // "Hotelkommentare"
inline constexpr UINT IDS_COMMENTS_SHOW_CLOSE = 4951;  // "Schließen"
inline constexpr UINT IDS_COMMENTS_SHOW_WRITE = 4952;  // "Kommentar verfassen"
inline constexpr UINT IDS_COMMENT_CAPTURE_CATEGORY = 4956;  // "1. Wählen Sie die Art des Kommentars."
inline constexpr UINT IDS_COMMENT_DELETE_QUESTION = 4959;  // "Soll der Kommentar gelöscht werden?"
inline constexpr UINT IDS_COMMENTS_SERVICE_REFUSED = 65520;  // "Der Kommentardienst meldet: %s"
inline constexpr UINT IDS_COMMENTS_EMPTY_ANSWER = 65521;  // "Der Kommentardienst hat eine leere Antwort gegeben."
inline constexpr UINT IDS_COMMENTS_UNREADABLE_ANSWER = 65522;  // "Die Antwort des Kommentardienstes ist nicht lesbar."
inline constexpr UINT IDS_COMMENTS_NOT_REACHED = 65523;  // "Der Kommentardienst ist nicht erreichbar (Fehler %d)."
inline constexpr UINT IDS_COMMENTS_SERVER_ERROR = 65524;  // "Der Kommentardienst meldet einen Fehler (HTTP %d)."
inline constexpr UINT IDS_COMMENT_SAVING = 65525;  // "Wird gespeichert …"
inline constexpr UINT IDS_COMMENT_DELETE_FAILED = 65526;  // "Der Kommentar konnte nicht gelöscht werden."
inline constexpr UINT IDS_COMMENTS_LOAD_FAILED = 65527;  // "Die Kommentare konnten nicht geladen werden."
inline constexpr UINT IDS_COMMENTS_REFUSED_NO_REASON = 65528;  // "Der Kommentardienst hat die Anfrage abgelehnt."
inline constexpr UINT IDS_COMMENT_SAVE_CANCELLED = 65529;  // "Speichern abgebrochen."
inline constexpr UINT IDS_COMMENT_SAVE_STOPPING = 65530;  // "Wird abgebrochen …"
inline constexpr UINT IDS_COMMENT_SAVED_DESPITE_CANCEL = 65531;  // "Der Kommentar war schon beim Kommentardienst angekommen und ist gespeichert."

// --- a page of a browser view that could not be loaded -------------------------------------------
inline constexpr UINT IDS_PAGE_LOAD_TITLE = 68520;           // "Die Seite konnte nicht geladen werden"
inline constexpr UINT IDS_PAGE_LOAD_HOST_NOT_FOUND = 68521;  // "Der Server %s ist nicht bekannt. ..."
inline constexpr UINT IDS_PAGE_LOAD_REFUSED = 68522;         // "Der Server %s hat die Verbindung abgelehnt."
inline constexpr UINT IDS_PAGE_LOAD_TIMED_OUT = 68523;       // "Der Server %s hat nicht rechtzeitig geantwortet."
inline constexpr UINT IDS_PAGE_LOAD_HTTP_ERROR = 68524;      // "Der Server %s meldet einen Fehler (HTTP %d)."
inline constexpr UINT IDS_PAGE_LOAD_FAILED = 68525;          // "Die Verbindung zum Server %s ist fehlgeschlagen."
inline constexpr UINT IDS_PAGE_LOAD_ADDRESS = 68526;         // "Adresse: %s"
inline constexpr UINT IDS_PAGE_LOAD_RETRY_HINT = 68527;      // "Bitte versuchen Sie es später noch einmal."

// --- message boxes: the button captions --------------------------------------------------------
inline constexpr UINT IDS_BUTTON_YES = 68600;     // "&Ja"
inline constexpr UINT IDS_BUTTON_NO = 68601;      // "&Nein"
inline constexpr UINT IDS_BUTTON_OK = 68602;      // "OK"
inline constexpr UINT IDS_BUTTON_CANCEL = 68603;  // "Abbrechen"
// --- web tabs of the login -----------------------------------------------------------------------
inline constexpr UINT IDS_TAB_CAMPAIGNS = 68604;  // "Kampagnen"
// Price comparison and offer frames, 68750 to 68769.
inline constexpr UINT IDS_PRICE_COMPARISON_EXPORT_TAMSEL_MASK = 68750;  // "Tamsel Maske"
inline constexpr UINT IDS_POPUP_JS_CALL_FAILED = 68751;  // "Js function call failed: GETVELMOVACANCYDATA"

// --- blue strip --------------------------------------------------------------------------------
inline constexpr UINT IDS_BLUE_BAR_ADD_VIEW = 68780;  // "Ansicht hinzufügen"

inline constexpr std::array kAllStringIds = {
    IDS_HOTEL_ALL_PLACES,
    IDS_HOTEL_HEADER_BEACH,
    IDS_HOTEL_TIP_BEACH,
    IDS_HOTEL_HEADER_HOTEL,
    IDS_HOTEL_TIP_HOTEL,
    IDS_HOTEL_HEADER_IFF,
    IDS_HOTEL_HEADER_FIREPLACE,
    IDS_HOTEL_TIP_FIREPLACE,
    IDS_HOTEL_MAP_SELECTION,
    IDS_HOTEL_HEADER_SERVICE,
    IDS_HOTEL_TIP_SERVICE,
    IDS_HOTEL_HEADER_OBJECT,
    IDS_HOTEL_TIP_OBJECT,
    IDS_HOTEL_HEADER_POOL,
    IDS_HOTEL_TIP_POOL,
    IDS_HOTEL_TIP_PRICE,
    IDS_HOTEL_HEADER_WISH,
    IDS_HOTEL_TIP_WISH,
    IDS_HOTEL_HEADER_SAUNA,
    IDS_HOTEL_TIP_SAUNA,
    IDS_HOTEL_HEADER_CHILDREN,
    IDS_HOTEL_TIP_CHILDREN,
    IDS_HOTEL_HEADER_SPORTS,
    IDS_HOTEL_TIP_SPORTS,
    IDS_HOTEL_TIP_STARS,
    IDS_HOTEL_HEADER_DAYS,
    IDS_HOTEL_TIP_DAYS,
    IDS_HOTEL_HEADER_TOP_OFFER,
    IDS_HOTEL_TIP_TOP_OFFER,
    IDS_HOTEL_HEADER_TV,
    IDS_HOTEL_TIP_TV,
    IDS_HOTEL_HEADER_OPERATORS,
    IDS_HOTEL_TIP_OPERATORS,
    IDS_HOTEL_HEADER_WELLNESS,
    IDS_HOTEL_TIP_WELLNESS,
    IDS_HEADER_DEST_AIRPORT,
    IDS_TIP_DEST_AIRPORT,
    IDS_HOTEL_HEADER_PLACE,
    IDS_HOTEL_TIP_PLACE,
    IDS_HOTEL_NO_RATINGS,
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
    IDS_UPDATE_BY_SYSTEM_PACKAGES,
    IDS_BLUE_BAR_ADD_VIEW,
    IDS_UPDATE_ERROR_BASE,
    IDS_UPDATE_TECHNICAL_PROBLEM,
    IDS_UPDATE_FILE_NO_WRITE_RIGHTS,
    IDS_UPDATE_FOLDER_NO_WRITE_RIGHTS,
    IDS_UPDATE_FILE_READ_ONLY,
    IDS_UPDATE_FOLDER_READ_ONLY,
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
    IDS_ROOM_CODE_PROGRAMME,
    IDS_ROOM_CODE_STUDIO,
    IDS_ROOM_CODE_FAMILY,
    IDS_ROOM_CODE_BUNGALOW,
    IDS_ROOM_CODE_SUITE,
    IDS_ROOM_CODE_SINGLE,
    IDS_ROOM_CODE_DOUBLE,
    IDS_ROOM_CODE_APARTMENT,
    IDS_ROOM_CODE_VILLA,
    IDS_ROOM_CODE_SUPERIOR,
    IDS_ROOM_CODE_TRIPLE,
    IDS_ROOM_CODE_DUPLEX,
    IDS_ROOM_CODE_MULTI_BED,
    IDS_ROOM_CODE_HOLIDAY_FLAT,
    IDS_ROOM_CODE_HOLIDAY_HOME,
    IDS_ROOM_CODE_DOUBLE_DELUXE,
    IDS_SEA_VIEW,
    IDS_SEA_VIEW_PARTIAL,
    IDS_SEA_VIEW_SIDE,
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
    IDS_VACANCY_CHECK_NOT_STARTED,
    IDS_VACANCY_CHECK_BAD_DATE,
    IDS_VACANCY_CHECK_NO_ANSWER,
    IDS_VACANCY_CHECK_BAD_ANSWER,
    IDS_CUSTOMER_TAB_NEW_NAME,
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
    IDS_TAB_INFOCENTER,
    IDS_TAB_SERVICECENTER,
    IDS_TAB_FAMILY,
    IDS_TAB_FLIGHTS,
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
    IDS_TAB_CUSTOMER_NUMBER,
    IDS_TAB_MENU_NEW_CUSTOMER,
    IDS_TAB_MENU_CLOSE,
    IDS_TAB_MENU_RENAME,
    IDS_TAB_MENU_CANCEL,
    IDS_INFO_TAB_NEWS,
    IDS_MENU_FULL_HITS,
    IDS_LANGUAGE_ENGLISH,
    IDS_LANGUAGE_FRENCH,
    IDS_LANGUAGE_GERMAN,
    IDS_LANGUAGE_POLISH,
    IDS_MENU_ADMIN_TOOL,
    IDS_MENU_AGENCY_ADMINISTRATION,
    IDS_MENU_BOOKING_MASK,
    IDS_MENU_EXTRAS,
    IDS_MENU_APPLICATION_HELP,
    IDS_MENU_HELP,
    IDS_MENU_ABOUT,
    IDS_MENU_LANGUAGE,
    IDS_MENU_CAR_RENTAL,
    IDS_MENU_MODULES,
    IDS_MENU_FAQ,
    IDS_MENU_HOTLINE,
    IDS_MENU_MANUAL,
    IDS_MENU_REMOTE_SUPPORT,
    IDS_MENU_ALL_BOOKED_OUT,
    IDS_MENU_BOOKED_OUT_FLIGHTS,
    IDS_MENU_BOOKED_OUT_HOTELS,
    IDS_MENU_NO_BOOKED_OUT,
    IDS_MENU_SPECTRANE,
    IDS_LANGUAGE_DUTCH,
    IDS_MENU_ATTRIBUTE_CACHE,
    IDS_MENU_CHECK_UPDATES,
    IDS_MENU_FILE,
    IDS_MENU_EDIT,
    IDS_MENU_LOGIN,
    IDS_MENU_NEW_CUSTOMER,
    IDS_MENU_CLOSE_CUSTOMER,
    IDS_MENU_SHOW_BOOKING,
    IDS_MENU_EXIT,
    IDS_MENU_UNDO,
    IDS_MENU_CUT,
    IDS_MENU_COPY,
    IDS_MENU_PASTE,
    IDS_MENU_SETTINGS,
    IDS_MENU_EXCLUSIVE_ONLY,
    IDS_MENU_VIZEDIV,
    IDS_NAME_BOOKING_NUMBER_PROMPT,
    IDS_NAME_BOOKING_NUMBER_TITLE,
    IDS_HOTLINE_TITLE,
    IDS_HOTLINE_TEXT,
    IDS_NAME_TITLE,
    IDS_NAME_PROMPT,
    IDS_INDICATOR_CAPS,
    IDS_INDICATOR_NUM,
    IDS_INDICATOR_SCRL,
    IDS_QUIT_RESTORE_OFFERS,
    IDS_TRAVELTYPE_PACKAGE_LASTMINUTE,
    IDS_TRAVELTYPE_LASTMINUTE,
    IDS_TRAVELTYPE_PACKAGE,
    IDS_TRAVELTYPE_FLIGHT,
    IDS_TRAVELTYPE_HOTEL,
    IDS_TRAVELTYPE_HOLIDAY_HOME,
    IDS_TRAVELTYPE_FLIGHT_ONLY,
    IDS_TRAVELTYPE_CITY_TRIPS,
    IDS_TRAVELTYPE_FAMILY,
    IDS_ONLINE_BOOKING_TAB,
    IDS_RENTAL_CAR_TAB,
    IDS_SETTINGS_TAB,
    IDS_SERVICECENTER_COUNT,
    IDS_MODULE_NOT_AVAILABLE,
    IDS_CONSULTATION_TAB,
    IDS_HANDOVER_NEW_TAB,
    IDS_HANDOVER_OVERWRITE_TAB,
    IDS_HANDOVER_UPDATE_TAB,
    IDS_HANDOVER_MASK_ONLY,
    IDS_HANDOVER_MASK_AND,
    IDS_MARKETPLACE_OFFER_TAB,
    IDS_WEBMASK_TRANSFER_FAILED,
    IDS_CONFIRM_PROTOCOL_START,
    IDS_CUSTOMER_DATA_TITLE,
    IDS_CUSTOMER_DATA_CHOICE,
    IDS_CONFIRM_PROTOCOL_LOGIN,
    IDS_REGION_ALL,
    IDS_FILTER_SHOW_ALL,
    IDS_REGION_HEADER_HOTELS,
    IDS_REGION_TIP_HOTELS,
    IDS_REGION_HEADER_OBJECTS,
    IDS_REGION_TIP_OBJECTS,
    IDS_REGION_TIP_PRICE,
    IDS_REGION_HEADER_WISH,
    IDS_REGION_TIP_WISH,
    IDS_REGION_HEADER_REGION,
    IDS_REGION_TIP_REGION,
    IDS_REGION_HEADER_DESTINATION,
    IDS_REGION_TIP_DESTINATION,
    IDS_REGION_HEADER_AIRPORT,
    IDS_REGION_TIP_AIRPORT,
    IDS_NO_OFFERS,
    IDS_REGION_INFO,
    IDS_SERVER_CONNECTION_RETRY,
    IDS_VA_HEADER_SET1,
    IDS_VA_HEADER_SET2,
    IDS_VA_HEADER_SET3,
    IDS_VA_HEADER_CODE,
    IDS_VA_HEADER_NAME,
    IDS_SETTINGS_CRS_PAGE,
    IDS_SETTINGS_DEFAULT_SEARCH_PAGE,
    IDS_SETTINGS_OPERATOR_SET_PAGE,
    IDS_SETTINGS_DOUBLE_CLICK_PAGE,
    IDS_SETTINGS_SCHEDULED_AIR_PAGE,
    IDS_SETTINGS_MORE_PAGE,
    IDS_CRS_LISTED_HELP,
    IDS_CRS_PREFERRED_HELP,
    IDS_CRS_SYSTEM_HEADER,
    IDS_CRS_SHORT_CODE_HEADER,
    IDS_CRS_LISTED_HEADER,
    IDS_CRS_PREFERRED_HEADER,
    IDS_CRS_EXPORT_HEADER,
    IDS_CRS_EXPORT_IRIS,
    IDS_CRS_EXPORT_TOMA,
    IDS_CRS_EXPORT_ASK,
    IDS_CRS_START_WEB_CLIENT,
    IDS_CRS_START_WEB_BASIC,
    IDS_CRS_UNKNOWN_SYSTEM,
    IDS_DEFAULTS_APPLY_ON_CLEAR,
    IDS_DEFAULTS_APPLY_ON_NEW_CUSTOMER,
    IDS_DEFAULTS_CLEAR,
    IDS_DEFAULTS_DEPARTURE,
    IDS_DEFAULTS_DESTINATION,
    IDS_DEFAULTS_OPERATOR_TEXT,
    IDS_DEFAULTS_USE_OPERATOR_SETS,
    IDS_DEFAULTS_SET1,
    IDS_DEFAULTS_SET2,
    IDS_DEFAULTS_SET3,
    IDS_DEFAULTS_PRICE,
    IDS_DEFAULTS_DURATION,
    IDS_DEFAULTS_DURATION_TO,
    IDS_DEFAULTS_ZZF,
    IDS_DEFAULTS_TRANSFER,
    IDS_DEFAULTS_TRANSFER_OFF,
    IDS_DEFAULTS_TRANSFER_WITH,
    IDS_DEFAULTS_TRANSFER_WITHOUT,
    IDS_DEFAULTS_TRANSFER_CAR,
    IDS_DOUBLE_CLICK_OFFICE,
    IDS_DOUBLE_CLICK_COMPARISON,
    IDS_DOUBLE_CLICK_MULTI_VACANCY,
    IDS_DOUBLE_CLICK_VACANCY,
    IDS_DOUBLE_CLICK_GROUP,
    IDS_DEFAULTS_XVA_GREEN,
    IDS_SAIR_SCREEN_GROUP,
    IDS_SAIR_SCREEN_TOTAL,
    IDS_SAIR_SCREEN_ALL,
    IDS_SAIR_PRINT_GROUP,
    IDS_SAIR_PRINT_TOTAL,
    IDS_SAIR_PRINT_ALL,
    IDS_MORE_HOTEL_INFO_GROUP,
    IDS_MORE_LARGE_GIATA_IMAGES,
    IDS_VA_SETS_BY_HEAD_OFFICE,
    IDS_VA_SETS_FOR_ALL_OFFICES,
    IDS_VA_SAVE_REFUSED,
    IDS_VA_SAVE_EMPTY,
    IDS_VA_SAVE_UNREADABLE,
    IDS_VA_SAVE_FAILED,
    IDS_SETTINGS_SAVE_FAILED,
    IDS_VA_MENU_ALL_ON,
    IDS_VA_MENU_ALL_OFF,
    IDS_VA_MENU_COMPANY_ON,
    IDS_VA_MENU_COMPANY_OFF,
    IDS_VA_MENU_OTHERS_ON,
    IDS_VA_MENU_OTHERS_OFF,
    IDS_VA_MENU_X_ON,
    IDS_VA_MENU_X_OFF,
    IDS_GRID_COPY_VALUE,
    IDS_GRID_COPY_ALL,
    IDS_SERVER_ERROR_ANSWER,
    IDS_GRIDVIEW_REFRESH,
    IDS_GRIDVIEW_REFRESH_REGIONS,
    IDS_INFO_TAB_RATING,
    IDS_INFO_TAB_HOTEL,
    IDS_INFO_TAB_VACANCIES,
    IDS_GRIDVIEW_MAP,
    IDS_INFO_TAB_USP,
    IDS_GRIDVIEW_TAGS,
    IDS_GRIDVIEW_COMMENTS,
    IDS_GRIDVIEW_SET_TAGS,
    IDS_MAINBAR_ADULTS,
    IDS_MAINBAR_ADULT,
    IDS_MAINBAR_ONE_PERSON,
    IDS_MAINBAR_PERSONS,
    IDS_MAINBAR_HOTEL_ATTRIBUTES,
    IDS_MAINBAR_OBJECT_ATTRIBUTES,
    IDS_MAINBAR_OBJECT_TYPE,
    IDS_MAINBAR_BEDROOMS,
    IDS_MAINBAR_BOARD,
    IDS_MAINBAR_MIN_STARS,
    IDS_MAINBAR_STARS,
    IDS_MAINBAR_HOTEL_RATING,
    IDS_MAINBAR_COPY,
    IDS_MAINBAR_PASTE,
    IDS_MAINBAR_BOARD_LIST,
    IDS_MAINBAR_OBJECT_TYPE_LIST,
    IDS_MAINBAR_ROOM_LIST,
    IDS_MAINBAR_ROOM_LIST_HOTEL_ONLY,
    IDS_MAINBAR_LABEL_ROOM,
    IDS_MAINBAR_LABEL_STARS,
    IDS_MAINBAR_LABEL_HOTEL_NAME,
    IDS_MAINBAR_LABEL_PLACE,
    IDS_MAINBAR_LABEL_TRANSFER,
    IDS_MAINBAR_LABEL_DEST_AIRPORTS,
    IDS_MAINBAR_LABEL_CHILD_AGES,
    IDS_MAINBAR_CLEAR_INPUTS,
    IDS_MAINBAR_FULL_TEXT_SEARCH,
    IDS_MAINBAR_LABEL_DEPARTURE,
    IDS_MAINBAR_LABEL_DATES,
    IDS_MAINBAR_LABEL_DURATION,
    IDS_MAINBAR_LABEL_PRICE,
    IDS_MAINBAR_LABEL_OPERATORS,
    IDS_MAINBAR_FEATURE_CHECKS,
    IDS_MAINBAR_CRUISE,
    IDS_BOOKING_REQUEST_TITLE,
    IDS_BOOKING_REQUEST_PERSONS_CHANGED,
    IDS_PRICE_CALCULATION_TITLE,
    IDS_DATE_TYPING_ERROR,
    IDS_WEEKDAY_SHORT_SUNDAY,
    IDS_WEEKDAY_SHORT_MONDAY,
    IDS_WEEKDAY_SHORT_TUESDAY,
    IDS_WEEKDAY_SHORT_WEDNESDAY,
    IDS_WEEKDAY_SHORT_THURSDAY,
    IDS_WEEKDAY_SHORT_FRIDAY,
    IDS_WEEKDAY_SHORT_SATURDAY,
    IDS_BAR_LABEL_PACKAGE,
    IDS_BAR_LABEL_CHARTER,
    IDS_BAR_LABEL_ONE_WAY,
    IDS_BAR_LABEL_HOTEL_ONLY,
    IDS_BAR_LABEL_HOLIDAY_HOMES,
    IDS_BAR_LABEL_CRUISE,
    IDS_BAR_LABEL_CITY_TRIPS,
    IDS_BAR_CLEAR_INPUTS,
    IDS_BAR_LABEL_HOTEL_NAME,
    IDS_BAR_LABEL_HOTEL_NAME_CODE,
    IDS_BAR_LABEL_OBJECT_NAME,
    IDS_BAR_LABEL_DEPARTURE_POSTCODE,
    IDS_BAR_LABEL_DEPARTURE_AIRPORT,
    IDS_BAR_LABEL_EARLIEST_OUTBOUND,
    IDS_BAR_LABEL_LATEST_RETURN,
    IDS_BAR_LABEL_DESTINATION_REGION,
    IDS_BAR_LABEL_EARLIEST_ARRIVAL,
    IDS_BAR_LABEL_LATEST_DEPARTURE,
    IDS_BAR_LABEL_ADULTS,
    IDS_BAR_LABEL_TRAVELLERS,
    IDS_DATE_CHECK_DEPARTURE_ORDER,
    IDS_DATE_CHECK_FLIGHT_ORDER,
    IDS_DATE_CHECK_PAST,
    IDS_TAG_FILTER_NO_HITS,
    IDS_FREESTYLE_INVALID,
    IDS_SEARCH_NO_FRAME,
    IDS_ONEWAY_ROUTE_BLACKLISTED,
    IDS_ONEWAY_MORE_INFANTS_THAN_ADULTS,
    IDS_ONEWAY_OUTBOUND_INCOMPLETE,
    IDS_ONEWAY_RETURN_INCOMPLETE,
    IDS_ATTRIBUTES_ACTIVE_COUNT,
    IDS_MORE_HOTEL_ATTRIBUTES,
    IDS_MORE_OBJECT_ATTRIBUTES,
    IDS_OPERATOR_SET1_TIP,
    IDS_OPERATOR_SET2_TIP,
    IDS_OPERATOR_SET3_TIP,
    IDS_OPERATOR_MODE_TIP,
    IDS_NO_OPERATOR_SETS,
    IDS_AGENCY_TAGS_CAPTION,
    IDS_NO_AGENCY_TAGS_TIP,
    IDS_HOTEL_ATTRIBUTE_TIP_1,
    IDS_HOTEL_ATTRIBUTE_TIP_2,
    IDS_HOTEL_ATTRIBUTE_TIP_3,
    IDS_HOTEL_ATTRIBUTE_TIP_4,
    IDS_HOTEL_ATTRIBUTE_TIP_5,
    IDS_HOTEL_ATTRIBUTE_TIP_6,
    IDS_HOTEL_ATTRIBUTE_TIP_7,
    IDS_HOTEL_ATTRIBUTE_TIP_8,
    IDS_HOTEL_ATTRIBUTE_TIP_9,
    IDS_HOTEL_ATTRIBUTE_TIP_10,
    IDS_HOTEL_ATTRIBUTE_TIP_11,
    IDS_HOTEL_ATTRIBUTE_TIP_12,
    IDS_HOTEL_ATTRIBUTE_TIP_13,
    IDS_HOTEL_ATTRIBUTE_TIP_14,
    IDS_HOTEL_ATTRIBUTE_TIP_15,
    IDS_HOTEL_ATTRIBUTE_TIP_16,
    IDS_HOTEL_ATTRIBUTE_TIP_17,
    IDS_HOTEL_ATTRIBUTE_TIP_18,
    IDS_HOTEL_ATTRIBUTE_TIP_19,
    IDS_HOTEL_ATTRIBUTE_TIP_20,
    IDS_HOTEL_ATTRIBUTE_TIP_21,
    IDS_HOTEL_ATTRIBUTE_TIP_22,
    IDS_HOTEL_ATTRIBUTE_TIP_23,
    IDS_HOTEL_ATTRIBUTE_TIP_24,
    IDS_HOTEL_ATTRIBUTE_TIP_25,
    IDS_HOTEL_ATTRIBUTE_TIP_26,
    IDS_HOTEL_ATTRIBUTE_TIP_27,
    IDS_HOTEL_ATTRIBUTE_TIP_28,
    IDS_HOTEL_ATTRIBUTE_TIP_29,
    IDS_HOTEL_ATTRIBUTE_TIP_30,
    IDS_HOTEL_ATTRIBUTE_TIP_31,
    IDS_HOTEL_ATTRIBUTE_TIP_32,
    IDS_HOTEL_ATTRIBUTE_TIP_33,
    IDS_HOTEL_ATTRIBUTE_TIP_34,
    IDS_HOTEL_ATTRIBUTE_TIP_35,
    IDS_HOTEL_ATTRIBUTE_TIP_36,
    IDS_HOTEL_ATTRIBUTE_TIP_37,
    IDS_HOTEL_ATTRIBUTE_TIP_38,
    IDS_HOTEL_ATTRIBUTE_TIP_39,
    IDS_HOTEL_ATTRIBUTE_TIP_40,
    IDS_HOTEL_ATTRIBUTE_TIP_41,
    IDS_HOTEL_ATTRIBUTE_TIP_42,
    IDS_HOTEL_ATTRIBUTE_TIP_43,
    IDS_HOTEL_ATTRIBUTE_TIP_44,
    IDS_HOTEL_ATTRIBUTE_TIP_45,
    IDS_HOTEL_ATTRIBUTE_TIP_46,
    IDS_HOTEL_ATTRIBUTE_TIP_47,
    IDS_HOTEL_ATTRIBUTE_TIP_48,
    IDS_HOTEL_ATTRIBUTE_TIP_49,
    IDS_ATTRIBUTES_SELECTED,
    IDS_ATTRIBUTE_SELECTED,
    IDS_RATING_SLIDER_LABEL,
    IDS_RATING_SCALE_HINT,
    IDS_CLEAR_INPUTS,
    IDS_HOTEL_TAG_SEARCH_TITLE,
    IDS_HOTEL_ATTRIBUTE_LABEL_1,
    IDS_HOTEL_ATTRIBUTE_LABEL_2,
    IDS_HOTEL_ATTRIBUTE_LABEL_3,
    IDS_HOTEL_ATTRIBUTE_LABEL_4,
    IDS_HOTEL_ATTRIBUTE_LABEL_5,
    IDS_HOTEL_ATTRIBUTE_LABEL_6,
    IDS_HOTEL_ATTRIBUTE_LABEL_7,
    IDS_HOTEL_ATTRIBUTE_LABEL_8,
    IDS_HOTEL_ATTRIBUTE_LABEL_9,
    IDS_HOTEL_ATTRIBUTE_LABEL_10,
    IDS_HOTEL_ATTRIBUTE_LABEL_11,
    IDS_HOTEL_ATTRIBUTE_LABEL_12,
    IDS_HOTEL_ATTRIBUTE_LABEL_13,
    IDS_HOTEL_ATTRIBUTE_LABEL_14,
    IDS_HOTEL_ATTRIBUTE_LABEL_15,
    IDS_HOTEL_ATTRIBUTE_LABEL_16,
    IDS_HOTEL_ATTRIBUTE_LABEL_17,
    IDS_HOTEL_ATTRIBUTE_LABEL_18,
    IDS_HOTEL_ATTRIBUTE_LABEL_19,
    IDS_HOTEL_ATTRIBUTE_LABEL_20,
    IDS_HOTEL_ATTRIBUTE_LABEL_21,
    IDS_HOTEL_ATTRIBUTE_LABEL_22,
    IDS_HOTEL_ATTRIBUTE_LABEL_23,
    IDS_HOTEL_ATTRIBUTE_LABEL_24,
    IDS_HOTEL_ATTRIBUTE_LABEL_25,
    IDS_HOTEL_ATTRIBUTE_LABEL_26,
    IDS_HOTEL_ATTRIBUTE_LABEL_27,
    IDS_HOTEL_ATTRIBUTE_LABEL_28,
    IDS_HOTEL_ATTRIBUTE_LABEL_29,
    IDS_HOTEL_ATTRIBUTE_LABEL_30,
    IDS_HOTEL_ATTRIBUTE_LABEL_31,
    IDS_HOTEL_ATTRIBUTE_LABEL_32,
    IDS_HOTEL_ATTRIBUTE_LABEL_33,
    IDS_HOTEL_ATTRIBUTE_LABEL_34,
    IDS_HOTEL_ATTRIBUTE_LABEL_35,
    IDS_HOTEL_ATTRIBUTE_LABEL_36,
    IDS_HOTEL_ATTRIBUTE_LABEL_37,
    IDS_HOTEL_ATTRIBUTE_LABEL_38,
    IDS_HOTEL_ATTRIBUTE_LABEL_39,
    IDS_HOTEL_ATTRIBUTE_LABEL_40,
    IDS_HOTEL_ATTRIBUTE_LABEL_41,
    IDS_HOTEL_ATTRIBUTE_LABEL_42,
    IDS_HOTEL_ATTRIBUTE_LABEL_43,
    IDS_HOTEL_ATTRIBUTE_LABEL_44,
    IDS_HOTEL_ATTRIBUTE_LABEL_45,
    IDS_HOTEL_ATTRIBUTE_LABEL_46,
    IDS_HOTEL_ATTRIBUTE_LABEL_47,
    IDS_HOTEL_ATTRIBUTE_LABEL_48,
    IDS_HOTEL_ATTRIBUTE_LABEL_49,
    IDS_HOTEL_ATTRIBUTE_HEADING_1,
    IDS_HOTEL_ATTRIBUTE_HEADING_2,
    IDS_HOTEL_ATTRIBUTE_HEADING_3,
    IDS_HOTEL_ATTRIBUTE_HEADING_4,
    IDS_HOTEL_ATTRIBUTE_HEADING_5,
    IDS_OBJEKT_ATTRIBUTE_LABEL_1,
    IDS_OBJEKT_ATTRIBUTE_LABEL_2,
    IDS_OBJEKT_ATTRIBUTE_LABEL_3,
    IDS_OBJEKT_ATTRIBUTE_LABEL_4,
    IDS_OBJEKT_ATTRIBUTE_LABEL_5,
    IDS_OBJEKT_ATTRIBUTE_LABEL_6,
    IDS_OBJEKT_ATTRIBUTE_LABEL_7,
    IDS_OBJEKT_ATTRIBUTE_LABEL_8,
    IDS_OBJEKT_ATTRIBUTE_LABEL_9,
    IDS_OBJEKT_ATTRIBUTE_LABEL_10,
    IDS_OBJEKT_ATTRIBUTE_LABEL_11,
    IDS_OBJEKT_ATTRIBUTE_LABEL_12,
    IDS_OBJEKT_ATTRIBUTE_LABEL_13,
    IDS_OBJEKT_ATTRIBUTE_LABEL_14,
    IDS_OBJEKT_ATTRIBUTE_HEADING_1,
    IDS_OBJEKT_ATTRIBUTE_HEADING_2,
    IDS_OBJEKT_ATTRIBUTE_HEADING_3,
    IDS_OBJEKT_DISTANCE_TO_WATER,
    IDS_OBJEKT_DISTANCE_TO_SKI_LIFT,
    IDS_OBJEKT_DISTANCE_ANY,
    IDS_OBJEKT_DISTANCE_DIRECT,
    IDS_OBJEKT_DISTANCE_UP_TO,
    IDS_RATING_AREA_1,
    IDS_RATING_AREA_2,
    IDS_RATING_AREA_3,
    IDS_RATING_AREA_4,
    IDS_RATING_AREA_5,
    IDS_RATING_AREA_6,
    IDS_RATING_AREA_7,
    IDS_RATING_AREA_8,
    IDS_RATING_AREA_9,
    IDS_RATING_AREA_10,
    IDS_RATING_AREA_11,
    IDS_RATING_AREA_12,
    IDS_RATING_AREA_13,
    IDS_RATING_AREA_14,
    IDS_RATING_AREA_15,
    IDS_RATING_CRITERION_1_1,
    IDS_RATING_CRITERION_1_2,
    IDS_RATING_CRITERION_1_3,
    IDS_RATING_CRITERION_1_4,
    IDS_RATING_CRITERION_1_5,
    IDS_RATING_CRITERION_1_6,
    IDS_RATING_CRITERION_1_7,
    IDS_RATING_CRITERION_2_1,
    IDS_RATING_CRITERION_2_2,
    IDS_RATING_CRITERION_2_3,
    IDS_RATING_CRITERION_2_4,
    IDS_RATING_CRITERION_2_5,
    IDS_RATING_CRITERION_2_6,
    IDS_RATING_CRITERION_3_1,
    IDS_RATING_CRITERION_3_2,
    IDS_RATING_CRITERION_3_3,
    IDS_RATING_CRITERION_3_4,
    IDS_RATING_CRITERION_3_5,
    IDS_RATING_CRITERION_4_1,
    IDS_RATING_CRITERION_4_2,
    IDS_RATING_CRITERION_4_3,
    IDS_RATING_CRITERION_4_4,
    IDS_RATING_CRITERION_4_5,
    IDS_RATING_CRITERION_5_1,
    IDS_RATING_CRITERION_5_2,
    IDS_RATING_CRITERION_5_3,
    IDS_RATING_CRITERION_5_4,
    IDS_RATING_CRITERION_5_5,
    IDS_RATING_CRITERION_6_1,
    IDS_RATING_CRITERION_6_2,
    IDS_RATING_CRITERION_6_3,
    IDS_RATING_CRITERION_6_4,
    IDS_RATING_CRITERION_7_1,
    IDS_RATING_CRITERION_7_2,
    IDS_RATING_CRITERION_7_3,
    IDS_RATING_CRITERION_8_1,
    IDS_RATING_CRITERION_8_2,
    IDS_RATING_CRITERION_8_3,
    IDS_RATING_CRITERION_8_4,
    IDS_RATING_CRITERION_8_5,
    IDS_RATING_CRITERION_8_6,
    IDS_RATING_CRITERION_9_1,
    IDS_RATING_CRITERION_9_2,
    IDS_RATING_CRITERION_9_3,
    IDS_RATING_CRITERION_9_4,
    IDS_RATING_CRITERION_9_5,
    IDS_RATING_CRITERION_10_1,
    IDS_RATING_CRITERION_10_2,
    IDS_RATING_CRITERION_10_3,
    IDS_RATING_CRITERION_10_4,
    IDS_RATING_CRITERION_10_5,
    IDS_RATING_CRITERION_10_6,
    IDS_RATING_CRITERION_10_7,
    IDS_RATING_CRITERION_11_1,
    IDS_RATING_CRITERION_11_2,
    IDS_RATING_CRITERION_11_3,
    IDS_RATING_CRITERION_11_4,
    IDS_RATING_CRITERION_11_5,
    IDS_RATING_CRITERION_12_1,
    IDS_RATING_CRITERION_12_2,
    IDS_RATING_CRITERION_12_3,
    IDS_RATING_CRITERION_12_4,
    IDS_RATING_CRITERION_12_5,
    IDS_RATING_CRITERION_13_1,
    IDS_RATING_CRITERION_13_2,
    IDS_RATING_CRITERION_13_3,
    IDS_RATING_CRITERION_13_4,
    IDS_RATING_CRITERION_13_5,
    IDS_RATING_CRITERION_13_6,
    IDS_RATING_CRITERION_13_7,
    IDS_RATING_CRITERION_13_8,
    IDS_RATING_CRITERION_14_1,
    IDS_RATING_CRITERION_14_2,
    IDS_RATING_CRITERION_14_3,
    IDS_RATING_CRITERION_14_4,
    IDS_RATING_CRITERION_14_5,
    IDS_RATING_CRITERION_14_6,
    IDS_RATING_CRITERION_15_1,
    IDS_RATING_CRITERION_15_2,
    IDS_RATING_CRITERION_15_3,
    IDS_RATING_CRITERION_15_4,
    IDS_RATING_CRITERION_15_5,
    IDS_RATING_RECOMMENDATION_HEADING,
    IDS_RATING_RECOMMENDATION_ANY,
    IDS_RATING_RECOMMENDATION_80,
    IDS_RATING_RECOMMENDATION_90,
    IDS_RATING_RECOMMENDATION_100,
    IDS_RATING_TARGET_GROUP_HEADING,
    IDS_RATING_TARGET_GROUP_ALL,
    IDS_RATING_TARGET_GROUP_FAMILY,
    IDS_RATING_TARGET_GROUP_FRIENDS,
    IDS_RATING_TARGET_GROUP_COUPLE,
    IDS_RATING_TARGET_GROUP_SINGLE,
    IDS_MAINBAR_LABEL_FREESTYLE,
    IDS_MAINBAR_LABEL_KID_MANIPULATION,
    IDS_HOTELMENU_HOTEL_INFO,
    IDS_HOTELMENU_WORLD_MAP,
    IDS_MENU_SERVICECENTER,
    IDS_MENU_SC_MARK,
    IDS_MENU_SC_MAX5,
    IDS_MENU_SC_UNMARK,
    IDS_SC_UNMARK_QUESTION,
    IDS_HOTELMENU_REMOVE_FROM_GROUPS,
    IDS_HOTELMENU_GROUP1,
    IDS_HOTELMENU_GROUP12,
    IDS_HOTELMENU_GROUP2,
    IDS_HOTELMENU_GROUPS_SAVE,
    IDS_HOTELMENU_GROUPS_SAVE_QUESTION,
    IDS_HOTELMENU_GROUPS_EXPORT,
    IDS_HOTELMENU_GROUPS_IMPORT,
    IDS_HOTELMENU_COLOUR_GROUPS,
    IDS_HOTELMENU_OBJECT_INFO,
    IDS_HOTELMENU_COLOURS_SAVE_FAILED,
    IDS_HOTELMENU_COLOURS_SAVED,
    IDS_HOTELMENU_SETTINGS,
    IDS_HOTELMENU_TAG_UNKNOWN,
    IDS_HOTELMENU_TAGS_SAVE_FAILED,
    IDS_HOTELMENU_SET_AGENCY_TAGS,
    IDS_HOTELMENU_MORE_TAGS,
    IDS_HOTELMENU_COPY_IFF,
    IDS_HOTELMENU_IMAGE_CLIP,
    IDS_HOTELGRID_ONE_COMMENT,
    IDS_HOTELGRID_COMMENTS,
    IDS_HOTELGRID_TAGS_HINT,
    IDS_HOTELMENU_FILE_FILTER,
    IDS_HOTELGRID_RATING_TITLE,
    IDS_HOTELGRID_RATING_SAMPLE,
    IDS_HOTELGRID_RATING_SCORE,
    IDS_OFFER_HEADER_FLIGHT,
    IDS_OFFER_TIP_FLIGHT,
    IDS_OFFER_HEADER_FLIGHT_HOTEL,
    IDS_OFFER_TIP_FLIGHT_HOTEL,
    IDS_OFFER_HEADER_HOTEL,
    IDS_OFFER_TIP_HOTEL,
    IDS_OFFER_HEADER_OBJECT,
    IDS_OFFER_TIP_OBJECT,
    IDS_OFFER_HEADER_OPERATOR,
    IDS_OFFER_TIP_OPERATOR,
    IDS_OFFER_HEADER_WEEKDAY,
    IDS_OFFER_TIP_WEEKDAY,
    IDS_OFFER_HEADER_DATE_OUT,
    IDS_OFFER_HEADER_DATE,
    IDS_OFFER_TIP_DATE,
    IDS_OFFER_HEADER_RETURN,
    IDS_OFFER_TIP_RETURN,
    IDS_OFFER_HEADER_DAYS,
    IDS_OFFER_TIP_DAYS,
    IDS_OFFER_HEADER_FROM,
    IDS_OFFER_TIP_FROM,
    IDS_OFFER_HEADER_OBJECT_KIND,
    IDS_OFFER_TIP_OBJECT_KIND,
    IDS_OFFER_HEADER_ROOM,
    IDS_OFFER_TIP_ROOM,
    IDS_OFFER_HEADER_BOARD,
    IDS_OFFER_TIP_BOARD,
    IDS_OFFER_HEADER_SEA_VIEW,
    IDS_OFFER_TIP_SEA_VIEW,
    IDS_OFFER_HEADER_REMARK,
    IDS_OFFER_TIP_REMARK,
    IDS_OFFER_TIP_PRICE_OBJECT,
    IDS_OFFER_TIP_PRICE_PERSON,
    IDS_OFFER_HEADER_OFFER_TYPE,
    IDS_OFFER_TIP_OFFER_TYPE,
    IDS_OFFER_HEADER_TRANSFER,
    IDS_OFFER_TIP_TRANSFER,
    IDS_OFFER_HEADER_PERCENT,
    IDS_OFFER_TIP_PERCENT,
    IDS_OFFER_FLIGHT_BOOKED_OUT,
    IDS_OFFER_FLIGHT_FREE,
    IDS_OFFER_AND,
    IDS_OFFER_HOTEL_BOOKED_OUT,
    IDS_OFFER_HOTEL_FREE,
    IDS_OFFER_ON_REQUEST,
    IDS_OFFER_CHILD_REDUCTION_ABBR,
    IDS_OFFER_CHILD_REDUCTION,
    IDS_OFFER_EARLY_BOOKING_ABBR,
    IDS_OFFER_EARLY_BOOKING,
    IDS_OFFER_RENTAL_CAR_ABBR,
    IDS_OFFER_RAIL_AND_FLY_ABBR,
    IDS_OFFER_SERVICES_ABBR,
    IDS_OFFER_RAIL_AND_FLY,
    IDS_OFFER_TYPE_CHARTER_ABBR,
    IDS_OFFER_TYPE_CHARTER,
    IDS_OFFER_TYPE_HOTEL_ABBR,
    IDS_OFFER_TYPE_HOTEL,
    IDS_OFFER_TYPE_HOLIDAY_HOME_ABBR,
    IDS_OFFER_TYPE_HOLIDAY_HOME,
    IDS_OFFER_TYPE_SPECIAL_ABBR,
    IDS_OFFER_TYPE_SPECIAL,
    IDS_OFFER_TRANSFER_INCLUDED,
    IDS_OFFER_TRANSFER_NOT_INCLUDED,
    IDS_OFFER_RESET_FILTERS_QUESTION,
    IDS_OFFER_MENU_MULTI_VACANCY,
    IDS_OFFER_MENU_BOOKING_REQUEST,
    IDS_OFFER_MENU_MASK_FLIGHT,
    IDS_OFFER_MENU_MASK_HOTEL,
    IDS_OFFER_MENU_MASK,
    IDS_OFFER_MENU_ALTERNATIVE_FLIGHTS,
    IDS_OFFER_MENU_PRICE_COMPARISON,
    IDS_OFFER_MENU_PRODUCT_COMPARISON,
    IDS_OFFER_MENU_BUY,
    IDS_OFFER_MENU_SPECIAL_TOURS,
    IDS_OFFER_MENU_RENTAL_CAR,
    IDS_OFFER_SC_ENTRY_WITH_AIRPORT,
    IDS_OFFER_SC_ENTRY,
    IDS_OFFER_MENU_CATALOGUE,
    IDS_OFFER_MENU_AIRPORT_INFO,
    IDS_OFFER_HEADER_TRAVEL_TYPE,
    IDS_OFFER_TIP_TRAVEL_TYPE,
    IDS_OFFER_HEADER_PROMOTION,
    IDS_OFFER_MENU_TOTAL_PRICE,
    IDS_OFFER_MENU_PRODUCT_COMPARISON_XML,
    IDS_OFFER_MENU_ADMIN,
    IDS_OFFER_MENU_PRICE_CALCULATION,
    IDS_OFFER_MENU_COPY_BOOKING_ID,
    IDS_OFFER_MENU_COPY_OFFER,
    IDS_OFFER_EXPORT_ERROR,
    IDS_OFFER_CHECK_UNDEFINED,
    IDS_SC_TRANSFER_INTERNAL_ERROR,
    IDS_SC_TRANSFER_NO_REGIONS,
    IDS_SC_CHECK_FAILED,
    IDS_SC_LIMIT_REACHED,
    IDS_PRICE_BALLOON_TOTAL,
    IDS_PRICE_BALLOON_CHILD,
    IDS_PRICE_BALLOON_NOT_SPECIFIED,
    IDS_PRICE_BALLOON_FULL_PAYER,
    IDS_VAKANZ_COL_FROM,
    IDS_VAKANZ_COL_DATE,
    IDS_VAKANZ_COL_DAYS,
    IDS_VAKANZ_COL_TOTAL,
    IDS_VAKANZ_COL_HOTEL,
    IDS_VAKANZ_COL_WEEKDAY,
    IDS_VAKANZ_COL_TIME,
    IDS_VAKANZ_COL_OPERATOR,
    IDS_VAKANZ_COL_BOARD,
    IDS_VAKANZ_COL_FULL_PRICE,
    IDS_VAKANZ_COL_ROOM,
    IDS_VACANCY_INFO_OPERATOR_NOTICE,
    IDS_VACANCY_INFO_FURTHER,
    IDS_VACANCY_INFO_REMARK,
    IDS_VAKANZ_REMOVE,
    IDS_VAKANZ_MENU_FLIGHT_FORM,
    IDS_PRICE_BALLOON_DIFFERENCE,
    IDS_VAKANZ_COL_DESTINATION,
    IDS_SC_REMOVE_ALL_TITLE,
    IDS_SC_FETCHING_OFFERS,
    IDS_SC_TIP_UNCHECKED,
    IDS_SC_TIP_NOT_FREE,
    IDS_SC_TIP_FREE,
    IDS_SC_TRANSFER_COUNT_ONE,
    IDS_SC_TRANSFER_COUNT,
    IDS_SC_BEING_CHECKED,
    IDS_SC_OK,
    IDS_SC_UPDATE_FIRST,
    IDS_SC_TRANSFER_TITLE,
    IDS_FULLTEXT_CUSTOMER_TAB,
    IDS_SESSION_ERROR_RELOGIN,
    IDS_PRODUCT_COMPARISON_TITLE,
    IDS_BOOKING_REQUEST_URL_EMPTY,
    IDS_PAGE_COMMAND_ERROR,
    IDS_PAGE_COMMAND_ERROR_COMMAND,
    IDS_PAGE_COMMAND_ARRIVED,
    IDS_PRICE_COMPARISON_PROMOTION_YES,
    IDS_PRICE_COMPARISON_COL_DEPARTURE,
    IDS_PRICE_COMPARISON_COL_DAYS,
    IDS_PRICE_COMPARISON_COL_OFFER_TYPE,
    IDS_PRICE_COMPARISON_COL_REMARKS,
    IDS_PRICE_COMPARISON_COL_DATE,
    IDS_PRICE_COMPARISON_COL_TOTAL,
    IDS_PRICE_COMPARISON_COL_SERVICE,
    IDS_PRICE_COMPARISON_COL_SEA_VIEW,
    IDS_PRICE_COMPARISON_COL_PRICE,
    IDS_PRICE_COMPARISON_COL_FREE,
    IDS_PRICE_COMPARISON_COL_CHECK_TEXT,
    IDS_PRICE_COMPARISON_COL_OPERATOR,
    IDS_PRICE_COMPARISON_COL_BOARD,
    IDS_PRICE_COMPARISON_COL_ROOM,
    IDS_PRICE_COMPARISON_COL_BOOKING_CODE,
    IDS_PRICE_COMPARISON_NO_OFFERS,
    IDS_PRICE_COMPARISON_BEING_CHECKED,
    IDS_COMPARISON_TRANSFER,
    IDS_PRICE_COMPARISON_PAUSE,
    IDS_PRICE_COMPARISON_RESUME,
    IDS_COMPARISON_TRIP_PAGE,
    IDS_PRICE_COMPARISON_COL_ARRIVAL,
    IDS_PRICE_COMPARISON_CHECK_NOT_STARTED,
    IDS_PRICE_COMPARISON_CHECK_NO_ANSWER,
    IDS_PRICE_COMPARISON_COL_PROMOTION,
    IDS_PRICE_COMPARISON_CLOSE,
    IDS_PRICE_COMPARISON_DEPARTURE_DATE,
    IDS_PRICE_COMPARISON_AIRPORT,
    IDS_PRICE_COMPARISON_REFRESH,
    IDS_PRICE_COMPARISON_EXPORT_SERVICECENTER,
    IDS_PRICE_COMPARISON_EXPORT_WEB_MASK,
    IDS_RATINGS_COUNT,
    IDS_RATINGS_DETAILS,
    IDS_RATINGS_FOOD,
    IDS_RATINGS_FAMILY,
    IDS_RATINGS_OVERALL,
    IDS_RATINGS_HOTEL,
    IDS_RATINGS_LOCATION,
    IDS_RATINGS_POOL,
    IDS_RATINGS_SERVICE,
    IDS_RATINGS_SPORT,
    IDS_RATINGS_BEACH,
    IDS_RATINGS_RECOMMENDED,
    IDS_RATINGS_ROOM,
    IDS_KILL_SEND,
    IDS_KILL_MARGIN,
    IDS_KILL_FROM,
    IDS_KILL_TO,
    IDS_KILL_FROM_DATE,
    IDS_KILL_TO_DATE,
    IDS_KILL_FROM_PRICE,
    IDS_KILL_TO_PRICE,
    IDS_KILL_DATE_INVALID,
    IDS_KILL_TITLE,
    IDS_ONEWAY_HEADER_DEPARTS,
    IDS_ONEWAY_TIP_DEPARTS,
    IDS_ONEWAY_HEADER_ARRIVES,
    IDS_ONEWAY_TIP_ARRIVES,
    IDS_ONEWAY_HEADER_FLIGHT_NO,
    IDS_ONEWAY_TIP_FLIGHT_NO,
    IDS_COMPARISON_CLOSE,
    IDS_COMPARISON_CHECK_MORE,
    IDS_COMPARISON_TARGET_SERVICECENTER,
    IDS_COMPARISON_TARGET_BOOKING_MASK,
    IDS_COMPARISON_TRIP_PAGE_INFO,
    IDS_FLIGHTBAR_DEPARTURE_POSTCODE,
    IDS_FLIGHTBAR_ADULTS,
    IDS_FLIGHTBAR_DEPARTURE_AIRPORT,
    IDS_FLIGHTBAR_EARLIEST_OUTBOUND,
    IDS_FLIGHTBAR_LATEST_RETURN,
    IDS_ONEWAY_TWO_LEGS,
    IDS_ONEWAY_ONE_LEG,
    IDS_ONEWAY_LABEL_TYPE,
    IDS_ONEWAY_LABEL_OUTBOUND_FROM,
    IDS_ONEWAY_LABEL_RETURN_FROM,
    IDS_ONEWAY_LABEL_OUTBOUND_TO,
    IDS_ONEWAY_LABEL_RETURN_TO,
    IDS_ONEWAY_LABEL_OUTBOUND_DATE,
    IDS_ONEWAY_LABEL_RETURN_DATE,
    IDS_FLIGHTBAR_CHILD_AGES,
    IDS_FLIGHTBAR_STAY,
    IDS_FLIGHTBAR_DESTINATION_AIRPORT,
    IDS_FLIGHTBAR_DURATION_TO,
    IDS_FLIGHTBAR_TAB_CHARTER,
    IDS_FLIGHTBAR_TAB_ONEWAY,
    IDS_FLIGHTBAR_TAB_SCHEDULED,
    IDS_FLIGHTBAR_OPERATORS,
    IDS_FLIGHTBAR_CHILD_AGE_TIP,
    IDS_FLIGHTBAR_LIST_MISSING,
    IDS_FLIGHTBAR_NO_MAIN_WINDOW,
    IDS_FLIGHTFORM_TAB,
    IDS_PLUGIN_LOADED,
    IDS_PLUGIN_VIEW_MISSING,
    IDS_PLUGIN_CREATE_FAILED,
    IDS_FLIGHTFORM_PLUGIN_MISSING,
    IDS_MASK_ACTION,
    IDS_MASK_ADDITION,
    IDS_MASK_AGENCY,
    IDS_MASK_AGE,
    IDS_MASK_REQUEST,
    IDS_MASK_ADDRESS,
    IDS_MASK_COUNT,
    IDS_MASK_OCCUPANCY,
    IDS_MASK_TO,
    IDS_MASK_PAGING,
    IDS_MASK_HIDE,
    IDS_MASK_CLEAR,
    IDS_MASK_CLOSE,
    IDS_MASK_SEND,
    IDS_MASK_CONSULTANT,
    IDS_MASK_CURRENCY,
    IDS_MASK_EMAIL,
    IDS_MASK_EXP,
    IDS_MASK_FIRST_NAME,
    IDS_MASK_TOTAL,
    IDS_MASK_CUSTOMER_NO,
    IDS_MASK_LAST_NAME,
    IDS_MASK_SERVICE,
    IDS_MASK_MARK,
    IDS_MASK_RETURN_CODE,
    IDS_MASK_OPERATOR_MESSAGE,
    IDS_MASK_MULTI_FUNCTION,
    IDS_MASK_PERSONS,
    IDS_MASK_POSITION,
    IDS_MASK_PRICE,
    IDS_MASK_PROCESS,
    IDS_MASK_REMARK,
    IDS_MASK_STREET,
    IDS_MASK_STATUS,
    IDS_MASK_TRAVELLER_NAME,
    IDS_MASK_TRAVELLER,
    IDS_MASK_PHONE_FLAG,
    IDS_MASK_PHONE,
    IDS_MASK_TOUR_OPERATOR,
    IDS_MASK_TRAVEL_TYPE,
    IDS_MASK_UNDER,
    IDS_MASK_V,
    IDS_MASK_FROM,
    IDS_MASK_ASSIGNMENT,
    IDS_MASK_ZIP_CITY,
    IDS_MASK_ANSWER_EMPTY,
    IDS_MASK_ANSWER_NOT_XML,
    IDS_MASK_ANSWER_UNREADABLE,
    IDS_MASK_GATEWAY_NOT_SET_UP,
    IDS_MASK_SERVER_ERROR,
    IDS_MASK_ANSWER_CUT,
    IDS_MASK_ROW_INSERT,
    IDS_MASK_ROW_COPY,
    IDS_MASK_ROW_DELETE,
    IDS_MASK_ROW_EMPTY,
    IDS_MASK_FIELD_MISSING,
    IDS_ABOUT_TITLE,
    IDS_ABOUT_VERSION_LINE,
    IDS_ABOUT_MAKER_LINE,
    IDS_ABOUT_INI_DEBUG,
    IDS_ABOUT_TERMINAL_ID,
    IDS_ABOUT_COPY_FAILED,
    IDS_CRASH_REPORT_QUESTION,
    IDS_CRASH_REPORT_FAILED,
    IDS_CRASH_REPORT_WRITTEN,
    IDS_DESK_REQUEST_NO_MAIN_WINDOW,
    IDS_EXPORT_SELLING_PLATFORM,
    IDS_EXPORT_SELLING_PLATFORM_IRIS,
    IDS_EXPORT_BUMA,
    IDS_EXPORT_AIROB,
    IDS_EXPORT_CETS,
    IDS_EXPORT_JACKPLUS,
    IDS_EXPORT_JACKPLUS_IRIS,
    IDS_EXPORT_NO_CETS,
    IDS_EXPORT_MERLIN_OFFICE,
    IDS_EXPORT_MYSABRE_MERLIN,
    IDS_EXPORT_MYSABRE_MERLIN_IRIS,
    IDS_EXPORT_BUMA_FAILED,
    IDS_EXPORT_NO_CHANNEL,
    IDS_EXPORT_CLIENT_NOT_RESPONDING,
    IDS_EXPORT_PORT_OUT_OF_RANGE,
    IDS_EXPORT_SELLING_PLATFORM_START_FAILED,
    IDS_EXPORT_SELLING_PLATFORM_UNAVAILABLE,
    IDS_EXPORT_SELLING_PLATFORM_DATA_FAILED,
    IDS_EXPORT_BOSYS,
    IDS_EXPORT_BOSYS_IRIS,
    IDS_EXPORT_SYNCCESS_IRIS,
    IDS_EXPORT_SABRE_SHOP_HOLIDAYS_IRIS,
    IDS_EXPORT_SABRE_SHOP_HOLIDAYS,
    IDS_EXPORT_CETS_IRIS,
    IDS_EXPORT_SELLING_PLATFORM_NO_VERSION,
    IDS_EXPORT_SELLING_PLATFORM_OUTDATED,
    IDS_EXPORT_PROFIPACK_REFUSED,
    IDS_EXPORT_INTERNAL_ERROR,
    IDS_EXPORT_CLIENT_UNAVAILABLE,
    IDS_EXPORT_UNREPRESENTABLE,
    IDS_EXPORT_TIMEOUT,
    IDS_EXPORT_BUSY,
    IDS_EXPORT_ACCESS_KEY_REFUSED,
    IDS_EXPORT_AUTOMATION_FAILED,
    IDS_EXPORT_JACKPLUS_FAILED,
    IDS_EXPORT_EMPTY_REPLY,
    IDS_EXPORT_FAILED_DETAIL,
    IDS_EXPORT_TARGET_HEADING,
    IDS_EXPORT_DELIVERED,
    IDS_SC_TRANSFERRED,
    IDS_SC_NOTHING_TICKED,
    IDS_EXPORT_HOLIDAY_PORT_OUT_OF_RANGE,
    IDS_TAGPAGE_HOTEL_CAPTION,
    IDS_TAGPAGE_CHOOSE_ICON,
    IDS_TAGPAGE_READ_ONLY,
    IDS_TAGPAGE_DEFINE_GROUP,
    IDS_TAGPAGE_STEP_ICON,
    IDS_TAGPAGE_STEP_NAME,
    IDS_TAGPAGE_ADD,
    IDS_TAGPAGE_DEFINED_GROUP,
    IDS_TAGPAGE_DELETE,
    IDS_TAGPAGE_UP,
    IDS_TAGPAGE_DOWN,
    IDS_TAGS_CLEAR_SELECTION,
    IDS_TAGS_EDIT_ATTRIBUTES,
    IDS_TAGPAGE_NAME_MISSING,
    IDS_TAGPAGE_DELETE_ASK,
    IDS_TAGPAGE_IMAGE_DISCARDED,
    IDS_TAGS_HOTELS_SELECTED,
    IDS_TAGPAGE_FILE_TOO_BIG,
    IDS_TAGPAGE_PNG_ONLY,
    IDS_TAGPAGE_ICON_SIZE,
    IDS_TAGPAGE_CHANGE_ICON,
    IDS_TAGPAGE_UPLOAD,
    IDS_TAGPAGE_NAME_LOCKED_TIP,
    IDS_TAGPAGE_UPLOAD_FORMAT,
    IDS_TAGPAGE_NAME_EXISTS,
    IDS_ICONPREVIEW_NOTICE,
    IDS_ICONPREVIEW_GROUP,
    IDS_ICONPREVIEW_CAPTION,
    IDS_TAGPAGE_PNG_FILTER,
    IDS_TAGPAGE_UNSAVED_ASK,
    IDS_TAGPAGE_APPLY,
    IDS_TAGPAGE_UPLOAD_TITLE,
    IDS_POPUP_BAR_BOOKING_MASK,
    IDS_POPUP_BAR_NO_TRIP_PAGE,
    IDS_POPUP_BAR_TAMSEL_MASK,
    IDS_POPUP_NO_TARGET,
    IDS_POPUP_INVALID_OFFER,
    IDS_CAR_RENTAL_NOT_REACHED,
    IDS_CAR_RENTAL_DATE_FORMAT,
    IDS_CAR_RENTAL_UNREADABLE,
    IDS_CAR_RENTAL_CONDITIONS_FAILED,
    IDS_CAR_RENTAL_COL_TYPE,
    IDS_CAR_RENTAL_COL_GROUP,
    IDS_CAR_RENTAL_COL_PRICE,
    IDS_CAR_RENTAL_COL_PRICE_CANX,
    IDS_CAR_RENTAL_COL_PROMO,
    IDS_CAR_RENTAL_COL_PROMO_CANX,
    IDS_CAR_RENTAL_CAPTION,
    IDS_CAR_RENTAL_SEARCH,
    IDS_CAR_RENTAL_CLOSE,
    IDS_CAR_RENTAL_BOOK,
    IDS_CAR_RENTAL_LEGEND,
    IDS_CAR_RENTAL_LEGEND_TEXT,
    IDS_CAR_RENTAL_SETTINGS,
    IDS_CAR_RENTAL_START,
    IDS_CAR_RENTAL_DAYS,
    IDS_CAR_RENTAL_STATION,
    IDS_CAR_RENTAL_SERVER_ERROR,
    IDS_CAR_RENTAL_REFUSED,
    IDS_CAR_RENTAL_NO_CARS,
    IDS_CAR_RENTAL_NO_DATE,
    IDS_CAR_RENTAL_SEARCHING,
    IDS_DESK_LOAD,
    IDS_DESK_DELETE_LIST,
    IDS_DESK_ACTION,
    IDS_DESK_REFRESH,
    IDS_DESK_DELETED,
    IDS_DESK_DELETE_QUESTION,
    IDS_DESK_RECEIVED,
    IDS_DESK_COL_PROVIDER,
    IDS_DESK_COL_PACKAGE,
    IDS_DESK_COL_NUMBER,
    IDS_DESK_COL_TYPE,
    IDS_DESK_SERVER_ERROR,
    IDS_DESK_UNREADABLE,
    IDS_DESK_EMPTY,
    IDS_DESK_INVALID_FIELDS,
    IDS_CUSTOMER_DATA_CAPTION,
    IDS_CUSTOMER_DATA_MIDOFFICE,
    IDS_CUSTOMER_DATA_NUMBER,
    IDS_CUSTOMER_DATA_GROUP,
    IDS_CUSTOMER_DATA_PHONE,
    IDS_CUSTOMER_DATA_MOBILE,
    IDS_CUSTOMER_DATA_EMAIL,
    IDS_COMMENT_CATEGORY_CUSTOMER_REPORT,
    IDS_COMMENT_CATEGORY_INFO_TRAVEL,
    IDS_COMMENT_CATEGORY_OWN_EXPERIENCE,
    IDS_COMMENT_DELETE_TIP,
    IDS_COMMENTS_NONE_FOUND,
    IDS_COMMENT_DISCARD_CHANGES,
    IDS_COMMENT_CAPTURE_TITLE,
    IDS_COMMENT_CAPTURE_AUTHOR,
    IDS_COMMENT_CAPTURE_MESSAGE,
    IDS_COMMENTS_SHOW_TITLE,
    IDS_COMMENTS_SHOW_CLOSE,
    IDS_COMMENTS_SHOW_WRITE,
    IDS_COMMENT_CAPTURE_CATEGORY,
    IDS_COMMENT_DELETE_QUESTION,
    IDS_COMMENTS_SERVICE_REFUSED,
    IDS_COMMENTS_EMPTY_ANSWER,
    IDS_COMMENTS_UNREADABLE_ANSWER,
    IDS_COMMENTS_NOT_REACHED,
    IDS_COMMENTS_SERVER_ERROR,
    IDS_COMMENT_SAVING,
    IDS_COMMENT_DELETE_FAILED,
    IDS_COMMENTS_LOAD_FAILED,
    IDS_COMMENTS_REFUSED_NO_REASON,
    IDS_COMMENT_SAVE_CANCELLED,
    IDS_COMMENT_SAVE_STOPPING,
    IDS_COMMENT_SAVED_DESPITE_CANCEL,
    IDS_PAGE_LOAD_TITLE,
    IDS_PAGE_LOAD_HOST_NOT_FOUND,
    IDS_PAGE_LOAD_REFUSED,
    IDS_PAGE_LOAD_TIMED_OUT,
    IDS_PAGE_LOAD_HTTP_ERROR,
    IDS_PAGE_LOAD_FAILED,
    IDS_PAGE_LOAD_ADDRESS,
    IDS_PAGE_LOAD_RETRY_HINT,
    IDS_BUTTON_YES,
    IDS_BUTTON_NO,
    IDS_BUTTON_OK,
    IDS_BUTTON_CANCEL,
    IDS_TAB_CAMPAIGNS,
    IDS_PRICE_COMPARISON_EXPORT_TAMSEL_MASK,
    IDS_POPUP_JS_CALL_FAILED,
};
