#include "search/TravelTypeDisplayFlags.h"

#include "search/SearchBarIds.h"

int CTravelTypeDisplayFlags::ForCode(int code)
{
    using F = CTravelTypeDisplayFlags;
    constexpr int package = F::HotelCount | F::FlightPart | F::DestinationAirport | F::Stars | F::Transfer |
        F::SeaView | F::Room | F::MealPlan | F::TravelType;
    switch (code) {
    case TravelCode::Charter:
        return F::FlightPart | F::DestinationAirport | F::Stars | F::ReturnDate | F::TravelType;
    case TravelCode::HotelOnly:
        // No flight: no airports, no transfer. The distance column is shown only by a search
        // that names a place to measure from (the hotels grid's own rule).
        return F::HotelCount | F::Stars | F::SeaView | F::Room | F::MealPlan | F::TravelType;
    case TravelCode::HolidayHomes:
        // Objects have no stars and no meal plan; their "room" is the bedroom count.
        return F::HotelCount | F::Room | F::TravelType;
    case TravelCode::OneWay:
    case TravelCode::ScheduledFlight:
        return F::FlightPart | F::ReturnDate | F::TravelType;
    case TravelCode::CityTrips:
        // The city trips are a web page: no grid reads them.
        return 0;
    default:
        // 650, 651, 654 package and last minute, 657 cruise, 658 family.
        return package;
    }
}
