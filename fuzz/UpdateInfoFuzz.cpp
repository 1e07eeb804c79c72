// The update text and the names in it, as the server may send them: no crash, and no name
// that the update folder accepts can climb out of it.
//   ./build-fuzz/bin/fuzz_UpdateInfoFuzz -max_total_time=60

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzWideInput.h"
#include "net/UpdateFolder.h"
#include "net/UpdateInfo.h"

namespace {

void Check(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

void CheckStaysInside(const CString& folder)
{
    const auto parts = CUpdateFolder::SafeRelativePath(folder);
    if (!parts) {
        return;
    }
    for (const std::string& part : *parts) {
        Check(!part.empty() && part != "." && part != "..");
        Check(part.find('/') == std::string::npos && part.find('\\') == std::string::npos);
    }
}

void CheckFileName(const CString& name)
{
    const auto safe = CUpdateFolder::SafeFileName(name);
    if (safe) {
        Check(!safe->empty() && *safe != "." && *safe != ".." && safe->find('/') == std::string::npos);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const CString text = FuzzWideInput(data, size);
    const CUpdateInfo info(text);
    static_cast<void>(info.DownloadsProgram());
    static_cast<void>(info.IsProgramOnly());
    for (const SFolderMove& move : info.FolderMoves()) {
        CheckStaysInside(move.folder);
        CheckFileName(move.subFolder);
    }
    for (const SSingleFile& file : info.SingleFiles()) {
        Check(file.number >= 5);
        CheckStaysInside(file.folder);
        CheckFileName(file.name);
        if (file.check) {
            Check(file.check->sha256.size() == 64);
        }
    }
    CheckStaysInside(text);
    CheckFileName(text);
    return 0;
}
