/*
 * Tests TMemIniFileEx, which loads an INI file when constructed, answers reads from memory, and
 * writes the whole file back only when UpdateFile is called. Section and key names are matched
 * regardless of case. Written text uses CRLF line ends and an empty line after each section. The
 * cases cover a missing file, trimming of names and values, comments and stray lines, decimal and
 * hexadecimal integers, replacing keys in place, and the TFileError thrown when the file cannot be
 * read or written back.
 */
#include "card/IniFileEx.h"
#include "card/CardTestSupport.h"
#include "document/FileError.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace nomenta {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// A missing file reads as empty and gives the default. Writes stay in memory until UpdateFile. The
// expected text keeps sections and keys in the order they were written.
TEST(IniFileExTest, MissingFileStartsEmptyAndIsCreatedByUpdate) {
    test::TCardTestFolder folder;
    const std::string path = folder.PathOf("label.ini");
    TMemIniFileEx ini(path);
    EXPECT_EQ(ini.ReadString("LABEL", "GUID", "none"), "none");
    EXPECT_FALSE(fs::exists(Utf8Path(path))); // nothing is written until asked
    ini.WriteString("LABEL", "GUID", "{x}");
    ini.WriteInteger("LABEL", "PRODUCT", 7);
    // 5000000000 is beyond the 32-bit range, so this case exercises the 64-bit writer.
    ini.WriteInt64("LABEL", "BIG", 5000000000);
    ini.WriteString("Other", "a", "b");
    ini.UpdateFile();
    EXPECT_EQ(test::ReadText(path), "[LABEL]\r\nGUID={x}\r\nPRODUCT=7\r\nBIG=5000000000\r\n\r\n[Other]\r\na=b\r\n\r\n");
}

// A line before any section is dropped, and so are comments and blank lines. Names and values lose
// surrounding spaces and tabs. Only the first '=' splits a line, so "Path = a = b" gives the value
// "a = b".
TEST(IniFileExTest, ReadsLinesTrimmedWithCommentsAndStrayLinesDropped) {
    test::TCardTestFolder folder;
    const std::string path = folder.PathOf("info.ini");
    test::WriteText(path, "stray=1\r\n\t[ INFO ] \r\n; comment\r\n\r\n  LANGUAGE =  19 \t\r\nno separator\r\n"
                          "Path = a = b\r\n[Empty]\r\n");
    TMemIniFileEx ini(path);
    EXPECT_EQ(ini.ReadInteger("info", "language", 0), 19);
    EXPECT_EQ(ini.ReadString("INFO", "path", ""), "a = b");
    EXPECT_EQ(ini.ReadString("INFO", "stray", "gone"), "gone");
    Lines sections, keys, lines;
    ini.ReadSections(sections);
    EXPECT_EQ(sections, (Lines{"INFO", "Empty"}));
    ini.ReadSection("INFO", keys);
    // The line without '=' stays in the section as a key with an empty name. ReadSectionValues
    // gives it back as it stands.
    EXPECT_EQ(keys, (Lines{"LANGUAGE", "", "Path"}));
    ini.ReadSectionValues("INFO", lines);
    EXPECT_EQ(lines, (Lines{"LANGUAGE=19", "no separator", "Path=a = b"}));
    // A section with no keys still exists.
    EXPECT_TRUE(ini.SectionExists("empty"));
    EXPECT_TRUE(ini.ValueExists("Info", "Language"));
    EXPECT_FALSE(ini.ValueExists("Info", "Product"));
}

// One integer case: Name names the generated test, and Value is the raw text written after "K=".
struct TIntegerCase {
    std::string Name;
    std::string Value;
    std::int32_t Expected;
    friend void PrintTo(const TIntegerCase& c, std::ostream* os) { *os << c.Name; }
};

class IniFileExIntegerTest : public testing::TestWithParam<TIntegerCase> {};

// -7 is the default, so every case expecting -7 is text that ReadInteger rejects.
TEST_P(IniFileExIntegerTest, ReadsDecimalAndHexadecimalElseTheDefault) {
    test::TCardTestFolder folder;
    const std::string path = folder.PathOf("a.ini");
    test::WriteText(path, "[S]\nK=" + GetParam().Value + "\n");
    EXPECT_EQ(TMemIniFileEx(path).ReadInteger("S", "K", -7), GetParam().Expected);
}

// Both "0x" and "$" mark hexadecimal: 0x113 is 256 + 16 + 3 = 275, and $1F is 31. Trailing letters
// or no text at all give the default.
INSTANTIATE_TEST_SUITE_P(Values, IniFileExIntegerTest,
                         testing::Values(TIntegerCase{"Decimal", "275", 275}, TIntegerCase{"Negative", "-3", -3},
                                         TIntegerCase{"ZeroX", "0x113", 275}, TIntegerCase{"Dollar", "$1F", 31},
                                         TIntegerCase{"Word", "nineteen", -7}, TIntegerCase{"Trailing", "19a", -7},
                                         TIntegerCase{"Empty", "", -7}),
                         [](const auto& info) { return info.param.Name; });

// The write with lower-case names finds the existing key. A new key goes to the end of its
// section. Deleting the last key of TOUCH leaves its header.
TEST(IniFileExTest, WriteReplacesTheKeyInPlaceAndKeepsEverythingElse) {
    test::TCardTestFolder folder;
    const std::string path = folder.PathOf("label.ini");
    test::WriteText(path, "[LABEL]\nGUID=old\nExtra=kept\n[TOUCH]\nX=1\n");
    TMemIniFileEx ini(path);
    ini.WriteString("label", "guid", "new");
    ini.WriteInteger("LABEL", "LANGUAGE", 19);
    ini.DeleteKey("TOUCH", "x");
    ini.UpdateFile();
    // The key keeps its place; its line takes the spelling written last.
    EXPECT_EQ(test::ReadText(path), "[LABEL]\r\nguid=new\r\nExtra=kept\r\nLANGUAGE=19\r\n\r\n[TOUCH]\r\n\r\n");
    // Erasing removes the header along with the keys, unlike deleting the last key.
    ini.EraseSection("TOUCH");
    ini.UpdateFile();
    EXPECT_EQ(test::ReadText(path), "[LABEL]\r\nguid=new\r\nExtra=kept\r\nLANGUAGE=19\r\n\r\n");
}

// The folder vanishes after the file was loaded, so the write back has nowhere to go and
// UpdateFile throws.
TEST(IniFileExTest, UpdateOfARemovedCardThrows) {
    test::TCardTestFolder folder;
    const std::string path = folder.PathOf("card/label.ini");
    test::WriteText(path, "[LABEL]\nGUID=old\n");
    TMemIniFileEx ini(path);
    ini.WriteString("LABEL", "GUID", "new");
    fs::remove_all(Utf8Path(folder.PathOf("card"))); // the card was pulled out
    EXPECT_THROW(ini.UpdateFile(), TFileError);
}

// The file is read in the constructor, so a folder at the path throws there, before any read.
TEST(IniFileExTest, UnreadableFileThrows) {
    test::TCardTestFolder folder;
    fs::create_directories(Utf8Path(folder.PathOf("label.ini"))); // exists, but no file can be read there
    EXPECT_THROW(TMemIniFileEx ini(folder.PathOf("label.ini")), TFileError);
}

} // namespace
} // namespace nomenta
