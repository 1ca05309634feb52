/*
 * Tests the card journal: its CRC, its byte format, the names it allows, and FinishCardJournal,
 * which completes an interrupted update from the journal. A journal holds a GUID and, for each
 * file, its final name, size and CRC. The update writes each new file beside the old one with a
 * .part suffix, and finishing renames each waiting file whose size and CRC match onto its name.
 * The finish tests start from TSmallCardSet's old files, lay down what an interrupted update
 * leaves, and then damage the card or make its renames fail through TCardCalls. A damaged journal,
 * or one naming a lost or refused file, leaves the files untouched.
 */
#include "card/CardJournal.h"

#include "card/CardTestSupport.h"
#include "card/CardUpdate.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>

namespace nomenta {
namespace {

namespace fs = std::filesystem;

// Text as its bytes, one per char, with no terminator.
std::vector<std::uint8_t> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

// Eight upper-case hex digits, zero-padded, the form a journal uses for CRCs: 0xCAFE gives
// 0000CAFE.
std::string Hex(std::uint32_t value) {
    char text[9];
    std::snprintf(text, sizeof text, "%08X", value);
    return text;
}

// A journal entry for a file holding text: its name, its length in bytes and its CRC.
TCardJournalFile FileOf(const std::string& name, const std::string& text) {
    return {name, text.size(), Crc32(Bytes(text))};
}

TEST(Crc32Test, IsTheCrcOfZip) {
    // 0xCBF43926 is the well-known CRC-32 check value for "123456789", the CRC used by zip; empty
    // input gives 0.
    EXPECT_EQ(Crc32(Bytes("123456789")), 0xCBF43926u);
    EXPECT_EQ(Crc32({}), 0u);
}

TEST(CardJournalBytesTest, ReadBackAsWrittenAndOnlyWhole) {
    const TCardJournal journal{
        *TGUID::FromString("{0123ABCD-0000-0000-0000-00000000CAFE}"),
        {FileOf("Label/AL01.UBL", "areas"), FileOf("Shop floor.mtl", "copy"), FileOf("label.ini", "ini")}};
    const std::vector<std::uint8_t> bytes = CardJournalBytes(journal);
    const std::string text(bytes.begin(), bytes.end());
    // The header line, then the GUID line, then one FILE line per file that starts with its size:
    // "areas" is 5 bytes.
    EXPECT_TRUE(text.starts_with("Touchscreen Nomenta card update\r\nGUID={0123ABCD-0000-0000-0000-00000000CAFE}\r\n"
                                 "FILE=5,"))
        << text;
    ASSERT_EQ(ParseCardJournal(bytes), journal);

    // Cut short at any byte, or with any byte changed, it is no journal.
    for (std::size_t size = 0; size < bytes.size(); ++size)
        EXPECT_FALSE(ParseCardJournal(std::span(bytes).first(size))) << "cut to " << size;
    // Flips the lowest bit of one byte at a time, at every position from the header to the END
    // line's CRC.
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        std::vector<std::uint8_t> changed = bytes;
        changed[i] ^= 0x01;
        EXPECT_FALSE(ParseCardJournal(changed)) << "byte " << i;
    }
}

struct TNameCase {
    std::string Name;
    bool Allowed;
};

class CardJournalNameTest : public testing::TestWithParam<TNameCase> {};

// A journal comes from the card: its names must never lead out of the model folder or
// to a file an update does not write.
TEST_P(CardJournalNameTest, OnlyFilesOfAnUpdateBelowTheModelFolder) {
    EXPECT_EQ(IsCardJournalName(GetParam().Name), GetParam().Allowed) << GetParam().Name;
    const TCardJournal journal{{}, {FileOf(GetParam().Name, "x")}};
    // The writer gives no bytes for a journal holding a refused name, so it cannot put one on the
    // card.
    EXPECT_EQ(CardJournalBytes(journal).empty(), !GetParam().Allowed);
}

INSTANTIATE_TEST_SUITE_P(Names, CardJournalNameTest,
                         testing::Values(TNameCase{"label.ini", true}, TNameCase{"LABEL.INI", true},
                                         TNameCase{"Label/ZL02.UBL", true},
                                         TNameCase{"\xE7\xAB\x99\xE7\x82\xB9.mtl", true},
                                         TNameCase{"Shop floor.MTL", true}, TNameCase{"../label.ini", false},
                                         TNameCase{"Label/../../x.mtl", false}, TNameCase{"/etc/x.mtl", false},
                                         TNameCase{"C:x.mtl", false}, TNameCase{"Label\\AL01.UBL", false},
                                         TNameCase{"a/b/AL01.UBL", false}, TNameCase{"info.ini", false},
                                         TNameCase{"x.txt", false}, TNameCase{".mtl", true}, TNameCase{"", false},
                                         TNameCase{"Label/", false}, TNameCase{"line\nbreak.mtl", false}));

class FinishCardJournalTest : public test::TSmallCardSet {
protected:
    // What an update leaves when the card fails right after its journal: every new file
    // waiting beside its old one.
    void Interrupted() {
        test::WriteText(model_ + "Label/AL01.UBL.part", "new areas");
        test::WriteText(model_ + "Label/UL01.UBL.part", "new users");
        test::WriteText(model_ + "label.ini.part", "new ini");
        // Each entry carries the size and CRC of its .part file's text, so every waiting file is
        // complete.
        WriteJournal({FileOf("Label/AL01.UBL", "new areas"), FileOf("Label/UL01.UBL", "new users"),
                      FileOf("label.ini", "new ini")});
    }
    void WriteJournal(const std::vector<TCardJournalFile>& files) {
        const std::vector<std::uint8_t> bytes = CardJournalBytes({TGUID::Create(), files});
        test::WriteText(model_ + kCardJournalFileName, std::string(bytes.begin(), bytes.end()));
    }

