// Any bytes as the comment service's answers and as the cache file commentedhotels.dat.
// The first byte chooses: even - the bytes after it are the cache file; odd - they are a JSON
// answer, given to the load, add and delete handlers and applied as an index update.
// Checked: nothing crashes; a cache is read back as the pairs it holds, sorted, never more than
// it holds; an applied update leaves in memory what a new manager reads from its cache file;
// a comment read from an answer writes itself back to the same comment.
//   ./build-fuzz/bin/fuzz_HotelCommentsFuzz -max_total_time=60

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <json/json.h>

#include "FuzzHome.h"
#include "net/JsonText.h"
#include "platform/Profile.h"
#include "tags/AddCommentReq.h"
#include "tags/CommentedHotelsCodec.h"
#include "tags/DelCommentReq.h"
#include "tags/HotelComment.h"
#include "tags/HotelcommentsManager.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

void CacheFile(std::string_view bytes)
{
    CCommentedHotelsCodec::Index index;
    const CCommentedHotelsCodec::EResult result = CCommentedHotelsCodec::Decode(bytes, index);
    Check(bytes.size() < 4 || index.size() <= (bytes.size() - 4) / 8);
    Check(std::is_sorted(index.begin(), index.end(), [](const auto& a, const auto& b) { return a.first < b.first; }));
    if (result == CCommentedHotelsCodec::EResult::Complete) {
        CCommentedHotelsCodec::Index again;
        Check(CCommentedHotelsCodec::Decode(CCommentedHotelsCodec::Encode(index), again) ==
            CCommentedHotelsCodec::EResult::Complete);
        Check(again == index);
    }

    CHotelcommentsManager manager;
    manager.SetSubAgencyId(5);
    std::ofstream(std::filesystem::path(manager.GetCacheFile().Std()), std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    manager.LoadCache();
    if (result != CCommentedHotelsCodec::EResult::Damaged)
        Check(manager.GetIndex() == index);
}

void Answer(const Json::Value& answer)
{
    CHotelcommentsManager manager;
    manager.SetSubAgencyId(6);
    manager.OnCommentsLoaded(answer, nullptr);
    std::vector<CHotelComment> comments;
    manager.GetComments(comments);
    for (const CHotelComment& comment : comments) {
        Json::Value written;
        Check(comment.ToJson(written));
        written["timestamp"] = static_cast<Json::Int64>(comment.GetTimestamp());
        if (comment.GetId() == 0)
            written["id"] = 0;
        CHotelComment again;
        Check(again.FromJson(written));
        Check(again.GetAuthor() == comment.GetAuthor() && again.GetMessage() == comment.GetMessage() &&
            again.GetCategory() == comment.GetCategory() && again.GetId() == comment.GetId());
    }
    std::uint32_t id = 0;
    std::int64_t timestamp = 0;
    if (korvell::hotelcomments::CAddCommentReq::ReadAnswer(answer, id, timestamp))
        Check(timestamp >= 0 && id <= 0x7FFFFFFFu);
    static_cast<void>(korvell::hotelcomments::CDelCommentReq::IsConfirmation(answer));

    manager.ResetCache();
    if (manager.ApplyCommentedHotels(answer) && manager.GetCacheAge() != 0) {
        CHotelcommentsManager loaded;
        loaded.SetSubAgencyId(6);
        loaded.LoadCache();
        Check(loaded.GetIndex() == manager.GetIndex());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = [] {
        fuzzhome::DataFolder();
        CProfile::OpenFile(fuzzhome::Root() / "profile.sqlite");
        return true;
    }();
    static_cast<void>(ready);
    if (size == 0)
        return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    if ((data[0] & 1) == 0) {
        CacheFile(rest);
        return 0;
    }
    Json::Value answer;
    std::string errors;
    if (ParseJsonText(rest, answer, errors))
        Answer(answer);
    return 0;
}
