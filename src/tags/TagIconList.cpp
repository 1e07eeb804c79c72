/*
 * Holds icons as immutable, shared PNG images addressed by index. Add and Replace check the bytes
 * first and then wrap them through Make, which gives each image a fresh serial. A caller that got
 * an image from GetImage keeps it alive even after the list drops or replaces it.
 */
#include "tags/TagIconList.h"

#include <png.h>

#include <atomic>
#include <vector>

#include "tags/BigEndian.h"

namespace {

constexpr std::string_view kPngSignature("\x89PNG\r\n\x1a\n", 8);

// Shared by all lists and atomic, so serials stay distinct across threads. It starts at 1, which
// leaves the default 0 to records not built by Make.
std::atomic<std::uint64_t> g_nextSerial{1};

// The header says 16 x 16; the pixels must be there too. libpng's simplified reader checks the
// chunks' sums and the compressed data and reports through the image record, never to stderr.
bool DecodesAsIcon(std::string_view png)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, png.data(), png.size()) == 0)
        return false;
    // Only the header has been read so far; checking the size here keeps the pixel buffer below
    // small whatever the header claims.
    if (image.width != CTagIconList::IconSize || image.height != CTagIconList::IconSize) {
        png_image_free(&image);
        return false;
    }
    // Asking for RGBA makes libpng convert other colour types; the buffer is then 16 * 16 * 4 =
    // 1024 bytes.
    image.format = PNG_FORMAT_RGBA;
    std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
    const bool decoded = png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return decoded;
}

}  // namespace

bool CTagIconList::IsIconPng(std::string_view png)
{
    // Signature (8), IHDR length (4), "IHDR" (4), width (4), height (4).
    if (png.size() < 24 || png.substr(0, 8) != kPngSignature || png.substr(12, 4) != "IHDR")
        return false;
    // Width starts at 8 + 4 + 4 = 16, and each read moves the offset on. The cheap header checks
    // come first, so most wrong input never reaches the decoder.
    std::size_t offset = 16;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    tagcache::TakeU32(png, offset, width);
    tagcache::TakeU32(png, offset, height);
    return width == IconSize && height == IconSize && DecodesAsIcon(png);
}

std::shared_ptr<const STagIconImage> CTagIconList::Make(std::string png)
{
    auto image = std::make_shared<STagIconImage>();
    image->serial = g_nextSerial++;
    image->png = std::move(png);
    return image;
}

int CTagIconList::Add(std::string png)
{
    if (!IsIconPng(png))
        return -1;
    m_images.push_back(Make(std::move(png)));
    return static_cast<int>(m_images.size()) - 1;
}

bool CTagIconList::Replace(int index, std::string png)
{
    if (index < 0 || index >= GetImageCount() || !IsIconPng(png))
        return false;
    // Puts a new image in the slot instead of changing the old one: the new serial tells a window
    // to decode again, and holders of the old image are not disturbed.
    m_images[static_cast<std::size_t>(index)] = Make(std::move(png));
    return true;
}

bool CTagIconList::Remove(int index)
{
    if (index < 0 || index >= GetImageCount())
        return false;
    m_images.erase(m_images.begin() + index);
    return true;
}

std::shared_ptr<const STagIconImage> CTagIconList::GetImage(int index) const
{
    if (index < 0 || index >= GetImageCount())
        return nullptr;
    return m_images[static_cast<std::size_t>(index)];
}
