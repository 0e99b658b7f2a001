/*
 * Reads and writes little-endian integers over byte spans. Every ByteReader read goes through
 * Bytes, which hands out subspans and latches failure, while ByteWriter appends everything through
 * U8 or Bytes.
 */
#include "emulator/byte_codec.h"

#include <algorithm>

namespace tavrik::emu {

uint8_t ByteReader::U8() {
    const auto b = Bytes(1);
    return b.empty() ? 0 : b[0];
}

uint16_t ByteReader::U16() {
    const auto b = Bytes(2);
    return b.empty() ? 0 : static_cast<uint16_t>(b[0] | (b[1] << 8));
}

uint32_t ByteReader::U32() {
    const auto b = Bytes(4);
    if (b.empty())
        return 0;
    return uint32_t{b[0]} | (uint32_t{b[1]} << 8) | (uint32_t{b[2]} << 16) | (uint32_t{b[3]} << 24);
}

std::span<const uint8_t> ByteReader::Bytes(size_t count) {
    // Comparing count with the bytes left cannot overflow; once failed, every later read returns
    // an empty span and numbers read as 0.
    if (!m_ok || count > m_bytes.size() - m_at) {
        m_ok = false;
        return {};
    }
    const auto out = m_bytes.subspan(m_at, count);
    m_at += count;
    return out;
}

void ByteReader::Into(std::span<uint8_t> out) {
    const auto in = Bytes(out.size());
    if (m_ok)
        std::copy(in.begin(), in.end(), out.begin());
}

std::span<const uint8_t> ByteReader::Rest() {
    return Bytes(m_bytes.size() - m_at);
}

void ByteWriter::U16(uint16_t value) {
    U8(static_cast<uint8_t>(value & 0xFF));
    U8(static_cast<uint8_t>(value >> 8));
}

void ByteWriter::U32(uint32_t value) {
    U16(static_cast<uint16_t>(value & 0xFFFF));
    // Low half first: 0x11223344 is appended as 44 33 22 11.
    U16(static_cast<uint16_t>(value >> 16));
}

} // namespace tavrik::emu
