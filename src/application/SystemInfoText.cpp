/*
 * Builds the support text in two stages: the /proc readings are taken apart into memory figures
 * and processor lines, and Compose joins these with the values its caller filled in. Reading and
 * parsing are separate methods, so the parsers also work on given texts. The parsing helpers
 * return views into the text they are given, which must therefore outlive the results. The session
 * id enters the text only through MaskedSessionId.
 */
#include "application/SystemInfoText.h"

#include <filesystem>
#include <string>
#include <string_view>

#include "common/SwitchBits.h"
#include "platform/CodePage.h"
#include "platform/PosixFile.h"

namespace {

CString Wide(std::string_view text)
{
    return CString(Utf8ToWide(std::string(text)));
}

// Only the view shrinks, nothing is copied. A carriage return is dropped at the end only, so lines
// ending in "\r\n" work too.
std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// The value of "key: value" / "key : value" lines, first occurrence.
std::optional<std::string_view> FieldOf(std::string_view text, std::string_view key)
{
    // Each pass takes one line without its line feed and splits it at the first colon, so further
    // colons stay in the value. "MemTotal:   16000 kB" gives "16000 kB" for the key "MemTotal"; a
    // line without a colon is passed over.
    std::size_t position = 0;
    while (position < text.size()) {
        std::size_t end = text.find('\n', position);
        // A last line without a line feed runs to the end of the text; position then lies beyond
        // the size, which ends the loop.
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = text.substr(position, end - position);
        position = end + 1;
        const std::size_t colon = line.find(':');
        // The whole trimmed key must match: "model" does not find the line "model name".
        if (colon != std::string_view::npos && Trimmed(line.substr(0, colon)) == key)
            return Trimmed(line.substr(colon + 1));
    }
    return std::nullopt;
}

std::uint64_t KilobytesOf(std::string_view value)
{
    std::uint64_t number = 0;
    for (char ch : value) {
        // Stops at the unit: "16000 kB" gives 16000. A value that is empty or does not begin with
        // a digit gives 0, which MemoryStatusOf refuses as a total.
        if (ch < '0' || ch > '9')
            break;
        number = number * 10 + static_cast<unsigned>(ch - '0');
    }
    return number;
}

CString DoubleClickText(int action, DWORD sessionFeatures2)
{
    switch (action) {
    case 1:
        return L"Produktvergleich";
    case 2:
        return L"Multivakanz";
    case 3:
        return L"Vakanz";
    default:
        // Any action other than 1 to 3, the default 0 included, leaves the choice to the agency;
        // the feature bit then decides which text is shown.
        return (sessionFeatures2 & Feature1::DoubleClickComparison) != 0
            ? CString(L"Agenturvorgabe -> Produktvergleich")
            : CString(L"Agenturvorgabe");
    }
}

}  // namespace

CString CSystemInfoText::Compose(const SSystemInfoInputs& in)
{
    CString text = in.osName;
    if (in.memory) {
        CString memory;
        memory.Format(L"\r\nThere is  %9ld percent of memory in use.\r\n", static_cast<long>(in.memory->loadPercent));
        text += memory;
        memory.Format(
            L"There are %9lld total Kbytes of physical memory.\r\n", static_cast<long long>(in.memory->totalKb));
        text += memory;
        memory.Format(
            L"There are %9lld free Kbytes of physical memory.\r\n", static_cast<long long>(in.memory->freeKb));
        text += memory;
    } else {
        text += L"\r\nFalse";
    }
    for (const CString& line : in.processorLines)
        text += line + L"\r\n";
    for (const auto& [name, value] : in.versionValues) {
        CString line;
        // The padding to 18 characters applies only to names that have a value; an empty one is
        // written as "Comments: ''".
        if (value.IsEmpty())
            line.Format(L"%s: ''\r\n", name.GetString());
        else
            line.Format(L"%-18s: '%s'\r\n", name.GetString(), value.GetString());
        text += line;
    }
    text += L"\r\nAngebotsdoppelklick: " + DoubleClickText(in.doubleClickAction, in.sessionFeatures2);
    text += L"\r\nBibliotheken:";
    for (const SLibraryVersion& library : in.libraries) {
        CString line;
        CSystemInfoReport::AppendFileVersionLine(library, line);
        // The library line comes with its own "\n". Here the break is put in front of each line
        // instead, so the old one has to go or a bare line feed would stay in the text.
        line.TrimRight(L"\n");
        text += L"\r\n" + line;
    }
    text += L"\r\nMAC-Adress: " + in.systemId;
    text += L"\r\nSession-ID: " + MaskedSessionId(in.sessionId);
    text += L"\r\nUsername: " + in.userName;
    text += L"\r\nBürokürzel: " + in.subAgencyName;
    text += L"\r\nAgentur: " + in.agencyName;
    // Cuts six characters from index 2 and three from index 8: "AB123456789" becomes "123456/789".
    text += L"\r\nKL-Agnr.: " + in.terminal.Mid(2, 6) + L"/" + in.terminal.Mid(8, 3);
    CString words;
    // The words are printed as signed numbers, so one with its top bit set appears negative:
    // 0xFFFFFFFF is shown as -1.
    words.Format(L"\r\nSpezFunkB1: %d\r\nSpezFunkB2: %d\r\nSettingB1: %d\r\nSettingB2: %d",
        static_cast<int>(in.features), static_cast<int>(in.sessionFeatures2), static_cast<int>(in.switches),
        static_cast<int>(in.switches2));
    return text + words;
}

