// The scheduled-flight booking-form plug-in. velmain loads it from
// plugins/BookingView/ beside itself and binds its exported functions by name.
