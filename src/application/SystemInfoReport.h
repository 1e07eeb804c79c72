#pragma once

// The start-up entry of the application log that tells support which system and which
// libraries the program runs on: "\nBetriebssystem: <system>\nDLLs:\n", one line per library,
// then "Velmora: <built-in version>\n".
//
// The libraries are the ones the program really uses here, each with the version it reports at
// run time, or, for a library without such a call, the file name of the object that is loaded
// (which carries its version). The toolkit's libraries (wxWidgets, GTK, WebKitGTK, libsoup) are
// asked by the wx application and handed in; this headless part asks the others.

#include <string_view>
#include <vector>

#include "platform/CString.h"

struct SLibraryVersion
{
    CString name;
    CString version;  // empty: the library could not be found
    CString failure;  // why, when it could not
};

class CSystemInfoReport
{
public:
    // "<PRETTY_NAME of os-release>, Kernel <release>, <machine>"; false when neither os-release
    // file nor the kernel's name can be read (the text is empty then).
    static bool GetOsDisplayName(CString& name);
    // The same from given texts: os-release's content, the kernel release and the machine.
    static CString OsDisplayName(std::string_view osRelease, std::string_view kernelRelease, std::string_view machine);

    // "\t<name padded to 20> [<version>]\n", or "\t<name padded to 20> # Failed: <why>\n".
    static void AppendFileVersionLine(const SLibraryVersion& library, CString& text);

    // libcurl, OpenSSL, SQLite, JsonCpp, libsecret, liblzma, glibc.
    static std::vector<SLibraryVersion> CoreLibraries();
    // The file name of the loaded object whose name begins with `fileNamePrefix`
    // ("libjsoncpp.so" gives "libjsoncpp.so.1.9.5"), links resolved; empty when none is loaded.
    static CString LoadedObjectFileName(std::string_view fileNamePrefix);

    static CString Compose(
        const CString& osName, const std::vector<SLibraryVersion>& libraries, const CString& version);
};
