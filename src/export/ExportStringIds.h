#pragma once

// The ids of the texts of the booking hand-overs and the export windows in the string tables
// res/strings/{de,en,fr,pl,nl}.txt; the ids several subsystems share are in common/StringIds.h.
// The German text is quoted beside each id.

#include "platform/WinTypes.h"

// ---- Main window after the login
inline constexpr UINT IDS_TAB_SERVICECENTER = 4149;  // "ServiceCenter"

// --- booking mask --------------------------------------------------------------------------------
inline constexpr UINT IDS_MASK_ACTION = 4464;               // "Aktion"
inline constexpr UINT IDS_MASK_ADDITION = 4465;             // "Zusatz"
inline constexpr UINT IDS_MASK_AGENCY = 4466;               // "Agentur"
inline constexpr UINT IDS_MASK_AGE = 4467;                  // "Alter"
inline constexpr UINT IDS_MASK_REQUEST = 4468;              // "Anf"
inline constexpr UINT IDS_MASK_ADDRESS = 4469;              // "A"
inline constexpr UINT IDS_MASK_COUNT = 4470;                // "Anz"
inline constexpr UINT IDS_MASK_OCCUPANCY = 4471;            // "Bel"
inline constexpr UINT IDS_MASK_TO = 4472;                   // "Bis"
inline constexpr UINT IDS_MASK_PAGING = 4473;               // "Blättern"
inline constexpr UINT IDS_MASK_HIDE = 4474;                 // "Ausblenden"
inline constexpr UINT IDS_MASK_CLEAR = 4475;                // "Leeren"
inline constexpr UINT IDS_MASK_CLOSE = 4476;                // "Schließen"
inline constexpr UINT IDS_MASK_SEND = 4477;                 // "Senden"
inline constexpr UINT IDS_MASK_CONSULTANT = 4478;           // "Berater"
inline constexpr UINT IDS_MASK_CURRENCY = 4479;             // "Währung"
inline constexpr UINT IDS_MASK_EMAIL = 4480;                // "E-Mail"
inline constexpr UINT IDS_MASK_EXP = 4481;                  // "Exp."
inline constexpr UINT IDS_MASK_FIRST_NAME = 4482;           // "Vorname/Titel"
inline constexpr UINT IDS_MASK_TOTAL = 4483;                // "Gesamt"
inline constexpr UINT IDS_MASK_CUSTOMER_NO = 4484;          // "KdNr"
inline constexpr UINT IDS_MASK_LAST_NAME = 4485;            // "Name"
inline constexpr UINT IDS_MASK_SERVICE = 4486;              // "Leistung"
inline constexpr UINT IDS_MASK_MARK = 4487;                 // "M"
inline constexpr UINT IDS_MASK_RETURN_CODE = 4488;          // "Returncode"
inline constexpr UINT IDS_MASK_OPERATOR_MESSAGE = 4489;     // "VA"
inline constexpr UINT IDS_MASK_MULTI_FUNCTION = 4490;       // "MFZ"
inline constexpr UINT IDS_MASK_PERSONS = 4491;              // "Pers."
inline constexpr UINT IDS_MASK_POSITION = 4492;             // "Pos"
inline constexpr UINT IDS_MASK_PRICE = 4493;                // "Preis"
inline constexpr UINT IDS_MASK_PROCESS = 4494;              // "Vorgang"
inline constexpr UINT IDS_MASK_REMARK = 4495;               // "Bem."
inline constexpr UINT IDS_MASK_STREET = 4496;               // "Straße"
inline constexpr UINT IDS_MASK_STATUS = 4497;               // "St"
inline constexpr UINT IDS_MASK_TRAVELLER_NAME = 4498;       // "Name/Vorname/Titel"
inline constexpr UINT IDS_MASK_TRAVELLER = 4499;            // "TL"
inline constexpr UINT IDS_MASK_PHONE_FLAG = 4500;           // "Tel.-KD"
inline constexpr UINT IDS_MASK_PHONE = 4501;                // "Telefon"
inline constexpr UINT IDS_MASK_TOUR_OPERATOR = 4502;        // "Veranstalter"
inline constexpr UINT IDS_MASK_TRAVEL_TYPE = 4503;          // "Reiseart"
inline constexpr UINT IDS_MASK_UNDER = 4504;                // "Unter"
inline constexpr UINT IDS_MASK_V = 4505;                    // "V"
inline constexpr UINT IDS_MASK_FROM = 4506;                 // "Von"
inline constexpr UINT IDS_MASK_ASSIGNMENT = 4507;           // "Zuordnung"
inline constexpr UINT IDS_MASK_ZIP_CITY = 5101;             // "PLZ/Ort"
inline constexpr UINT IDS_MASK_ANSWER_EMPTY = 62200;        // "Das Buchungssystem hat eine leere Antwort geschickt."
inline constexpr UINT IDS_MASK_ANSWER_NOT_XML = 62201;      // "Die Antwort des Buchungssystems ist kein XML-Dokument."
inline constexpr UINT IDS_MASK_ANSWER_UNREADABLE = 62202;   // "Die Antwort des Buchungssystems ist nicht lesbar."
inline constexpr UINT IDS_MASK_GATEWAY_NOT_SET_UP = 62203;  // "Für die Buchungsmaske ist kein Zugang eingerichtet."
inline constexpr UINT IDS_MASK_SERVER_ERROR = 62204;   // "Das Buchungssystem hat mit einem Fehler geantwortet (%d)."
inline constexpr UINT IDS_MASK_ANSWER_CUT = 62205;     // "Die Antwort des Buchungssystems kam unvollständig an."
inline constexpr UINT IDS_MASK_ROW_INSERT = 62206;     // "Zeile einfügen"
inline constexpr UINT IDS_MASK_ROW_COPY = 62207;       // "Zeile kopieren"
inline constexpr UINT IDS_MASK_ROW_DELETE = 62208;     // "Zeile löschen"
inline constexpr UINT IDS_MASK_ROW_EMPTY = 62209;      // "Zeile leeren"
inline constexpr UINT IDS_MASK_FIELD_MISSING = 62210;  // "Bitte füllen Sie das Pflichtfeld „%s“ aus."
inline constexpr UINT IDS_MASK_NO_FREE_SERVICE_ROW =
    62290;  // "Die Buchungsmaske hat keine freie Leistungszeile mehr: ..."

