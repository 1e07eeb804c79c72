#pragma once

// The columns of the offers grid (grid kind 2): 0 booking id (hidden key), 1 availability
// letters, 2 tour operator, 3 travel type, 4 weekday, 5 departure date, 6 return date, 7 days,
// 8 departure airport, 9 destination airport, 10 room text, 11 meal plan, 12 sea view,
// 13 remarks, 14 price, 15 offer type, 16 transfer, 17 promotion, 18 percent; never shown: 19 to
// 31, the values the menu, the records and the follow-on requests read.

namespace OfferCol {
constexpr int BookingId = 0;
constexpr int Status = 1;
constexpr int Operator = 2;
constexpr int OfferKind = 3;
constexpr int Weekday = 4;
constexpr int Date = 5;
constexpr int ReturnDate = 6;
constexpr int Days = 7;
constexpr int From = 8;
constexpr int To = 9;
constexpr int Room = 10;
constexpr int Board = 11;
constexpr int SeaView = 12;
constexpr int Remarks = 13;
constexpr int Price = 14;
constexpr int OfferType = 15;
constexpr int Transfer = 16;
constexpr int Promotion = 17;
constexpr int Percent = 18;
constexpr int DepartureSeconds = 19;
constexpr int RoomCode = 20;
constexpr int Services = 21;
constexpr int HotelCode = 22;
constexpr int TravelTypeCode = 23;
constexpr int ProgramType = 24;
constexpr int BookingCode = 25;
constexpr int PlainPrice = 26;
constexpr int ServiceFlags = 27;
constexpr int OperatorSent = 28;
constexpr int Number = 29;
constexpr int Emphasis = 30;
constexpr int RoomBits = 31;
constexpr int Last = 31;
}  // namespace OfferCol
