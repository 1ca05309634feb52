/*
 * Tests TCardUpdate, which writes each staged file beside its target as a ".part" temporary and at
 * Commit flushes and reads the temporaries back, puts the journal "nomenta.jnl" in place, then
 * renames the temporaries over the old files. Calls.Hook sees each card call (Write, Rename,
 * SyncFolder, ReadBack) with its path, and an error code it returns makes that call fail, so every
 * failure point can be reached. The fixture's card set holds "old" files; after a failure the
 * tests check that only those remain, or that FinishCardJournal completes a commit cut short.
 * CardProblemText turns each fault into its one-line message.
 */
#include "card/CardUpdate.h"

#include "card/CardJournal.h"
#include "card/CardTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace nomenta {
namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

// Copies the text's characters as bytes, the form Stage takes.
std::vector<std::uint8_t> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

class CardUpdateTest : public test::TSmallCardSet {
protected:
    // Stages new areas, users and label.ini; false at the first failure.
    bool StageAll(TCardUpdate& update) {
        // && stops at the first Stage that fails, so no later file is staged after it.
        return update.Stage(model_ + "Label/AL01.UBL", Bytes("new areas")) &&
               update.Stage(model_ + "Label/UL01.UBL", Bytes("new users")) &&
               update.Stage(model_ + "label.ini", Bytes("new ini"));
    }

    // The set with its first contents and nothing else, so no temporary or journal is left.
    void ExpectOldFilesOnly() { ExpectOnly("old"); }
};

TEST_F(CardUpdateTest, NothingOldIsReplacedUntilTheCommitThenAllInStagingOrder) {
    TCardUpdate update(model_);
    std::vector<std::string> renamed;
    // The hook only watches: it records the file name of each rename and returns no error, so
    // every call goes through.
    update.Calls.Hook = [&](TCardCall call, const std::string& path) {
        if (call == TCardCall::Rename)
            renamed.push_back(Utf8Text(Utf8Path(path).filename()));
        return std::error_code();
    };
    ASSERT_TRUE(StageAll(update));
    // After staging, each new text lies in the target's ".part" file while the target keeps its
    // old text.
    EXPECT_EQ(test::ReadText(model_ + "Label/AL01.UBL"), "old areas");
    EXPECT_EQ(test::ReadText(model_ + "Label/AL01.UBL.part"), "new areas");
    EXPECT_EQ(test::ReadText(model_ + "label.ini"), "old ini");

    ASSERT_TRUE(update.Commit()) << CardProblemText(update.Problem());
    // The journal goes into place first, "label.ini" last.
    EXPECT_EQ(renamed, (Names{"nomenta.jnl", "AL01.UBL", "UL01.UBL", "label.ini"}));
    EXPECT_EQ(test::FilesIn(model_ + "Label"), (Names{"AL01.UBL", "UL01.UBL"}));
    EXPECT_EQ(test::ReadText(model_ + "Label/UL01.UBL"), "new users");
    EXPECT_EQ(test::ReadText(model_ + "label.ini"), "new ini");
    // Committed and not Failed: the whole commit went through.
    EXPECT_TRUE(update.Committed());
    EXPECT_FALSE(update.Failed());
}

TEST_F(CardUpdateTest, AFailedStageRemovesThisRunsFilesAndKeepsTheOldOnes) {
    fs::create_directories(Utf8Path(model_ + "Label/UL01.UBL.part/in-use")); // the users' temporary cannot be made
    {
        TCardUpdate update(model_);
        // The areas file stages, then the users' temporary cannot be written, so the fault is
        // WriteFailed and Commit refuses the update.
        EXPECT_FALSE(StageAll(update));
        EXPECT_EQ(update.Problem().Fault, TCardFault::WriteFailed);
        EXPECT_FALSE(update.Commit());
        update.Discard();
    }
    // The blocking folder is the test's own and is removed by it; the areas temporary this run
    // wrote must already be gone for the check to pass.
    fs::remove_all(Utf8Path(model_ + "Label/UL01.UBL.part"));
    ExpectOldFilesOnly();
}

TEST_F(CardUpdateTest, AnUpdateDroppedWithoutCommitLeavesNothingBehind) {
    {
        TCardUpdate update(model_);
        // Leaving the scope without Commit must remove the staged temporaries, as the check below
        // shows.
        ASSERT_TRUE(StageAll(update));
    }
    ExpectOldFilesOnly();
}

