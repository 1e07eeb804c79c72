#pragma once

// The icons of a tag store as an image list: 16 x 16 pixel PNG images by index. The list keeps
// each icon's PNG bytes; the windows decode each image once (by its serial number, which no
// other image of the run shares) and draw it blended at its cell. Only PNG files that decode to
// 16 x 16 pixels are taken: a header that promises an icon without a picture behind it (cut,
// damaged data) is refused here, so an upload, a server icon or a cached file like that never
// becomes an icon that cannot be drawn.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct STagIconImage
{
    std::uint64_t serial = 0;
    std::string png;
};

class CTagIconList
{
public:
    static constexpr int IconSize = 16;

    // The PNG signature, and the whole file decodes to an image of IconSize x IconSize pixels.
    static bool IsIconPng(std::string_view png);

    // The new image's index; -1 when the bytes are no 16 x 16 PNG.
    int Add(std::string png);
    bool Replace(int index, std::string png);
    // Later images move down by one.
    bool Remove(int index);
    int GetImageCount() const { return static_cast<int>(m_images.size()); }
    // Null for an index outside the list.
    std::shared_ptr<const STagIconImage> GetImage(int index) const;

private:
    std::shared_ptr<const STagIconImage> Make(std::string png);

    std::vector<std::shared_ptr<const STagIconImage>> m_images;
};
