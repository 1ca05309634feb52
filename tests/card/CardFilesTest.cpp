/*
 * Tests how label names become the touchscreen's card files. There is one record per name in the
 * family's record size and fill byte, with each character as two bytes in the label code page. A
 * category is split over numbered files of at most 4096 bytes. Parameterised cases check single
 * records and the file sizes of each category. Fixture tests check record order across files, an
 * empty list, a failed write and the encoding of a Chinese document.
 */
#include "card/CardFiles.h"
#include "card/CardTestSupport.h"
#include "document/MTDataFile.h"
#include "localisation/Localisation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

namespace nomenta {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using C = TLabelCategory;

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

Bytes Fill(std::size_t count, std::uint8_t value) {
    return Bytes(count, value);
}

struct TRecordCase {
    std::string Name;
    std::u16string LabelName;
    TPanelFamily Family;
    Bytes Expected;
    friend void PrintTo(const TRecordCase& c, std::ostream* os) { *os << c.Name; }
};

class CardRecordTest : public testing::TestWithParam<TRecordCase> {};

TEST_P(CardRecordTest, BuildsTheTouchscreensRecord) {
    const TRecordCase& c = GetParam();
    const TCardRecordFormat format = CardRecordFormat(c.Family);
    Bytes buffer{0xEE}; // a record is appended behind what is there
    AppendCardRecord(buffer, c.LabelName, format.RecordSize, format.FillByte, 936);
    // The buffer grows by exactly one record, whatever the length of the name, and what it held
    // before stays in front.
    ASSERT_EQ(buffer.size(), 1 + format.RecordSize);
    EXPECT_EQ(Bytes(buffer.begin() + 1, buffer.end()), c.Expected);
}

const Bytes kAB{0x41, 0x00, 0x42, 0x00};
const Bytes kEnd{0x00, 0x00};
const Bytes kZhong{0xD0, 0xD6}; // U+4E2D, GB2312 D6D0, low byte first

Bytes Repeat(const Bytes& unit, int times) {
    Bytes all;
    for (int i = 0; i < times; ++i)
        all.insert(all.end(), unit.begin(), unit.end());
    return all;
}

// KAV records are 32 bytes filled with 0x20, and DLNX records are 16 bytes filled with 0x10. "AB"
// takes 4 bytes and the 00 00 terminator 2 more, leaving 26 or 10 bytes of fill. A name that
// exactly fills the record gets no terminator, and a longer one is cut. In
// MixedFullRecordDropsTheRest, A, B and six 中 make 16 bytes, so the trailing C is lost.
INSTANTIATE_TEST_SUITE_P(
    Names, CardRecordTest,
    testing::Values(
        TRecordCase{"KavShort", u"AB", pfKAV, Concat({kAB, kEnd, Fill(26, 0x20)})},
        TRecordCase{"DlnxShort", u"AB", pfDLNX, Concat({kAB, kEnd, Fill(10, 0x10)})},
        TRecordCase{"KavEmpty", u"", pfKAV, Concat({kEnd, Fill(30, 0x20)})},
        TRecordCase{"DlnxEmpty", u"", pfDLNX, Concat({kEnd, Fill(14, 0x10)})},
        TRecordCase{"KavFifteenLeavesTerminator", u"ABCDEFGHIJKLMNO", pfKAV,
                    Concat({Bytes{0x41, 0, 0x42, 0, 0x43, 0, 0x44, 0, 0x45, 0, 0x46, 0, 0x47, 0, 0x48, 0,
                                  0x49, 0, 0x4A, 0, 0x4B, 0, 0x4C, 0, 0x4D, 0, 0x4E, 0, 0x4F, 0},
                            kEnd})},
        TRecordCase{"KavFullLengthHasNoTerminator", std::u16string(16, u'Z'), pfKAV, Repeat({0x5A, 0x00}, 16)},
        TRecordCase{"DlnxFullLengthHasNoTerminator", std::u16string(8, u'Z'), pfDLNX, Repeat({0x5A, 0x00}, 8)},
        TRecordCase{"KavTooLongIsCut", std::u16string(20, u'Z'), pfKAV, Repeat({0x5A, 0x00}, 16)},
        TRecordCase{"DlnxChineseTooLongIsCutAtAWholeCharacter", std::u16string(9, u'\u4E2D'), pfDLNX,
                    Repeat(kZhong, 8)},
        TRecordCase{"KavChinese", u"\u4E2D\u6587", pfKAV,
                    Concat({kZhong, Bytes{0xC4, 0xCE}, kEnd, Fill(26, 0x20)})}, // U+6587 is CEC4
        TRecordCase{"IdeographicSpaceIsABlank", u"A\u3000B", pfDLNX,
                    Concat({Bytes{0x41, 0, 0x20, 0, 0x42, 0}, kEnd, Fill(8, 0x10)})},
        TRecordCase{"MixedFullRecordDropsTheRest", u"AB\u4E2D\u4E2D\u4E2D\u4E2D\u4E2D\u4E2DC", pfDLNX,
                    Concat({kAB, Repeat(kZhong, 6)})}),
    [](const auto& info) { return info.param.Name; });

// A file name is the letter, an "L", a two-digit sequence number counting from 1, and ".UBL".
TEST(CardFileNameTest, LetterLSequenceAndExtension) {
    EXPECT_EQ(CardFileName('A', 1), "AL01.UBL");
    EXPECT_EQ(CardFileName('U', 8), "UL08.UBL");
}

// A document with its default labels, named as the main window fills a new one.
class CardFilesTest : public testing::Test {
protected:
    // Code page 936 is the label code page, and every list holds its default English names.
    CardFilesTest() {
        localisation_.LabelCodePage = 936;
        localisation_.DataFolder = folder_.DataFolder();
        document_.FillWithEnglishNames();
    }
    // Maps each file name in the folder to its size, so a whole folder can be compared in one
    // step.
    std::map<std::string, std::uintmax_t> SizesIn(const std::string& folder) const {
        std::map<std::string, std::uintmax_t> sizes;
        for (const std::string& name : test::FilesIn(folder))
            sizes[name] = fs::file_size(Utf8Path(folder + "/" + name));
        return sizes;
    }