TEST_F(CardUpdateTest, AFolderInAFilesPlaceFailsBeforeAnyFileIsReplaced) {
    fs::remove(Utf8Path(model_ + "label.ini"));
    fs::create_directories(Utf8Path(model_ + "label.ini/in-use"));
    // "label.ini.part" can still be written beside the folder, so staging succeeds; Commit then
    // finds the folder and fails while the areas file is still old.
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
        // TemporaryPathOf gives the ".part" path staging wrote; with it gone the flush fails as
        // WriteFailed and the update stays uncommitted.
        fs::remove(Utf8Path(TCardUpdate::TemporaryPathOf(model_ + "Label/UL01.UBL")));
        EXPECT_FALSE(update.Commit());
        EXPECT_EQ(update.Problem().Fault, TCardFault::WriteFailed);
        EXPECT_TRUE(CardProblemText(update.Problem()).starts_with("Cannot write UL01.UBL: "))
            << CardProblemText(update.Problem());
        EXPECT_FALSE(update.Committed());
    }
    ExpectOldFilesOnly();
}

// A card that takes the writes but gives other bytes back fails the update before any
// old file is replaced.
TEST_F(CardUpdateTest, AFileThatReadsBackDifferentlyFailsTheUpdateAndKeepsTheOldFiles) {
    {
        TCardUpdate update(model_);
        // The hook rewrites the users' temporary just as it is read back: "new usErs" has the
        // length of "new users" but one letter differs, so the bytes are compared and not only the
        // size, and the fault is VerifyFailed.
        update.Calls.Hook = [](TCardCall call, const std::string& path) {
            if (call == TCardCall::ReadBack && path.ends_with("UL01.UBL.part"))
                test::WriteText(path, "new usErs");
            return std::error_code();
        };
        ASSERT_TRUE(StageAll(update));
        EXPECT_FALSE(update.Commit());
        EXPECT_FALSE(update.Committed());
        EXPECT_EQ(update.Problem().Fault, TCardFault::VerifyFailed);
        EXPECT_EQ(CardProblemText(update.Problem()), "The card gave back other bytes than were written to UL01.UBL.");
    }
    ExpectOldFilesOnly();
}

// A card that fails between two renames keeps the journal and every new file still
// waiting: the next look at it finishes the renames.
TEST_F(CardUpdateTest, ARenameThatFailsAfterTheJournalLeavesTheUpdateToTheNextLook) {
    {
        TCardUpdate update(model_);
        // Only the rename onto UL01.UBL fails; by then the journal and the areas file are in
        // place, so Committed is true while Commit returns false.
        update.Calls.Hook = [](TCardCall call, const std::string& path) {
            return call == TCardCall::Rename && path.ends_with("UL01.UBL") ? std::make_error_code(std::errc::io_error)
                                                                           : std::error_code();
        };
        ASSERT_TRUE(StageAll(update));
        EXPECT_FALSE(update.Commit());
        EXPECT_TRUE(update.Committed());
        EXPECT_EQ(CardProblemText(update.Problem()), "Cannot rename UL01.UBL: Input/output error");
    }
    // The journal and the temporary of "label.ini" stay, the areas file is new and the users file
    // old, until FinishCardJournal does the remaining renames, removes the journal and reports
    // Finished.
    EXPECT_EQ(test::FilesIn(model_), (Names{"Label", "label.ini", "label.ini.part", "nomenta.jnl"}));
    EXPECT_EQ(test::ReadText(model_ + "Label/AL01.UBL"), "new areas");
    EXPECT_EQ(test::ReadText(model_ + "Label/UL01.UBL"), "old users");
    EXPECT_EQ(FinishCardJournal(model_), TCardJournalState::Finished);
    EXPECT_EQ(test::FilesIn(model_), (Names{"Label", "label.ini"}));
    EXPECT_EQ(test::FilesIn(model_ + "Label"), (Names{"AL01.UBL", "UL01.UBL"}));
    EXPECT_EQ(test::ReadText(model_ + "Label/UL01.UBL"), "new users");
    EXPECT_EQ(test::ReadText(model_ + "label.ini"), "new ini");
}

