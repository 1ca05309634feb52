/*
 * Tests the stream helpers that the label and list records are built from. Integers are written
 * low byte first and GUIDs in a fixed byte order. Texts carry a 32-bit count and no terminator,
 * the count giving bytes for 8-bit text and UTF-16 units for wide text. Any read that runs short
 * of the stream, or that finds a count it cannot honour, fails.
 */
#include "document/StreamPrimitives.h"

#include <gtest/gtest.h>

#include <vector>

namespace nomenta {
namespace {

std::vector<std::uint8_t> Bytes(const TMemoryStream& s) {
    return s.Bytes();
}

// FromString returns an optional; this braced form parses, so dereferencing it is sound.
const TGUID kListGuid = *TGUID::FromString("{444F0868-5DDF-477C-BE3D-0F0D6EC4816A}");

TEST(StreamPrimitives, NumbersAreLittleEndian) {
    TMemoryStream s;
    ASSERT_TRUE(WriteInt32(s, -2));
    ASSERT_TRUE(WriteByte(s, 0xAB));
    ASSERT_TRUE(WriteInt64(s, 0x0102030405060708LL));
    // -2 is FE FF FF FF, and the 64-bit value runs from its lowest byte 0x08 to its highest 0x01.
    EXPECT_EQ(Bytes(s), (std::vector<std::uint8_t>{0xFE, 0xFF, 0xFF, 0xFF, 0xAB, 0x08, 0x07, 0x06, 0x05, 0x04, 0x03,
                                                   0x02, 0x01}));
    s.SetPosition(0);
    std::int32_t i = 0;
    std::uint8_t b = 0;
    std::int64_t l = 0;
    ASSERT_TRUE(ReadInt32(s, i));
    ASSERT_TRUE(ReadByte(s, b));
    ASSERT_TRUE(ReadInt64(s, l));
    EXPECT_EQ(i, -2);
    EXPECT_EQ(b, 0xAB);
    EXPECT_EQ(l, 0x0102030405060708LL);
    // Every byte has been read, so one more read fails.
    EXPECT_FALSE(ReadByte(s, b));
}

TEST(StreamPrimitives, GuidFieldOrder) {
    TMemoryStream s;
    ASSERT_TRUE(WriteGUID(s, kListGuid));
    // These are the same 16 bytes as kListTagBytes in the list tests.
    EXPECT_EQ(Bytes(s), (std::vector<std::uint8_t>{0x68, 0x08, 0x4F, 0x44, 0xDF, 0x5D, 0x7C, 0x47, 0xBE, 0x3D, 0x0F,
                                                   0x0D, 0x6E, 0xC4, 0x81, 0x6A}));
    s.SetPosition(0);
    TGUID g;
    ASSERT_TRUE(ReadGUID(s, g));
    EXPECT_EQ(g, kListGuid);
    // ToString gives the braced, upper-case form that FromString took.
    EXPECT_EQ(g.ToString(), "{444F0868-5DDF-477C-BE3D-0F0D6EC4816A}");
}

TEST(StreamPrimitives, ShortReadsFail) {
    // Three bytes are one short of an int32, and fifteen are one short of a GUID.
    TMemoryStream s(std::vector<std::uint8_t>{1, 2, 3});
    std::int32_t i = 7;
    EXPECT_FALSE(ReadInt32(s, i));
    TMemoryStream g(std::vector<std::uint8_t>(15, 0));
    TGUID guid;
    EXPECT_FALSE(ReadGUID(g, guid));
}

TEST(StreamPrimitives, TextsCarryCountAndNoTerminator) {
    TMemoryStream s;
    ASSERT_TRUE(WriteAnsiText(s, "Ab"));
    ASSERT_TRUE(WriteWideText(s, u"\u4E2Dx"));
    ASSERT_TRUE(WriteAnsiText(s, ""));
    // Trace: 2 then "Ab"; 2 units then U+4E2D as 0x2D 0x4E and 'x' as 'x' 0; an empty text is only
    // its four zero count bytes.
    EXPECT_EQ(Bytes(s), (std::vector<std::uint8_t>{2, 0, 0, 0, 'A', 'b', 2, 0, 0, 0, 0x2D, 0x4E, 'x', 0, 0, 0, 0, 0}));
    s.SetPosition(0);
    std::string a;
    std::u16string w;
    ASSERT_TRUE(ReadAnsiText(s, a));
    ASSERT_TRUE(ReadWideText(s, w));
    EXPECT_EQ(a, "Ab");
    EXPECT_EQ(w, u"\u4E2Dx");
    ASSERT_TRUE(ReadAnsiText(s, a));
    EXPECT_EQ(a, "");
}

struct BadCountCase {
    const char* name;
    std::vector<std::uint8_t> bytes;
    bool wide;
    friend void PrintTo(const BadCountCase& c, std::ostream* os) { *os << c.name; }
};

class StreamPrimitivesBadCount : public testing::TestWithParam<BadCountCase> {};

// A failed text read also empties the output rather than leaving "old" in it.
TEST_P(StreamPrimitivesBadCount, FailsWithEmptyText) {
    TMemoryStream s(GetParam().bytes);
    if (GetParam().wide) {
        std::u16string w = u"old";
        EXPECT_FALSE(ReadWideText(s, w));
        EXPECT_TRUE(w.empty());
    } else {
        std::string a = "old";
        EXPECT_FALSE(ReadAnsiText(s, a));
        EXPECT_TRUE(a.empty());
    }
}

// The cases cover a count of -1, a count larger than the bytes after it, 0x7FFFFFFF with no bytes,
// a count cut to two bytes, a wide count of 0x80000000, two units with only three bytes, and
// 0x3FFFFFFF units with two bytes.
INSTANTIATE_TEST_SUITE_P(Cases, StreamPrimitivesBadCount,
                         testing::Values(BadCountCase{"AnsiNegative", {0xFF, 0xFF, 0xFF, 0xFF, 'a'}, false},
                                         BadCountCase{"AnsiBeyondEnd", {3, 0, 0, 0, 'a', 'b'}, false},
                                         BadCountCase{"AnsiHuge", {0xFF, 0xFF, 0xFF, 0x7F}, false},
                                         BadCountCase{"AnsiNoCount", {3, 0}, false},
                                         BadCountCase{"WideNegative", {0x00, 0x00, 0x00, 0x80}, true},
                                         BadCountCase{"WideOddTail", {2, 0, 0, 0, 'a', 0, 'b'}, true},
                                         BadCountCase{"WideHuge", {0xFF, 0xFF, 0xFF, 0x3F, 0, 0}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Guid, ParsesAndRejects) {
    EXPECT_TRUE(TGUID::FromString("{444f0868-5ddf-477c-be3d-0f0d6ec4816a}").has_value());
    // Rejected forms: missing braces, a non-hex digit, and a hyphen out of place.
    EXPECT_FALSE(TGUID::FromString("444F0868-5DDF-477C-BE3D-0F0D6EC4816A").has_value());
    EXPECT_FALSE(TGUID::FromString("{444F0868-5DDF-477C-BE3D-0F0D6EC4816G}").has_value());
    EXPECT_FALSE(TGUID::FromString("{444F08685-DDF-477C-BE3D-0F0D6EC4816A}").has_value());
    const TGUID a = TGUID::Create();
    const TGUID b = TGUID::Create();
    // Two created GUIDs differ and neither is null; the last check shows one surviving a trip
    // through its string.
    EXPECT_NE(a, b);
    EXPECT_FALSE(a.IsNull());
    EXPECT_EQ(TGUID::FromString(a.ToString()), a);
}

} // namespace
} // namespace nomenta