// --- reservation-system export: target captions, the export's messages ------------------------
inline constexpr UINT IDS_EXPORT_SELLING_PLATFORM = 4105;       // "Amadeus Selling Platform"
inline constexpr UINT IDS_EXPORT_SELLING_PLATFORM_IRIS = 4106;  // "Amadeus Selling Platform - IRIS.plus"
inline constexpr UINT IDS_EXPORT_BUMA = 4124;                   // "Buma"
inline constexpr UINT IDS_EXPORT_AIROB = 4154;                  // "Airob"
inline constexpr UINT IDS_EXPORT_CETS = 4155;                   // "CETS"
inline constexpr UINT IDS_EXPORT_JACKPLUS = 4156;               // "Jack Plus"
inline constexpr UINT IDS_EXPORT_JACKPLUS_IRIS = 4157;          // "JackPlus - IRIS.plus"
inline constexpr UINT IDS_EXPORT_NO_CETS = 4158;              // "ERROR: Es wurde keine Installation von CETS gefunden."
inline constexpr UINT IDS_EXPORT_MERLIN_OFFICE = 4527;        // "Merlin-Office"
inline constexpr UINT IDS_EXPORT_MYSABRE_MERLIN = 4528;       // "MySabre+merlin"
inline constexpr UINT IDS_EXPORT_MYSABRE_MERLIN_IRIS = 4529;  // "MySabre+merlin - IRIS.plus"
inline constexpr UINT IDS_EXPORT_BUMA_FAILED = 4558;  // "Es ist ein Fehler aufgetreten beim Übertrag an die Buma."
inline constexpr UINT IDS_EXPORT_NO_CHANNEL =
    4561;  // "Es ist ein Fehler aufgetreten. Bitte klicken Sie auf Aktualisieren ..."
inline constexpr UINT IDS_EXPORT_CLIENT_NOT_RESPONDING = 4568;  // "Der MerlinX-Client antwortet nicht."
inline constexpr UINT IDS_EXPORT_PORT_OUT_OF_RANGE =
    4569;  // "ERROR: Der von Ihnen hinterlegte Port für den Export an Merlin-Web ..."
inline constexpr UINT IDS_EXPORT_SELLING_PLATFORM_START_FAILED =
    4589;  // "Fehler beim Initialisieren der Amadeus Selling Platform."
inline constexpr UINT IDS_EXPORT_SELLING_PLATFORM_UNAVAILABLE =
    4590;  // "Amadeus Selling Platform Schnittstelle nicht verfügbar."
inline constexpr UINT IDS_EXPORT_SELLING_PLATFORM_DATA_FAILED =
    4591;                                       // "Daten konnten nicht an Amadeus Selling Platform übertragen werden."
inline constexpr UINT IDS_EXPORT_BOSYS = 4856;  // "Bosys"
inline constexpr UINT IDS_EXPORT_BOSYS_IRIS = 4868;                // "Bosys - IRIS.plus"
inline constexpr UINT IDS_EXPORT_SYNCCESS_IRIS = 4869;             // "Synccess (Ziel) IRIS.plus"
inline constexpr UINT IDS_EXPORT_SABRE_SHOP_HOLIDAYS_IRIS = 4909;  // "Sabre Shop Holidays - IRIS.plus"
inline constexpr UINT IDS_EXPORT_SABRE_SHOP_HOLIDAYS = 4910;       // "Sabre Shop Holidays"
inline constexpr UINT IDS_EXPORT_CETS_IRIS = 4968;                 // "CETS - IRIS.plus"
inline constexpr UINT IDS_EXPORT_SELLING_PLATFORM_OUTDATED =
    5120;  // "Ihre Version der Amadeus Selling Platform ist nicht aktuell. Es kön..."
