// The two colour forms both programs write: each colour both ways and back,
// and the texts that are not one of the forms.
#include "common/ColourForms.h"

#include <gtest/gtest.h>

using namespace common::colourforms;

TEST(ColourForms, EachColourBothWaysAndBack) {
    const struct {
        Rgb colour;
        const char* web;
        const char* program;
    } rows[] = {{0x000000, "#000000", "&H00000000&"}, {0xFFFFFF, "#FFFFFF", "&H00FFFFFF&"},
                {0x3366CC, "#3366CC", "&H00CC6633&"}, {0x0D5C10, "#0D5C10", "&H00105C0D&"},
                {0xFEFFFF, "#FEFFFF", "&H00FFFFFE&"}, {0xFF000001, "#000001", "&H00010000&"}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.web);
        EXPECT_EQ(webValue(r.colour), r.web);
        EXPECT_EQ(programValue(r.colour), r.program);
        EXPECT_EQ(readWebValue(r.web), r.colour & 0xFFFFFF);
        EXPECT_EQ(readProgramValue(r.program), r.colour & 0xFFFFFF);
    }
    // lower-case digits and prefix are read too
    EXPECT_EQ(readWebValue("#3366cc"), Rgb(0x3366CC));
    EXPECT_EQ(readProgramValue("&h00cc6633&"), Rgb(0x3366CC));
}

TEST(ColourForms, TextsThatAreNotAForm) {
    for (const char* text : {"", "#", "3366CC", "#3366C", "#3366CCC", "#3366CG", " #3366CC", "&H3366CC&"})
        EXPECT_FALSE(readWebValue(text)) << text;
    for (const char* text : {"", "&H00CC6633", "H00CC6633&", "&H01CC6633&", "&H00CC663&", "&H00CC66G3&",
                             "#3366CC", "&H00CC6633&&"})
        EXPECT_FALSE(readProgramValue(text)) << text;
    EXPECT_EQ(sixHexDigits("0d5c1f"), QString("0D5C1F"));
    for (const char* text : {"0D5C1", "0D5C1F0", "0D5C1X", " 0D5C1"})
        EXPECT_FALSE(sixHexDigits(text)) << text;
}
