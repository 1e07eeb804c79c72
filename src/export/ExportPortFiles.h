#pragma once

// The ports of the TCP reservation clients: the first line of "sabre_port.ini" (12000–12250,
// default 12000) and of "sabreholidays_port.ini" (12251–12300, default 12251), "Bosys_Port=" of
// bosys_control.ini (default 13999) and Synccess's fixed 9020.

#include <optional>

#include "platform/CString.h"

struct SExportPort
{
    int port = 0;
    bool valid = false;  // false: outside the client's range, no export
};

class CExportPortFiles
{
public:
    static constexpr int kSabreDefault = 12000;
    static constexpr int kSabreLast = 12250;
    static constexpr int kSabreHolidayDefault = 12251;
    static constexpr int kSabreHolidayLast = 12300;
    static constexpr int kBosysDefault = 13999;
    static constexpr int kSynccessPort = 9020;

    // The first lines as read (nullopt: file missing or unreadable). The data folder's file
    // wins; the current folder's is read only without it.
    static SExportPort SabrePort(
        const std::optional<CString>& dataFolderLine, const std::optional<CString>& currentLine);
    static SExportPort SabreHolidayPort(const std::optional<CString>& dataFolderLine);
    // The "Bosys_Port=" value; empty: the default. Any port a socket can use is taken.
    static SExportPort BosysPort(const CString& value);

    // Reads the files themselves from the data folder (and the current folder for Sabre).
    static SExportPort ReadSabrePort();
    static SExportPort ReadSabreHolidayPort();
    static SExportPort ReadBosysPort();

private:
    static SExportPort PortInRange(const CString& line, int first, int last);
};