    test::TCardTestFolder folder_;
    TLocalisation localisation_;
    TMTDataFile document_{localisation_};
};

struct TCategoryFilesCase {
    std::string Name;
    C Category;
    std::map<std::string, std::uintmax_t> Files;
    friend void PrintTo(const TCategoryFilesCase& c, std::ostream* os) { *os << c.Name; }
};

class CategoryFilesTest : public CardFilesTest, public testing::WithParamInterface<TCategoryFilesCase> {};

TEST_P(CategoryFilesTest, SplitsIntoFilesOfAtMost4096Bytes) {
    const TCategoryFilesCase& c = GetParam();
    const TCategoryInfo& info = CategoryInfo(c.Category);
    const TCardRecordFormat format = CardRecordFormat(info.Family);
    const std::string out = folder_.PathOf("out") + "/";
    fs::create_directories(Utf8Path(out));
    std::vector<std::string> written;
    // KAV users: UL01 to UL07 hold 128 records of 32 bytes each, and UL08 holds 3296 / 32 = 103,
    // which makes 999 users. KAV zones are 128 + 64, modules 128 + 127 and areas 8. DLNX users are
    // 512 / 16 = 32 records, the site name is one record and the sirens are four.
    ASSERT_TRUE(WriteCategoryFiles(out, info.CardLetter, document_.List(c.Category), format.RecordSize, format.FillByte,
                                   936, false, &written));
    EXPECT_EQ(SizesIn(out), c.Files);
    // The written list names each file once, so it has as many entries as the folder holds.
    EXPECT_EQ(written.size(), c.Files.size());
}

INSTANTIATE_TEST_SUITE_P(
    Categories, CategoryFilesTest,
    testing::Values(TCategoryFilesCase{"KavUsers",
                                       C::KAVUser,
                                       {{"UL01.UBL", 4096},
                                        {"UL02.UBL", 4096},
                                        {"UL03.UBL", 4096},
                                        {"UL04.UBL", 4096},
                                        {"UL05.UBL", 4096},
                                        {"UL06.UBL", 4096},
                                        {"UL07.UBL", 4096},
                                        {"UL08.UBL", 3296}}},
                    TCategoryFilesCase{"KavZones", C::KAVZone, {{"ZL01.UBL", 4096}, {"ZL02.UBL", 2048}}},
                    TCategoryFilesCase{"KavModules", C::KAVModule, {{"ML01.UBL", 4096}, {"ML02.UBL", 4064}}},
                    TCategoryFilesCase{"KavAreas", C::KAVArea, {{"AL01.UBL", 256}}},
                    TCategoryFilesCase{"DlnxUsers", C::DLNXUser, {{"UL01.UBL", 512}}},
                    TCategoryFilesCase{"DlnxSiteName", C::DLNXSiteName, {{"SL01.UBL", 16}}},
                    TCategoryFilesCase{"DlnxSirens", C::DLNXSiren, {{"BL01.UBL", 64}}}),
    [](const auto& info) { return info.param.Name; });

TEST_F(CardFilesTest, RecordsFollowTheListOrderAcrossFiles) {
    const std::string out = folder_.PathOf("out") + "/";
    fs::create_directories(Utf8Path(out));
    TQZLabelList& users = document_.List(C::KAVUser);
    users.Items(127).SetLabelName(u"Last of one");
    users.Items(128).SetLabelName(u"First of two");
    // Item 127 is the last of UL01's 128 records and starts at byte 127 * 32. Item 128 opens UL02
    // at byte 0.
    ASSERT_TRUE(WriteCategoryFiles(out, 'U', users, 32, 0x20, 936));
    const std::string first = test::ReadText(out + "UL01.UBL");
    const std::string second = test::ReadText(out + "UL02.UBL");
    // Only the first two characters are checked, each as its letter followed by a 00 byte.
    EXPECT_EQ(first.substr(127 * 32, 4), std::string("L\0a\0", 4));
    EXPECT_EQ(second.substr(0, 4), std::string("F\0i\0", 4));
}

TEST_F(CardFilesTest, EmptyListWritesNoFile) {
    const std::string out = folder_.PathOf("out") + "/";
    fs::create_directories(Utf8Path(out));
    // An empty category writes no file at all, not even an empty one, and still succeeds.
    document_.List(C::KAVPhone).Clear();
    ASSERT_TRUE(WriteCategoryFiles(out, 'P', document_.List(C::KAVPhone), 32, 0x20, 936));
    EXPECT_TRUE(test::FilesIn(out).empty());
}

TEST_F(CardFilesTest, FileThatCannotBeWrittenFailsTheCategory) {
    const std::string out = folder_.PathOf("out") + "/";
    // A non-empty folder stands where ZL02.UBL must go. Writing the second file fails, and the
    // whole category reports false.
    fs::create_directories(Utf8Path(out + "ZL02.UBL/in-use")); // a folder where the second file must go
    EXPECT_FALSE(WriteCategoryFiles(out, 'Z', document_.List(C::KAVZone), 32, 0x20, 936));
}

// The label code page comes from the installed "Chinese.lan"; one damaged, or of another
// language, must not turn a Chinese document's names into "?" on the card.
TEST_F(CardFilesTest, AChineseDocumentsNamesAreGB2312WhateverTheLabelCodePage) {
    const std::string out = folder_.PathOf("Label") + "/";
    fs::create_directories(Utf8Path(out));
    document_.List(C::KAVArea).Items(0).SetLabelName(u"\u5927\u95E8"); // 大门
    // Neither 1252 nor 0 may change the bytes: the document's Chinese names are written as GB2312
    // either way.
    for (const int labelCodePage : {1252, 0}) {
        localisation_.LabelCodePage = labelCodePage;
        ASSERT_EQ(document_.WriteKAVCardFiles(out), 0);
        EXPECT_EQ(test::ReadText(out + "AL01.UBL").substr(0, 6), std::string("\xF3\xB4\xC5\xC3\0\0", 6))
            << labelCodePage;
    }
    // Another language keeps the code page of its language file, where the two
    // characters are question marks.
    document_.SetLanguage(32);
    localisation_.LabelCodePage = 1252;
    ASSERT_EQ(document_.WriteKAVCardFiles(out), 0);
    // Each of the two characters becomes a question mark followed by a 00 byte.
    EXPECT_EQ(test::ReadText(out + "AL01.UBL").substr(0, 4), std::string("?\0?\0", 4));
}

} // namespace
} // namespace nomenta
