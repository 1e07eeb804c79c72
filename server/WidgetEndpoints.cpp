/*
 * Answers a GET for the widgets document with a data file fetched at each request, after writing
 * the server's own base URL over its placeholder, or with a 404 when there is no such file.
 */
#include "server/WidgetEndpoints.h"

#include <string>

#include "server/TestServer.h"

void RegisterWidgetEndpoints(CTestServer& server)
{
    server.OnGet("/vr-scripts/pages/widgets.php", [&server](const httplib::Request&, httplib::Response& response) {
        std::optional<std::string> text = server.ReadDataFile("widgets/widgets.xml");
        if (!text) {
            response.status = 404;
            response.set_content("no widgets document\n", "text/plain; charset=utf-8");
            return;
        }
        static const std::string kBase = "%TESTSERVER_BASE%";
        const std::string base = server.BaseUrl();
        // The search resumes behind the inserted URL, so a base that itself contained the
        // placeholder could not keep the loop running.
        for (std::size_t at = text->find(kBase); at != std::string::npos; at = text->find(kBase, at + base.size()))
            text->replace(at, kBase.size(), base);
        response.set_content(*text, "text/xml; charset=utf-8");
    });
}
