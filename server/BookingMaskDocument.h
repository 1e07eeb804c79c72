#pragma once

// The documents that fill the terminal booking mask: "MerlinxResponse" text, declared
// ISO-8859-1, with every character beyond ASCII as a character reference, so that the bytes
// read the same in any code page.
//
// An offer handed over to the mask (export type 100, "crs=KL-Buchungsmaske") comes back as the
// mask filled from the export request's own values:
//   SystemHeader KLBUCHID       Buchungs_ID (the gateway gets it back with the agent's Send)
//   Action                      "BA" (a booking request: the agent only checks and sends)
//   TourOperator                veranstalter
//   TravelType                  the mask's code of port (651/654 PAUS, 652 FLUG, 653 HOTL,
//                               655 FEWO, 650/657 KREU; any other the code itself)
//   NumberOfPersons             how many ages personen lists ("25;25;8": 3)
//   service row 1               Request H (F for flights only), Service the destination
//                               airport OfferDestination and the hotel's number (IFF, last four
//                               digits), Count the persons, DateOfDeparture / DateOfReturn
//                               termin / ruecktermin (seconds since 1970) as DDMMYY in UTC;
//                               a ruecktermin at most a day after termin is the offers grid's
//                               search window, no return: DateOfReturn is then left out
//   person rows                 one per age of personen, the age in Age
// A value the request lacks leaves its field out; the whole document never carries anything the
// request did not.
//
// A booking loaded into the mask by its number (export request "action=9", "Datei -> Buchung
// anzeigen...") comes back as the demo world's booking of that number, Action "DI" (shown as
// booked); the world holds booking 4711 (a package for two adults to Palma, hotel 1001 of
// operator FTI, 01.07.-08.07.2027) and 4712 (a flight for one to Hurghada, 12.09.2027).
//
// The booking-mask gateway (MaskGatewayEndpoints) builds its answers from the same pieces.

#include <optional>
#include <string>
#include <vector>

#include <httplib.h>

class CBookingMaskDocument
{
public:
    static constexpr const char* kDeclaration = "<?xml version='1.0' encoding='ISO-8859-1'?>\r\n";

    // The mask filled with the offer of an export request's (decoded) parameters; each traveller
    // row carries its price of `travellerPrices` (one per traveller of "personen", else none).
    static std::string ForExport(const httplib::Params& request, const std::vector<int>& travellerPrices = {});
    // The mask filled with the demo world's booking of that number; nothing for a number the
    // world does not hold.
    static std::optional<std::string> ForStoredBooking(const std::string& bookingId);

    // Text for a document: markup escaped, everything beyond ASCII as a character reference.
    static std::string Escape(const std::wstring& text);
    // UTF-8 text (a request's decoded value) the same way.
    static std::string EscapeUtf8(const std::string& text);
    static std::string Element(const char* name, const std::string& text);
    // "<?xml ...?><MerlinxResponse>" header "<MERLIN>" merlin "</MERLIN>" extra "</MerlinxResponse>".
    static std::string Response(const std::string& header, const std::string& merlin, const std::string& extra = {});

    // The mask's travel-type code of a travel-type number ("654" -> "PAUS").
    static std::string TravelTypeCode(const std::string& port);
    // Seconds since 1970 as DDMMYY (UTC); empty for anything that is not a positive number.
    static std::string MaskDate(const std::string& seconds);
};
