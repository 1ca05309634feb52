/*
 * Runs the check and card diff commands in-process against a document made by the new command in a
 * non-ASCII folder. The tests assert exit codes, the findings printed one per line on stdout, and
 * the messages on stderr. The fixture plants findings by loading, editing and saving the document
 * through TMTDataFile between runs. It writes the card's QZ80 info file by hand and fills the card
 * through RunCardTransfer, so one test can compare the card before a transfer, right after it,
 * after a later rename, and after another document's label.ini is put in its place.
 */
#include "base/Utf8Path.h"
#include "card/CardTransfer.h"
#include "cli/CliTestFolder.h"
#include "cli/Command.h"
#include "document/MTDataFile.h"
#include "localisation/Localisation.h"
#include "platform/Files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace nomenta::cli {
namespace {

namespace fs = std::filesystem;
using C = TLabelCategory;

// A minimal transfer host: it records the path the document was saved to, reports that path back
// as the current file name and ignores product codes.
class THost : public ITransferHost {
public:
    void DocumentSavedTo(const std::string& path) override { fileName = path; }
    void StoreProductCode(int) override {}
    std::string CurrentFileName() const override { return fileName; }
    std::string fileName = "site.mtl";
};

// check and card diff on a new document of the command line's own making.
class CheckCommandsTest : public test::TCliTestFolder {
protected:
    void SetUp() override {
        TCliTestFolder::SetUp();
        // The same documents folder the fixture exports to the command line, with a trailing
        // slash, so the test's own TMTDataFile loads use the same files as the commands they
        // check.
        localisation_.LabelCodePage = 936;
        localisation_.DataFolder = Utf8Text(folder_ / "documents") + "/";
        document_ = PathOf("站点.mtl");
        card_ = PathOf("卡");
        // Every test starts from a fresh document made by new, which is why the first check in the
        // tests below prints nothing.
        ASSERT_EQ(Run({"new", document_}), ExitOk) << err_.str();
    }
    // The index is zero-based while findings print one-based numbers: Rename(KAVZone, 1, ...)
    // shows up as "KAVZone 2". The status defaults to 1, which the empty-name case relies on to be
    // reported as "marked done".
    void Rename(C category, std::size_t index, const std::u16string& name, std::uint8_t status = 1) {
        TMTDataFile document(localisation_);
        document.LoadFromFile(document_);
        document.List(category).Items(index).SetLabelName(name);
        document.List(category).Items(index).SetStatus(status);
        document.SaveToFile(document_);
    }
    void WriteCardInfo(int product) {
        fs::create_directories(FilePath("卡/QZ80"));
        // Only the language and product lines are written. Product 3 is accepted for this KAV
        // document, while product 5 is refused further down as not serving KAV panels.
        const std::string text = "[INFO]\r\nLANGUAGE=19\r\nPRODUCT=" + std::to_string(product) + "\r\n";
        ASSERT_TRUE(platform::WriteWholeFile(PathOf("卡/QZ80/info.ini"),
                                             {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}, false));
    }
    // The document's names on the card, as a transfer writes them.
    void TransferToCard() {
        TMTDataFile document(localisation_);
        document.LoadFromFile(document_);
        THost host;
        // The transfer has to succeed, or the diff that follows would not be comparing against a
        // card that holds the document's names.
        ASSERT_EQ(RunCardTransfer(document, host, card_, {}), TCardTransferOutcome::Succeeded);
    }
    std::vector<std::string> OutLines() const {
        std::vector<std::string> lines;
        std::string line;
        // Splits stdout at each newline, so that the findings compare as a list. A trailing
        // newline adds no empty element, because getline stops at the end of the stream.
        std::istringstream in(out_.str());
        while (std::getline(in, line))
            lines.push_back(line);
        return lines;
    }

