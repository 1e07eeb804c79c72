#pragma once

// The ids of the texts of the application, its main window and the settings sheet in the string tables
// res/strings/{de,en,fr,pl,nl}.txt; the ids several subsystems share are in common/StringIds.h.
// The German text is quoted beside each id.

#include "platform/WinTypes.h"

// --- connection errors of the application object -------------------------------------------------
// "Ein Login in Velmora ist leider nicht möglich. Bitte überprüfen Sie, ob die Uhrzeit ..."
inline constexpr UINT IDS_CONNECTION_CHECK_CLOCK = 4850;
// "Es konnte leider keine Verbindung zum Server aufgebaut werden. ... Service-Hotline. \n%s."
inline constexpr UINT IDS_CONNECTION_FAILED_HOTLINE = 4446;

// --- start page of the browser views before the login ------------------------------------------
inline constexpr UINT IDS_START_PAGE_WELCOME = 4782;  // "Willkommen bei %APPLICATIONNAME%"

// --- ini debug dialog ----------------------------------------------------------------------------
inline constexpr UINT IDS_INI_DEBUG_TITLE = 60130;    // "INI Debug"
inline constexpr UINT IDS_INI_DEBUG_HEADING = 60131;  // "Aktive Ini-Dateien:"

// --- login dialog --------------------------------------------------------------------------------
inline constexpr UINT IDS_LOGIN_SYSTEM_STATUS = 4885;   // "Systemstatus"

// --- login sequence: status lines and refusals ---------------------------------------------------
inline constexpr UINT IDS_LOGIN_AUTHENTICATING = 4428;          // "Authentifizierung läuft, bitte warten..."
inline constexpr UINT IDS_LOGIN_ALWAYS_THIS_LOGIN = 4429;       // "Beim Programmstart wird immer dieser Login ..."
inline constexpr UINT IDS_LOGIN_AUTOLOGIN_NEEDS_RETAIN = 4430;  // "Autologin benötigt 'Einstellungen merken'."
inline constexpr UINT IDS_LOGIN_LOADING_SETTINGS = 4431;        // "Einstellungen laden..."
inline constexpr UINT IDS_LOGIN_SETTINGS_FAILED = 4441;         // "Fehler beim Übermitteln der Einstellungen."
inline constexpr UINT IDS_LOGIN_SUB_AGENCY_LOCKED = 4442;       // "Fehler! Unteragentur gesperrt."
inline constexpr UINT IDS_LOGIN_MISSING_INPUT = 4455;           // "Bitte %s und %s angeben."

// --- login sequence: what ended a step (our own texts); 60301-60304 and 4443 are also the texts
inline constexpr UINT IDS_LOGIN_CANCELLED = 60305;          // "Anmeldung abgebrochen."
inline constexpr UINT IDS_LOGIN_KEYRING_MISSING = 60306;    // "Kein Schlüsselbund erreichbar: ..."

// ---- Desktop shell
inline constexpr UINT IDS_BROWSER_LAUNCH_FAILED = 60101;  // "Die Seite konnte nicht im Webbrowser geöffnet werden: …"

// ---- Settings (profile)
// "Ihre gespeicherten Einstellungen waren beschädigt … aufbewahrt als:\n%s"
inline constexpr UINT IDS_PROFILE_REPLACED = 60201;
// "Ihre Einstellungen konnten nicht geöffnet werden. … nicht gespeichert. …"
inline constexpr UINT IDS_PROFILE_IN_MEMORY = 60202;
// "Ihre Einstellungen konnten nicht gespeichert werden. … gehen … verloren. …"
inline constexpr UINT IDS_PROFILE_WRITE_FAILED = 60203;

// ---- Caches on disk (tags, hotel comments), each cause told once per run
// "Auf dem Datenträger ist kein Platz mehr frei. … Attribute und Hotelkommentare …"
inline constexpr UINT IDS_CACHE_DISK_FULL = 60221;
// "%APPLICATIONNAME% darf in seinem Datenordner nicht schreiben …"
inline constexpr UINT IDS_CACHE_NO_ACCESS = 60222;
// "%APPLICATIONNAME% kann Attribute und Hotelkommentare nicht zwischenspeichern; …"
inline constexpr UINT IDS_CACHE_NOT_WRITTEN = 60223;

// ---- Event loop
// "Es ist ein unerwarteter Fehler aufgetreten. %APPLICATIONNAME% arbeitet weiter; …"
inline constexpr UINT IDS_UNEXPECTED_ERROR = 60211;

// ---- Main window after the login
inline constexpr UINT IDS_TAB_INFOCENTER = 4407;             // "InfoCenter"
inline constexpr UINT IDS_TAB_FAMILY = 4963;                 // "Family"
inline constexpr UINT IDS_TAB_FLIGHTS = 4962;                // "Flüge"
inline constexpr UINT IDS_PRICE_LABEL = 4608;                // "%s bis:"
inline constexpr UINT IDS_STATUS_EXCLUSIVE = 4703;           // "(Exklusiv)"
inline constexpr UINT IDS_STATUS_INTERNAL = 4704;            // "(intern)"
inline constexpr UINT IDS_STATUS_INTERNAL_EXCLUSIVE = 4705;  // "(intern | exklusiv)"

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
inline constexpr UINT IDS_SETTINGS_TAB = 4711;        // "Einstellungen"
inline constexpr UINT IDS_SERVICECENTER_COUNT = 4713;  // "ServiceCenter (%d)"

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
// "Eine Webseite möchte %APPLICATIONNAME% als Benutzer „%s“ der Agentur „%s“ anmelden …"
inline constexpr UINT IDS_CONFIRM_PROTOCOL_LOGIN = 5194;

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

// ---- One-way flights grid
// Flight booking form and its plug-in host
inline constexpr UINT IDS_FLIGHTFORM_TAB = 4960;  // "Linienflug"
inline constexpr UINT IDS_FLIGHTFORM_PLUGIN_MISSING = 62703;  // "Das Buchungsformular für Linienflüge ..."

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

// --- web tabs of the login -----------------------------------------------------------------------
inline constexpr UINT IDS_TAB_CAMPAIGNS = 68604;  // "Kampagnen"
