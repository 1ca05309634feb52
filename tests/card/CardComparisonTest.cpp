/*
 * Tests the comparison of a document's label names with those a card transfer left in a card
 * folder. Each parameterised case builds a TComparedCard, runs a transfer, then changes the
 * document, the card's files or both. It then checks the difference lines that CompareWithCard
 * reports. Further tests cover a card with no label files and a missing touchscreen folder. They
 * also cover how the GUID in label.ini decides whose label set the card holds.
 */
#include "card/CardComparison.h"
#include "base/Utf8Path.h"
#include "card/CardFiles.h"
#include "card/CardTestSupport.h"
#include "card/CardTransfer.h"
#include "document/MTDataFile.h"
#include "localisation/Localisation.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <functional>
#include <ostream>

namespace nomenta {
namespace {

namespace fs = std::filesystem;
using C = TLabelCategory;

// Stands in for the transfer's host. It remembers the path that a save reports and ignores the
// product code.
class TCardHost : public ITransferHost {
public:
    void DocumentSavedTo(const std::string& path) override { fileName = path; }
    void StoreProductCode(int) override {}
    std::string CurrentFileName() const override { return fileName; }
    std::string fileName = "Shop.mtl";
};

// A document of a family, its names written to a card by a transfer, then changed as a
// case says (the document, the card or both) and compared with the card.
class TComparedCard {
public:
    // Code page 936 is set before the names are filled, so Chinese names go to the card as GB2312.
    // The card info gives product 3 for KAV and 5 for DLNX.
    explicit TComparedCard(TPanelFamily family) {
        localisation.LabelCodePage = 936;
        localisation.DataFolder = folder.DataFolder();
        document.SetPanelFamily(family);
        document.FillWithEnglishNames();
        document.SetModified(false);
        test::WriteCardInfo(root, "QZ80", "19", family == pfKAV ? "3" : "5");
    }
    void Transfer() {
        TCardHost host;
        // An ASSERT in a void member only returns from Transfer, so a failed transfer still lets
        // the test go on to report its own failures.
        ASSERT_EQ(RunCardTransfer(document, host, root, {}), TCardTransferOutcome::Succeeded);
    }
    // Label files sit under the card info folder, at QZ80/Label inside the root.
    std::string LabelFile(const std::string& name) const { return root + "/QZ80/Label/" + name; }
    // The lines appear in the comparison's own order. The cases change names in a different order
    // from the one they expect, so that order is part of what is checked.
    std::vector<std::string> Lines(const TCardComparison& comparison) const {
        std::vector<std::string> lines;
        for (const TCardDifference& difference : comparison.Differences)
            lines.push_back(CardDifferenceLine(difference));
        return lines;
    }

