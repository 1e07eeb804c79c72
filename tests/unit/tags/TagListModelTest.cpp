// The rows of the tag lists: the store's defined tags in order, refilled on changes without
// losing their checks, and the three-state click cycle of the tag dialog.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <json/json.h>

#include "net/JsonText.h"
#include "platform/Profile.h"
#include "support/TempHome.h"
#include "tags/Hoteltags.h"
#include "tags/TagListModel.h"

using korvell::basetags::CTagListModel;
using korvell::basetags::ITags;

namespace {

using Ids = std::vector<ITags::Id>;

// Tags 1 "Strand" (read-only), 2 "Pool", 3 "Ruhig", defined in that order with icons 11 to 13.
class TagListModelTest : public ::testing::Test
{
protected:
    TagListModelTest()
    {
        CProfile::OpenFile(m_home.Root() / "profile.sqlite");
        m_store.SetOwnerId(5);
        Json::Value update;
        std::string errors;
        EXPECT_TRUE(ParseJsonText(R"({"tags":{"last_change":1,"full_update":true,"data":[
            {"id":1,"text":"Strand","readonly":true},{"id":2,"text":"Pool","readonly":false},
            {"id":3,"text":"Ruhig","readonly":false}]},
            "defined_tags":{"last_change":1,"data":[{"tag_id":1,"icon_id":11},{"tag_id":2,"icon_id":12},
            {"tag_id":3,"icon_id":13}]}})",
            update, errors));
        std::wstring log;
        m_store.ApplyServerUpdate(update, log);
    }
    ~TagListModelTest() override { CProfile::Close(); }

    static Ids Rows(const CTagListModel& model)
    {
        Ids rows;
        for (int row = 0; row < model.GetRowCount(); ++row)
            rows.push_back(model.GetTagAt(row));
        return rows;
    }

    vel::test::TempHome m_home;
    korvell::hoteltags::CHoteltags m_store;
};

}  // namespace

TEST_F(TagListModelTest, RowsFollowTheStoreAndKeepTheirChecks)
{
    CTagListModel model(m_store, true);
    model.Refill();
    ASSERT_EQ(Rows(model), (Ids{1, 2, 3}));
    EXPECT_EQ(model.GetRow(1).text, L"Pool");
    EXPECT_TRUE(model.GetRow(0).readOnly);
    EXPECT_EQ(model.GetTagAt(3), 0U);

    model.SetTagCounts({{1, 1}, {2, 2}}, 2);
    // Moving a tag re-sorts the rows; their states stay with them.
    ASSERT_TRUE(m_store.MoveDefinedTagDown(1));
    model.Refill();
    EXPECT_EQ(Rows(model), (Ids{2, 1, 3}));
    EXPECT_EQ(model.GetRow(0).state, CTagListModel::On);
    EXPECT_EQ(model.GetRow(1).state, CTagListModel::Partial);

    // An undefined tag loses its row; a new tag comes in at its place in the order (first).
    m_store.UndefineTag(2);
    const ITags::Id added = m_store.DefineTag(13, L"Wellness");
    ASSERT_NE(added, 0U);
    model.Refill();
    EXPECT_EQ(Rows(model), (Ids{added, 1, 3}));
    EXPECT_EQ(model.GetRow(1).state, CTagListModel::Partial);
    EXPECT_EQ(model.GetRow(0).state, CTagListModel::Off);
}

TEST_F(TagListModelTest, ClickCyclesThroughTheThreeStates)
{
    // Three hotels: tag 1 on all, tag 2 on one, tag 3 on none.
    CTagListModel model(m_store, true);
    model.Refill();
    model.SetTagCounts({{1, 3}, {2, 1}}, 3);
    EXPECT_EQ(model.GetTagStates(), (std::map<ITags::Id, int>{{1, 2}, {2, 1}, {3, 0}}));

    struct SCase
    {
        int row;
        std::vector<int> states;  // after each click
    };
    const SCase cases[] = {
        {0, {0, 2, 0}},     // on: off, and back to on (every object carries it)
        {1, {2, 0, 1, 2}},  // mixed: on, off, mixed again, on
        {2, {2, 0, 2}},     // off: on and off only
    };
    for (const SCase& c : cases) {
        for (std::size_t click = 0; click < c.states.size(); ++click)
            EXPECT_EQ(model.Click(c.row), c.states[click]) << "row " << c.row << " click " << click;
    }

    model.ClearChecks();
    EXPECT_EQ(model.GetTagStates(), (std::map<ITags::Id, int>{{1, 0}, {2, 0}, {3, 0}}));
    CTagListModel plain(m_store, false);
    plain.Refill();
    EXPECT_EQ(plain.Click(0), -1) << "a list without checks does not cycle";
}

TEST_F(TagListModelTest, CheckedTagsAreTheStatesOfOneObject)
{
    CTagListModel model(m_store, true);
    model.Refill();
    model.SetCheckedTags({2, 99});
    EXPECT_EQ(model.GetCheckedTags(), (std::set<ITags::Id>{2}));
    EXPECT_EQ(model.GetRow(1).state, CTagListModel::On) << "a preset tag is drawn checked";
    // With one object a click goes only between checked and unchecked.
    EXPECT_EQ(model.Click(1), CTagListModel::Off);
    EXPECT_EQ(model.Click(1), CTagListModel::On);
    EXPECT_EQ(model.Click(2), CTagListModel::On);
    EXPECT_EQ(model.GetCheckedTags(), (std::set<ITags::Id>{2, 3}));
}
