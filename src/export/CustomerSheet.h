#pragma once

// The sheet of a handed-over customer as the customer dialogs show it: name, address, phone,
// mobile and e-mail, as the RTF of CRtfTemplate::kCustomerSheet with the labels of the
// interface language.

#include <string>

#include "net/ODR_Customer.h"

std::string CustomerSheetRtf(const CODR_Customer& customer);
