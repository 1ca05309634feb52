#include "card/CardUpdate.h"

#include "card/CardTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace nomenta {
namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

std::vector<std::uint8_t> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

class CardUpdateTest : public testing::Test {
protected:
    CardUpdateTest() {
        test::WriteText(model_ + "Label/AL01.UBL", "old areas");
        test::WriteText(model_ + "Label/UL01.UBL", "old users");
        test::WriteText(model_ + "label.ini", "old ini");
    }

    // Stages new areas, users and label.ini; false at the first failure.
    bool StageAll(TCardUpdate& update) {
        return update.Stage(model_ + "Label/AL01.UBL", Bytes("new areas")) &&
               update.Stage(model_ + "Label/UL01.UBL", Bytes("new users")) &&
               update.Stage(model_ + "label.ini", Bytes("new ini"));
    }

    void ExpectOldFilesOnly() {
        EXPECT_EQ(test::FilesIn(model_ + "Label"), (Names{"AL01.UBL", "UL01.UBL"}));
        EXPECT_EQ(test::FilesIn(model_), (Names{"Label", "label.ini"}));
        EXPECT_EQ(test::ReadText(model_ + "Label/AL01.UBL"), "old areas");
        EXPECT_EQ(test::ReadText(model_ + "Label/UL01.UBL"), "old users");
        EXPECT_EQ(test::ReadText(model_ + "label.ini"), "old ini");
    }

    test::TCardTestFolder folder_;
    std::string model_ = folder_.PathOf("card/QZ80") + "/";
};

TEST_F(CardUpdateTest, NothingOldIsReplacedUntilTheCommitThenAllInStagingOrder) {
    TCardUpdate update(model_);
    std::vector<std::string> renamed;
    update.OnStep = [&](TCardUpdate&, TCardUpdate::TStep step, const std::string& path) {
        if (step == TCardUpdate::TStep::Rename)
            renamed.push_back(Utf8Text(Utf8Path(path).filename()));
    };
    ASSERT_TRUE(StageAll(update));
    EXPECT_EQ(test::ReadText(model_ + "Label/AL01.UBL"), "old areas");
    EXPECT_EQ(test::ReadText(model_ + "Label/AL01.UBL.part"), "new areas");
    EXPECT_EQ(test::ReadText(model_ + "label.ini"), "old ini");

    ASSERT_TRUE(update.Commit()) << CardProblemText(update.Problem());
    EXPECT_EQ(renamed, (Names{"AL01.UBL", "UL01.UBL", "label.ini"}));
    EXPECT_EQ(test::FilesIn(model_ + "Label"), (Names{"AL01.UBL", "UL01.UBL"}));
    EXPECT_EQ(test::ReadText(model_ + "Label/UL01.UBL"), "new users");
    EXPECT_EQ(test::ReadText(model_ + "label.ini"), "new ini");
    EXPECT_TRUE(update.Committed());
    EXPECT_FALSE(update.Failed());
}

TEST_F(CardUpdateTest, AFailedStageRemovesThisRunsFilesAndKeepsTheOldOnes) {
    fs::create_directories(Utf8Path(model_ + "Label/UL01.UBL.part/in-use")); // the users' temporary cannot be made
    {
        TCardUpdate update(model_);
        EXPECT_FALSE(StageAll(update));
        EXPECT_EQ(update.Problem().Fault, TCardFault::WriteFailed);
        EXPECT_FALSE(update.Commit());
        update.Discard();
    }
    fs::remove_all(Utf8Path(model_ + "Label/UL01.UBL.part"));
    ExpectOldFilesOnly();
}

TEST_F(CardUpdateTest, AnUpdateDroppedWithoutCommitLeavesNothingBehind) {
    {
        TCardUpdate update(model_);
        ASSERT_TRUE(StageAll(update));
    }
    ExpectOldFilesOnly();
}

TEST_F(CardUpdateTest, AFolderInAFilesPlaceFailsBeforeAnyFileIsReplaced) {
    fs::remove(Utf8Path(model_ + "label.ini"));
    fs::create_directories(Utf8Path(model_ + "label.ini/in-use"));
    TCardUpdate update(model_);
    ASSERT_TRUE(StageAll(update));
    EXPECT_FALSE(update.Commit());
    EXPECT_EQ(CardProblemText(update.Problem()), "Cannot replace label.ini: it is not a file");
    EXPECT_EQ(test::ReadText(model_ + "Label/AL01.UBL"), "old areas");
    EXPECT_EQ(test::FilesIn(model_ + "Label"), (Names{"AL01.UBL", "UL01.UBL"}));
}

