#pragma once

// The readers of the program's small ini files. Each has its own rules for case, blanks and
// comment lines, and files written by hand depend on exactly those rules, so the readers stay
// separate instead of sharing one "ini parser":
//
//   reader                 case of the line   trimmed   lines holding "#"
//   ReadIniValue           kept               yes       read like any other
//   GetVRIniValue          lowered            yes       skipped
//   IsPrayerDebugEnabled   raised             yes       read like any other
//
// Files are read as text: a line ends at a line feed and a carriage return before it is
// dropped. They are UTF-8; a line that is not valid UTF-8 is read in the ANSI code page, as
// files brought over from Windows are written.
//
// Only a regular file of at most MaxIniFileBytes is read. Anything else behind the name (a FIFO,
// a device, a folder) is refused without waiting on it, and so is a larger file, which no
// setting needs: a FIFO would hold up the start before any window, a huge file would cost memory
// many times its size. A refused file counts as absent; the log says so once per file and cause.

#include <cstddef>
#include <vector>

#include "platform/CString.h"

// Folder kinds of ReadIniValue; any other kind opens the bare name in the current directory.
enum IniFolderKind : int
{
    IniFolderCurrent = 0,
    IniFolderAppData = 1,
    IniFolderMaker = 2,
    IniFolderData = 3
};

inline constexpr std::size_t MaxIniFileBytes = 64 * 1024;

enum class EIniFileRead
{
    Read,
    Missing,
    Refused,  // there, but not read: see the refusal text
};

// The lines of a settings file, or why there are none: `refusal` then names the cause for a log
// line ("a FIFO, not a regular file", "larger than 65536 bytes (31457280 bytes)", "cannot be
// read (No: 13, \"Permission denied\")"). Writes nothing to the log.
EIniFileRead ReadIniFileLines(const CString& path, std::vector<CString>& lines, CString& refusal);
// False when the file is missing or refused (a refusal is logged once); `lines` then stays empty.
bool ReadTextFileLines(const CString& path, std::vector<CString>& lines);
// Whether `path` names a regular file that this user may open for reading; never waits on it.
bool CanOpenForReading(const CString& path);

// The value after `key` on the first line (trimmed) that begins with `key`, exact case; every
// occurrence of the key in that line is removed and the rest is kept as it stands. With
// firstLine the first line itself is the value. No folder is created. True when the value is
// not empty.
bool ReadIniValue(int folderKind, const wchar_t* fileName, const wchar_t* key, CString& out, bool firstLine);

// "xml_target=" of vr.ini in the data folder.
bool ReadXmlTarget(CString& out);
// "Bosys_Name=" or "Bosys_Port=" of bosys_control.ini in the maker folder.
bool ReadBosysIniValue(const wchar_t* key, CString& out);

// Whether vr.ini switches on the debug message boxes of the popup's page bridge: the first
// line beginning with "GOTTESANTWORT=" (any case) decides, true when exactly "1" follows.
bool IsPrayerDebugEnabled();

// One value of vr.ini: the line is lowered before it is read, so `key` must be lower case and
// the value arrives in lower case. 1 when found; 0 (output emptied, or untouched when the key
// is empty or the file does not open) when not.
int GetVRIniValue(CString& out, const wchar_t* key);

// The report of the ini debug view: which of vr.ini, klurls.ini, noupdate.init, proxy.ini (data
// folder), rest.ini and bosys_control.ini (maker folder) exist, with their lines.
bool HasActiveIniFiles();
CString BuildActiveIniReport(const wchar_t* separator, const CString& heading = L"Aktive Ini-Dateien:");
