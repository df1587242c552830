/*
 * Takes all 256 bytes through decoding and back, pins chosen bytes to their characters, and checks
 * characters that have no byte.
 */
#include "common/Windows1252.h"

#include <gtest/gtest.h>

using namespace common;

TEST(Windows1252, EveryByteSurvivesDecodeAndEncode) {
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    EXPECT_EQ(encodeWindows1252(decodeWindows1252(all)), all);
}

TEST(Windows1252, HighRangeMapsToTheRightCharacters) {
    const struct {
        unsigned char byte;
        char16_t unicode;
    } rows[] = {{0x80, 0x20AC}, {0x85, 0x2026}, {0x92, 0x2019}, {0x96, 0x2013},
                {0x9F, 0x0178}, {0xE9, 0x00E9}, {0x81, 0x0081}, {0xA0, 0x00A0}};
    // 0x81 has no character of its own in the code page and becomes U+0081, not a replacement
    // mark.
    for (const auto& r : rows) {
        const QString s = decodeWindows1252(QByteArray(1, char(r.byte)));
        ASSERT_EQ(s.size(), 1);
        EXPECT_EQ(s.at(0).unicode(), r.unicode) << int(r.byte);
    }
}

TEST(Windows1252, CharactersOutsideTheCodePageBecomeQuestionMarks) {
    // The expected literal is split because \x80c would be read as one escape.
    EXPECT_EQ(encodeWindows1252(QStringLiteral("a\u0141b\u20ACc")), QByteArray("a?b\x80"
                                                                               "c"));
    EXPECT_FALSE(isWindows1252Encodable(QChar(0x0141)));
    EXPECT_TRUE(isWindows1252Encodable(QChar(0x20AC)));
}
