// An import file of the hotel colour groups of any bytes: read as lines that each end in one line
// feed, the one carriage return at the end of a line gone (as a text-mode read drops it, so
// "\r\r\n" keeps one "\r"); an export read back is the export.
//   ./build-fuzz/bin/fuzz_HotelColorImportFuzz -max_total_time=60

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <filesystem>
#include <fstream>
#include <optional>

#include "FuzzHome.h"
#include "grids/HotelColorGroups.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::filesystem::path file = fuzzhome::Root() / "import.txt";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const std::optional<CString> text = CHotelColorGroups::ReadImportFile(file);
    Check(text.has_value());
    Check(text->IsEmpty() || (*text)[text->GetLength() - 1] == L'\n');
    // Every line feed of the file ends a line of the text, and one more ends an unfinished last
    // line; a carriage return stays at the end of a line only where the line had two.
    const std::wstring wide(text->GetString(), static_cast<std::size_t>(text->GetLength()));
    std::string lines(reinterpret_cast<const char*>(data), size);
    if (!lines.empty() && lines.back() != '\n')
        lines += '\n';
    Check(std::count(wide.begin(), wide.end(), L'\n') == std::count(lines.begin(), lines.end(), '\n'));
    Check(text->Find(L"\r\n") < 0 || lines.find("\r\r\n") != std::string::npos);

    // Groups made from the input's bytes: their export reads back as written.
    CHotelColorGroups::ColorMap colors;
    const COLORREF groupColors[4] = {0xFFFFFF, 0x0000FF, 0x00FF00, 0xFF0000};
    CHotelColorGroups groups(colors, groupColors);
    for (std::size_t i = 0; i + 1 < size; i += 2)
        groups.AddToGroup(data[i] + 1U, 1 + data[i + 1] % 2);
    const CString exported = groups.FormatExport();
    Check(CHotelColorGroups::WriteExportFile(file, exported));
    Check(CHotelColorGroups::ReadImportFile(file) == exported);
    return 0;
}
