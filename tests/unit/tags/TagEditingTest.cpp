// Local edits of the defined tags: the change log, undoing it, the unsaved check, icon uploads,
// temporary ids, the upload body and the server's answer to it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <json/json.h>

#include "net/JsonText.h"
#include "platform/Profile.h"
#include "support/TempHome.h"
#include "support/TestPng.h"
#include "tags/Hoteltags.h"

using korvell::basetags::ITags;

namespace {

using Ids = std::vector<ITags::Id>;

// A parse failure is recorded without ending the test: gtest's ASSERT macros need a function that
// returns void, and this one returns the value.
Json::Value JsonOf(const std::string& text)
{
    Json::Value root;
    std::string errors;
    EXPECT_TRUE(ParseJsonText(text, root, errors)) << errors;
    return root;
}

// Keeps only the tags of the store's (tag, icon) pairs, so that the tests can compare the display
// order alone.
Ids Order(const ITags& store)
{
    Ids order;
    for (const auto& [tag, icon] : store.GetDefinedTags())
        order.push_back(tag);
    return order;
}

// A saved store: tags 1 "Strand" (read-only), 2 "Pool", 3 "Ruhig", 4 "Wellness"; defined in the
// order 1, 2, 3 with icons 11, 12, 13; icons 11 to 14 loaded.
class TagEditingTest : public ::testing::Test
{
protected:
    // The profile is opened in the temporary home before the store gets its owner. The change hook
    // is set last, so the notices of the first update do not end up in m_notices.
    TagEditingTest()
    {
        CProfile::OpenFile(m_home.Root() / "profile.sqlite");
        m_store.SetOwnerId(5);
        std::wstring log;
        std::string icons;
        for (int id = 11; id <= 14; ++id) {
            std::string data;
            // The colour argument grows with the id, which gives each of the four icons a picture
            // of its own.
            Base64(vel::test::MakePng(16, 16, 0x00FF00FF + id), data);
            icons +=
                (id > 11 ? "," : "") + std::string(R"({"id":)") + std::to_string(id) + R"(,"icon":")" + data + "\"}";
        }
        // Tag 4 gets a text but no entry in "defined_tags": it is known to the store without being
        // shown, which the tests use to define a tag that already has a server id.
        m_store.ApplyServerUpdate(JsonOf(R"({"tags":{"last_change":1,"full_update":true,"data":[
            {"id":1,"text":"Strand","readonly":true},{"id":2,"text":"Pool","readonly":false},
            {"id":3,"text":"Ruhig","readonly":false},{"id":4,"text":"Wellness","readonly":false}]},
            "icons":{"last_change":1,"full_update":true,"data":[)" +
                                      icons + R"(]},
            "defined_tags":{"last_change":1,"data":[{"tag_id":1,"icon_id":11},{"tag_id":2,"icon_id":12},
            {"tag_id":3,"icon_id":13}]}})"),
            log);
        m_store.SetChangeHook([this](LPARAM what) { m_notices.push_back(what); });
    }
    // A destructor's body runs before the members are destroyed, so the profile is closed while
    // the temporary home still exists.
    ~TagEditingTest() override { CProfile::Close(); }

    static void Base64(const std::string& bytes, std::string& out);

    // Gives the upload body, or "(nothing)" when BuildDefinedTagsRequest returns false. The
    // affected tags are dropped here; tests that need them call the store directly.
    std::string Body()
    {
        std::string body;
        std::set<ITags::Id> affected;
        return m_store.BuildDefinedTagsRequest(body, affected) ? body : std::string("(nothing)");
    }

    // Declared first and so destroyed last, after the store that keeps its files below it.
    vel::test::TempHome m_home;
    korvell::hoteltags::CHoteltags m_store;
    std::vector<LPARAM> m_notices;
};

}  // namespace

#include "net/Base64.h"

void TagEditingTest::Base64(const std::string& bytes, std::string& out)
{
    Base64Encode(bytes, out, false);
}

