/*
 * Keeps per-key colour bytes in a flat array, three per position, and offers both per-key access
 * and the chunked form the keyboard takes. Positions past the table are ignored on write and read
 * as 0. Chunks outside 0..kColourChunkCount-1 are handled the same way.
 */
#include "lighting/key_colour_table.h"

#include <algorithm>

namespace tavrik {

namespace {

size_t ChunkOffset(int chunk) {
    return static_cast<size_t>(chunk) * kColourTableChunk;
}

bool ValidChunk(int chunk) {
    return chunk >= 0 && chunk < kColourChunkCount;
}

bool ValidPosition(KeyPosition position) {
    return position < kKeyPositionCount;
}

} // namespace

void KeyColourTable::SetTriple(KeyPosition position, const ColourTriple& triple) {
    // position * 3 is the triple's first byte, so position 159 covers bytes 477..479.
    if (ValidPosition(position))
        std::ranges::copy(triple, m_bytes.begin() + position * kColourTripleSize);
}

ColourTriple KeyColourTable::Triple(KeyPosition position) const {
    ColourTriple triple{};
    if (ValidPosition(position))
        std::copy_n(m_bytes.begin() + position * kColourTripleSize, kColourTripleSize,
                    triple.begin());
    return triple;
}

void KeyColourTable::SetKey(KeyPosition position, uint8_t value) {
    if (!ValidPosition(position))
        return;
    const auto first = m_bytes.begin() + position * kColourTripleSize;
    std::fill(first, first + kColourTripleSize, value);
}

uint8_t KeyColourTable::FirstByte(KeyPosition position) const {
    return ValidPosition(position) ? m_bytes[position * kColourTripleSize] : 0;
}

bool KeyColourTable::KeyLit(KeyPosition position) const {
    // Only the tool's value 1 counts as lit, so a table filled with kKeyLitAll shows no button
    // lit.
    return FirstByte(position) == kKeyLitByTool;
}

ColourChunkBytes KeyColourTable::Chunk(int chunk) const {
    ColourChunkBytes out{};
    if (!ValidChunk(chunk))
        return out;
    const size_t offset = ChunkOffset(chunk);
    // The last chunk is cut short: chunk 8 starts at 8 * 54 = 432, which leaves 48 of its 54
    // bytes. Its 6 trailing bytes stay 0 in out.
    const size_t length = std::min(kColourTableChunk, m_bytes.size() - offset);
    std::copy_n(m_bytes.begin() + offset, length, out.begin());
    return out;
}

void KeyColourTable::StoreChunk(int chunk, const ColourChunkBytes& bytes) {
    if (!ValidChunk(chunk))
        return;
    const size_t offset = ChunkOffset(chunk);
    const size_t length = std::min(kColourTableChunk, m_bytes.size() - offset);
    // The same cut applies on the way in, so a read chunk's bytes past position 159 are never
    // stored.
    std::copy_n(bytes.begin(), length, m_bytes.begin() + offset);
}

} // namespace tavrik
