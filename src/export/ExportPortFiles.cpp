/*
 * Turns configured port texts into a port number and a flag that says whether it may be used. The
 * Read methods fetch the raw text and pass it to the matching rule method, which touches no files.
 * An absent or blank setting gives the default, while a wrong one is reported as invalid instead
 * of being replaced.
 */
#include "export/ExportPortFiles.h"

#include <cwchar>

#include "common/IniReaders.h"

namespace {

// A number of at most 9 digits after optional blanks, nothing but white space after it.
std::optional<int> WholeNumber(const CString& text)
{
    CString trimmed = text;
    trimmed.Trim();
    // Nine digits, at most 999999999, fit an int, so the conversion below cannot overflow.
    if (trimmed.IsEmpty() || trimmed.GetLength() > 9)
        return std::nullopt;
    for (int i = 0; i < trimmed.GetLength(); ++i) {
        // Signs fail here too: "-1" and "+12000" are no numbers.
        if (trimmed[i] < L'0' || trimmed[i] > L'9')
            return std::nullopt;
    }
    return static_cast<int>(std::wcstol(trimmed.GetString(), nullptr, 10));
}

std::optional<CString> FirstLine(int folderKind, const wchar_t* name)
{
    CString line;
    if (!ReadIniValue(folderKind, name, L"", line, true))
        return std::nullopt;
    return line;
}

}  // namespace

// The lower bound doubles as the default. For 12000 to 12250, "12100" is valid, "13000" returns
// 13000 as invalid, and "12a" returns 0 as invalid.
SExportPort CExportPortFiles::PortInRange(const CString& line, int first, int last)
{
    CString trimmed = line;
    trimmed.Trim();
    if (trimmed.IsEmpty())
        return {first, true};
    const std::optional<int> number = WholeNumber(trimmed);
    if (!number || *number < first || *number > last)
        return {number.value_or(0), false};
    return {*number, true};
}

SExportPort CExportPortFiles::SabrePort(
    const std::optional<CString>& dataFolderLine, const std::optional<CString>& currentLine)
{
    // A data folder line that was read but is blank still wins and gives the default; the current
    // folder's line is not consulted then.
    const std::optional<CString>& line = dataFolderLine ? dataFolderLine : currentLine;
    return PortInRange(line.value_or(CString()), kSabreDefault, kSabreLast);
}

SExportPort CExportPortFiles::SabreHolidayPort(const std::optional<CString>& dataFolderLine)
{
    return PortInRange(dataFolderLine.value_or(CString()), kSabreHolidayDefault, kSabreHolidayLast);
}

SExportPort CExportPortFiles::BosysPort(const CString& value)
{
    CString trimmed = value;
    trimmed.Trim();
    if (trimmed.IsEmpty())
        return {kBosysDefault, true};
    const std::optional<int> number = WholeNumber(trimmed);
    // Port 0 is refused, as a client cannot connect to it; 65535 is the highest TCP port.
    if (!number || *number < 1 || *number > 65535)
        return {number.value_or(0), false};
    return {*number, true};
}

SExportPort CExportPortFiles::ReadSabrePort()
{
    // Both files are read before the choice is made.
    return SabrePort(FirstLine(3, L"sabre_port.ini"), FirstLine(0, L"sabre_port.ini"));
}

SExportPort CExportPortFiles::ReadSabreHolidayPort()
{
    return SabreHolidayPort(FirstLine(3, L"sabreholidays_port.ini"));
}

SExportPort CExportPortFiles::ReadBosysPort()
{
    CString value;
    ReadBosysIniValue(L"Bosys_Port=", value);
    return BosysPort(value);
}