// DefineTag looks the text up without regard to case. A known but undefined tag keeps its id, a
// new text gets the next temporary id, and a tag that is already defined gives 0. Newly defined
// tags go to the front of the order.
TEST_F(TagEditingTest, DefineFindsKnownTextsAndNumbersNewOnesDownwards)
{
    EXPECT_EQ(m_store.DefineTag(14, L"wellness"), 4u);
    EXPECT_EQ(Order(m_store), (Ids{4, 1, 2, 3}));
    EXPECT_EQ(m_store.DefineTag(14, L"Whirlpool"), ITags::FirstTemporaryId);
    EXPECT_EQ(m_store.DefineTag(14, L"Łaźnia"), ITags::FirstTemporaryId - 1);
    EXPECT_EQ(m_store.DefineTag(11, L"POOL"), 0u) << "already defined";
    EXPECT_TRUE(m_store.HasUnsavedChanges());

    // Drops the notices of the definitions above, so that the single notice checked below can only
    // come from the discard, although it undoes three definitions.
    m_notices.clear();
    m_store.DiscardChanges();
    EXPECT_EQ(Order(m_store), (Ids{1, 2, 3}));
    std::wstring text;
    EXPECT_FALSE(m_store.GetTagText(ITags::FirstTemporaryId, text));
    EXPECT_FALSE(m_store.HasUnsavedChanges());
    EXPECT_EQ(m_notices, (std::vector<LPARAM>{ITags::DefinedTagsChanged}));
    // Counters start again at the top.
    EXPECT_EQ(m_store.DefineTag(14, L"Whirlpool"), ITags::FirstTemporaryId);
}

// Undoing must restore the position and the icon as well as the tag itself. The unsaved check goes
// by the outcome of the edits: steps that cancel each other out count as no change.
TEST_F(TagEditingTest, UndoPutsTagsBackWhereTheyWere)
{
    m_store.UndefineTag(3);
    m_store.UndefineTag(1);  // read-only: refused
    m_store.UndefineTag(4);  // not defined: nothing
    EXPECT_EQ(Order(m_store), (Ids{1, 2}));
    // Tag 3 has to return behind 2, not to the front where DefineTag would put it, and with its
    // icon 13.
    m_store.DiscardChanges();
    EXPECT_EQ(Order(m_store), (Ids{1, 2, 3}));
    EXPECT_EQ(m_store.GetTagIconId(3), 13u);

    // The first tag cannot go up and the last cannot go down. A refused move must leave no entry
    // in the change log.
    EXPECT_FALSE(m_store.MoveDefinedTagUp(1));
    EXPECT_FALSE(m_store.MoveDefinedTagDown(3));
    EXPECT_TRUE(m_store.GetChangeLog().empty());
    EXPECT_TRUE(m_store.MoveDefinedTagDown(1));
    EXPECT_EQ(Order(m_store), (Ids{2, 1, 3}));
    EXPECT_TRUE(m_store.HasUnsavedChanges());
    EXPECT_TRUE(m_store.MoveDefinedTagUp(1));
    EXPECT_FALSE(m_store.HasUnsavedChanges()) << "down and up again";

    // The moves above cancelled out, so this pair of edits starts again from the saved state 1, 2,
    // 3.
    m_store.DefineTag(14, L"Wellness");
    m_store.UndefineTag(4);
    EXPECT_FALSE(m_store.HasUnsavedChanges()) << "defined and undefined again";
}

// An icon change has two steps: Begin takes the old icon away from the tag, then Commit sets a new
// one or Cancel puts the old one back. Commit and Cancel name no tag, so they apply to the tag of
// the last Begin.
TEST_F(TagEditingTest, IconChanges)
{
    m_store.BeginIconChange(2);
    EXPECT_EQ(m_store.GetTagImage(2), nullptr) << "the tag draws the placeholder meanwhile";
    m_store.CommitIconChange(14);
    EXPECT_EQ(m_store.GetTagIconId(2), 14u);
    EXPECT_TRUE(m_store.HasUnsavedChanges());
    // Goes back to icon 12, the saved one. Two committed changes with the same start and end leave
    // nothing to save.
    m_store.BeginIconChange(2);
    m_store.CommitIconChange(12);
    EXPECT_FALSE(m_store.HasUnsavedChanges()) << "12 to 14 and back";

    m_store.BeginIconChange(3);
    m_store.CancelIconChange();
    EXPECT_EQ(m_store.GetTagIconId(3), 13u);
    // After the cancel the previous icon reads as the marker IconBeingChanged, not as 13, so
    // callers must not take it for an icon in use.
    EXPECT_EQ(m_store.GetPreviousIconId(), ITags::IconBeingChanged);
}

