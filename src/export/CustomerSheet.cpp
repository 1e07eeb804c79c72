/*
 * Fills the customer template field by field and returns the finished RTF. Labels come from the
 * string tables and values straight from the record, and no state outlives the call.
 */
#include "export/CustomerSheet.h"

#include "common/AppStrings.h"
#include "export/ExportStringIds.h"
#include "export/RtfTemplate.h"

std::string CustomerSheetRtf(const CODR_Customer& customer)
{
    CRtfTemplate sheet(CRtfTemplate::kCustomerSheet);
    // The labels first, so that no customer value is taken for a label's placeholder.
    sheet.SetField(L"PhoneLabel", LoadAppText(IDS_CUSTOMER_DATA_PHONE));
    sheet.SetField(L"MobileLabel", LoadAppText(IDS_CUSTOMER_DATA_MOBILE));
    sheet.SetField(L"EMailLabel", LoadAppText(IDS_CUSTOMER_DATA_EMAIL));
    // Each value goes in even when it is empty; a new placeholder in the template needs its own
    // call here.
    sheet.SetField(L"LastName", customer.m_strLastName);
    sheet.SetField(L"FirstName", customer.m_strFirstName);
    sheet.SetField(L"Street", customer.m_strStreet);
    sheet.SetField(L"ZipCode", customer.m_strZipCode);
    sheet.SetField(L"Location", customer.m_strLocation);
    sheet.SetField(L"Telephone", customer.m_strTelephone);
    sheet.SetField(L"EMail", customer.m_strEMail);
    sheet.SetField(L"MobilePhone", customer.m_strMobilePhone);
    return sheet.Text();
}
