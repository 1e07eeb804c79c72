/*
 * Checks the record that holds the choices of an extended hotel search. It answers two different
 * questions: IsEmpty looks at the filter text alone, while IsDefault also notices sliders, groups
 * and areas. Reset brings both back to true, and a copy shares nothing with its source.
 */
#include "search/ErwHotelSucheData.h"

#include <gtest/gtest.h>

namespace {

CErwHotelSucheData FifteenAreas()
{
    CErwHotelSucheData data;
    data.nBewertung = 45;
    data.nZielgruppe = 3;
    data.nEmpfehlung = 2;
    for (int area = 0; area < 15; ++area) {
        // Each area gets two features and its own index as mask, so area 7 has mask 7 and a
        // changed copy is easy to tell apart.
        data.vecKriterien.push_back({1000 + area, area % 2 == 0, {2000 + area, 3000 + area}, area});
    }
    data.strFilter = L"b:45;z:3;e:2";
    return data;
}

TEST(ErwHotelSucheData, NewAndResetRecordsAreDefaultAndEmpty)
{
    CErwHotelSucheData fresh;
    EXPECT_TRUE(fresh.IsDefault());
    EXPECT_TRUE(fresh.IsEmpty());

    CErwHotelSucheData used = FifteenAreas();
    EXPECT_FALSE(used.IsDefault());
    EXPECT_FALSE(used.IsEmpty());
    used.Reset();
    EXPECT_TRUE(used.IsDefault());
    EXPECT_TRUE(used.IsEmpty());
    EXPECT_TRUE(used.vecKriterien.empty());
}

TEST(ErwHotelSucheData, AChoiceWithoutFilterTextIsEmptyButNotDefault)
{
    struct Case
    {
        const char* what;
        CErwHotelSucheData data;
    };
    Case slider{"slider", {}};
    slider.data.nBewertung = 10;
    Case group{"target group", {}};
    group.data.nZielgruppe = 1;
    Case areas{"areas", {}};
    // Even an area without any values counts as a choice, because the list is no longer empty.
    areas.data.vecKriterien.push_back({});
    for (const Case& test : {slider, group, areas}) {
        EXPECT_TRUE(test.data.IsEmpty()) << test.what;
        EXPECT_FALSE(test.data.IsDefault()) << test.what;
    }
}

TEST(ErwHotelSucheData, CopyIsIndependentOfItsSource)
{
    const CErwHotelSucheData original = FifteenAreas();
    CErwHotelSucheData copy = original;
    // The copy has to be equal first; otherwise the later differences would prove nothing.
    ASSERT_EQ(copy, original);
    copy.vecKriterien[7].nMaske = 0xFF;
    copy.vecKriterien[7].vecMerkmale.push_back(42);
    copy.strFilter += L";x";
    EXPECT_EQ(original.vecKriterien[7].nMaske, 7);
    EXPECT_EQ(original.vecKriterien[7].vecMerkmale.size(), 2u);
    EXPECT_EQ(original.strFilter.Std(), L"b:45;z:3;e:2");
}

}  // namespace
