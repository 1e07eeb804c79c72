#pragma once

// A POST navigation with a given form body. The browser engine has no call that loads a
// request with a body, so the view loads a small document with a form that submits itself:
// the body's "name=value" pairs become the form's fields, and the browser encodes them again.
// The form's charset is windows-1252, in which each byte has its own character, so every
// byte of a value comes back as it was; only the spelling of the encoding may change (a
// blank sent as "%20" comes back as "+", a comma sent bare comes back as "%2C", and a line
// break inside a value is sent as CR LF, as every form does).

#include <string>
#include <utility>
#include <vector>

class CFormPost
{
public:
    // The decoded fields of an application/x-www-form-urlencoded body ("+" is a blank).
    static std::vector<std::pair<std::string, std::string>> Fields(const std::string& body);
    // The auto-submitting document (UTF-8) that posts `body` to `url`.
    static std::string SubmittingDocument(const std::string& url, const std::string& body);
    // One byte as the character windows-1252 gives it, written as UTF-8.
    static std::string Windows1252CharacterOf(unsigned char byte);
};