    test::TCardTestFolder folder;
    // The root's name holds a Chinese character and a space, so every path through the transfer
    // and the comparison has to carry non-ASCII text.
    const std::string root = folder.PathOf("卡 card");
    TLocalisation localisation;
    TMTDataFile document{localisation};
};

struct TDifferenceCase {
    std::string Name;
    TPanelFamily Family;
    std::function<void(TComparedCard&)> Change; // after the transfer
    std::vector<std::string> Lines;
    friend void PrintTo(const TDifferenceCase& c, std::ostream* os) { *os << c.Name; }
};

class CardComparisonTest : public testing::TestWithParam<TDifferenceCase> {};

// Each case expects the card to be found and to hold label files, because the transfer always
// writes them before the change.
TEST_P(CardComparisonTest, ListsEveryNameATransferChanges) {
    TComparedCard card(GetParam().Family);
    card.Transfer();
    GetParam().Change(card);
    const TCardComparison comparison = CompareWithCard(card.document, card.root);
    EXPECT_TRUE(comparison.CardFound);
    EXPECT_TRUE(comparison.HoldsLabelFiles);
    EXPECT_EQ(card.Lines(comparison), GetParam().Lines);
}

// Read and Write report the path when a file operation fails. Write's ASSERT only returns from
// Write.
std::vector<std::uint8_t> Read(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    EXPECT_TRUE(platform::ReadWholeFile(path, bytes)) << path;
    return bytes;
}

void Write(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    ASSERT_TRUE(platform::WriteWholeFile(path, bytes, false)) << path;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CardComparisonTest,
    testing::Values(TDifferenceCase{"NothingChanged", pfKAV, [](TComparedCard&) {}, {}},
                    TDifferenceCase{"NamesChangedInTheDocument",
                                    pfKAV,
                                    [](TComparedCard& card) {
                                        // Item indexes count from zero and the lines number from
                                        // one. Item 1 is zone 2, item 998 is user 999 and item 7
                                        // is area 8.
                                        card.document.List(C::KAVZone).Items(1).SetLabelName(u"\u524D\u95E8");
                                        card.document.List(C::KAVUser).Items(998).SetLabelName(u"");
                                        // The trailing space makes a difference, so names are
                                        // compared exactly, not trimmed.
                                        card.document.List(C::KAVArea).Items(7).SetLabelName(u"Area 8 ");
                                    },
                                    {"KAVArea 8: \"Area 8\" -> \"Area 8 \"", "KAVUser 999: \"User 999\" -> \"\"",
                                     "KAVZone 2: \"Zone 002\" -> \"前门\""}},
                    TDifferenceCase{"ChineseNameChangedOnTheCard",
                                    pfDLNX,
                                    [](TComparedCard& card) {
                                        // Another document wrote the site name.
                                        std::vector<std::uint8_t> bytes;
                                        // One 16-byte record filled with 0x10 replaces the whole
                                        // SL01.UBL. The card's name then differs from the English
                                        // default, and the line shows the card's name against the
                                        // document's new one.
                                        AppendCardRecord(bytes, u"\u5546\u573A", 16, 0x10, 936);
                                        Write(card.LabelFile("SL01.UBL"), bytes);
                                        card.document.List(C::DLNXSiteName).Items(0).SetLabelName(u"\u5546\u5E97");
                                    },
                                    {"DLNXSiteName 3: \"商场\" -> \"商店\""}},
                    TDifferenceCase{"WhatFollowsTheEndOfANameIsNotCompared",
                                    pfDLNX,
                                    [](TComparedCard& card) {
                                        // "Area 1" ends in 00 00 at bytes 12 and 13; the fill after it
                                        // is the writer's business.
                                        std::vector<std::uint8_t> bytes = Read(card.LabelFile("AL01.UBL"));
                                        // Records are 16 bytes here, so bytes 14 and 15 are the
                                        // last two bytes of area 1's record. Changing them gives
                                        // no difference, because the comparison stops at the
                                        // terminator.
                                        bytes[14] = bytes[15] = 0xEE;
                                        Write(card.LabelFile("AL01.UBL"), bytes);
                                    },
                                    {}},
                    TDifferenceCase{"ACategoryMissingOnTheCard",
                                    pfDLNX,
                                    [](TComparedCard& card) { fs::remove(Utf8Path(card.LabelFile("BL01.UBL"))); },
                                    {"DLNXSiren 1: (none) -> \"Siren 1\"", "DLNXSiren 2: (none) -> \"Siren 2\"",
                                     "DLNXSiren 3: (none) -> \"Siren 3\"", "DLNXSiren 4: (none) -> \"Siren 4\""}},
                    TDifferenceCase{"ACardFileCutShort",
                                    pfKAV,
                                    [](TComparedCard& card) {
                                        std::vector<std::uint8_t> bytes = Read(card.LabelFile("AL01.UBL"));
                                        // KAV records are 32 bytes. Here 6 * 32 + 20 keeps areas 1
                                        // to 6 whole and leaves 20 bytes of area 7. A partial
                                        // record counts as no name at all, just like the missing
                                        // area 8.
                                        bytes.resize(6 * 32 + 20); // areas 7 and 8 gone, half a record left
                                        Write(card.LabelFile("AL01.UBL"), bytes);
                                    },
                                    {"KAVArea 7: (none) -> \"Area 7\"", "KAVArea 8: (none) -> \"Area 8\""}},
                    TDifferenceCase{"ACardFileLargerThanTheTouchscreenReads",
                                    pfKAV,
                                    [](TComparedCard& card) {
                                        std::vector<std::uint8_t> bytes = Read(card.LabelFile("PL01.UBL"));
                                        // Once PL01.UBL is grown past kCardFileSize, none of its
                                        // names are read. Both phones show (none) on the card
                                        // side, and no line appears for the phones that only the
                                        // card held.
                                        bytes.resize(kCardFileSize + 2, 0x20);
                                        Write(card.LabelFile("PL01.UBL"), bytes);
                                        // The expected lines show the second filled item with an
                                        // empty name, and the first item renamed.
                                        card.document.List(C::KAVPhone).Clear();
                                        card.document.FillCategory(C::KAVPhone, 2);
                                        card.document.List(C::KAVPhone).Items(0).SetLabelName(u"Phone 01");
                                    },
                                    {"KAVPhone 1: (none) -> \"Phone 01\"", "KAVPhone 2: (none) -> \"\""}},
                    TDifferenceCase{"RecordsBeyondTheDocumentsLabelsGo",
                                    pfDLNX,
                                    [](TComparedCard& card) {
                                        // The list keeps one repeater. The card's second repeater
                                        // record, still there from the transfer, therefore shows
                                        // up with no document name.
                                        card.document.FillCategory(C::DLNXRepeater, 1);
                                        // The record holds "Repeater", all the card has of "Repeater 2".
                                        card.document.List(C::DLNXRepeater).Items(0).SetLabelName(u"Repeater 1");
                                    },
                                    {"DLNXRepeater 2: \"Repeater\" -> (none)"}},
                    TDifferenceCase{"ACategoryWithoutLabelsLeavesItsFilesAlone",
                                    pfKAV,
                                    [](TComparedCard& card) { card.document.List(C::KAVDoor).Clear(); },
                                    {}}),
    [](const auto& info) { return info.param.Name; });

TEST(CardComparison, AnEmptyCardHoldsNoLabelFilesAndEveryNameIsNew) {
    TComparedCard card(pfDLNX);
    const TCardComparison comparison = CompareWithCard(card.document, card.root);
    EXPECT_TRUE(comparison.CardFound);
    EXPECT_FALSE(comparison.HoldsLabelFiles);
    EXPECT_EQ(comparison.LabelSet, TCardLabelSet::None);
    ASSERT_TRUE(comparison.CardInfo);
    EXPECT_EQ(comparison.CardInfo->Product, 5);
    // Before any transfer the card holds only its card info. There is one difference for every
    // DLNX label, each with no card name, starting with area 1 at index 0.
    ASSERT_EQ(comparison.Differences.size(), card.document.DLNXLabelCount());
    const TCardDifference& first = comparison.Differences.front();
    EXPECT_EQ(first.Category, C::DLNXArea);
    EXPECT_EQ(first.Number, 1);
    EXPECT_EQ(first.Index, std::optional<std::size_t>(0));
    EXPECT_FALSE(first.CardName);
    EXPECT_EQ(first.DocumentName, std::optional<std::u16string>(u"Area 1"));
}

TEST(CardComparison, NoTouchscreenFolderIsNoCard) {
    TComparedCard card(pfKAV);
    // A folder that does not exist is no card, and no differences are listed for it.
    const TCardComparison comparison = CompareWithCard(card.document, card.folder.PathOf("nothing"));
    EXPECT_FALSE(comparison.CardFound);
    EXPECT_TRUE(comparison.Differences.empty());
}

struct TLabelSetCase {
    std::string Name;
    std::string LabelIni; // empty: no file
    bool Transferred;     // written by a transfer of the document first
    TCardLabelSet LabelSet;
    friend void PrintTo(const TLabelSetCase& c, std::ostream* os) { *os << c.Name; }
};

class CardLabelSetTest : public testing::TestWithParam<TLabelSetCase> {};

// The label.ini written here replaces the one the transfer wrote. For AnotherDocument, the card
// then names a different GUID from this document's.
TEST_P(CardLabelSetTest, TellsWhoseLabelSetTheCardHolds) {
    TComparedCard card(pfKAV);
    if (GetParam().Transferred)
        card.Transfer();
    if (!GetParam().LabelIni.empty())
        test::WriteText(card.root + "/QZ80/label.ini", GetParam().LabelIni);
    EXPECT_EQ(CompareWithCard(card.document, card.root).LabelSet, GetParam().LabelSet);
}

// Only text that is not a GUID at all gives Unreadable. A label.ini that lacks a usable GUID gives
// None.
INSTANTIATE_TEST_SUITE_P(
    Cases, CardLabelSetTest,
    testing::Values(TLabelSetCase{"ThisDocument", "", true, TCardLabelSet::ThisDocument},
                    TLabelSetCase{"NoLabelIni", "", false, TCardLabelSet::None},
                    TLabelSetCase{"AnotherDocument",
                                  "[LABEL]\r\nGUID={0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}\r\nPRODUCT=3\r\n", true,
                                  TCardLabelSet::OtherDocument},
                    TLabelSetCase{"NoGuid", "[LABEL]\r\nPRODUCT=3\r\n", false, TCardLabelSet::None},
                    TLabelSetCase{"TheNullGuid", "[LABEL]\r\nGUID={00000000-0000-0000-0000-000000000000}\r\n", false,
                                  TCardLabelSet::None},
                    TLabelSetCase{"NoGuidText", "[LABEL]\r\nGUID=yesterday\r\n", false, TCardLabelSet::Unreadable}),
    [](const auto& info) { return info.param.Name; });

// A save after the transfer gives the document a new identity; the card's is still one it had.
TEST(CardComparison, ACardWrittenBeforeTheLastSaveHoldsThisDocumentsSet) {
    TComparedCard card(pfKAV);
    card.Transfer();
    card.document.List(C::KAVZone).Items(0).SetLabelName(u"Gate");
    // The save gives the document a new identity, yet the card's GUID still counts as this
    // document's. Only the renamed zone 1 differs.
    card.document.SaveLabelSet(card.folder.PathOf("saved.mtl"));
    const TCardComparison comparison = CompareWithCard(card.document, card.root);
    EXPECT_EQ(comparison.LabelSet, TCardLabelSet::ThisDocument);
    EXPECT_EQ(comparison.Differences.size(), 1u);
    // Starting a new label set breaks the link. After it, the same card counts as another
    // document's.
    card.document.StartNewLabelSet();
    EXPECT_EQ(CompareWithCard(card.document, card.root).LabelSet, TCardLabelSet::OtherDocument);
}

// "label.ini" as another program may write it: the GUID's digits in lower case.
TEST(CardComparison, AGuidInLowerCaseIsTheSameSet) {
    TComparedCard card(pfKAV);
    card.Transfer();
    std::string guid = card.document.LabelSetID.ToString();
    for (char& c : guid)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The section and key names are in lower case too, so the lookup has to ignore case in them as
    // well as in the GUID.
    test::WriteText(card.root + "/QZ80/label.ini", "[label]\r\nguid=" + guid + "\r\n");
    EXPECT_EQ(CompareWithCard(card.document, card.root).LabelSet, TCardLabelSet::ThisDocument);
}

} // namespace
} // namespace nomenta