std::vector<std::pair<CString, CString>> CSystemInfoText::ProgramVersionValues(const CString& version)
{
    return {{L"OriginalFilename", L"velmain"}, {L"FileDescription", L"Velmora"}, {L"CompanyName", L"Korvell"},
        {L"ProductName", L"Velmora"}, {L"InternalName", L"velmain"}, {L"LegalCopyright", L"Korvell"},
        {L"LegalTrademarks", L""}, {L"ProductVersion", version}, {L"FileVersion", version}, {L"PrivateBuild", L""},
        {L"SpecialBuild", L""}, {L"Comments", L""}};
}

std::optional<SMemoryStatus> CSystemInfoText::MemoryStatusOf(std::string_view meminfo)
{
    const auto total = FieldOf(meminfo, "MemTotal");
    const auto available = FieldOf(meminfo, "MemAvailable");
    // The total is the divisor below, so a zero or unreadable one gives no status at all.
    if (!total || !available || KilobytesOf(*total) == 0)
        return std::nullopt;
    SMemoryStatus status;
    status.totalKb = KilobytesOf(*total);
    // The numbers are unsigned: without the cap, an available value above the total would wrap
    // around in the subtraction. With 16000 total and 4000 available the load is 12000 * 100 /
    // 16000 = 75, fractions cut off.
    status.freeKb = std::min(KilobytesOf(*available), status.totalKb);
    status.loadPercent = static_cast<unsigned>((status.totalKb - status.freeKb) * 100 / status.totalKb);
    return status;
}

std::optional<SMemoryStatus> CSystemInfoText::ReadMemoryStatus()
{
    const std::optional<std::string> meminfo = ReadAllBytes(std::filesystem::path("/proc/meminfo"));
    return meminfo ? MemoryStatusOf(*meminfo) : std::nullopt;
}

std::vector<CString> CSystemInfoText::ProcessorLinesOf(std::string_view cpuinfo)
{
    // The first processor's block only.
    const std::size_t blockEnd = cpuinfo.find("\n\n");
    // Without an empty line blockEnd is npos, and substr then takes the whole text.
    const std::string_view first = cpuinfo.substr(0, blockEnd);
    std::vector<CString> lines;
    const auto family = FieldOf(first, "cpu family");
    const auto model = FieldOf(first, "model");
    const auto stepping = FieldOf(first, "stepping");
    // The family line needs all three numbers; if one is missing, the "CPU implementer" field is
    // tried in its place. Vendor and model name are added independently of that.
    if (family && model && stepping)
        lines.push_back(Wide("Family " + std::string(*family) + " Model " + std::string(*model) + " Stepping " +
            std::string(*stepping)));
    else if (const auto implementer = FieldOf(first, "CPU implementer"))
        lines.push_back(Wide("CPU implementer " + std::string(*implementer)));
    if (const auto vendor = FieldOf(first, "vendor_id"))
        lines.push_back(Wide(*vendor));
    if (const auto name = FieldOf(first, "model name"))
        lines.push_back(Wide(*name));
    return lines;
}

std::vector<CString> CSystemInfoText::ReadProcessorLines()
{
    const std::optional<std::string> cpuinfo = ReadAllBytes(std::filesystem::path("/proc/cpuinfo"));
    return cpuinfo ? ProcessorLinesOf(*cpuinfo) : std::vector<CString>{};
}

CString CSystemInfoText::MaskedSessionId(const CString& sessionId)
{
    // Left(4) would show an id of up to four characters completely, so only the stars are returned
    // for it. "abcdefgh" becomes "abcd****".
    if (sessionId.GetLength() <= 4)
        return sessionId.IsEmpty() ? CString() : CString(L"****");
    return sessionId.Left(4) + L"****";
}
