/*
 * Goes back to the first block on a rewind and moves on to another block when the current one runs
 * short, using kept blocks before it allocates.
 */
#include "platform/GridTextStore.h"

#include <algorithm>

void CGridTextStore::Rewind()
{
    m_used = 0;
    m_current = 0;
    if (m_blocks.empty()) {
        m_free = nullptr;
        m_left = 0;
        return;
    }
    m_free = m_blocks.front().characters.get();
    m_left = m_blocks.front().size;
}

void CGridTextStore::NextBlock(std::size_t wanted)
{
    // The end of the current block that is too short is given up.
    std::size_t next = m_free == nullptr ? 0 : m_current + 1;
    while (next < m_blocks.size() && m_blocks[next].size < wanted)
        ++next;
    if (next >= m_blocks.size()) {
        // A text longer than a standard block gets one of exactly its size: wanted 70000 gives
        // 70000, wanted 11 gives 65536.
        const std::size_t size = std::max(wanted, kBlockCharacters);
        m_blocks.push_back(Block{std::make_unique_for_overwrite<wchar_t[]>(size), size});
        next = m_blocks.size() - 1;
    }
    m_current = next;
    m_free = m_blocks[next].characters.get();
    m_left = m_blocks[next].size;
}
