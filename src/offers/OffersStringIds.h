#pragma once

// The ids of the texts of the offer windows: comparisons, vacancy list, administration in the string tables
// res/strings/{de,en,fr,pl,nl}.txt; the ids several subsystems share are in common/StringIds.h.
// The German text is quoted beside each id.

#include "platform/WinTypes.h"

// --- offer info balloon: caption, notice and the labels of its lines -----------------------------
inline constexpr UINT IDS_ROOM_CODE_PROGRAMME = 4796;  // "LP"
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

// --- vacancy and price check of an offer: why it failed -----------------------------------------
inline constexpr UINT IDS_VACANCY_CHECK_NOT_STARTED = 10350;  // "Die Vakanzprüfung konnte nicht gestartet werden."
inline constexpr UINT IDS_VACANCY_CHECK_BAD_DATE = 10351;  // "Das Reisedatum des Angebots ist ungültig: %s"
inline constexpr UINT IDS_VACANCY_CHECK_NO_ANSWER = 10352;  // "Der Vakanzdienst antwortet nicht (Fehler %u)."
inline constexpr UINT IDS_VACANCY_CHECK_BAD_ANSWER = 10353;  // "Die Antwort des Vakanzdienstes ist unlesbar."

// --- product comparison: what each price of a product is ----------------------------------------
inline constexpr UINT IDS_COMPARISON_PRICE_PER_PERSON = 10354;  // "%s p.P."
inline constexpr UINT IDS_COMPARISON_TOTAL_PRICE = 10355;  // "%s Gesamtpreis"
inline constexpr UINT IDS_COMPARISON_TOTAL_ON_REQUEST = 10356;  // "%s - Auf Anfrage"
inline constexpr UINT IDS_COMPARISON_BOOKED_OUT = 10357;  // "X ausgebucht"

// ---- quit dialog
inline constexpr UINT IDS_QUIT_QUESTION = 4462;  // "Möchten Sie diese %APPLICATIONNAME%-Sitzung wirklich been..."
inline constexpr UINT IDS_QUIT_RESTORE_OFFERS = 5096;  // "ServiceCenter Angebote beim Neustart von %APPLICATIONNAME..."

// ---- Main window: web workspaces
inline constexpr UINT IDS_RENTAL_CAR_TAB = 4536;      // "Mietwagen"

// ---- hotels grid: context menu, colour groups, cell tooltips and balloons
inline constexpr UINT IDS_SC_REMOVE_ALL_TITLE = 4131;  // "Alle vorgemerkten Angebote werden gelöscht…"
inline constexpr UINT IDS_SC_FETCHING_OFFERS = 4133;  // "Angebotsdaten werden ermittelt."
inline constexpr UINT IDS_SC_TIP_UNCHECKED = 4134;  // "Das Angebot konnte nicht auf vakanz geprüft werden."
inline constexpr UINT IDS_SC_TIP_NOT_FREE = 4137;  // "Das Angebot ist nicht mehr frei."
inline constexpr UINT IDS_SC_TIP_FREE = 4140;  // "Das Angebot ist noch frei."
inline constexpr UINT IDS_SC_TRANSFER_COUNT_ONE = 4146;  // "%d von %d Angebot wird übergeben"
inline constexpr UINT IDS_SC_TRANSFER_COUNT = 4147;  // "%d von %d Angeboten werden übergeben"
inline constexpr UINT IDS_SC_BEING_CHECKED = 4148;  // "   ... wird geprüft"
inline constexpr UINT IDS_SC_OK = 4625;  // "OK"
inline constexpr UINT IDS_SC_TRANSFER_TITLE = 10460;  // "Datenübertragung ins ServiceCenter"

// ---- offers grid: columns, status and remark texts, header filters, row menu
inline constexpr UINT IDS_OFFER_CHILD_REDUCTION_ABBR = 4275;  // "KE"
inline constexpr UINT IDS_OFFER_EARLY_BOOKING_ABBR = 4266;  // "FB"
inline constexpr UINT IDS_OFFER_RENTAL_CAR_ABBR = 4279;  // "MW"
inline constexpr UINT IDS_OFFER_SERVICES_ABBR = 4295;  // "ZL"
inline constexpr UINT IDS_OFFER_TYPE_CHARTER_ABBR = 4677;  // "C"
inline constexpr UINT IDS_OFFER_TYPE_HOTEL_ABBR = 4681;  // "E"
inline constexpr UINT IDS_OFFER_TYPE_HOLIDAY_HOME_ABBR = 4679;  // "FH"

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
inline constexpr UINT IDS_PRICE_BALLOON_DIFFERENCE = 4961;  // "Diff. zum Basisangebot"
inline constexpr UINT IDS_VAKANZ_COL_DESTINATION = 5126;  // "Ziel"
inline constexpr UINT IDS_COMPARISON_CHECK_MORE = 4859;  // "weitere Angebote prüfen"
inline constexpr UINT IDS_COMPARISON_TARGET_SERVICECENTER = 10660;  // "ServiceCenter"
inline constexpr UINT IDS_COMPARISON_TARGET_BOOKING_MASK = 10661;  // "Buchungsmaske"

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

// --- reservation-system export: target captions, the export's messages ------------------------
inline constexpr UINT IDS_SC_TRANSFERRED = 62052;  // "Ins ServiceCenter übertragen: %s – Angebote im ServiceCenter: %d."
inline constexpr UINT IDS_SC_NOTHING_TICKED = 62053;  // "Kein Angebot ist angekreuzt: Es wurde nichts ins ServiceCenter übertragen."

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

// --- web tabs of the login -----------------------------------------------------------------------
// Price comparison and offer frames, 68750 to 68769.
inline constexpr UINT IDS_PRICE_COMPARISON_EXPORT_TAMSEL_MASK = 68750;  // "Tamsel Maske"
