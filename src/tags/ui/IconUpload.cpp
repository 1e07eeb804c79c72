/*
 * Reads an icon file picked for upload and checks it from the cheapest test to the dearest: size
 * on disk, signature, decoding, dimensions. The first failed test puts a string id in refusal and
 * ends the check, so the caller must look at refusal before it uses bytes or image.
 */
#include "tags/ui/IconUpload.h"

#include <array>
#include <fstream>
#include <system_error>

#include <wx/log.h>
#include <wx/mstream.h>

#include "tags/TagsStringIds.h"
#include "tags/TagIconList.h"

namespace {

constexpr std::uintmax_t kMaxIconBytes = 2048;
constexpr std::array<unsigned char, 8> kPngSignature = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

bool HasPngSignature(const std::string& bytes)
{
    if (bytes.size() < kPngSignature.size())
        return false;
    for (std::size_t i = 0; i < kPngSignature.size(); ++i) {
        // Where char is signed, 0x89 reads as -119 and would not equal 137; the cast compares both
        // as unsigned.
        if (static_cast<unsigned char>(bytes[i]) != kPngSignature[i])
            return false;
    }
    return true;
}

}  // namespace

SIconUpload ReadIconUpload(const std::filesystem::path& file)
{
    SIconUpload upload;
    upload.name = file.filename().wstring();
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error) {
        upload.refusal = IDS_TAGPAGE_PNG_ONLY;
        return upload;
    }
    if (size > kMaxIconBytes) {
        upload.refusal = IDS_TAGPAGE_FILE_TOO_BIG;
        return upload;
    }
    std::ifstream in(file, std::ios::binary);
    upload.bytes.resize(static_cast<std::size_t>(size));
    // An empty file gets this far: reading 0 bytes succeeds, but 0 is fewer than the 8 signature
    // bytes, so it is refused as no PNG.
    if (!in.read(upload.bytes.data(), static_cast<std::streamsize>(size)) || !HasPngSignature(upload.bytes)) {
        upload.refusal = IDS_TAGPAGE_PNG_ONLY;
        return upload;
    }
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
        wxImage::AddHandler(new wxPNGHandler);
    wxMemoryInputStream stream(upload.bytes.data(), upload.bytes.size());
    wxLogNull quiet;  // the agent is told why, in the box of the page
    if (!upload.image.LoadFile(stream, wxBITMAP_TYPE_PNG)) {
        upload.refusal = IDS_TAGPAGE_PNG_ONLY;
        return upload;
    }
    if (upload.image.GetWidth() != CTagIconList::IconSize || upload.image.GetHeight() != CTagIconList::IconSize)
        upload.refusal = IDS_TAGPAGE_ICON_SIZE;
    return upload;
}