// AddIcon takes only whole PNG pictures of 16 x 16 pixels within the size limit, and gives them
// temporary ids from FirstTemporaryId downwards. A refused upload leaves no trace.
TEST_F(TagEditingTest, IconUploadsAreCheckedAndUndone)
{
    const std::string icon = vel::test::MakePng(16, 16, 0x336699FF);
    // Signature and a 16 x 16 header, then the picture's data cut off, damaged or missing.
    const std::size_t pictureStart = 8 + 25;  // signature, IHDR chunk
    // The flipped byte is at offset 33 + 8 + 2 = 43. The eight bytes skipped are the chunk's
    // length and type, so the file still has the right shape and only the picture data is wrong.
    std::string damagedPicture = icon;
    damagedPicture[pictureStart + 8 + 2] ^= 0x55;  // inside IDAT's data: its sum no longer fits
    // Each entry fails one check: the size limit (2049 here, while 2048 is accepted below), the
    // width, the PNG signature, and picture data that is missing, cut or damaged. The header alone
    // would pass for the last three.
    const struct
    {
        const wchar_t* name;
        std::string bytes;
    } refused[] = {
        {L"big.png", vel::test::MakePng(16, 16, 1, 2049)},
        {L"wide.png", vel::test::MakePng(32, 16)},
        {L"text.png", std::string(100, 'x')},
        {L"header-only.png", icon.substr(0, pictureStart)},
        {L"cut.png", icon.substr(0, icon.size() - 30)},
        {L"damaged.png", damagedPicture},
    };
    for (const auto& upload : refused)
        EXPECT_FALSE(m_store.AddIcon(upload.name, upload.bytes)) << upload.name;
    EXPECT_FALSE(m_store.HasNewIcons());
    // Kept to compare after the discard: taking the uploaded images out must not shift or replace
    // the image of another icon.
    const auto before = m_store.GetIconImage(12);
    ASSERT_TRUE(m_store.AddIcon(L"a.png", vel::test::MakePng(16, 16, 0x123456FF, 2048)));
    ASSERT_TRUE(m_store.AddIcon(L"b.png", vel::test::MakePng(16, 16, 0x654321FF)));
    EXPECT_TRUE(m_store.HasNewIcons());
    EXPECT_FALSE(m_store.HasUnsavedChanges()) << "icons alone are no unsaved tag change";
    EXPECT_NE(m_store.GetIconImage(ITags::FirstTemporaryId), nullptr);

    m_store.DiscardChanges();
    EXPECT_FALSE(m_store.HasNewIcons());
    EXPECT_EQ(m_store.GetIconImage(ITags::FirstTemporaryId), nullptr);
    EXPECT_EQ(m_store.GetIconImage(12), before) << "the other icons keep their own images";
    EXPECT_NE(m_store.GetIconImage(14), nullptr);
}

// Temporary ids share their number range with the server's. Here the server already uses
// 268435455, which is FirstTemporaryId, so the next new tag must get 268435454.
TEST_F(TagEditingTest, TemporaryIdsNeverTakeAServerId)
{
    std::wstring log;
    m_store.ApplyServerUpdate(JsonOf(R"({"tags":{"last_change":2,"full_update":false,"data":[
        {"id":268435455,"text":"Vom Server","readonly":false}]}})"),
        log);
    const ITags::Id id = m_store.DefineTag(14, L"Neu");
    EXPECT_EQ(id, ITags::FirstTemporaryId - 1);
    std::wstring text;
    ASSERT_TRUE(m_store.GetTagText(ITags::FirstTemporaryId, text));
    // The discard may remove only the tags made here. Dropping whatever lies in the temporary
    // range would take the server's tag along.
    m_store.DiscardChanges();
    EXPECT_TRUE(m_store.GetTagText(ITags::FirstTemporaryId, text)) << "the server's tag survives a discard";
    EXPECT_EQ(text, L"Vom Server");

    // A tag the agent made survives a server update of the tags until it is saved.
    m_store.DefineTag(14, L"Mein Tag");
    m_store.ApplyServerUpdate(
        JsonOf(R"({"tags":{"last_change":3,"full_update":false,"data":[{"id":5,"text":"Fünf","readonly":false}]}})"),
        log);
    // The discard freed 268435454, so "Mein Tag" got the number that "Neu" had before.
    EXPECT_TRUE(m_store.GetTagText(ITags::FirstTemporaryId - 1, text));
    EXPECT_EQ(text, L"Mein Tag");
}

