/*
 * Holds both ends of the bridge's wire format: the script text that sends a page's call, and the
 * code that reads the request URI and writes the JSON answer. UserScript and DecodeRequest build
 * the same Prefix from the token, so they must be given the same token to work together. The
 * script packs method, arguments and the top-document flag into JSON and percent-encodes it;
 * DecodeRequest undoes these steps in reverse, and EncodeAnswer produces the object the script
 * parses.
 */
#include "shell/PageBridgeProtocol.h"

#include <json/reader.h>
#include <json/writer.h>

#include <cstdio>
#include <memory>
#include <random>

#include "common/LeadingNumber.h"
#include "net/JsonText.h"

namespace {

// Four 32-bit draws, each padded to eight digits so that the length stays 32: 0x1a2b gives
// "00001a2b".
std::string NewToken()
{
    std::random_device source;  // /dev/urandom
    std::string token;
    for (int i = 0; i < 4; ++i) {
        char part[9];
        std::snprintf(part, sizeof part, "%08x", static_cast<unsigned>(source()));
        token += part;
    }
    return token;
}

bool IsUnreserved(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
        c == '.' || c == '~';
}

std::string PercentEncode(const std::string& bytes)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char byte : bytes) {
        // Goes through unsigned char, since a negative char would give a negative table index;
        // 0xE4 becomes "%E4".
        const auto c = static_cast<unsigned char>(byte);
        if (IsUnreserved(c)) {
            encoded += static_cast<char>(c);
        } else {
            encoded += '%';
            encoded += hex[c >> 4];
            encoded += hex[c & 15];
        }
    }
    return encoded;
}

bool PercentDecode(const std::string& text, std::string& bytes)
{
    bytes.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            bytes += text[i];
            continue;
        }
        // Two characters must follow the "%": "%41" passes with i = 0 and size 3, "%4" fails.
        if (i + 2 >= text.size())
            return false;
        const int high = HexDigitValue(static_cast<unsigned char>(text[i + 1]));
        const int low = HexDigitValue(static_cast<unsigned char>(text[i + 2]));
        if (high < 0 || low < 0)
            return false;
        bytes += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return true;
}

std::string Compact(const Json::Value& value)
{
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    writer["emitUTF8"] = true;
    return Json::writeString(writer, value);
}

std::string Prefix(const std::string& token)
{
    return std::string(CPageBridgeProtocol::Scheme) + "://call/" + token + "?";
}

}  // namespace

const std::string& CPageBridgeProtocol::ProcessToken()
{
    static const std::string token = NewToken();
    return token;
}

std::string CPageBridgeProtocol::EncodeRequest(const std::string& token, const SRequest& request)
{
    Json::Value call(Json::objectValue);
    call["m"] = request.method;
    call["a"] = request.args.isArray() ? request.args : Json::Value(Json::arrayValue);
    call["t"] = request.fromTopDocument;
    return Prefix(token) + PercentEncode(Compact(call));
}

bool CPageBridgeProtocol::DecodeRequest(const std::string& uri, const std::string& token, SRequest& decoded)
{
    const std::string prefix = Prefix(token);
    // An empty token would make the prefix the same for everyone, so it matches nothing.
    if (token.empty() || uri.compare(0, prefix.size(), prefix) != 0)
        return false;
    std::string json;
    if (!PercentDecode(uri.substr(prefix.size()), json))
        return false;
    Json::Value request;
    std::string errors;
    // isObject comes before the member lookups, which JsonCpp allows on objects and null alone; a
    // missing member reads as null, so a request without "t" passes.
    if (!ParseJsonText(json, request, errors) || !request.isObject() || !request["m"].isString() ||
        !request["a"].isArray() || !(request["t"].isNull() || request["t"].isBool()))
        return false;
    decoded.method = request["m"].asString();
    decoded.args = request["a"];
    decoded.fromTopDocument = request["t"].isBool() && request["t"].asBool();
    return !decoded.method.empty();
}

std::string CPageBridgeProtocol::EncodeAnswer(bool known, const Json::Value& result)
{
    Json::Value answer(Json::objectValue);
    answer["ok"] = known;
    if (known)
        answer["result"] = result;
    return Compact(answer);
}

// Hosts and prefix go in as JSON, which serves as script literals. `call` is bound so that call(f,
// x, ...) runs f on x without looking up f.call, which a page could replace later. The false
// passed to open makes the request synchronous, so invoke can return the result directly. The
// proxy turns any string name into a method, except "then", so that a promise does not take the
// object for a thenable. A status other than 200 or an answer without ok throws in the page.
std::string CPageBridgeProtocol::UserScript(const std::string& token, const std::vector<std::string>& ownHosts)
{
    Json::Value hosts(Json::arrayValue);
    // location.hostname keeps the brackets of an IPv6 address, hence "[::1]".
    for (const char* loopback : {"127.0.0.1", "localhost", "[::1]"})
        hosts.append(loopback);
    for (const std::string& host : ownHosts)
        hosts.append(host);
    // Everything the call needs is bound here, before the page's scripts run.
    return "(function(){'use strict';"
           "var hosts=" +
        Compact(hosts) +
        ";if(hosts.indexOf(String(location.hostname).toLowerCase())<0)return;"
        "var XHR=XMLHttpRequest,open=XHR.prototype.open,send=XHR.prototype.send,"
        "text=Object.getOwnPropertyDescriptor(XHR.prototype,'responseText').get,"
        "status=Object.getOwnPropertyDescriptor(XHR.prototype,'status').get,"
        "call=Function.prototype.call.bind(Function.prototype.call),stringify=JSON.stringify,parse=JSON.parse,"
        "encode=encodeURIComponent,slice=Array.prototype.slice,Err=Error,P=Proxy,top=window.top===window,"
        "prefix=" +
        Compact(Json::Value(Prefix(token))) +
        ";function invoke(name,args){var x=new XHR();call(open,x,'GET',prefix+encode(stringify({m:name,a:args,t:top})),"
        "false);call(send,x);if(call(status,x)!==200)throw new Err('window.external.'+name+' failed');"
        "var a=parse(call(text,x));if(!a.ok)throw new Err('window.external has no method '+name);"
        "return a.result;}"
        "var external=new P({},{get:function(t,name){if(typeof name!=='string'||name==='then')return undefined;"
        "return function(){return invoke(name,call(slice,arguments));};}});"
        "try{Object.defineProperty(window,'external',{value:external,writable:false,configurable:false});}"
        "catch(e){}})();";
}