// Each call up to the journal's own flush may fail: the update then fails with every
// old file in place and no journal. Only when the journal's removal cannot be flushed
// do the new files stay beside the old ones (the next transfer removes them).
TEST_F(CardUpdateTest, AFailureUpToTheJournalKeepsTheOldFilesAndLeavesNoJournal) {
    // Three failure points, each in its own update: writing the journal's temporary, renaming it
    // into place, and flushing the model folder, whose path ends in "QZ80/" because model_ ends in
    // a separator.
    for (const auto& [call, path] :
         std::vector<std::pair<TCardCall, std::string>>{{TCardCall::Write, "nomenta.jnl.part"},
                                                        {TCardCall::Rename, "nomenta.jnl"},
                                                        {TCardCall::SyncFolder, "QZ80/"}}) {
        SCOPED_TRACE(path);
        {
            TCardUpdate update(model_);
            // The hook captures this pass's call and path by reference and fails only that call on
            // a path ending so.
            update.Calls.Hook = [&](TCardCall at, const std::string& concerned) {
                return at == call && concerned.ends_with(path) ? std::make_error_code(std::errc::io_error)
                                                               : std::error_code();
            };
            ASSERT_TRUE(StageAll(update));
            EXPECT_FALSE(update.Commit());
            EXPECT_FALSE(update.Committed());
        }
        // No journal is found, so nothing is finished; RemoveStaleCardTemporaries then clears the
        // ".part" files of ".UBL" and ".ini" in both folders, so the check sees the old set in
        // every case.
        EXPECT_EQ(FinishCardJournal(model_), TCardJournalState::None);
        static constexpr std::string_view kExtensions[] = {".UBL", ".ini"};
        RemoveStaleCardTemporaries(model_, kExtensions);
        RemoveStaleCardTemporaries(model_ + "Label", kExtensions);
        ExpectOldFilesOnly();
    }
}

struct TCauseCase {
    std::string Name;
    TCardCall Call;
    std::string Path; // the call fails for the path that ends so
    std::errc Error;
    std::string Text;
    friend void PrintTo(const TCauseCase& c, std::ostream* os) { *os << c.Name; }
};

// Takes the card set fixture with a parameter, so each cause runs against the same old files.
class CardUpdateCauseTest : public CardUpdateTest, public testing::WithParamInterface<TCauseCase> {};

// A failure names what the card did, not what the update was about to do.
TEST_P(CardUpdateCauseTest, NamesTheRealCause) {
    const TCauseCase& c = GetParam();
    const std::string chinese = model_ + "\xE7\xAB\x99\xE7\x82\xB9.mtl"; // 站点.mtl
    {
        TCardUpdate update(model_);
        // Only a call of the case's kind on a path ending in the case's suffix fails, with the
        // case's error.
        update.Calls.Hook = [&c](TCardCall call, const std::string& path) {
            return call == c.Call && path.ends_with(c.Path) ? std::make_error_code(c.Error) : std::error_code();
        };
        // The name with non-ASCII bytes is staged first, so the NameRefused case fails there and
        // StageAll never runs; Commit runs only when every file staged.
        const bool staged = update.Stage(chinese, Bytes("copy")) && StageAll(update);
        EXPECT_FALSE(staged && update.Commit());
        EXPECT_EQ(CardProblemText(update.Problem()), c.Text);
    }
    ExpectOldFilesOnly();
}

// The same EPERM gives two messages: on the name staged first it is a refused file name, on
// "UL01.UBL.part" a full card. EROFS gives a read-only card, and the other errors name the call,
// the file and the error's text.
INSTANTIATE_TEST_SUITE_P(
    Causes, CardUpdateCauseTest,
    testing::Values(
        // fusefat refuses a Chinese name with EPERM, as it refuses a write on a full card.
        TCauseCase{"NameRefused", TCardCall::Write, "\xE7\x82\xB9.mtl.part", std::errc::operation_not_permitted,
                   "The card does not take the file name \"\xE7\xAB\x99\xE7\x82\xB9.mtl\" (Operation not permitted)."},
        TCauseCase{"FullOnAPlainName", TCardCall::Write, "UL01.UBL.part", std::errc::operation_not_permitted,
                   "The card is full: UL01.UBL does not fit."},
        TCauseCase{"FolderFlush", TCardCall::SyncFolder, "Label", std::errc::io_error,
                   "Cannot flush the folder Label: Input/output error"},
        TCauseCase{"ReadBack", TCardCall::ReadBack, "AL01.UBL.part", std::errc::io_error,
                   "Cannot read back AL01.UBL: Input/output error"},
        TCauseCase{"RenameRefused", TCardCall::Rename, "nomenta.jnl", std::errc::permission_denied,
                   "Cannot rename nomenta.jnl: Permission denied"},
        TCauseCase{"ReadOnly", TCardCall::Write, "AL01.UBL.part", std::errc::read_only_file_system,
                   "The card is read-only (AL01.UBL: Read-only file system)."}),
    [](const testing::TestParamInfo<TCauseCase>& info) { return info.param.Name; });