    TLocalisation localisation_;
    std::string document_;
    std::string card_;
};

TEST_F(CheckCommandsTest, HelpListsBothCommandsAndTheirExitCodes) {
    ASSERT_EQ(Run({"--help"}), ExitOk);
    for (const char* text :
         {"nomenta-cli check FILE.mtl", "diff FILE.mtl ROOT", "  10 check: some labels have findings",
          "  11 card diff: the card does not hold the document's names"})
        EXPECT_NE(out_.str().find(text), std::string::npos) << text;
}

TEST_F(CheckCommandsTest, CheckExitsWith0WithoutFindingsAnd10WithThem) {
    ASSERT_EQ(Run({"check", document_}), ExitOk) << err_.str();
    EXPECT_EQ(out_.str(), "");

    // Zone 2 differs from zone 1 only in letter case and is still reported as the same name. The
    // area name ends in a character the card cannot carry. User 5 has an empty name but is marked
    // done.
    Rename(C::KAVZone, 0, u"Gate");
    Rename(C::KAVZone, 1, u"gate");
    Rename(C::KAVArea, 3, u"\u524D\u95E8\u00B7");
    Rename(C::KAVUser, 4, u"", 1);
    ASSERT_EQ(Run({"check", document_}), ExitLabelFindings) << err_.str();
    // The findings come out in category order (Area, User, Zone), not in the order they were
    // planted. The area finding names both the character that cannot be carried and what the
    // touchscreen would show instead.
    EXPECT_EQ(OutLines(), (std::vector<std::string>{
                              "KAVArea 4: \"前门·\" holds characters the card cannot carry: \"·\" (U+00B7); the "
                              "touchscreen shows \"前门\"",
                              "KAVUser 5: \"\" is marked done but has no name",
                              "KAVZone 2: \"gate\" is also zone 1",
                          }));
    EXPECT_EQ(err_.str(), "");
}

TEST_F(CheckCommandsTest, CheckKeepsTheMeaningsOf2And3) {
    // A missing file, a missing argument, a second file or an unknown option each exit with the
    // usage code. A file that exists but holds no document exits with the not-a-document code.
    // Neither kind of refusal prints anything on stdout.
    EXPECT_EQ(Run({"check", PathOf("missing.mtl")}), ExitUsage);
    EXPECT_EQ(Run({"check"}), ExitUsage);
    EXPECT_EQ(Run({"check", document_, document_}), ExitUsage);
    EXPECT_EQ(Run({"check", "--all"}), ExitUsage);
    ASSERT_TRUE(
        platform::WriteWholeFile(PathOf("text.mtl"), {reinterpret_cast<const std::uint8_t*>("hello"), 5}, false));
    EXPECT_EQ(Run({"check", PathOf("text.mtl")}), ExitNotADocument);
    EXPECT_EQ(out_.str(), "");
}

TEST_F(CheckCommandsTest, CardDiffExitsWith0OnlyWhenTheCardHoldsTheNames) {
    WriteCardInfo(3);
    // Nothing written yet: every KAV label is new on the card.
    ASSERT_EQ(Run({"card", "diff", document_, card_}), ExitCardDiffers) << err_.str();
    // One line per KAV label of the new document, starting with area 1, which the card does not
    // hold yet. The stderr note gives the reason for the whole list rather than a finding per
    // line.
    EXPECT_EQ(OutLines().size(), 1574u);
    EXPECT_EQ(OutLines().front(), "KAVArea 1: (none) -> \"分区 1\"");
    EXPECT_EQ(err_.str(), "nomenta-cli: the card holds no label files yet\n");

    TransferToCard();
    // Right after the transfer the card holds exactly the document's names: exit 0 and silence on
    // both streams.
    ASSERT_EQ(Run({"card", "diff", document_, card_}), ExitOk) << err_.str();
    EXPECT_EQ(out_.str(), "");
    EXPECT_EQ(err_.str(), "");

    // Renaming zone index 6 changes a single name, so the diff shows one line: number 7 with the
    // card's old name and the document's new one.
    Rename(C::KAVZone, 6, u"\u540E\u95E8");
    ASSERT_EQ(Run({"card", "diff", document_, card_}), ExitCardDiffers) << err_.str();
    EXPECT_EQ(OutLines(), std::vector<std::string>{"KAVZone 7: \"防区 007\" -> \"后门\""});
    EXPECT_EQ(err_.str(), "");

    // Another document's names on the card.
    const std::string otherSet = "[LABEL]\r\nGUID={0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}\r\n";
    // Overwrites label.ini with a GUID that belongs to another document. The diff then still
    // reports a difference, but its stderr note says the names came from another label file.
    ASSERT_TRUE(platform::WriteWholeFile(
        PathOf("卡/QZ80/label.ini"), {reinterpret_cast<const std::uint8_t*>(otherSet.data()), otherSet.size()}, false));
    ASSERT_EQ(Run({"card", "diff", document_, card_}), ExitCardDiffers) << err_.str();
    EXPECT_EQ(err_.str(), "nomenta-cli: this card holds names written from another label file\n");
}

TEST_F(CheckCommandsTest, CardDiffNeedsATouchscreenFolderOfTheDocumentsFamily) {
    // Without an info file, and again with a product that is not for KAV, the card is refused with
    // its own exit code before any names are compared, and nothing reaches stdout.
    EXPECT_EQ(Run({"card", "diff", document_, card_}), ExitCardNotOk);
    EXPECT_NE(err_.str().find("holds no touchscreen folder"), std::string::npos) << err_.str();
    WriteCardInfo(5);
    EXPECT_EQ(Run({"card", "diff", document_, card_}), ExitCardNotOk);
    EXPECT_NE(err_.str().find("does not serve KAV panels"), std::string::npos) << err_.str();
    EXPECT_EQ(out_.str(), "");

    // A missing card root is a usage error, and the document keeps the exit codes 2 and 3 that
    // check gives it.
    EXPECT_EQ(Run({"card", "diff", document_}), ExitUsage);
    EXPECT_EQ(Run({"card", "diff", PathOf("missing.mtl"), card_}), ExitUsage);
    ASSERT_TRUE(
        platform::WriteWholeFile(PathOf("text.mtl"), {reinterpret_cast<const std::uint8_t*>("hello"), 5}, false));
    EXPECT_EQ(Run({"card", "diff", PathOf("text.mtl"), card_}), ExitNotADocument);
}

} // namespace
} // namespace nomenta::cli
