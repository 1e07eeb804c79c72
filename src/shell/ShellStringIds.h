#pragma once

// The ids of the texts of the shell: frames, balloons, tabs and the desktop in the string tables
// res/strings/{de,en,fr,pl,nl}.txt; the ids several subsystems share are in common/StringIds.h.
// The German text is quoted beside each id.

#include "platform/WinTypes.h"

// --- shared --------------------------------------------------------------------------------------
inline constexpr UINT IDS_CANCEL = 4881;         // "Abbrechen"
inline constexpr UINT IDS_LANGUAGE_CODE = 4886;  // the table's own language code, "de"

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

// ---- Customer tab balloon
inline constexpr UINT IDS_CUSTOMER_TAB_NEW_NAME = 61100;  // "Neuer Kundenname"

// ---- Proxy password dialog
inline constexpr UINT IDS_OK = 60112;                    // "OK"

// ---- Customer tab strip and the information tab row
inline constexpr UINT IDS_TAB_CUSTOMER_NUMBER = 4708;    // "Kunde %d"
inline constexpr UINT IDS_TAB_MENU_NEW_CUSTOMER = 4709;  // "Neuer Kunde"
inline constexpr UINT IDS_TAB_MENU_CLOSE = 4710;         // "Schließen"
inline constexpr UINT IDS_TAB_MENU_RENAME = 4712;        // "Umbenennen"
inline constexpr UINT IDS_TAB_MENU_CANCEL = 4098;        // "Abbrechen"
inline constexpr UINT IDS_INFO_TAB_NEWS = 4311;          // "News"

// ---- hotline dialog and name dialog
inline constexpr UINT IDS_NAME_BOOKING_NUMBER_PROMPT = 4127;  // "Bitte geben Sie eine Buchungsnummer ein:"
inline constexpr UINT IDS_NAME_BOOKING_NUMBER_TITLE = 4128;   // "Buchungsdaten holen"
inline constexpr UINT IDS_HOTLINE_TITLE = 61020;              // "Service-Hotline"
inline constexpr UINT IDS_HOTLINE_TEXT = 61021;  // "Für alle Fragen rund um das Velmora\nwenden Sie sich bitt..."
inline constexpr UINT IDS_NAME_TITLE = 61022;    // "Neues Projekt anlegen"
inline constexpr UINT IDS_NAME_PROMPT = 61023;   // "Bitte geben Sie eine Kundenbezeichnung ein: "

// --- booking hand-overs ----------------------------------------------------------------------------
inline constexpr UINT IDS_CUSTOMER_DATA_TITLE = 5192;   // "Kundendaten"

// ---- grid view: header buttons and the tabs of the panel area
inline constexpr UINT IDS_INFO_TAB_USP = 4864;              // "Inklusivleistungen"

// --- vacancy list, its price balloon and the vacancy information balloon ----------------------
inline constexpr UINT IDS_VAKANZ_MENU_FLIGHT_FORM = 4917;  // "Linienflug Buchungsmaske"
// The product comparison.
inline constexpr UINT IDS_COMPARISON_CLOSE = 4689;  // "Schließen"
inline constexpr UINT IDS_COMPARISON_TRANSFER = 4720;  // "Übertragen"
inline constexpr UINT IDS_COMPARISON_TRIP_PAGE = 4907;  // "Paginar vorbereiten"
inline constexpr UINT IDS_COMPARISON_TRIP_PAGE_INFO = 10662;  // "Paginar?"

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

// ---- One-way flights grid
inline constexpr UINT IDS_PLUGIN_LOADED = 62700;  // "Erfolgreich geladen."
inline constexpr UINT IDS_PLUGIN_VIEW_MISSING = 62701;  // "Fehler beim Erstellen der View.\n..."
inline constexpr UINT IDS_PLUGIN_STARTING = 62704;  // "Das Buchungsformular wird geladen ..."
inline constexpr UINT IDS_PLUGIN_ENDED = 62705;  // "Das Buchungsformular wurde unerwartet beendet. ..."
inline constexpr UINT IDS_PLUGIN_FORM_NAME = 62706;  // "Buchungsformular"

// --- the offer frame's transfer bar ----------------------------------------------------------------
inline constexpr UINT IDS_POPUP_BAR_BOOKING_MASK = 4908;  // "Buchungsmaske"
inline constexpr UINT IDS_POPUP_BAR_NO_TRIP_PAGE = 4964;  // "Keine Paginar mit diesem Veranstalter möglich."
inline constexpr UINT IDS_POPUP_BAR_TAMSEL_MASK = 63000;  // "Tamsel Mask"
// "Bitte wählen Sie aus, wohin das Angebot übertragen werden soll."
inline constexpr UINT IDS_POPUP_NO_TARGET = 63001;
// "Die Seite hat kein gültiges Angebot übergeben. Es wurde nichts übertragen."
inline constexpr UINT IDS_POPUP_INVALID_OFFER = 63002;

// --- a page of a browser view that could not be loaded -------------------------------------------
inline constexpr UINT IDS_PAGE_LOAD_TITLE = 68520;           // "Die Seite konnte nicht geladen werden"
inline constexpr UINT IDS_PAGE_LOAD_HOST_NOT_FOUND = 68521;  // "Der Server %s ist nicht bekannt. ..."
inline constexpr UINT IDS_PAGE_LOAD_REFUSED = 68522;         // "Der Server %s hat die Verbindung abgelehnt."
inline constexpr UINT IDS_PAGE_LOAD_TIMED_OUT = 68523;       // "Der Server %s hat nicht rechtzeitig geantwortet."
inline constexpr UINT IDS_PAGE_LOAD_HTTP_ERROR = 68524;      // "Der Server %s meldet einen Fehler (HTTP %d)."
inline constexpr UINT IDS_PAGE_LOAD_FAILED = 68525;          // "Die Verbindung zum Server %s ist fehlgeschlagen."
inline constexpr UINT IDS_PAGE_LOAD_ADDRESS = 68526;         // "Adresse: %s"
inline constexpr UINT IDS_PAGE_LOAD_RETRY_HINT = 68527;      // "Bitte versuchen Sie es später noch einmal."

// --- web tabs of the login -----------------------------------------------------------------------
inline constexpr UINT IDS_POPUP_JS_CALL_FAILED = 68751;  // "Js function call failed: GETVELMOVACANCYDATA"
inline constexpr UINT IDS_TABBAR_SETTINGS_NAME = 68790;  // "Einstellungen" (the gear, to a screen reader)
