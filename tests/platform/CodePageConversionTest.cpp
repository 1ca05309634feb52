#include "platform/CodePageConversion.h"

#include <gtest/gtest.h>

namespace nomenta::platform {
namespace {

TEST(CodePageConversion, KnowsTheWindowsCodePages) {
    for (const int codePage :
         {874, 932, 936, 949, 950, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258, 20936, 65001})
        EXPECT_TRUE(IsCodePageSupported(codePage)) << codePage;
    EXPECT_FALSE(IsCodePageSupported(0));
    EXPECT_FALSE(IsCodePageSupported(4242));
}

// Long texts pass through the converter in several rounds of its output buffer.
TEST(CodePageConversion, LongTextSurvivesInFull) {
    std::u16string wide;
    std::string narrow;
    for (int i = 0; i < 3000; ++i) {
        wide += i % 7 == 0 ? u"\U0001F600" : u"\u4E2D";
        narrow += i % 7 == 0 ? "?" : "\xD6\xD0";
    }
    EXPECT_EQ(Utf16ToCodePage(wide, 936), narrow);
    std::u16string back;
    for (int i = 0; i < 3000; ++i)
        back += i % 7 == 0 ? u"?" : u"\u4E2D";
    EXPECT_EQ(CodePageToUtf16(narrow, 936), back);
}

// Conversion state must not leak from one call into the next: CP1258 holds a base
// letter back in case a combining mark follows.
TEST(CodePageConversion, EachCallStartsAfresh) {
    EXPECT_EQ(CodePageToUtf16("a", 1258), u"a");
    EXPECT_EQ(CodePageToUtf16("\xEC", 1258), u"\u0301");
}

} // namespace
} // namespace nomenta::platform
