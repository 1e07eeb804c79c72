#pragma once

// URLs of the program's own scheme ("velmora:") as they arrive on the command line: which
// window message hands one to the main frame, how one is written into a log, and how its
// secrets are hidden in the command line that the process shows.
//
// Hand-over messages of the main frame. The URL travels as an owned CString payload in lParam
// (CMessagePayload); wParam tells who sent it: 0 a second start of the program, 1 the running
// program's own idle pass, 2 a page of the program's own servers shown inside the program, 3 a
// page of another host shown inside it.
//
//   WM_USER+13  a web-start URL ("://webstart"), and every URL of a second start without ":mwxml="
//   WM_USER+15  any other URL that waited for the idle pass after the login
//   WM_USER+16  a URL with ":mwxml=" (rental-car booking mask)

#include <span>

#include "common/WindowMessageIds.h"
#include "platform/CString.h"
#include "platform/WinTypes.h"

inline constexpr WPARAM HANDOVER_FROM_SECOND_INSTANCE = 0;
inline constexpr WPARAM HANDOVER_FROM_IDLE_PASS = 1;
// A page of the program's own servers opened the URL: a start that logs in, changes the agent,
// sends credentials or opens a booking mask waits for the agent.
inline constexpr WPARAM HANDOVER_FROM_WEB_PAGE = 2;
// A page of another host opened the URL: nothing it asks for is done.
inline constexpr WPARAM HANDOVER_FROM_FOREIGN_PAGE = 3;

class CProtocolUrl
{
public:
    static constexpr const wchar_t* Scheme = L"velmora:";

    // Whether the command line is a protocol URL: it begins with "velmora:" in exactly this case.
    static bool IsProtocolUrl(const CString& commandLine);

    // The message a second start sends for `url`.
    static UINT SecondInstanceMessage(const CString& url);
    // The message the idle pass sends for a pending `url` (web start before the login, the others
    // after it).
    static UINT IdlePassMessage(const CString& url);
    static bool IsWebStart(const CString& url);
    static bool IsRentalCarMask(const CString& url);
    // Whether the URL carries its own login ("tolog=" after the scheme prefix).
    static bool CarriesLogin(const CString& url);

    // The URL as it may be written to a log: the credentials of a web start (its third
    // "|"-separated field, Base64 of "user:password") and every "tolog=" value are replaced by
    // "***". Fields may be separated by "|" or by its escape "%7C".
    static CString MaskedForLog(const CString& url);

    // The same secrets of a URL in UTF-8, each overwritten byte for byte with '*' where it lies.
    static void MaskSecretsInPlace(std::span<char> utf8Url);
    // Masks the secrets of every argument after the program's name in the process's own
    // argument memory, once the program has its own copy: any user of the machine can read that
    // memory (ps, /proc/<pid>/cmdline) as long as the process runs.
    static void MaskSecretsOfArguments(int argc, char** argv);
};
