/*
 * Builds the plug-in's own pages in memory as complete documents, without loading a file.
 * PageDocument picks title and content by page code, and Document puts both into one shared frame
 * of styles and a centring table. The frame declares UTF-8, so the umlauts in the literals must be
 * compiled as UTF-8 too.
 */
#include "plugin/AerofolioPages.h"

namespace aerofolio {

namespace {

// Title and content go in unescaped, so both must already be valid markup: an ampersand has to
// come as an entity.
std::string Document(const char* title, const std::string& content)
{
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
                       "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">\n"
                       "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head>"
                       "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\" /><title>") +
        title +
        "</title><style type=\"text/css\">"
        "body{margin:0;padding:0;background:#ffffff;font-family:Verdana,Arial,sans-serif;font-size:12px;"
        "-webkit-user-select:none;user-select:none;}"
        "table{width:100%;height:500px;border-collapse:collapse;}td{text-align:center;vertical-align:middle;}"
        "h1{font-size:16px;}</style></head>"
        "<body oncontextmenu=\"return false\" onselectstart=\"return false\" ondragstart=\"return false\">"
        "<table><tr><td>" +
        content + "</td></tr></table></body></html>";
}

}  // namespace

std::string PageDocument(EPage page)
{
    switch (page) {
    case EPage::Loading:
        return Document("AerofolioInfo", "<h1>Flugformular wird geladen ...</h1>");
    case EPage::ClientError:
        return Document("AerofolioClientError",
            "<h1>Client-Fehler</h1><p>Bitte überprüfen sie ob die aktuellste Version des Flugformulars "
            "installiert ist.</p>");
    case EPage::ServerError:
        return Document("AerofolioServerError",
            "<h1>Server-Fehler</h1><p>Bitte starten sie VR neu sollte der Fehler weiterhin auftreten wenden sie "
            "sich bitte an den KL Support.</p>");
    // Shares its title with the server error page, so the title alone does not tell the two apart.
    case EPage::NoToken:
        return Document("AerofolioServerError",
            "<h1>Fehler: Keine TerminalID hinterlegt</h1>"
            "<p>Dieser Rechner wurde als eines unserer eigenen Systeme erkannt, das sich mit einem Kunden-Login "
            "anmeldet. Für das Flugformular wird deshalb keine TerminalID übertragen.</p>"
            "<p>Sollte diese Meldung fälschlicher weise bei Ihnen erscheinen wenden Sie sich bitten an den "
            "Support</p><p>Ihr Entwicklungsteam</p>");
    }
    // Reached only by a value outside the enumeration, such as 1001, which gives an empty page.
    // With no default case, a compiler can warn about an enumerator that was left out.
    return Document("AerofolioInfo", "");
}

}  // namespace aerofolio
