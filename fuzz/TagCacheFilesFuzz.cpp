// Any bytes as tags.dat, deftags.dat and taggings.dat, read as a login reads them. Checked:
// nothing crashes or runs away on a damaged count; a file that reads as valid is one the
// writers could have written, perhaps followed by bytes its counts leave out (written again, it
// reads back to the same data), and a valid taggings index keeps both of its maps in step.
//   ./build-fuzz/bin/fuzz_TagCacheFilesFuzz -max_total_time=60

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "tags/TagCacheCodec.h"
#include "tags/TaggingIndex.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

void TagsFile(std::string_view bytes)
{
    std::set<CTagCacheCodec::Id> readOnly;
    std::map<CTagCacheCodec::Id, std::wstring> tags;
    if (!CTagCacheCodec::DecodeTags(bytes, readOnly, tags))
        return;
    std::string written;
    Check(CTagCacheCodec::EncodeTags(readOnly, tags, written));
    std::set<CTagCacheCodec::Id> readOnlyAgain;
    std::map<CTagCacheCodec::Id, std::wstring> tagsAgain;
    Check(CTagCacheCodec::DecodeTags(written, readOnlyAgain, tagsAgain));
    Check(readOnlyAgain == readOnly && tagsAgain == tags);
}

void DefinedTagsFile(std::string_view bytes)
{
    CTagCacheCodec::DefinedTags pairs;
    if (!CTagCacheCodec::DecodeDefinedTags(bytes, pairs))
        return;
    // What follows the counted pairs is ignored: the pairs are the start of the file.
    Check(bytes.starts_with(CTagCacheCodec::EncodeDefinedTags(pairs)));
}

void TaggingsFile(std::string_view bytes)
{
    CTaggingIndex index;
    if (!index.Read(bytes))
        return;
    for (const auto& [hotel, entry] : index.ByHotel()) {
        for (const CTaggingIndex::Id tag : entry.tags) {
            std::set<CTaggingIndex::Id> hotels;
            index.FindObjects(hotels, entry.region, {tag});
            Check(hotels.contains(hotel));
        }
    }
    CTaggingIndex again;
    Check(again.Read(index.Write()));
    Check(again == index);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    TagsFile(bytes);
    DefinedTagsFile(bytes);
    TaggingsFile(bytes);
    return 0;
}