// The body names in "defined" only the tags whose icon changed, but in "order" the whole display
// order. "tags" holds the new texts, and "icons" appears only when there are uploads.
TEST_F(TagEditingTest, UploadBodies)
{
    EXPECT_EQ(Body(), "(nothing)");
    EXPECT_TRUE(m_store.SaveDefinedTags()) << "nothing to send";

    // A move changes no tag's icon, so "defined" stays empty and the order alone carries the edit.
    m_store.MoveDefinedTagDown(2);
    EXPECT_EQ(Body(),
        R"({"defined":[],"order":[1,3,2],"tags":[]})"
        "\n");
    m_store.DiscardChanges();

    // Defining tag 2 again puts it in front, hence the order 2, 1, 3. Its icon is 12 as before, so
    // it is not listed in "defined".
    m_store.UndefineTag(2);
    m_store.DefineTag(12, L"Pool");
    EXPECT_EQ(Body(),
        R"({"defined":[],"order":[2,1,3],"tags":[]})"
        "\n")
        << "undefined and defined again with its icon";
    m_store.DiscardChanges();

    // Combines an undefined tag, sent with a null image, with a new tag on a new icon. Both new
    // things are numbered 268435455: tags and icons count separately, so an id has a meaning only
    // within its own list.
    m_store.UndefineTag(3);
    ASSERT_TRUE(m_store.AddIcon(L"Wörterbuch.png", vel::test::MakePng(16, 16)));
    m_store.DefineTag(ITags::FirstTemporaryId, L"Sauna & Spa");
    // The same MakePng call yields the same bytes, so the expected base64 text can be worked out
    // here.
    std::string png;
    Base64(vel::test::MakePng(16, 16), png);
    std::string body;
    std::set<ITags::Id> affected;
    ASSERT_TRUE(m_store.BuildDefinedTagsRequest(body, affected));
    EXPECT_EQ(body,
        R"({"defined":[{"image_id":null,"tag_id":3},{"image_id":268435455,"tag_id":268435455}],)"
        R"("icons":[{"d":")" +
            png +
            R"(","id":268435455,"n":"Wörterbuch.png"}],)"
            R"("order":[268435455,1,2],"tags":[{"id":268435455,"t":"Sauna & Spa"}]})"
            "\n");
    // Only the undefined tag 3 is affected. The set is handed to OnDefinedTagsSaved later, which
    // takes these tags off the hotels.
    EXPECT_EQ(affected, (std::set<ITags::Id>{3}));
    m_store.DiscardChanges();

    // With uploads alone the body leaves out "defined", "order" and "tags", so it says nothing
    // about the tags.
    ASSERT_TRUE(m_store.AddIcon(L"x.png", vel::test::MakePng(16, 16)));
    EXPECT_EQ(Body(),
        R"({"icons":[{"d":")" + png +
            R"(","id":268435455,"n":"x.png"}]})"
            "\n");
}

// After a save the temporary ids must give way to the server's numbers everywhere at once: text,
// place in the order, icon and image. An answer that does not number everything new is refused
// whole.
TEST_F(TagEditingTest, SavedAnswerNumbersTheTemporaryTagsAndIcons)
{
    ASSERT_TRUE(m_store.AddIcon(L"x.png", vel::test::MakePng(16, 16)));
    m_store.DefineTag(ITags::FirstTemporaryId, L"Sauna");
    const std::set<ITags::Id> none;

    // Answers without the success shape change nothing.
    for (const char* answer : {R"({"error":"database down"})", R"({"tags":[]})", R"("ok")",
             R"({"tags":[{"tmp":268435455,"new":42}]})", R"([{"tmp":268435455,"new":4294967296}])"}) {
        // The fourth answer numbers the tag but not the new icon, so it is refused here; without a
        // new icon the same answer is enough. In the last one 4294967296 is 2 to the power of 32,
        // one more than an id can hold.
        EXPECT_FALSE(m_store.OnDefinedTagsSaved(JsonOf(answer), none)) << answer;
        EXPECT_TRUE(m_store.HasUnsavedChanges()) << answer;
        EXPECT_TRUE(m_store.HasNewIcons()) << answer;
    }

    // The server gives tag 42 and icon 90; 90 is also the number of the other temporary
    // icon's neighbour, which must not matter.
    EXPECT_TRUE(m_store.OnDefinedTagsSaved(
        JsonOf(R"({"tags":[{"tmp":268435455,"new":42}],"icons":[{"tmp":268435455,"new":90}]})"), none));
    EXPECT_FALSE(m_store.HasUnsavedChanges());
    EXPECT_FALSE(m_store.HasNewIcons());
    std::wstring text;
    ASSERT_TRUE(m_store.GetTagText(42, text));
    EXPECT_EQ(text, L"Sauna");
    // The new number takes over the place in front that the temporary tag had.
    EXPECT_EQ(Order(m_store), (Ids{42, 1, 2, 3}));
    EXPECT_EQ(m_store.GetTagIconId(42), 90u);
    // The uploaded picture has moved along to icon 90, so the tag is drawn without waiting for an
    // icon update.
    EXPECT_NE(m_store.GetTagImage(42), nullptr);
    EXPECT_FALSE(m_store.GetTagText(ITags::FirstTemporaryId, text));
}

