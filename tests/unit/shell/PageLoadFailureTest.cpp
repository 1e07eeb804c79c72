// The page a browser view shows for a page that could not be loaded: the reason and the address
// in the agent's language, the address without what could carry a secret, every text escaped,
// and a log line that names the target the same way.
#include "shell/PageLoadFailure.h"

#include <gtest/gtest.h>

#include <string>

#include "common/AppStrings.h"
#include "platform/CodePage.h"
#include "support/ShippedStrings.h"

namespace {

using EReason = CPageLoadFailure::EReason;

using vel::test::ShippedStrings;

struct SFailureCase
{
    const char* name;
    AppLanguage language;
    EReason reason;
    const wchar_t* url;
    unsigned status;
    const char* lang;        // the document's language
    const char* reasonText;  // the reason as the agent reads it
    const char* target;      // the address shown and logged
    const char* logReason;   // in the log line's brackets
};

TEST(PageLoadFailure, TheDocumentNamesReasonAndAddressInTheAgentsLanguage)
{
    const SFailureCase cases[] = {
        {"unknown host, German", AppLanguage::German, EReason::HostNotFound,
            L"http://booking.velmora.example/vr_settings/public?SID=geheim", 0, "de",
            "Der Server booking.velmora.example ist nicht bekannt.",
            "http://booking.velmora.example/vr_settings/public", "host not found"},
        {"refused, English", AppLanguage::English, EReason::Refused, L"http://127.0.0.1:9/dmc/?SID=geheim", 0, "en",
            "The server 127.0.0.1:9 refused the connection.", "http://127.0.0.1:9/dmc/", "connection refused"},
        {"time-out, French", AppLanguage::French, EReason::TimedOut, L"https://app.velmora.example/", 0, "fr",
            "Le serveur app.velmora.example n&#39;a pas répondu à temps.", "https://app.velmora.example/",
            "no answer in time"},
        {"HTTP error, Polish", AppLanguage::Polish, EReason::HttpError, L"https://user:pass@host.example:8443/a#b", 503,
            "pl", "Serwer host.example:8443 zgłasza błąd (HTTP 503).", "https://host.example:8443/a", "HTTP 503"},
        {"other, Dutch", AppLanguage::Dutch, EReason::Other, L"http://[::1]:8080/x?y=1", 0, "nl",
            "De verbinding met de server [::1]:8080 is mislukt.", "http://[::1]:8080/x", "connection failed"},
    };
    for (const SFailureCase& test : cases) {
        SCOPED_TRACE(test.name);
        const ShippedStrings strings(test.language);
        const CPageLoadFailure failure(test.reason, test.url, test.status);
        const std::string document = failure.Document();
        EXPECT_EQ(document.rfind(std::string("<!DOCTYPE html>\n<html lang=\"") + test.lang + "\">", 0), 0u) << document;
        EXPECT_NE(document.find(test.reasonText), std::string::npos) << document;
        EXPECT_NE(document.find(std::string(test.target) + "</p>"), std::string::npos) << document;
        EXPECT_EQ(document.find("geheim"), std::string::npos) << "a query may carry the session";
        EXPECT_EQ(document.find("pass"), std::string::npos) << "the user part may carry a password";
        EXPECT_EQ(document.find("%s"), std::string::npos) << document;

        const std::string line = WideToUtf8(failure.LogLine().Std());
        EXPECT_EQ(line, std::string("Page not loaded (") + test.logReason + "): " + test.target);
    }
}

TEST(PageLoadFailure, AnAddressThatIsNoUrlIsShownEscapedWithoutItsQuery)
{
    const ShippedStrings strings(AppLanguage::German);
    const CPageLoadFailure failure(EReason::Other, L"<script>alert(1)</script> x?SID=geheim");
    EXPECT_EQ(failure.Target(), CString(L"<script>alert(1)</script> x"));
    const std::string document = failure.Document();
    EXPECT_EQ(document.find("<script>"), std::string::npos) << document;
    EXPECT_NE(document.find("&lt;script&gt;alert(1)&lt;/script&gt; x"), std::string::npos) << document;
    EXPECT_EQ(document.find("geheim"), std::string::npos);
    // Every text of the page comes from the table: a missing one would leave an empty heading.
    EXPECT_NE(document.find("<title>Die Seite konnte nicht geladen werden</title>"), std::string::npos);
    EXPECT_NE(document.find("Service-Hotline"), std::string::npos);
}

}  // namespace
