#pragma once
#include <array>
#include <cstdint>
#include <vector>

namespace glyphon {

// One Huffman table: code counts per length (BITS), symbols in code order
// (HUFFVAL), and per symbol its code and length (T.81 Annex C).
struct HuffmanTable {
    std::array<uint8_t, 17> bits{}; // bits[1..16]
    std::vector<uint8_t> values;
    std::array<uint16_t, 256> code{};
    std::array<uint8_t, 256> length{};
};

// The optimal table for the symbol frequencies (T.81 Annex K.2, lengths
// limited to 16 by K.3); a reserved symbol keeps any code from being all ones.
HuffmanTable buildOptimalTable(const std::array<uint32_t, 257>& frequencies);
// Generates the codes and checks the table; throws "Bad Huffman Table".
void generateCodes(HuffmanTable& table, bool dcTable);

} // namespace glyphon