TEST_F(CardUpdateTest, AFailureWhileTheCardFolderIsGoneIsARemovedCard) {
    TCardUpdate update(model_);
    // With the whole card folder gone, the first Stage fails and is reported as CardRemoved, whose
    // message carries no detail.
    fs::remove_all(Utf8Path(folder_.PathOf("card")));
    EXPECT_FALSE(update.Stage(model_ + "Label/AL01.UBL", Bytes("new areas")));
    EXPECT_EQ(update.Problem().Fault, TCardFault::CardRemoved);
    EXPECT_EQ(CardProblemText(update.Problem()), "The card was removed.");
}

TEST_F(CardUpdateTest, StaleTemporariesOfTheNamedKindsGo) {
    // "zl02.ubl.PART" goes like "ZL01.UBL.part", so the extension and ".part" are matched without
    // regard to case; "notes.txt.part" stays because ".txt" is not listed.
    test::WriteText(model_ + "Label/ZL01.UBL.part", "left by a pulled card");
    test::WriteText(model_ + "Label/zl02.ubl.PART", "left by a pulled card");
    test::WriteText(model_ + "Label/notes.txt.part", "someone else's");
    static constexpr std::string_view kExtensions[] = {".UBL"};
    RemoveStaleCardTemporaries(model_ + "Label", kExtensions);
    EXPECT_EQ(test::FilesIn(model_ + "Label"), (Names{"AL01.UBL", "UL01.UBL", "notes.txt.part"}));
}

// The problem's fields stand in the case itself: GCC 12 at -O2 and above takes the string
// of a problem braced inside a case for uninitialised when it builds the test names.
struct TProblemCase {
    std::string Name;
    TCardFault Fault;
    std::string Detail;
    std::string Text;
    friend void PrintTo(const TProblemCase& c, std::ostream* os) { *os << c.Name; }
};

class CardProblemTextTest : public testing::TestWithParam<TProblemCase> {};

TEST_P(CardProblemTextTest, SaysWhyInOneLine) {
    // Detail is used as the fault needs: None gives an empty line whatever the detail, CardRemoved
    // drops it, CardFull and VerifyFailed set a file name into a sentence, ReadOnly puts it in
    // brackets, DamagedLabelInfo follows a fixed start and WriteFailed shows it unchanged.
    EXPECT_EQ(CardProblemText({GetParam().Fault, GetParam().Detail}), GetParam().Text);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, CardProblemTextTest,
    testing::Values(TProblemCase{"None", TCardFault::None, "x", ""},
                    TProblemCase{"Full", TCardFault::CardFull, "UL04.UBL", "The card is full: UL04.UBL does not fit."},
                    TProblemCase{"ReadOnly", TCardFault::ReadOnly, "AL01.UBL: Read-only file system",
                                 "The card is read-only (AL01.UBL: Read-only file system)."},
                    TProblemCase{"Removed", TCardFault::CardRemoved, "AL01.UBL: No such file or directory",
                                 "The card was removed."},
                    TProblemCase{"Unreadable", TCardFault::VerifyFailed, "UL04.UBL",
                                 "The card gave back other bytes than were written to UL04.UBL."},
                    TProblemCase{"DamagedLabelIni", TCardFault::DamagedLabelInfo, "its GUID \"x\" is no GUID",
                                 "\"label.ini\" on the card is damaged: its GUID \"x\" is no GUID"},
                    TProblemCase{"Other", TCardFault::WriteFailed, "Cannot write AL01.UBL: Input/output error",
                                 "Cannot write AL01.UBL: Input/output error"}),
    [](const testing::TestParamInfo<TProblemCase>& info) { return info.param.Name; });

} // namespace
} // namespace nomenta
