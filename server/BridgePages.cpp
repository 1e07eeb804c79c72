#include "server/BridgePages.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "server/HtmlText.h"
#include "server/TestServer.h"

namespace {

std::string Page(const std::string& title, const std::string& head, const std::string& body)
{
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + HtmlEscaped(title) + "</title>" + head +
        "</head><body>" + body + "</body></html>";
}

void SendPage(httplib::Response& response, const std::string& html)
{
    response.set_header("Cache-Control", "no-store");
    response.set_content(html, "text/html; charset=utf-8");
}

std::string Script(const std::string& code)
{
    return "<script>" + code + "</script>";
}

// /bridge/title?t=<title>: a page whose title is t.
void TitlePage(const httplib::Request& request, httplib::Response& response)
{
    const std::string title = request.get_param_value("t");
    SendPage(response, Page(title, "", "<p>" + HtmlEscaped(title) + "</p>"));
}

// /bridge/result?r=<text>&kind=text|number|none|throw: defines KLVRRESULT.
std::string ResultFunction(const httplib::Request& request)
{
    const std::string kind = request.has_param("kind") ? request.get_param_value("kind") : "text";
    std::string body = "return " + ScriptLiteral(request.get_param_value("r")) + ";";
    if (kind == "number")
        body = "return 42;";
    else if (kind == "none")
        body = "return undefined;";
    else if (kind == "throw")
        body = "throw new Error('no result');";
    return "window.resultArgument=null;function KLVRRESULT(a){window.resultArgument=a;" + body + "}";
}

void ResultPage(const httplib::Request& request, httplib::Response& response)
{
    SendPage(response, Page("Result", Script(ResultFunction(request)), "<p>result page</p>"));
}

// /bridge/late-result?r=<text>&ms=<n> (GET or POST): the result function comes with a script of
// the head that the server sends only after n ms (at most 5 s).
void LateResultPage(const httplib::Request& request, httplib::Response& response)
{
    const std::string script =
        "/bridge/late-script?r=" + httplib::detail::encode_query_param(request.get_param_value("r")) +
        "&ms=" + std::to_string(std::atoi(request.get_param_value("ms").c_str()));
    SendPage(
        response, Page("Late", "<script src=\"" + HtmlEscaped(script) + "\"></script>", "<p>late result page</p>"));
}

void LateScript(const httplib::Request& request, httplib::Response& response)
{
    std::this_thread::sleep_for(
        std::chrono::milliseconds(std::clamp(std::atoi(request.get_param_value("ms").c_str()), 0, 5000)));
    response.set_header("Cache-Control", "no-store");
    response.set_content(ResultFunction(request), "text/javascript; charset=utf-8");
}

// /bridge/frameset?r=<text>: KLVRRESULT only in the frame VRBODY; with one=1 only one frame.
void FramesetPage(const httplib::Request& request, httplib::Response& response)
{
    const std::string frame = "/bridge/result?r=" + HtmlEscaped(request.get_param_value("r"));
    std::string frames = "<frame name=\"VRHEAD\" src=\"/bridge/title?t=head\">";
    if (request.get_param_value("one") == "1")
        frames.clear();
    SendPage(response,
        "<!DOCTYPE html><html><head><title>Frames</title></head><frameset rows=\"50%,50%\">" + frames +
            "<frame name=\"VRBODY\" src=\"" + frame + "\"></frameset></html>");
}

// /bridge/external?text=<t>: calls window.external.SendMessage(7, t) on load and shows in its
// title whether the call returned true and how long the page waited for it.
void ExternalPage(const httplib::Request& request, httplib::Response& response)
{
    const std::string method = request.has_param("method") ? request.get_param_value("method") : "SendMessage";
    const std::string code = "window.addEventListener('load',function(){var t0=Date.now(),r;"
                             "try{r=window.external[" +
        ScriptLiteral(method) + "](7," + ScriptLiteral(request.get_param_value("text")) +
        ");}catch(e){document.title='THREW:'+e.message;return;}"
        "document.title='SENT:'+r+':'+(Date.now()-t0);});"
        "window.hasExternal=function(){return typeof window.external==='object'&&window.external!==null&&"
        "typeof window.external.SendMessage==='function'?'yes':'no';};";
    SendPage(response, Page("External", Script(code), "<p>external page</p>"));
}

// /bridge/functions: the page functions the program calls, with known answers.
void FunctionsPage(const httplib::Request&, httplib::Response& response)
{
    const std::string code = "window.calls=[];"
                             "function addOffer(a){calls.push('addOffer:'+a);return 'offer:'+a;}"
                             "function getCountOffers(a){calls.push('getCountOffers');return 42;}"
                             "function getBID(a){return 17;}"
                             "function getVA(a){throw new Error('broken');}"
                             "function getFamilyString(a){return 3000000000;}"
                             "function GETFLIGHTID(a){return '';}"
                             "function KLVRTRANSFER(a){document.title='T:'+a;}"
                             "function GETSESSIONID(a){return navigator.userAgent;}"
                             "function callLog(){return calls.join('|');}"
                             "function openOne(u){window.open(u);}"
                             "function sendAndAsk(t){return String(window.external.SendMessage(1,t));}";
    SendPage(response, Page("Functions", Script(code), "<p>functions</p>"));
}

// /bridge/hostile-functions: page functions whose answers nest 5000 deep, as a page of an own
// host could; GETFLIGHTID answers as usual.
void HostileFunctionsPage(const httplib::Request&, httplib::Response& response)
{
    const std::string code = "function deep(){var v=1;for(var i=0;i<5000;i++)v=[v];return v;}"
                             "function addOffer(a){return deep();}"
                             "function getCountOffers(a){var v={};for(var i=0;i<5000;i++)v={a:v};return v;}"
                             "function getVA(a){var e=new Error('x');e.message=deep();throw e;}"
                             "function GETFLIGHTID(a){return 'flight';}";
    SendPage(response, Page("Hostile", Script(code), "<p>hostile functions</p>"));
}

// /bridge/opener?u=<url>: opens a window for u as soon as it has loaded.
void OpenerPage(const httplib::Request& request, httplib::Response& response)
{
    SendPage(response,
        Page("Opener",
            Script("window.addEventListener('load',function(){window.open(" +
                ScriptLiteral(request.get_param_value("u")) + ");});"),
            "<p>opener</p>"));
}

// /bridge/bench: addOffer(n) makes n calls of window.external.SendMessage and answers with
// the duration of each in microseconds as a JSON array.
void BenchPage(const httplib::Request&, httplib::Response& response)
{
    const std::string code = "function addOffer(n){var times=[];for(var i=0;i<Number(n);++i){var t0=performance.now();"
                             "window.external.SendMessage(i,'x');times.push(Math.round((performance.now()-t0)*1000));}"
                             "return JSON.stringify(times);}";
    SendPage(response, Page("Bench", Script(code), "<p>bench</p>"));
}

// /bridge/links: a "_browser" link to a web page and one to a mail address; two links to the
// program's own protocol, one in the page and one aimed at a new window.
void LinksPage(const httplib::Request&, httplib::Response& response)
{
    SendPage(response,
        Page("Links", "",
            "<a id=\"web\" target=\"_browser\" href=\"https://www.korvell.example/katalog?x=1\">web</a> "
            "<a id=\"mail\" target=\"_browser\" href=\"mailto:info@korvell.example\">mail</a> "
            "<a id=\"program\" href=\"velmora://webstart_agvlogin|SONNE|ZXZhOmdlaGVpbQ==|1\">program</a> "
            "<a id=\"programwindow\" target=\"_blank\" href=\"velmora://ttwebmaske_x/\">program window</a>" +
                Script("function clickLink(id){document.getElementById(id).click();}")));
}

// /bridge/navigate?to=: a link to the address `to`, followed when go() is called.
void NavigatePage(const httplib::Request& request, httplib::Response& response)
{
    SendPage(response,
        Page("Navigate", Script("function go(){document.getElementById('to').click();}"),
            "<a id=\"to\" href=\"" + HtmlEscaped(request.get_param_value("to")) + "\">go</a>"));
}

// /bridge/post-echo: shows the posted body.
void PostEcho(const httplib::Request& request, httplib::Response& response)
{
    SendPage(response,
        Page("POSTED", Script("function postedBody(){return document.getElementById('body').textContent;}"),
            "<pre id=\"body\">" + HtmlEscaped(request.body) + "</pre>"));
}

// /bridge/close: closes its own window when asked (or at once with now=1).
void ClosePage(const httplib::Request& request, httplib::Response& response)
{
    const std::string now = request.get_param_value("now") == "1" ? "window.close();" : "";
    SendPage(response,
        Page("Closing", Script("function closeMe(){window.close();}" + now), "<p>this page closes itself</p>"));
}

// /bridge/splash?w=&h=&title=: asks the splash window for its size and title on load.
void SplashPage(const httplib::Request& request, httplib::Response& response)
{
    const std::string code = "window.addEventListener('load',function(){window.external.SetTitle(" +
        ScriptLiteral(request.get_param_value("title")) + ");window.external.SetRequiredSize(" +
        std::to_string(std::atoi(request.get_param_value("w").c_str())) + "," +
        std::to_string(std::atoi(request.get_param_value("h").c_str())) +
        ");});function closeSplash(){window.external.CloseWindow();}function closeMe(){window.close();}";
    SendPage(response,
        Page("Splash", Script(code),
            "<p><b>Willkommen bei Velmora</b></p><p>Neuigkeiten dieser Woche: die Sommerkataloge sind da.</p>"
            "<p><input type=\"button\" value=\"Schlie&szlig;en\" onclick=\"closeSplash()\"></p>"));
}

}  // namespace

void RegisterBridgePagesEndpoints(CTestServer& server)
{
    server.OnGet("/bridge/title", TitlePage);
    server.OnGet("/bridge/result", ResultPage);
    server.OnGet("/bridge/frameset", FramesetPage);
    server.OnGet("/bridge/late-result", LateResultPage);
    server.OnPost("/bridge/late-result", LateResultPage);
    server.OnGet("/bridge/late-script", LateScript);
    server.OnGet("/bridge/external", ExternalPage);
    server.OnGet("/bridge/functions", FunctionsPage);
    server.OnGet("/bridge/hostile-functions", HostileFunctionsPage);
    server.OnGet("/bridge/links", LinksPage);
    server.OnGet("/bridge/navigate", NavigatePage);
    server.OnGet("/bridge/opener", OpenerPage);
    server.OnGet("/bridge/bench", BenchPage);
    server.OnPost("/bridge/post-echo", PostEcho);
    server.OnGet("/bridge/close", ClosePage);
    server.OnGet("/bridge/splash", SplashPage);
}