// The new files are flushed together at the commit: one that cannot be flushed (here it
// has gone) fails the update before any old file is replaced.
TEST_F(CardUpdateTest, ANewFileThatCannotBeFlushedFailsBeforeAnyFileIsReplaced) {
    {
        TCardUpdate update(model_);
        ASSERT_TRUE(StageAll(update));
        fs::remove(Utf8Path(TCardUpdate::TemporaryPathOf(model_ + "Label/UL01.UBL")));
        EXPECT_FALSE(update.Commit());
        EXPECT_EQ(update.Problem().Fault, TCardFault::WriteFailed);
        EXPECT_TRUE(CardProblemText(update.Problem()).starts_with("Cannot write UL01.UBL: "))
            << CardProblemText(update.Problem());
        EXPECT_FALSE(update.Committed());
    }
    ExpectOldFilesOnly();
}

// A card that takes the writes but gives other bytes back fails the update.
TEST_F(CardUpdateTest, AFileThatReadsBackDifferentlyFailsTheUpdate) {
    TCardUpdate update(model_);
    update.OnStep = [this](TCardUpdate&, TCardUpdate::TStep step, const std::string& path) {
        if (step == TCardUpdate::TStep::Verify && path.ends_with("UL01.UBL"))
            test::WriteText(path, "new usErs");
    };
    ASSERT_TRUE(StageAll(update));
    EXPECT_FALSE(update.Commit());
    EXPECT_EQ(update.Problem().Fault, TCardFault::VerifyFailed);
    EXPECT_EQ(CardProblemText(update.Problem()), "The card gave back other bytes than were written to UL01.UBL.");
}

TEST_F(CardUpdateTest, AFailureWhileTheCardFolderIsGoneIsARemovedCard) {
    TCardUpdate update(model_);
    fs::remove_all(Utf8Path(folder_.PathOf("card")));
    EXPECT_FALSE(update.Stage(model_ + "Label/AL01.UBL", Bytes("new areas")));
    EXPECT_EQ(update.Problem().Fault, TCardFault::CardRemoved);
    EXPECT_EQ(CardProblemText(update.Problem()), "The card was removed.");
}

TEST_F(CardUpdateTest, StaleTemporariesOfTheNamedKindsGo) {
    test::WriteText(model_ + "Label/ZL01.UBL.part", "left by a pulled card");
    test::WriteText(model_ + "Label/zl02.ubl.PART", "left by a pulled card");
    test::WriteText(model_ + "Label/notes.txt.part", "someone else's");
    static constexpr std::string_view kExtensions[] = {".UBL"};
    RemoveStaleCardTemporaries(model_ + "Label", kExtensions);
    EXPECT_EQ(test::FilesIn(model_ + "Label"), (Names{"AL01.UBL", "UL01.UBL", "notes.txt.part"}));
}

struct TProblemCase {
    std::string Name;
    TCardProblem Problem;
    std::string Text;
    friend void PrintTo(const TProblemCase& c, std::ostream* os) { *os << c.Name; }
};

class CardProblemTextTest : public testing::TestWithParam<TProblemCase> {};

TEST_P(CardProblemTextTest, SaysWhyInOneLine) {
    EXPECT_EQ(CardProblemText(GetParam().Problem), GetParam().Text);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, CardProblemTextTest,
    testing::Values(
        TProblemCase{"None", {TCardFault::None, "x"}, ""},
        TProblemCase{"Full", {TCardFault::CardFull, "UL04.UBL"}, "The card is full: UL04.UBL does not fit."},
        TProblemCase{"ReadOnly",
                     {TCardFault::ReadOnly, "AL01.UBL: Read-only file system"},
                     "The card is read-only (AL01.UBL: Read-only file system)."},
        TProblemCase{
            "Removed", {TCardFault::CardRemoved, "AL01.UBL: No such file or directory"}, "The card was removed."},
        TProblemCase{"Unreadable",
                     {TCardFault::VerifyFailed, "UL04.UBL"},
                     "The card gave back other bytes than were written to UL04.UBL."},
        TProblemCase{"DamagedLabelIni",
                     {TCardFault::DamagedLabelInfo, "its GUID \"x\" is no GUID"},
                     "\"label.ini\" on the card is damaged: its GUID \"x\" is no GUID"},
        TProblemCase{"Other",
                     {TCardFault::WriteFailed, "Cannot write AL01.UBL: Input/output error"},
                     "Cannot write AL01.UBL: Input/output error"}),
    [](const testing::TestParamInfo<TProblemCase>& info) { return info.param.Name; });

} // namespace
} // namespace nomenta
