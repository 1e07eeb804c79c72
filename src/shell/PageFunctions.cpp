/*
 * Builds the scripts that call functions of a web page and reads what they return. A numeric id
 * can be turned into a function name; CallScript or ResultScript wraps the call so that it yields
 * a JSON string, Decode sorts that string into a value, an error or a missing function, and AsText
 * or AsLong32 accepts a value of the one type the caller expects. The remaining methods write log
 * lines, each passed through MaskSecretsForLog as its last step.
 */
#include "shell/PageFunctions.h"

#include <json/reader.h>
#include <json/value.h>
#include <json/writer.h>

#include <cmath>
#include <memory>

#include "common/ShellExecute.h"
#include "net/JsonText.h"
#include "platform/CodePage.h"

namespace {

// The position fixes the id: VoidFunctionName subtracts 2, so the ids run from 2 to 8, and a name
// inserted in the middle would shift those after it.
const wchar_t* const kVoidFunctions[] = {L"showWiedervorlageByVR", L"toggleWiedervorlageByVR", L"generalWidgetRefresh",
    L"KLVRTRANSFER2BM", L"KLVRONFOCUS", L"KLVRTRANSFER", L"KLVRRequestMarketPlace"};
// Ids 1 to 10 here, as StringFunctionName subtracts 1.
const wchar_t* const kStringFunctions[] = {L"addOffer", L"getBID", L"getVA", L"GetVakanzString", L"GETFLIGHTID",
    L"GETSESSIONID", L"getFamilyString", L"getFlyString", L"GETVELMOVACANCYDATA", L"GETVELMORAWVACANCYDATA"};

template <size_t N> const wchar_t* ByIndex(const wchar_t* const (&table)[N], int index)
{
    // The sign is tested before the cast, which would turn -1 into a huge index; void id 1 arrives
    // here as -1 and gives nullptr.
    return index >= 0 && static_cast<size_t>(index) < N ? table[index] : nullptr;
}

// A JSON string literal, so that no argument can end the script's string.
std::string JsonLiteral(const CString& text)
{
    Json::StreamWriterBuilder writer;
    writer["emitUTF8"] = true;
    return Json::writeString(writer, Json::Value(WideToUtf8(text.GetString())));
}

// Wraps the body that computes `r` (or returns the missing answer) into a call that answers
// with JSON whatever the page does.
std::string Answering(const std::string& body)
{
    return "(function(){try{" + body +
        "return JSON.stringify({type:typeof r,value:(typeof r==='string'||typeof r==='number'||typeof "
        "r==='boolean')?r:null});}catch(e){return JSON.stringify({error:String(e&&e.message!==undefined?e.message:e)"
        "});}})()";
}

}  // namespace

const wchar_t* CPageFunctions::VoidFunctionName(int id)
{
    return ByIndex(kVoidFunctions, id - 2);
}

const wchar_t* CPageFunctions::StringFunctionName(int id)
{
    return ByIndex(kStringFunctions, id - 1);
}

const wchar_t* CPageFunctions::LongFunctionName(int id)
{
    return id == 1 ? L"getCountOffers" : nullptr;
}

// The name is looked up as a property of window, so one that is no function there yields "missing"
// instead of an exception. The page function gets window as `this` and one string argument.
std::string CPageFunctions::CallScript(const CString& functionName, const CString& argument)
{
    return Answering("var f=window[" + JsonLiteral(functionName) +
        "];if(typeof f!=='function')return JSON.stringify({missing:true});var r=f.call(window," +
        JsonLiteral(argument) + ");");
}

// Tries KLVRRESULT in the page itself, then, if it has at least two frames, in the frame named
// VRBODY; the call runs on the window where the function was found.
std::string CPageFunctions::ResultScript(const CString& argument)
{
    return Answering("var w=window;if(typeof w.KLVRRESULT!=='function'){if(window.frames.length<2)return "
                     "JSON.stringify({missing:true});w=window.frames['VRBODY'];if(!w||typeof "
                     "w.KLVRRESULT!=='function')return JSON.stringify({missing:true});}var r=w.KLVRRESULT(" +
        JsonLiteral(argument) + ");");
}

CPageFunctions::SAnswer CPageFunctions::Decode(const std::string& json)
{
    SAnswer answer;
    Json::Value root;
    std::string errors;
    if (!ParseJsonText(json, root, errors) || !root.isObject())
        return answer;
    if (root.isMember("missing")) {
        answer.kind = SAnswer::EKind::Missing;
    } else if (root.isMember("error")) {
        answer.kind = SAnswer::EKind::Error;
        if (root["error"].isString())
            answer.text = Utf8ToWide(root["error"].asString()).c_str();
    } else if (root["type"].isString()) {
        // Other types keep their name with no content: a function without a return value gives
        // type "undefined" and value null, which both AsText and AsLong32 refuse.
        answer.kind = SAnswer::EKind::Value;
        answer.type = root["type"].asString();
        const Json::Value& value = root["value"];
        if (answer.type == "string" && value.isString())
            answer.text = Utf8ToWide(value.asString()).c_str();
        else if (answer.type == "number" && value.isNumeric())
            answer.number = value.asDouble();
        else if (answer.type == "number")
            answer.number = std::nan("");  // NaN and the infinities come back as null
    }
    return answer;
}

bool CPageFunctions::AsText(const SAnswer& answer, CString& text)
{
    if (answer.kind != SAnswer::EKind::Value || answer.type != "string")
        return false;
    text = answer.text;
    return true;
}

bool CPageFunctions::AsLong32(const SAnswer& answer, long& value)
{
    if (answer.kind != SAnswer::EKind::Value || answer.type != "number")
        return false;
    const double number = answer.number;
    // The bounds are written out because long has 64 bits on some platforms. 3.5 and 2147483648
    // are refused, and `value` stays untouched.
    if (!std::isfinite(number) || std::trunc(number) != number || number < -2147483648.0 || number > 2147483647.0)
        return false;
    value = static_cast<long>(number);
    return true;
}

// Every text here goes into the application log, and a page's address or a function's argument
// may carry a session id or a password: each is masked as every other logged address is.

CString CPageFunctions::Handling(const wchar_t* operation, int id, const CString& argument)
{
    CString text;
    text.Format(L"%ls( %d, %ls )", operation, id, argument.GetString());
    return MaskSecretsForLog(text);
}

CString CPageFunctions::Handling(const wchar_t* operation, const CString& name, const CString& argument)
{
    CString text;
    text.Format(L"%ls( %ls, %ls )", operation, name.GetString(), argument.GetString());
    return MaskSecretsForLog(text);
}

CString CPageFunctions::DocumentHandling(const CString& url)
{
    return MaskSecretsForLog(L"OnDocumentComplete( " + url + L" )");
}

CString CPageFunctions::BrowserErrorLine(unsigned long code, const CString& message, const CString& handling)
{
    // The engine's message may quote the page's address.
    CString text;
    // The code is padded to eight hex digits, so 5 is logged as #00000005.
    text.Format(L"ComError #%08lx, \"%ls\", while handling %ls", code, message.GetString(), handling.GetString());
    return MaskSecretsForLog(text);
}

CString CPageFunctions::UnknownExceptionLine(const CString& handling)
{
    return MaskSecretsForLog(L"Unknown Exception while handling " + handling);
}
