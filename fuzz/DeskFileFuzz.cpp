// A request file of the desk application ("Angebot.txt" in the drop folder) of any bytes: read
// into one text of lines, handed over once (an empty file not at all), the file deleted, and the
// text read as the main window reads an external search request.
//   ./build-fuzz/bin/fuzz_DeskFileFuzz -max_total_time=60

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <filesystem>
#include <fstream>

#include "FuzzHome.h"
#include "application/DeskFolderWatcher.h"
#include "application/ExternalSearchRequest.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

std::filesystem::path DropFolder()
{
    static const std::filesystem::path folder = [] {
        std::filesystem::path path = fuzzhome::Root() / "spectrane";
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::filesystem::path file = DropFolder() / (size % 2 == 0 ? "Angebot.txt" : "Link.txt");
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    int deliveries = 0;
    CString delivered;
    CDeskFolderWatcher watcher(DropFolder(), [&](const CString& request) {
        ++deliveries;
        delivered = request;
        return true;
    });
    Check(watcher.HandleRequestFile());
    // A file without a byte has no line, so there is nothing to hand over; it goes all the same.
    Check(deliveries == (size > 0 ? 1 : 0) && !std::filesystem::exists(file));
    Check(delivered.IsEmpty() == (size == 0));
    Check(delivered.IsEmpty() || delivered[delivered.GetLength() - 1] == L'\n');
    static_cast<void>(CExternalSearchRequest::Parse(delivered));
    return 0;
}
