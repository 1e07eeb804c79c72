#pragma once

// The ids of the texts in the string tables res/strings/{de,en,fr,pl,nl}.txt that the lower
// libraries use or that several subsystems share. Code passes these names to LoadAppString, never
// a bare number. The German text is quoted beside each id.
//
// An id lives in the header of the lowest subsystem that uses it (`<subsystem>/<Subsystem>StringIds.h`),
// so that a new text rebuilds that subsystem only. The StringIds test reads every such header and
// fails on two names for one id and on an id that one of the five tables lacks.

#include "platform/WinTypes.h"

// --- start switches ------------------------------------------------------------------------------
// "SEARCHENGINE FEHLER:\n\nINI hat die Schalter 'LOCALBOOKING' und 'SEARCHTESTBOOKING' ..."
inline constexpr UINT IDS_SEARCHENGINE_CONFLICT = 60120;

// --- date input ----------------------------------------------------------------------------------
// "Bitte überprüfen Sie den Reisezeitraum \nEingabeformat: TTMMJJ"
inline constexpr UINT IDS_DATE_INPUT_FORMAT = 4574;

// --- login sequence: status lines and refusals ---------------------------------------------------
inline constexpr UINT IDS_LOGIN_NO_CONNECTION = 4443;           // "Fehler! Verbindungsaufbau nicht möglich."

// --- login sequence: what ended a step (our own texts); 60301-60304 and 4443 are also the texts
// of every failed request and unreadable answer (common/RequestFailure.h: result grids, ServiceCenter)
inline constexpr UINT IDS_LOGIN_SERVER_ERROR = 60301;       // "Fehler! Der Server meldet einen Fehler (HTTP %d)."
inline constexpr UINT IDS_LOGIN_UNREADABLE_ANSWER = 60302;  // "Fehler! Die Antwort des Servers ist nicht lesbar."
inline constexpr UINT IDS_LOGIN_NO_ANSWER = 60303;          // "Fehler! Der Server hat nicht rechtzeitig geantwortet."
inline constexpr UINT IDS_LOGIN_CONNECTION_LOST = 60304;    // "Fehler! Die Verbindung zum Server wurde unterbrochen."

// ---- Starter
inline constexpr UINT IDS_STARTER_PROGRAM_MISSING = 9601;       // "… kann nicht mehr gestartet werden."
inline constexpr UINT IDS_STARTER_UPDATE_FAILED = 9602;         // "… ein unerwarteter Fehler …"
inline constexpr UINT IDS_STARTER_PROGRAM_NOT_REPLACED = 9603;  // "… ist ein Fehler aufgetreten. …"
inline constexpr UINT IDS_STARTER_INVALID_PATH = 9604;          // "Ungültiger Installationspfad."

// ---- Travel types of the search bars
inline constexpr UINT IDS_TRAVELTYPE_LASTMINUTE = 61201;  // "Last Minute"
inline constexpr UINT IDS_TRAVELTYPE_PACKAGE = 61202;  // "Pauschal"
inline constexpr UINT IDS_TRAVELTYPE_FLIGHT_ONLY = 61206;  // "Nur Flug"

// --- booking hand-overs ----------------------------------------------------------------------------
inline constexpr UINT IDS_CUSTOMER_DATA_CHOICE = 5193;  // "Übernehmen in:"

// --- result grids: regions grid, set grid, messages of the result pages --------------------------
inline constexpr UINT IDS_SERVER_CONNECTION_RETRY = 4706;  // "Es konnte keine Verbindung zum Server aufgebaut werden. Bitte versuchen Sie es erneut."

// ---- hotels grid: context menu, colour groups, cell tooltips and balloons
inline constexpr UINT IDS_HOTELGRID_RATING_TITLE = 10256;  // "Hotelbewertung"
inline constexpr UINT IDS_HOTELGRID_RATING_SAMPLE = 10257;  // "Beispiel: Die vollständige Hotelbewertung ist mit Ihrem Zugang nicht freigeschaltet."
inline constexpr UINT IDS_HOTELGRID_RATING_SCORE = 10258;  // "Bewertung: %s von 100"

// ---- One-way flights grid
inline constexpr UINT IDS_PLUGIN_CREATE_FAILED = 62702;  // "Erstellen fehlgeschlagen (#%u)."

// --- reservation-system export: target captions, the export's messages ------------------------
inline constexpr UINT IDS_EXPORT_SELLING_PLATFORM_NO_VERSION = 5119;  // "Wir konnten die Versionsinformationen der Amadeus Selling Platform ..."

// --- car rental -------------------------------------------------------------------------------
inline constexpr UINT IDS_CAR_RENTAL_SEARCHING = 64014;         // "Holiday Auto wird angefragt ..."

// --- message boxes: the button captions --------------------------------------------------------
inline constexpr UINT IDS_BUTTON_YES = 68600;     // "&Ja"
inline constexpr UINT IDS_BUTTON_NO = 68601;      // "&Nein"
inline constexpr UINT IDS_BUTTON_OK = 68602;      // "OK"
inline constexpr UINT IDS_BUTTON_CANCEL = 68603;  // "Abbrechen"
