// The test server's mask document for an offer handed over to the booking mask: each field
// comes from the export request's own values, a value the request lacks leaves its element out,
// and text goes out escaped, beyond ASCII as character references.
#include "server/BookingMaskDocument.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One request with the pieces its document must and must not contain.
struct SCase
{
    const char* what;
    // A multimap sorted by name, so the order in which a case lists its values does not reach the
    // document.
    httplib::Params request;
    std::vector<std::string> present;
    std::vector<std::string> absent;
};

TEST(BookingMaskDocument, FieldsComeFromTheRequestAlone)
{
    // The times are seconds since 1970, written as day, month and year: 1814434200 is 1 July 2027,
    // hence 010727, and 604800 seconds later is 080727. A return only 86400 seconds after the
    // departure is left out. The service PMI2123 joins the destination with the last four digits
    // of IFF 1002123. Ports 654, 652 and 653 become PAUS, FLUG and HOTL, while 699 has no word and
    // goes out as it is. The bytes C3 96 are U+00D6, hence the reference 214.
    const SCase cases[] = {
        {"a package",
            {{"Buchungs_ID", "40212301"}, {"veranstalter", "TUI"}, {"port", "654"}, {"personen", "25;25;8"},
                {"OfferDestination", "PMI"}, {"IFF", "1002123"}, {"termin", "1814434200"},
                {"ruecktermin", "1815039000"}},
            {"<SystemHeader><KLBUCHID>40212301</KLBUCHID></SystemHeader>", "<Action>BA</Action>",
                "<TourOperator>TUI</TourOperator>", "<TravelType>PAUS</TravelType>",
                "<NumberOfPersons>3</NumberOfPersons>",
                "<ServicesBlock><Data><Row><Request>H</Request><Service>PMI2123</Service><Count>3</Count>"
                "<DateOfDeparture>010727</DateOfDeparture><DateOfReturn>080727</DateOfReturn></Row></Data>"
                "</ServicesBlock>",
                "<PersonBlock><Data><Row><Age>25</Age></Row><Row><Age>25</Age></Row><Row><Age>8</Age></Row></Data>"
                "</PersonBlock>"},
            {}},
        {"a flight: the destination is the service",
            {{"veranstalter", "CQ"}, {"port", "652"}, {"OfferDestination", "AYT"}, {"IFF", "1002123"}},
            {"<TravelType>FLUG</TravelType>", "<Request>F</Request><Service>AYT</Service>"},
            {"<SystemHeader>", "<NumberOfPersons>", "<PersonBlock>", "<Count>", "<DateOfDeparture>"}},
        {"the offers grid's one-day window names no return",
            {{"veranstalter", "AABT5"}, {"termin", "1814434200"}, {"ruecktermin", "1814520600"}},
            {"<TourOperator>AABT5</TourOperator>", "<DateOfDeparture>010727</DateOfDeparture>"}, {"<DateOfReturn>"}},
        {"unreadable dates are left out",
            {{"veranstalter", "FTI"}, {"termin", "morgen"}, {"ruecktermin", "-5"}, {"port", "653"}},
            {"<TravelType>HOTL</TravelType>"}, {"<DateOfDeparture>", "<DateOfReturn>"}},
        {"text is escaped", {{"veranstalter", "R\xC3\x96M<&>"}, {"port", "699"}},
            {"<TourOperator>R&#214;M&lt;&amp;&gt;</TourOperator>", "<TravelType>699</TravelType>"}, {}},
    };
    for (const SCase& test : cases) {
        const std::string document = CBookingMaskDocument::ForExport(test.request);
        // Searching backwards from position 0 can only match at the start, so this demands that
        // the document begins with the declaration.
        EXPECT_EQ(document.rfind(CBookingMaskDocument::kDeclaration, 0), 0u) << test.what;
        for (const std::string& piece : test.present)
            EXPECT_NE(document.find(piece), std::string::npos) << test.what << ": " << piece << "\n" << document;
        // The pieces are opening tags, so an element that is present but empty fails as well.
        for (const std::string& piece : test.absent)
            EXPECT_EQ(document.find(piece), std::string::npos) << test.what << ": " << piece << "\n" << document;
    }
}

}  // namespace
