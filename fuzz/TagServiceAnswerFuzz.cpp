// Any bytes as the tag service's answer: the periodic update of the hotel store and the answer
// to an upload of edited tags. Checked: nothing crashes; what an update leaves in the live
// store is what its cache files hold (a new store loading them sees the same tags, defined tags
// and taggings); and a refused upload answer keeps every edit.
//   ./build-fuzz/bin/fuzz_TagServiceAnswerFuzz -max_total_time=60

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include <json/json.h>

#include "FuzzHome.h"
#include "net/JsonText.h"
#include "platform/Profile.h"
#include "tags/Hoteltags.h"

namespace {

using korvell::basetags::ITags;

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

std::map<ITags::Id, std::wstring> Texts(const ITags& store, const std::set<ITags::Id>& ids)
{
    std::map<ITags::Id, std::wstring> texts;
    for (const ITags::Id id : ids) {
        std::wstring text;
        if (store.GetTagText(id, text))
            texts[id] = text;
    }
    return texts;
}

void PeriodicAnswer(const Json::Value& answer)
{
    korvell::hoteltags::CHoteltags store;
    store.SetOwnerId(9);
    store.ClearTagCache();
    store.ClearDefinedTagCache();
    store.ClearTaggingCache();
    std::wstring log;
    store.ApplyServerUpdate(answer.isObject() ? answer["hoteltags"] : answer, log);

    korvell::hoteltags::CHoteltags loaded;
    loaded.SetOwnerId(9);
    loaded.LoadFromCache();
    Check(loaded.GetDefinedTags() == store.GetDefinedTags());
    std::set<ITags::Id> ids;
    for (const auto& [tag, icon] : store.GetDefinedTags())
        ids.insert(tag);
    for (ITags::Id id = 0; id < 64; ++id)
        ids.insert(id);
    if (store.GetCacheAge(ITags::ECache::Tags) != 0)
        Check(Texts(loaded, ids) == Texts(store, ids));
    for (ITags::Id hotel : {0u, 1u, 100u, 1100001u}) {
        std::set<ITags::Id> live;
        std::set<ITags::Id> cached;
        store.GetObjectTags(live, hotel);
        loaded.GetObjectTags(cached, hotel);
        if (store.GetCacheAge(ITags::ECache::Taggings) != 0)
            Check(live == cached);
    }
}

void UploadAnswer(const Json::Value& answer)
{
    korvell::hoteltags::CHoteltags store;
    const ITags::Id tag = store.DefineTag(1, L"Sauna");
    if (!store.OnDefinedTagsSaved(answer, {}))
        Check(store.HasUnsavedChanges() && store.GetDefinedTagAt(0) == tag);
    else
        Check(!store.HasUnsavedChanges() && store.GetDefinedTagCount() == 1);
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
    Json::Value answer;
    std::string errors;
    if (!ParseJsonText(std::string_view(reinterpret_cast<const char*>(data), size), answer, errors))
        return 0;
    PeriodicAnswer(answer);
    UploadAnswer(answer);
    return 0;
}