    void ExpectNewFiles() { ExpectOnly("new"); }
};

TEST_F(FinishCardJournalTest, WithoutAJournalNothingHappens) {
    test::WriteText(model_ + "Label/AL01.UBL.part", "left by a pulled card");
    // Without a journal, even a waiting .part file is left alone and the old file stays.
    EXPECT_EQ(FinishCardJournal(model_), TCardJournalState::None);
    EXPECT_EQ(test::ReadText(model_ + "Label/AL01.UBL"), "old areas");
    EXPECT_TRUE(fs::exists(Utf8Path(model_ + "Label/AL01.UBL.part")));
}

TEST_F(FinishCardJournalTest, RenamesWhatWaitsThenRemovesTheJournal) {
    Interrupted();
    EXPECT_EQ(FinishCardJournal(model_), TCardJournalState::Finished);
    ExpectNewFiles();
    // The journal is gone, so a second finish finds nothing to do.
    EXPECT_EQ(FinishCardJournal(model_), TCardJournalState::None);
}

TEST_F(FinishCardJournalTest, GoesOnWhereTheRenamesStopped) {
    Interrupted();
    // As if the first rename had happened before the card failed: AL01.UBL now holds the new bytes
    // and has no .part file, and finishing accepts it as in place.
    fs::rename(Utf8Path(model_ + "Label/AL01.UBL.part"), Utf8Path(model_ + "Label/AL01.UBL"));
    EXPECT_EQ(FinishCardJournal(model_), TCardJournalState::Finished);
    ExpectNewFiles();
}

// A look at a card that fails in its turn leaves the journal; the next goes on from
// where it stopped.
TEST_F(FinishCardJournalTest, ALookThatFailsTooLeavesTheRestToTheNext) {
    Interrupted();
    TCardCalls secondRenameFails;
    int renames = 0;
    // An empty error code lets the call go ahead; only the second rename of each run fails.
    secondRenameFails.Hook = [&renames](TCardCall call, const std::string&) {
        return call == TCardCall::Rename && ++renames == 2 ? std::make_error_code(std::errc::io_error)
                                                           : std::error_code();
    };
    // First run: AL01 is rename 1 and goes through; UL01 is rename 2 and fails, so label.ini is
    // never reached.
    EXPECT_EQ(FinishCardJournal(model_, secondRenameFails), TCardJournalState::Unfinished);
    EXPECT_EQ(test::ReadText(model_ + "Label/AL01.UBL"), "new areas");
    EXPECT_EQ(test::ReadText(model_ + "Label/UL01.UBL"), "old users");
    renames = 0;
    // Second run, counter reset: AL01 is already in place, so UL01 becomes rename 1 and succeeds,
    // and label.ini is rename 2 and fails.
    EXPECT_EQ(FinishCardJournal(model_, secondRenameFails), TCardJournalState::Unfinished);
    EXPECT_EQ(test::ReadText(model_ + "Label/UL01.UBL"), "new users");
    EXPECT_EQ(test::ReadText(model_ + "label.ini"), "old ini");
    // Without the hook, the last file is renamed and the journal removed.
    EXPECT_EQ(FinishCardJournal(model_), TCardJournalState::Finished);
    ExpectNewFiles();
}

struct TLostCase {
    std::string Name;
    std::function<void(const std::string& model)> Damage;
    friend void PrintTo(const TLostCase& c, std::ostream* os) { *os << c.Name; }
};

class FinishCardJournalLostTest : public FinishCardJournalTest, public testing::WithParamInterface<TLostCase> {};

// When a file of the journal is neither waiting with its size and CRC nor in place, the
// card cannot be finished: it is left exactly as it is.
TEST_P(FinishCardJournalLostTest, LeavesTheCardAsItIsAndSaysSo) {
    Interrupted();
    GetParam().Damage(model_);
    // The name and contents of every regular file under the model folder, the journal included,
    // before finishing.
    std::map<std::string, std::string> before;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(Utf8Path(model_)))
        if (entry.is_regular_file())
            before[Utf8Text(entry.path())] = test::ReadText(Utf8Text(entry.path()));
    EXPECT_EQ(FinishCardJournal(model_), TCardJournalState::Unfinished);
    std::map<std::string, std::string> after;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(Utf8Path(model_)))
        if (entry.is_regular_file())
            after[Utf8Text(entry.path())] = test::ReadText(Utf8Text(entry.path()));
    EXPECT_EQ(after, before);
}