inline constexpr UINT IDS_EXPORT_PROFIPACK_REFUSED =
    62000;  // "Profipaktete werden in dieser Version nicht unterstützt."
inline constexpr UINT IDS_EXPORT_INTERNAL_ERROR =
    62001;  // "Beim Export ist ein interner Fehler aufgetreten. Bitte versuchen si..."
inline constexpr UINT IDS_EXPORT_CLIENT_UNAVAILABLE =
    62002;  // "Der Client dieses Reservierungssystems (%s) ist auf diesem Computer..."
inline constexpr UINT IDS_EXPORT_UNREPRESENTABLE =
    62003;  // "Das Angebot enthält Zeichen, die das Reservierungssystem nicht dars..."
inline constexpr UINT IDS_EXPORT_TIMEOUT =
    62004;  // "Der Client von %s hat nicht rechtzeitig geantwortet. Bitte prüfen S..."
inline constexpr UINT IDS_EXPORT_BUSY = 62005;  // "Ein Export läuft noch. Bitte warten Sie, bis er abgeschlossen ist."
inline constexpr UINT IDS_EXPORT_ACCESS_KEY_REFUSED =
    62006;  // "Access Key ungültig. Das Angebot wurde nicht übertragen."
inline constexpr UINT IDS_EXPORT_AUTOMATION_FAILED =
    62007;  // "Die Übergabe an das Reservierungssystem ist fehlgeschlagen: %s"
inline constexpr UINT IDS_EXPORT_JACKPLUS_FAILED = 62008;  // "JackPlus hat das Angebot nicht angenommen (%s)."
inline constexpr UINT IDS_EXPORT_EMPTY_REPLY =
    62009;  // "Der Server hat für %s keinen Datensatz geliefert. Bitte versuchen S..."
inline constexpr UINT IDS_EXPORT_FAILED_DETAIL = 62010;  // "Fehler:"
inline constexpr UINT IDS_EXPORT_RECORD_EMPTY_FIELDS =
    62011;  // "Der Server hat einen Datensatz mit leeren Feldern geliefert (%s)...."
inline constexpr UINT IDS_EXPORT_TARGET_HEADING = 62050;  // "Übergabe an %s:"
inline constexpr UINT IDS_EXPORT_DELIVERED = 62051;       // "Das Angebot wurde an %s übergeben."
inline constexpr UINT IDS_EXPORT_HOLIDAY_PORT_OUT_OF_RANGE =
    62054;  // "ERROR: Der von Ihnen hinterlegte Port für den Export an Sabre Shop Hol..."

// --- car rental -------------------------------------------------------------------------------
inline constexpr UINT IDS_CAR_RENTAL_NOT_REACHED = 4541;  // "Anfrage bei Holiday Auto scheitert."
inline constexpr UINT IDS_CAR_RENTAL_DATE_FORMAT =
    4542;  // "Bitte überprüfen Sie das Abflugdatum Eingabeformat: TTMMJJ"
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
inline constexpr UINT IDS_CAR_RENTAL_LEGEND_TEXT =
    64005;  // "aut Automatik a/c Klima cd CD-Radio dr Anz. Türen str Anz..."
inline constexpr UINT IDS_CAR_RENTAL_SETTINGS = 64006;      // "Einstellungen"
inline constexpr UINT IDS_CAR_RENTAL_START = 64007;         // "Anmiettag:"
inline constexpr UINT IDS_CAR_RENTAL_DAYS = 64008;          // "Dauer:"
inline constexpr UINT IDS_CAR_RENTAL_STATION = 64009;       // "Station:"
inline constexpr UINT IDS_CAR_RENTAL_SERVER_ERROR = 64010;  // "Holiday Auto antwortet mit einem Fehler (HTTP %d)."
inline constexpr UINT IDS_CAR_RENTAL_REFUSED = 64011;       // "Holiday Auto lehnt die Anfrage ab: %s"
inline constexpr UINT IDS_CAR_RENTAL_NO_CARS = 64012;  // "Holiday Auto bietet für diese Station und Zeit keine Wage..."
inline constexpr UINT IDS_CAR_RENTAL_NO_DATE = 64013;  // "Bitte geben Sie den Anmiettag ein."

// --- customer data ----------------------------------------------------------------------------
inline constexpr UINT IDS_CUSTOMER_DATA_CAPTION = 4835;    // "Neue Kundendaten"
inline constexpr UINT IDS_CUSTOMER_DATA_MIDOFFICE = 4836;  // "Daten aus dem Midoffice-System: %s"
inline constexpr UINT IDS_CUSTOMER_DATA_NUMBER = 4837;     // "Kundennummer: %s"
inline constexpr UINT IDS_CUSTOMER_DATA_GROUP = 4838;      // "Kundendaten:"
inline constexpr UINT IDS_CUSTOMER_DATA_PHONE = 64050;     // "Tel:"
inline constexpr UINT IDS_CUSTOMER_DATA_MOBILE = 64051;    // "Mobil:"
inline constexpr UINT IDS_CUSTOMER_DATA_EMAIL = 64052;     // "E-Mail:"
