/*
 * Checks that listing removable drives through fake drive sources replaces whatever the list held
 * with one entry per card or empty reader. Each entry gets its path, display name and kind filled
 * in, while the fields that only a later judgement sets keep their starting values. A
 * parameterised suite checks that each drive kind maps to its own interface text id and English
 * text.
 */
#include "card/RemovableDrives.h"
#include "support/linux/FakeDrives.h"

#include <gtest/gtest.h>

namespace nomenta {
namespace {

TEST(RemovableDrivesTest, ListReplacesTheEntriesWithUnjudgedDrives) {
    test::TFakeDrives fake;
    const std::string card = fake.AddCard("CARD", true, test::TFakeDriveKind::SdCard);
    const std::string reader = fake.AddEmptyReader();
    // The list starts with three entries and one stale path, so a size of 2 afterwards shows that
    // listing replaces the entries rather than appending to them.
    TRemovableDriveList list(3);
    list[0].RootPath = "stale";
    ListRemovableDrives(list, fake.Sources());
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].RootPath, card);
    EXPECT_EQ(list[0].DisplayName, "CARD (" + card + ")");
    EXPECT_EQ(list[0].Kind, platform::TDriveKind::SdCard);
    // An empty reader has no root path, and its display name is the reader string alone, without
    // the "label (path)" form the card gets.
    EXPECT_EQ(list[1].RootPath, "");
    EXPECT_EQ(list[1].DisplayName, reader);
    for (const TRemovableDrive& drive : list) {
        EXPECT_EQ(drive.Status, 1); // no card until judged
        EXPECT_EQ(drive.Language, 0);
        EXPECT_EQ(drive.Family, 2);
        EXPECT_EQ(drive.Product, 0);
    }
    FreeRemovableDrives(list);
    EXPECT_TRUE(list.empty());
}

struct TKindCase {
    platform::TDriveKind Kind;
    int TextId;
    std::u16string_view Text;
};

class DriveKindTextsTest : public testing::TestWithParam<TKindCase> {};

TEST_P(DriveKindTextsTest, EachKindHasItsOwnInterfaceText) {
    const TKindCase& c = GetParam();
    EXPECT_EQ(DriveKindTexts(c.Kind).TextId, c.TextId);
    EXPECT_EQ(DriveKindTexts(c.Kind).Text, c.Text);
}

// The three kinds take consecutive text ids, 238 to 240, and no two share a text.
INSTANTIATE_TEST_SUITE_P(Kinds, DriveKindTextsTest,
                         testing::Values(TKindCase{platform::TDriveKind::SdCard, 238, u"SD card"},
                                         TKindCase{platform::TDriveKind::UsbDrive, 239, u"USB drive"},
                                         TKindCase{platform::TDriveKind::RemovableDisk, 240, u"Removable disk"}));

} // namespace
} // namespace nomenta