INSTANTIATE_TEST_SUITE_P(
    Damage, FinishCardJournalLostTest,
    testing::Values(
        TLostCase{"NewFileGone", [](const std::string& model) { fs::remove(Utf8Path(model + "Label/UL01.UBL.part")); }},
        TLostCase{"NewFileWithOtherBytes",
                  [](const std::string& model) { test::WriteText(model + "Label/UL01.UBL.part", "new usErs"); }},
        TLostCase{"NewFileCutShort",
                  [](const std::string& model) { test::WriteText(model + "Label/UL01.UBL.part", "new"); }},
        TLostCase{"JournalDamaged",
                  [](const std::string& model) {
                      std::string text = test::ReadText(model + kCardJournalFileName);
                      // Byte 40 lies inside the GUID's value, after the 33-byte header line and
                      // "GUID={".
                      text[40] ^= 1;
                      test::WriteText(model + kCardJournalFileName, text);
                  }},
        TLostCase{"JournalCutShort",
                  [](const std::string& model) {
                      const std::string text = test::ReadText(model + kCardJournalFileName);
                      // Half the journal is kept, so its END line is lost.
                      test::WriteText(model + kCardJournalFileName, text.substr(0, text.size() / 2));
                  }}),
    [](const testing::TestParamInfo<TLostCase>& info) { return info.param.Name; });

// A journal on a card may have been written by anyone: one that names a file outside
// the model folder moves nothing.
TEST_F(FinishCardJournalTest, AJournalLeadingOutOfTheModelFolderMovesNothing) {
    const std::string outside = folder_.PathOf("card/outside.mtl");
    test::WriteText(outside, "someone's file");
    test::WriteText(outside + ".part", "bytes");
    // Written by hand: the writer refuses such a name.
    std::string text = "Touchscreen Nomenta card update\r\nGUID={00000000-0000-0000-0000-000000000000}\r\n"
                       "FILE=5," +
                       Hex(Crc32(Bytes("bytes"))) + ",../outside.mtl\r\n";
    // The END line carries the CRC of all the text before it, so this journal passes its own
    // check; what is left to refuse is the name.
    text += "END=" + Hex(Crc32(Bytes(text))) + "\r\n";
    test::WriteText(model_ + kCardJournalFileName, text);
    EXPECT_EQ(FinishCardJournal(model_), TCardJournalState::Unfinished);
    EXPECT_EQ(test::ReadText(outside), "someone's file");
    EXPECT_EQ(test::ReadText(outside + ".part"), "bytes");
}

} // namespace
} // namespace nomenta
