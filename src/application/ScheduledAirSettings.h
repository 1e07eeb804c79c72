#pragma once

// How scheduled-flight prices are shown: on the screen (vacancy window and booking form) and on
// the printed travel confirmation, each either the total only or every price component. Kept
// in the profile ("USERS\<user>": "SAIR_Vacancy_PriceDisplay", "SAIR_BookingForm_PriceDisplay",
// "SAIR_BookingForm_PriceInvoice", 1 = all components, the default).

#include "platform/CString.h"

class CScheduledAirSettings
{
public:
    bool screenDetails = true;
    bool confirmationDetails = true;

    static CScheduledAirSettings Load(const CString& userName);
    // The screen choice goes to both screen values. False when the profile refused a value.
    bool Save(const CString& userName) const;
};
