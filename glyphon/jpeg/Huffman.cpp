/*
 * Turns symbol counts into a Huffman table in two stages. buildOptimalTable merges the counts into
 * code lengths, limits those to 16 bits and fills only bits and values. generateCodes reads these
 * two, checks them and fills code and length, so it has to run second on the same table.
 */
#include "glyphon/jpeg/Huffman.h"

#include "glyphon/jpeg/JpegError.h"

namespace glyphon {

HuffmanTable buildOptimalTable(const std::array<uint32_t, 257>& input) {
    std::array<int64_t, 257> freq{};
    for (int i = 0; i < 257; ++i)
        freq[size_t(i)] = input[size_t(i)];
    freq[256] = 1; // the reserved symbol
    std::array<int, 257> codesize{};
    std::array<int, 257> others;
    // Each merged subtree is a chain of symbols linked through others, and -1 ends the chain.
    others.fill(-1);

    for (;;) {
        // the least frequency, ties to the larger symbol
        int c1 = -1;
        int64_t v = INT64_MAX;
        for (int i = 0; i <= 256; ++i)
            if (freq[size_t(i)] && freq[size_t(i)] <= v) {
                v = freq[size_t(i)];
                c1 = i;
            }
        int c2 = -1;
        v = INT64_MAX;
        for (int i = 0; i <= 256; ++i)
            if (freq[size_t(i)] && freq[size_t(i)] <= v && i != c1) {
                v = freq[size_t(i)];
                c2 = i;
            }
        if (c2 < 0)
            break;
        // Merging puts both subtrees one level deeper, so every symbol on both chains gains a bit;
        // c2's chain is hooked to the tail of c1's.
        freq[size_t(c1)] += freq[size_t(c2)];
        freq[size_t(c2)] = 0;
        ++codesize[size_t(c1)];
        while (others[size_t(c1)] >= 0) {
            c1 = others[size_t(c1)];
            ++codesize[size_t(c1)];
        }
        others[size_t(c1)] = c2;
        ++codesize[size_t(c2)];
        while (others[size_t(c2)] >= 0) {
            c2 = others[size_t(c2)];
            ++codesize[size_t(c2)];
        }
    }

    std::array<int, 33> count{};
    for (int i = 0; i <= 256; ++i)
        if (codesize[size_t(i)]) {
            // count has 33 entries, so a longer code would index past its end.
            if (codesize[size_t(i)] > 32)
                throw JpegError("Bad Huffman Table");
            ++count[size_t(codesize[size_t(i)])];
        }
    // K.3: no code longer than 16 bits
    for (int i = 32; i > 16; --i) {
        // With two codes of 17 bits and one of 15, one 17-bit code shortens to 16 and the 15-bit
        // one splits into two of 16: count[16] gains three and the total stays the same.
        while (count[size_t(i)] > 0) {
            int j = i - 2;
            while (count[size_t(j)] == 0)
                --j;
            count[size_t(i)] -= 2;
            ++count[size_t(i - 1)];
            count[size_t(j + 1)] += 2;
            --count[size_t(j)];
        }
    }
    // the reserved symbol's code goes
    int i = 16;
    while (count[size_t(i)] == 0)
        --i;
    --count[size_t(i)];

    HuffmanTable t;
    for (int l = 1; l <= 16; ++l)
        t.bits[size_t(l)] = uint8_t(count[size_t(l)]);
    // The order follows the lengths before limiting, hence the loop to 32; stopping at 255 drops
    // the reserved symbol.
    for (int l = 1; l <= 32; ++l)
        for (int s = 0; s <= 255; ++s)
            if (codesize[size_t(s)] == l)
                t.values.push_back(uint8_t(s));
    return t;
}

void generateCodes(HuffmanTable& t, bool dcTable) {
    size_t total = 0;
    for (int l = 1; l <= 16; ++l)
        total += t.bits[size_t(l)];
    if (total == 0 || total > 256 || total != t.values.size())
        throw JpegError("Bad Huffman Table");
    std::array<bool, 256> seen{};
    uint32_t code = 0;
    size_t k = 0;
    t.length.fill(0);
    for (int l = 1; l <= 16; ++l) {
        for (int n = 0; n < t.bits[size_t(l)]; ++n, ++k) {
            const uint8_t s = t.values[k];
            if (seen[s] || (dcTable && s > 11))
                throw JpegError("Bad Huffman Table");
            seen[s] = true;
            t.code[s] = uint16_t(code);
            t.length[s] = uint8_t(l);
            ++code;
        }
        // codes must fit their length, and none may be all ones
        if (code >= (1u << l))
            throw JpegError("Bad Huffman Table");
        // One 2-bit code and two 3-bit ones give 00, then (0 + 1) << 1 = 010, then 011.
        code <<= 1;
    }
}

} // namespace glyphon
