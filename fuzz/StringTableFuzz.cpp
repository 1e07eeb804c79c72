// A string table file with any content, read as a table and through the application's texts.
// Checked: every text's id is spelled in the file (each run of digits is a candidate), so the
// count is bounded by the candidates and by the lines; texts and skipped lines together never
// outnumber the lines; a table written back from what was read (escaped as the format says)
// reads back to the very same texts without a problem; and the application's texts carry the
// table's text with the name put in: no "%APPLICATIONNAME%" is left, and in the sibling
// edition no product name either.
//   ./build-fuzz/bin/fuzz_StringTableFuzz -max_total_time=60

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzHome.h"
#include "common/AppStrings.h"
#include "common/StringTable.h"
#include "platform/CodePage.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

// The value of every run of decimal digits that could be an id (0 to 4294967295).
std::set<UINT> CandidateIds(std::string_view text)
{
    std::set<UINT> ids;
    for (std::size_t at = 0; at < text.size();) {
        if (text[at] < '0' || text[at] > '9') {
            ++at;
            continue;
        }
        unsigned long long value = 0;
        for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
            value = value > 0xFFFFFFFFULL ? value : value * 10 + static_cast<unsigned long long>(text[at] - '0');
        if (value <= 0xFFFFFFFFULL)
            ids.insert(static_cast<UINT>(value));
    }
    return ids;
}

std::size_t LineCount(std::string_view text)
{
    if (text.empty())
        return 0;
    std::size_t lines = 1;
    for (std::size_t at = 0; at + 1 < text.size(); ++at)
        lines += text[at] == '\n' ? 1 : 0;
    return lines;
}

// One entry as the format writes it.
std::string EntryLine(UINT id, const CString& text)
{
    std::string line = std::to_string(id) + '\t';
    for (const char ch : WideToUtf8(text.Std())) {
        switch (ch) {
        case '\\':
            line += "\\\\";
            break;
        case '\n':
            line += "\\n";
            break;
        case '\r':
            line += "\\r";
            break;
        case '\t':
            line += "\\t";
            break;
        default:
            line += ch;
        }
    }
    return line + '\n';
}

const std::filesystem::path& TableFolder()
{
    static const std::filesystem::path folder = [] {
        const std::filesystem::path made = fuzzhome::Root() / "strings";
        std::filesystem::create_directory(made);
        return made;
    }();
    return folder;
}

void CheckApplicationTexts(std::string_view file, const std::map<UINT, CString>& texts, bool orvado)
{
    fuzzhome::WriteFile(TableFolder() / "de.txt", file);
    SetAppStringFolder(TableFolder());
    SetAppLanguage(AppLanguage::German);
    SetOrvadoEdition(orvado);
    for (const auto& [id, text] : texts) {
        CString shown;
        Check(LoadAppString(shown, id));
        Check(shown.Find(L"%APPLICATIONNAME%") < 0);
        if (orvado)
            Check(shown.Find(L"Velmora") < 0);
        CString expected = text;
        ReplaceApplicationName(expected);
        Check(shown == expected);
    }
    CString missing(L"left over");
    if (!texts.contains(0xFFFF))
        Check(!LoadAppString(missing, 0xFFFF) && missing.IsEmpty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view file(reinterpret_cast<const char*>(data), size);
    CStringTable table;
    std::vector<std::string> problems;
    table.LoadFromText(file, &problems);

    std::map<UINT, CString> texts;
    for (const UINT id : CandidateIds(file)) {
        if (std::optional<CString> text = table.Find(id))
            texts.emplace(id, *text);
    }
    Check(texts.size() == table.GetCount());
    Check(table.GetCount() + problems.size() <= LineCount(file));

    std::string written;
    for (const auto& [id, text] : texts)
        written += EntryLine(id, text);
    CStringTable reread;
    std::vector<std::string> rereadProblems;
    reread.LoadFromText(written, &rereadProblems);
    Check(rereadProblems.empty() && reread.GetCount() == texts.size());
    for (const auto& [id, text] : texts)
        Check(reread.Find(id) == text);

    CheckApplicationTexts(file, texts, size % 2 == 1);
    return 0;
}
