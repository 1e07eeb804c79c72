#include "grids/TextArena.h"

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace {

TEST(TextArena, KeptTextsStayWholeWhileBlocksFillAndAfterAMove)
{
    CTextArena arena;
    std::vector<std::wstring_view> kept;
    std::vector<std::wstring> expected;
    // Many short texts fill several blocks; a text longer than a block gets one of its own, and
    // the texts after it go on in a fresh block.
    for (int i = 0; i < 3000; ++i) {
        std::wstring text = L"row " + std::to_wstring(i);
        if (i == 1500)
            text.assign(10000, L'x');
        kept.push_back(arena.Keep(text));
        expected.push_back(text);
    }
    kept.push_back(arena.Join(L"\u00A3", L"129", L",-"));
    expected.emplace_back(L"\u00A3129,-");
    kept.push_back(arena.Keep(L""));
    expected.emplace_back();

    const CTextArena moved = std::move(arena);
    for (std::size_t i = 0; i < kept.size(); ++i)
        ASSERT_EQ(kept[i], expected[i]) << i;
}

}  // namespace
