#include "card/CardImport.h"
#include "card/CardTestSupport.h"
#include "document/MTDataFile.h"
#include "localisation/Localisation.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

namespace nomenta {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class CardImportTest : public testing::Test {
protected:
    CardImportTest() { fs::create_directories(Utf8Path(model_)); }

    // A label document of the family and language on the card, written at a time
    // ahead of a common start (FAT keeps times to two seconds).
    std::string Document(const std::string& name, TPanelFamily family, std::uint8_t language,
                         std::chrono::seconds age) {
        TMTDataFile document(localisation_);
        document.SetPanelFamily(family);
        document.SetLanguage(language);
        const std::string path = model_ + name;
        document.SaveToFile(path);
        fs::last_write_time(Utf8Path(path), start_ + age);
        return path;
    }

    test::TCardTestFolder folder_;
    TLocalisation localisation_;
    std::string root_ = folder_.PathOf("card");
    std::string model_ = root_ + "/QZ80/";
    fs::file_time_type start_ = fs::file_time_type::clock::now() - 1h;
};

TEST_F(CardImportTest, NewestMatchingDocumentWinsAndANewerOtherFamilyIsPassedOver) {
    Document("old.mtl", pfKAV, 19, 0s);
    const std::string newest = Document("newer.mtl", pfKAV, 19, 10s);
    Document("newest-dlnx.mtl", pfDLNX, 19, 20s);
    Document("newest-arabic.mtl", pfKAV, 32, 30s);
    const TCardImport import = FindCardDocument(root_, TCardInfo{19, 0, 3});
    EXPECT_EQ(import.Path, newest);
    EXPECT_EQ(import.NewDocumentName, "");
}

TEST_F(CardImportTest, CardLanguageIsTakenByItsLowByte) {
    const std::string path = Document("label.mtl", pfDLNX, 19, 0s);
    EXPECT_EQ(FindCardDocument(root_, TCardInfo{275, 1, 9}).Path, path);
}

TEST_F(CardImportTest, AnyLetterCaseOfTheExtensionAndUnreadableFilesAreSkipped) {
    const std::string path = Document("SHOP.MTL", pfKAV, 19, 0s);
    fs::create_directories(Utf8Path(model_ + "folder.mtl"));
    test::WriteText(model_ + "broken.mtl", "x");
    fs::last_write_time(Utf8Path(model_ + "broken.mtl"), start_ + 40s);
    test::WriteText(model_ + "notes.txt", "");
    EXPECT_EQ(FindCardDocument(root_, TCardInfo{19, 0, 7}).Path, path);
}

struct TNewNameCase {
    int Product;
    std::string Name;
    friend void PrintTo(const TNewNameCase& c, std::ostream* os) { *os << "product " << c.Product; }
};

class CardImportNewDocumentTest : public CardImportTest, public testing::WithParamInterface<TNewNameCase> {};

TEST_P(CardImportNewDocumentTest, WithoutAMatchingFileANewDocumentIsNamedAfterTheCard) {
    Document("other.mtl", pfNone, 0, 0s);
    const TCardImport import = FindCardDocument(
        root_, TCardInfo{19, FamilyOfProduct(GetParam().Product), NormalisedProduct(GetParam().Product)});
    EXPECT_EQ(import.Path, "");
    EXPECT_EQ(import.NewDocumentName, GetParam().Name);
}

INSTANTIATE_TEST_SUITE_P(Products, CardImportNewDocumentTest,
                         testing::Values(TNewNameCase{3, "QZ80-KAV.mtl"}, TNewNameCase{7, "QZ80-KAV.mtl"},
                                         TNewNameCase{5, "QZ80-DLNX.mtl"}, TNewNameCase{9, "QZ80-DLNX.mtl"},
                                         TNewNameCase{11, "Untitled.mtl"}));

TEST(CardImportWithoutFolderTest, CardWithoutModelFolderStartsANewDocument) {
    test::TCardTestFolder folder;
    EXPECT_EQ(FindCardDocument(folder.PathOf("none"), TCardInfo{19, 1, 5}).NewDocumentName, "QZ80-DLNX.mtl");
}

} // namespace
} // namespace nomenta
