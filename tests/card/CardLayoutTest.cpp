/*
 * Tests how a card's layout is found: the model folder under a card's root, the label folder and
 * entries inside it whatever their letter case, and ReadCardInfo, which reads language and product
 * from info.ini and derives the family from the product.
 */
#include "card/CardLayout.h"
#include "card/CardTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace nomenta {
namespace {

namespace fs = std::filesystem;

TEST(CardModelFolderTest, PrefersQZ80ThenQZ60AndDefaultsToQZ80) {
    test::TCardTestFolder folder;
    const std::string root = folder.PathOf("card");
    fs::create_directories(Utf8Path(root));
    EXPECT_EQ(CardModelFolder(root), root + "/QZ80/"); // neither: the QZ80 folder to be
    fs::create_directories(Utf8Path(root + "/QZ60"));
    EXPECT_EQ(CardModelFolder(root), root + "/QZ60/");
    // A trailing slash on the root gives the same folder, without a doubled slash.
    EXPECT_EQ(CardModelFolder(root + "/"), root + "/QZ60/");
    fs::create_directories(Utf8Path(root + "/QZ80"));
    // With both folders present, QZ80 wins.
    EXPECT_EQ(CardModelFolder(root), root + "/QZ80/");
}

TEST(CardModelFolderTest, FindsTheModelFolderInAnyLetterCase) {
    test::TCardTestFolder folder;
    const std::string root = folder.PathOf("card");
    fs::create_directories(Utf8Path(root + "/qz60/label"));
    // The folder is returned in the letter case found on disk.
    EXPECT_EQ(CardModelFolder(root), root + "/qz60/");
    EXPECT_EQ(CardLabelFolder(CardModelFolder(root)), root + "/qz60/label/");
    EXPECT_EQ(CardEntryPath(root + "/qz60", "info.ini"), root + "/qz60/info.ini"); // missing: as given
}

TEST(ReadCardInfoTest, MissingFileGivesZerosAndFalse) {
    test::TCardTestFolder folder;
    TCardInfo info{19, 1, 5};
    EXPECT_FALSE(ReadCardInfo(folder.PathOf("QZ80/info.ini"), info));
    // Even a failed read resets every field to zero.
    EXPECT_EQ(info, (TCardInfo{0, 0, 0}));
}

TEST(ReadCardInfoTest, FolderNamedInfoIniIsNoInformationFile) {
    // The touchscreen writes a file; a folder of that name is no card information.
    test::TCardTestFolder folder;
    const std::string path = folder.PathOf("QZ80/info.ini");
    fs::create_directories(Utf8Path(path));
    TCardInfo info{19, 1, 5};
    EXPECT_FALSE(ReadCardInfo(path, info));
    EXPECT_EQ(info, (TCardInfo{0, 0, 0}));
}

struct TCardInfoCase {
    std::string Name;
    std::string Text;
    TCardInfo Expected;
    friend void PrintTo(const TCardInfoCase& c, std::ostream* os) { *os << c.Name; }
};

class ReadCardInfoValuesTest : public testing::TestWithParam<TCardInfoCase> {};

TEST_P(ReadCardInfoValuesTest, DerivesFamilyAndProduct) {
    test::TCardTestFolder folder;
    const std::string path = folder.PathOf("QZ80/info.ini");
    test::WriteText(path, GetParam().Text);
    TCardInfo info;
    EXPECT_TRUE(ReadCardInfo(path, info));
    EXPECT_EQ(info, GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ReadCardInfoValuesTest,
    testing::Values(TCardInfoCase{"KavProduct3", "[INFO]\nLANGUAGE=19\nPRODUCT=3\n", {19, 0, 3}},
                    TCardInfoCase{"KavProduct7", "[INFO]\r\nLANGUAGE=275\r\nPRODUCT=7\r\n", {275, 0, 7}},
                    TCardInfoCase{"DlnxProduct5", "[INFO]\nPRODUCT=5\nLANGUAGE=19\n", {19, 1, 5}},
                    TCardInfoCase{"DlnxProduct9Hex", "[info]\nlanguage=0x13\nproduct=$9\n", {19, 1, 9}},
                    TCardInfoCase{"UnknownProduct", "[INFO]\nLANGUAGE=19\nPRODUCT=11\n", {19, 2, 0}},
                    TCardInfoCase{"UnreadableValues", "[INFO]\nLANGUAGE=Chinese\nPRODUCT=three\n", {0, 2, 0}},
                    TCardInfoCase{"OtherSection", "[LABEL]\nLANGUAGE=19\nPRODUCT=3\n", {0, 2, 0}},
                    TCardInfoCase{"Empty", "", {0, 2, 0}}),
    [](const auto& info) { return info.param.Name; });

} // namespace
} // namespace nomenta
