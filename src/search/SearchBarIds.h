#pragma once

// Control ids of the search bars. They are the ids of the bar templates and serve as the wx
// window ids of the controls and as the keys of the bar's CSearchForm, so callers and tests find
// a control by its number.

namespace BarId {

// Travel-type radios and their labels (a click on a label acts as a click on its radio).
inline constexpr int RadioPackage = 2030;       // "Last Minute / Pauschal"
inline constexpr int RadioCityTrips = 2031;     // "Städtereisen"
inline constexpr int RadioCharter = 2032;       // "Nur Flug" / Charter
inline constexpr int RadioHotelOnly = 2033;     // "Nur Hotel"
inline constexpr int RadioHolidayHomes = 2034;  // "Ferienhäuser"
inline constexpr int RadioOneWay = 2035;
inline constexpr int RadioCruise = 2036;  // "Nur Cruise"
inline constexpr int RadioFamily = 2037;  // "FAMILY"
inline constexpr int LabelPackage = 2109;
inline constexpr int LabelCharter = 2110;
inline constexpr int LabelOneWay = 2111;
inline constexpr int LabelHotelOnly = 2112;
inline constexpr int LabelCityTrips = 2113;
inline constexpr int LabelHolidayHomes = 2114;
inline constexpr int LabelCruise = 2209;
inline constexpr int LabelFamily = 2324;
// The flight-only bar's sub-type radios and their labels.
inline constexpr int RadioFlightCharter = 2341;
inline constexpr int RadioFlightOneWay = 2342;
inline constexpr int RadioFlightScheduled = 2343;
inline constexpr int LabelFlightCharter = 2380;
inline constexpr int LabelFlightOneWay = 2381;
inline constexpr int LabelFlightScheduled = 2382;

// Commands of the bar.
inline constexpr int CmdLastMinute = 1008;
inline constexpr int CmdPackage = 1033;
inline constexpr int CmdReturnToMainFrame = 1015;

// Form fields.
inline constexpr int TourOperators = 1000;  // CKLEdit, notify id 5
inline constexpr int Adults = 1001;         // combo
inline constexpr int ClearInputs = 1012;    // "Eingaben leeren"
inline constexpr int SpecialOffers = 1013;  // check box: special offers only (sent with an export)
inline constexpr int SpinDateHin = 1019;
inline constexpr int SpinDateRue = 1020;
inline constexpr int AttributesActive = 1043;  // hidden check
inline constexpr int AttributesButton = 1044;
inline constexpr int Duration = 1078;
inline constexpr int Region = 1084;                  // destination-region combo
inline constexpr int LabelDepartureAirports = 1086;  // "Abflughafen/Plz:" / "Zielregion:"
inline constexpr int LabelDestAirports = 1087;
inline constexpr int LabelDateHin = 1088;  // "Frühester Hinflug:" / "Früheste Anreise:"
inline constexpr int Price = 1089;
inline constexpr int ChildAge1 = 2009;
inline constexpr int ChildAge2 = 2010;
inline constexpr int ChildAge3 = 2011;
inline constexpr int ChildAge4 = 2012;
inline constexpr int DepartureAirports = 2015;  // CKLEdit, notify id 3
inline constexpr int DestAirports = 2016;       // CKLEdit, notify id 4
inline constexpr int DateHin = 2017;
inline constexpr int DateRue = 2018;
inline constexpr int Room = 2020;
inline constexpr int HotelName = 2021;  // CKLEdit, notify id 1
inline constexpr int Board = 2022;
inline constexpr int FeatureFamily = 2024;    // "Familien"
inline constexpr int FeatureBeach = 2025;     // "Direkte Strandlage"
inline constexpr int FeatureSeaView = 2026;   // "Meerblick"
inline constexpr int FeatureWellness = 2027;  // "Wellness"
inline constexpr int WeekdayHin = 2039;       // weekday of the departure date
inline constexpr int WeekdayRue = 2040;
inline constexpr int LabelDateRue = 2064;  // "Spätester Rückflug:" / "Späteste Abreise:"
inline constexpr int LabelBoard = 2053;    // "Verpflegung:" / "Objektart:"
inline constexpr int LabelAdults = 2055;   // "Erwachsene:" / "Reisende:"
inline constexpr int LabelRoom = 2054;
inline constexpr int LabelChildAges = 2056;
inline constexpr int CalendarHin = 2104;
inline constexpr int CalendarRue = 2105;
inline constexpr int HotelCodeRadio = 2155;  // "Hotelcode"
inline constexpr int Place = 2156;           // CKLEdit, notify id 2
inline constexpr int LabelStars = 2158;
inline constexpr int LabelHotelName = 2159;
inline constexpr int LabelPlace = 2160;
inline constexpr int Stars = 2161;
inline constexpr int PriceLabel = 2183;
inline constexpr int FullTextSearch = 2202;  // "Volltextsuche"
inline constexpr int PacketMask = 2236;  // development instance
inline constexpr int Freestyle = 2239;
inline constexpr int LabelFreestyle = 2240;
inline constexpr int KidManipulation = 2241;
inline constexpr int LabelKidManipulation = 2242;
inline constexpr int LabelOperators = 2284;  // "VA:" / "Veranstalter:"
inline constexpr int ToggleXva = 2244;
inline constexpr int ToggleVaMix = 2245;
inline constexpr int OperatorModeButton = 2246;  // "W"
inline constexpr int OperatorSet1 = 2247;
inline constexpr int OperatorSet2 = 2248;
inline constexpr int OperatorSet3 = 2249;
inline constexpr int Transfer = 2250;
inline constexpr int LabelTransfer = 2251;
inline constexpr int DurationTo = 2335;      // template 352 only
inline constexpr int HotelTagButton = 2361;  // template 352 only
inline constexpr int HotelTag1 = 2362;
inline constexpr int HotelTag2 = 2363;
inline constexpr int HotelTag3 = 2364;
inline constexpr int HotelTag4 = 2365;
inline constexpr int TrainToFlight = 2386;  // "Zug zum Flug", template 352 only
inline constexpr int AgencyTags = 2393;
inline constexpr int ExtendedHotelSearch = 2401;  // "Hotelbewertung"

// Caption of the main bar's duration fields (no number of its own in the templates).
inline constexpr int LabelDuration = 3902;

// Notify ids of the type-ahead fields; also the drop-down modes that serve them.
inline constexpr int NotifyHotelName = 1;
inline constexpr int NotifyPlace = 2;
inline constexpr int NotifyDepartureAirports = 3;
inline constexpr int NotifyDestAirports = 4;
inline constexpr int NotifyTourOperators = 5;

}  // namespace BarId

// Travel-type codes ("port") of the search form.
namespace TravelCode {
inline constexpr int LastMinute = 650;
inline constexpr int Package = 651;
inline constexpr int Charter = 652;
inline constexpr int HotelOnly = 653;
inline constexpr int PackageAndLastMinute = 654;
inline constexpr int HolidayHomes = 655;
inline constexpr int Cruise = 657;
inline constexpr int Family = 658;
inline constexpr int OneWay = 666;
inline constexpr int ScheduledFlight = 667;
inline constexpr int CityTrips = 777;
}  // namespace TravelCode
