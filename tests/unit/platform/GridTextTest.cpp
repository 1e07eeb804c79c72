#include "platform/GridText.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/GridTextStore.h"

namespace {

// A text assigned from a piece of itself, in a block of its own or in a store, reads as that
// piece; the characters are always followed by a 0.
TEST(GridText, APieceOfItselfIsAssignedWhereverTheTextLies)
{
    struct Piece
    {
        std::size_t offset;
        std::size_t length;
    };
    const std::wstring former(L"Doppelzimmer");
    for (const bool inStore : {false, true}) {
        for (const Piece p : {Piece{0, 12}, Piece{0, 5}, Piece{3, 6}, Piece{11, 1}, Piece{4, 0}}) {
            SCOPED_TRACE(testing::Message() << (inStore ? "store " : "own ") << p.offset << "+" << p.length);
            CGridTextStore store;
            CGridText text;
            if (inStore)
                text.AssignInStore(former, store);
            else
                text = former;
            const std::wstring_view piece = text.View().substr(p.offset, p.length);
            if (inStore)
                text.AssignInStore(piece, store);
            else
                text = piece;
            EXPECT_EQ(text.Std(), former.substr(p.offset, p.length));
            EXPECT_EQ(text.GetString()[text.GetLength()], L'\0');
        }
    }
}

// A copy takes the characters into a block of its own: it keeps its text when the store it was
// copied from is written again from the start; a moved text keeps its place.
TEST(GridText, ACopyKeepsItsTextWhenTheStoreIsWrittenAgain)
{
    CGridTextStore store;
    CGridText original;
    original.AssignInStore(L"Hotel Playa Sol", store);
    const CGridText copy(original);
    CGridText assigned;
    assigned = original;
    const wchar_t* const place = original.GetString();
    const CGridText moved(std::move(original));
    EXPECT_EQ(moved.GetString(), place);
    EXPECT_TRUE(original.IsEmpty());  // NOLINT(bugprone-use-after-move): a moved text is empty

    store.Rewind();
    CGridText overwriting;
    overwriting.AssignInStore(L"Hotel Zur Post!", store);
    EXPECT_EQ(copy, CString(L"Hotel Playa Sol"));
    EXPECT_EQ(assigned, CString(L"Hotel Playa Sol"));
    EXPECT_FALSE(copy.IsInStore());
}

// Texts of every length a cell keeps, across many blocks of the store: no text overlaps another,
// and after a rewind the store hands out the same rooms again.
TEST(GridTextStore, RoomsNeverOverlapAndARewindHandsThemOutAgain)
{
    CGridTextStore store;
    std::vector<CGridText> texts(3000);
    std::vector<std::wstring> expected;
    std::vector<const wchar_t*> places;
    for (std::size_t index = 0; index < texts.size(); ++index) {
        expected.emplace_back((index * 37) % 1001, static_cast<wchar_t>(L'a' + index % 26));
        texts[index].AssignInStore(expected.back(), store);
        places.push_back(texts[index].GetString());
    }
    for (std::size_t index = 0; index < texts.size(); ++index)
        ASSERT_EQ(texts[index].Std(), expected[index]) << index;

    store.Rewind();
    EXPECT_EQ(store.Used(), 0U);
    for (std::size_t index = 0; index < texts.size(); ++index) {
        texts[index] = CGridText();
        texts[index].AssignInStore(expected[index], store);
        if (!expected[index].empty()) {
            ASSERT_EQ(texts[index].GetString(), places[index]) << index;
        }
    }
}

}  // namespace