// Undefining alone leaves the taggings as they are. They go once the server has confirmed the
// save, and only for the tags in the affected set.
TEST_F(TagEditingTest, SavedAnswerRemovesUndefinedTagsFromTheHotels)
{
    std::wstring log;
    m_store.ApplyServerUpdate(
        JsonOf(R"({"taggings":{"last_change":1,"full_update":true,"add":{"7":{"100":[2,3]}}}})"), log);
    m_store.UndefineTag(3);
    std::string body;
    std::set<ITags::Id> affected;
    ASSERT_TRUE(m_store.BuildDefinedTagsRequest(body, affected));
    // A bare empty array is a success that numbers nothing, which fits an upload without new tags
    // or icons.
    EXPECT_TRUE(m_store.OnDefinedTagsSaved(JsonOf("[]"), affected));
    std::set<ITags::Id> tags;
    m_store.GetObjectTags(tags, 100);
    EXPECT_EQ(tags, (std::set<ITags::Id>{2}));
}

// The grid paints a hotel's defined tags in display order: every edit of the order moves them.
TEST_F(TagEditingTest, AHotelsTagsFollowTheDisplayOrderThroughEveryEdit)
{
    // Tag 42 is not known to the store yet. A hotel may carry such a tag; it appears as soon as
    // the tag is defined.
    for (const ITags::Id tag : {1u, 2u, 3u, 4u, 42u})
        m_store.AddTagging(7, 100, tag);
    // The steps run on one store and build on each other, so their order matters: "undefined"
    // starts from 4, 2, 1, 3, and "discarded" takes back the three edits before it.
    const struct
    {
        const char* what;
        std::function<void()> edit;
        Ids shown;  // 4 and 42 are carried but shown only while defined
    } steps[] = {
        {"as loaded", [] {}, {1, 2, 3}},
        {"moved down", [this] { m_store.MoveDefinedTagDown(1); }, {2, 1, 3}},
        {"defined in front", [this] { m_store.DefineTag(14, L"Wellness"); }, {4, 2, 1, 3}},
        {"undefined", [this] { m_store.UndefineTag(2); }, {4, 1, 3}},
        {"discarded", [this] { m_store.DiscardChanges(); }, {1, 2, 3}},
        {"a new tag numbered by the server",
            [this] {
                // The new tag is 268435455 at first, which the hotel does not carry. Only the
                // answer's number 42 matches one of its taggings.
                m_store.DefineTag(14, L"Sauna");
                m_store.OnDefinedTagsSaved(JsonOf(R"({"tags":[{"tmp":268435455,"new":42}]})"), {});
            },
            {42, 1, 2, 3}},
        {"replaced",
            [this] {
                // Replaces the whole list of (tag, icon) pairs, so 42 and 2 vanish from the hotel
                // without being undefined one by one.
                m_store.SetDefinedTags({{3, 13}, {1, 11}});
            },
            {3, 1}},
    };
    for (const auto& step : steps) {
        step.edit();
        EXPECT_EQ(m_store.GetObjectDefinedTags(100), step.shown) << step.what;
        Ids byPosition;
        // GetObjectTagAt returns 0 behind the last shown tag, which ends the loop. This path must
        // agree with GetObjectDefinedTags after each edit.
        for (int position = 0; m_store.GetObjectTagAt(100, position) != 0; ++position)
            byPosition.push_back(m_store.GetObjectTagAt(100, position));
        EXPECT_EQ(byPosition, step.shown) << step.what;
    }
    EXPECT_EQ(m_store.GetObjectTagAt(100, -1), 0u);
    EXPECT_TRUE(m_store.GetObjectDefinedTags(200).empty()) << "a hotel without tags";
}
