/*
 * Tests drive discovery against a fake sysfs tree and mountinfo file made by TFakeDrives, whose
 * Sources() points discovery at them. The tests fix which volumes ListRemovableDrives reports, and
 * in what order and with what names. They fix when IsFatVolume holds: the innermost mount holding
 * a path decides, after links and ".." are resolved. They also cover how ParseMountTable reads
 * escapes and skips damaged lines, how HoldingMountPoint picks its index, and that the environment
 * override is restored afterwards.
 */
#include "platform/Drives.h"
#include "platform/linux/MountTable.h"
#include "support/linux/FakeDrives.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

namespace nomenta::platform {
namespace {

namespace fs = std::filesystem;
using test::TFakeDriveKind;
using test::TFakeDrives;

// Listed says whether ListRemovableDrives reports the volume, and ListedKind is checked only then.
// Fat is the expected IsFatVolume result for the root and for a file below it.
struct TVolumeCase {
    const char* Name;
    const char* FileSystem;
    const char* Source; // empty: the partition's device
    TFakeDriveKind Kind;
    bool Listed;
    bool Fat;
    TDriveKind ListedKind;
    friend void PrintTo(const TVolumeCase& c, std::ostream* out) { *out << c.Name; }
};

class DrivesVolumeTest : public testing::TestWithParam<TVolumeCase> {};

TEST_P(DrivesVolumeTest, ListsRemovableVolumesAndTellsFat) {
    const TVolumeCase& c = GetParam();
    TFakeDrives fake;
    const std::string root = fake.AddVolume("CARD", c.FileSystem, c.Kind, c.Source);
    const std::vector<TDriveInfo> drives = ListRemovableDrives(fake.Sources());
    if (c.Listed) {
        ASSERT_EQ(drives.size(), 1u);
        EXPECT_EQ(drives[0].RootPath, root);
        EXPECT_EQ(drives[0].Kind, c.ListedKind);
        EXPECT_EQ(drives[0].FileSystem, c.FileSystem);
        EXPECT_TRUE(drives[0].HasMedium);
    } else {
        EXPECT_TRUE(drives.empty());
    }
    EXPECT_EQ(IsFatVolume(root, fake.Sources()), c.Fat);
    // Any path on the volume counts, not only its root.
    EXPECT_EQ(IsFatVolume(root + "/QZ80/info.ini", fake.Sources()), c.Fat);
}

// FAT means vfat, msdos, fuse.fusefat, or fuse with the source fusefat. exfat, ext4, fuseblk and
// fuse from sshfs are not FAT. The fixed disk is never listed, yet IsFatVolume still holds for it,
// so the FAT test does not depend on removability.
INSTANTIATE_TEST_SUITE_P(
    Volumes, DrivesVolumeTest,
    testing::Values(
        TVolumeCase{"SdCardVfat", "vfat", "", TFakeDriveKind::SdCard, true, true, TDriveKind::SdCard},
        TVolumeCase{"UsbWithoutRemovableFlag", "vfat", "", TFakeDriveKind::UsbDrive, true, true, TDriveKind::UsbDrive},
        TVolumeCase{"CardReaderMsdos", "msdos", "", TFakeDriveKind::RemovableDisk, true, true,
                    TDriveKind::RemovableDisk},
        TVolumeCase{"CardReaderExt4", "ext4", "", TFakeDriveKind::RemovableDisk, true, false,
                    TDriveKind::RemovableDisk},
        TVolumeCase{"Exfat", "exfat", "", TFakeDriveKind::SdCard, true, false, TDriveKind::SdCard},
        TVolumeCase{"FuseblkExfatOrNtfs", "fuseblk", "/dev/sdb1", TFakeDriveKind::UsbDrive, true, false,
                    TDriveKind::UsbDrive},
        TVolumeCase{"Fusefat", "fuse.fusefat", "fusefat", TFakeDriveKind::UsbDrive, true, true, TDriveKind::UsbDrive},
        TVolumeCase{"FuseWithFusefatSource", "fuse", "fusefat", TFakeDriveKind::UsbDrive, true, true,
                    TDriveKind::UsbDrive},
        TVolumeCase{"FuseOtherSource", "fuse", "sshfs", TFakeDriveKind::UsbDrive, true, false, TDriveKind::UsbDrive},
        TVolumeCase{"InternalDiskVfat", "vfat", "", TFakeDriveKind::FixedDisk, false, true,
                    TDriveKind::RemovableDisk}));

// A label gives "MY CARD (root)". Without one the last part of the mount point is used, as in
// "disk (root)".
TEST(DrivesTest, DisplayNameUsesTheLabelElseTheMountPointsLastPart) {
    TFakeDrives fake;
    const std::string labelled = fake.AddCard("MY CARD");
    const std::string unlabelled = fake.AddCard("");
    const std::vector<TDriveInfo> drives = ListRemovableDrives(fake.Sources());
    ASSERT_EQ(drives.size(), 2u);
    // The blank in the mount point comes escaped in the mount table.
    EXPECT_EQ(drives[0].RootPath, labelled);
    EXPECT_TRUE(fs::is_directory(drives[0].RootPath));
    EXPECT_EQ(drives[0].DisplayName, "MY CARD (" + labelled + ")");
    EXPECT_EQ(drives[1].DisplayName, "disk (" + unlabelled + ")");
    // The first card gets the device mmcblk0p1.
    EXPECT_EQ(drives[0].DeviceName, "mmcblk0p1");
}

// Drives with a mounted volume come first, here in the order they were added. After them come a
// reader with no medium, named by its device and of kind RemovableDisk, and then a disk that has a
// medium but no mount. Neither has a root, and an empty path is never FAT.
TEST(DrivesTest, ReadersWithoutMountedVolumeComeLastWithoutRoot) {
    TFakeDrives fake;
    const std::string reader = fake.AddEmptyReader();
    const std::string unmounted = fake.AddUnmountedCard(TFakeDriveKind::UsbDrive);
    const std::string second = fake.AddCard("SECOND", true, TFakeDriveKind::UsbDrive);
    const std::string first = fake.AddCard("FIRST", true, TFakeDriveKind::RemovableDisk);
    const std::vector<TDriveInfo> drives = ListRemovableDrives(fake.Sources());
    ASSERT_EQ(drives.size(), 4u);
    EXPECT_EQ(drives[0].RootPath, second);
    EXPECT_EQ(drives[1].RootPath, first);
    EXPECT_EQ(drives[2].DeviceName, reader);
    EXPECT_EQ(drives[2].RootPath, "");
    EXPECT_FALSE(drives[2].HasMedium);
    EXPECT_EQ(drives[2].Kind, TDriveKind::RemovableDisk);
    EXPECT_EQ(drives[2].DisplayName, reader);
    EXPECT_EQ(drives[3].DeviceName, unmounted);
    EXPECT_EQ(drives[3].RootPath, "");
    EXPECT_TRUE(drives[3].HasMedium);
    EXPECT_FALSE(IsFatVolume(drives[2].RootPath, fake.Sources()));
}

// The reader stays as an empty slot with no medium, while the SD card drops out of the list
// entirely.
TEST(DrivesTest, RemovingACardLeavesAReaderSlotEmptyAndTakesAnSdCardAway) {
    TFakeDrives fake;
    const std::string inReader = fake.AddCard("READER", true, TFakeDriveKind::RemovableDisk);
    const std::string sd = fake.AddCard("SD", true, TFakeDriveKind::SdCard);
    fake.Remove(inReader);
    fake.Remove(sd);
    const std::vector<TDriveInfo> drives = ListRemovableDrives(fake.Sources());
    ASSERT_EQ(drives.size(), 1u);
    EXPECT_EQ(drives[0].RootPath, "");
    EXPECT_FALSE(drives[0].HasMedium);
    EXPECT_FALSE(IsFatVolume(inReader, fake.Sources()));
}

TEST(DrivesTest, SolderedEmmcIsNotRemovable) {
    TFakeDrives fake;
    fake.AddCard("BOARD", false, TFakeDriveKind::SdCard);
    // Marks the card's device as type MMC after it has been added, which keeps it out of the list.
    std::ofstream(fs::path(fake.Sources().Sysfs) / "block/mmcblk0/device/type") << "MMC\n";
    EXPECT_TRUE(ListRemovableDrives(fake.Sources()).empty());
}

TEST(DrivesTest, AVolumeMountedTwiceOrBoundIsOneDrive) {
    TFakeDrives fake;
    const std::string root = fake.AddCard("CARD");
    // The same device as the card, mounted a second time and bound at its QZ80 folder; only the
    // first mount point becomes the root.
    fake.AppendMountLine("300 28 179:1 / " + fake.Folder() + "/again rw - vfat /dev/mmcblk0p1 rw");
    fake.AppendMountLine("301 28 179:1 /QZ80 " + fake.Folder() + "/bound rw - vfat /dev/mmcblk0p1 rw");
    const std::vector<TDriveInfo> drives = ListRemovableDrives(fake.Sources());
    ASSERT_EQ(drives.size(), 1u);
    EXPECT_EQ(drives[0].RootPath, root);
}

TEST(DrivesTest, DamagedMountTableLinesAreSkipped) {
    TFakeDrives fake;
    // Skipped lines: one with no fields, a device that is not two numbers, no "-" separator, no
    // file system or source, and a relative mount point.
    for (const char* line : {"garbage", "", "40 28 x:y / /mnt/a rw - vfat /dev/sdz1 rw",
                             "41 28 179:1 / /mnt/b rw shared:1 vfat /dev/sdz1 rw", "42 28 179:1 / /mnt/c rw -",
                             "43 28 179:1 / relative rw - vfat /dev/mmcblk0p1 rw"})
        fake.AppendMountLine(line);
    const std::string root = fake.AddCard("CARD");
    const std::vector<TDriveInfo> drives = ListRemovableDrives(fake.Sources());
    ASSERT_EQ(drives.size(), 1u);
    EXPECT_EQ(drives[0].RootPath, root);
    // The "/mnt/b" line has no "-" separator, so it is never read as vfat.
    EXPECT_FALSE(IsFatVolume("/mnt/b/x", fake.Sources()));
    EXPECT_TRUE(IsFatVolume(root, fake.Sources()));
}

// \040 decodes to a blank and \011 to a tab, and the optional fields before "-" are passed over.
// The line that ends after its file system and the line with a relative mount point are dropped,
// which leaves 2 entries. fuse with the source "fusefat#/dev/sdb1" counts as FAT.
TEST(DrivesTest, MountTableTextIsParsedWithEscapesAndOptionalFields) {
    std::istringstream table("36 35 98:0 /mnt1 /mnt/a\\040b rw,noatime master:1 shared:2 - ext3 /dev/root rw\n"
                             "37 35 8:1 / /media/SD\\011card rw - fuse fusefat#/dev/sdb1 rw\n"
                             "38 35 8:2 / /media/short rw - vfat\n"
                             "39 35 8:3 / media/relative rw - vfat /dev/sdb3 rw\n");
    const std::vector<TMountEntry> entries = ParseMountTable(table);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].Device, "98:0");
    EXPECT_EQ(entries[0].Root, "/mnt1");
    EXPECT_EQ(entries[0].MountPoint, "/mnt/a b");
    EXPECT_EQ(entries[0].FileSystem, "ext3");
    EXPECT_EQ(entries[0].Source, "/dev/root");
    EXPECT_FALSE(IsFatMount(entries[0]));
    EXPECT_EQ(entries[1].MountPoint, "/media/SD\tcard");
    EXPECT_TRUE(IsFatMount(entries[1]));
}

// Missing sources give an empty list and false rather than an error.
TEST(DrivesTest, MissingMountTableAndSysfsGiveNoDrives) {
    TDriveSources sources;
    sources.MountInfo = "/nonexistent/mountinfo";
    sources.Sysfs = "/nonexistent/sys";
    sources.DiskByLabel = "/nonexistent/by-label";
    EXPECT_TRUE(ListRemovableDrives(sources).empty());
    EXPECT_FALSE(IsFatVolume("/tmp", sources));
}

TEST(DrivesTest, IsFatVolumeJudgesByTheInnermostMount) {
    TFakeDrives fake;
    const std::string card = fake.AddCard("CARD");
    const TDriveSources sources = fake.Sources();
    // A folder whose name merely starts like the mount point is not on it.
    fs::create_directories(card + "X");
    EXPECT_FALSE(IsFatVolume(card + "X", sources));
    EXPECT_FALSE(IsFatVolume(card + "X/file", sources));
    // An ext4 volume mounted inside the card.
    fake.AppendMountLine("200 101 8:33 / " + card + "/inner rw - ext4 /dev/sdc1 rw");
    EXPECT_FALSE(IsFatVolume(card + "/inner/x", sources));
    // This path resolves to card/x, which is outside the inner ext4 mount.
    EXPECT_TRUE(IsFatVolume(card + "/other/../x", sources));
    // A link elsewhere that leads into the card.
    fs::create_symlink(card, fake.Folder() + "/shortcut");
    EXPECT_TRUE(IsFatVolume(fake.Folder() + "/shortcut/QZ80", sources));
    EXPECT_FALSE(IsFatVolume("", sources));
    // Mounting over the card hides it.
    fake.AppendMountLine("201 101 8:49 / " + card + " rw - ext4 /dev/sdd1 rw");
    EXPECT_FALSE(IsFatVolume(card, sources));
}

// Holding is an index into MountPoints, or nullopt when none of them holds the path.
struct THoldingCase {
    const char* Name;
    std::vector<std::string> MountPoints;
    std::string Path;
    std::optional<std::size_t> Holding;
    friend void PrintTo(const THoldingCase& c, std::ostream* out) { *out << c.Name; }
};

class HoldingMountPointTest : public testing::TestWithParam<THoldingCase> {};

TEST_P(HoldingMountPointTest, IsTheLongestMountPointThatContainsThePath) {
    const THoldingCase& c = GetParam();
    EXPECT_EQ(HoldingMountPoint(c.Path, c.MountPoints), c.Holding);
}

// The folders below do not exist, so no link on this machine can redirect them.
const std::string kMnt = "/nomenta-no-such-folder";

// "/" holds everything, but the longest match wins, and for equal points the later index wins.
// Trailing separators and ".." are resolved before matching. An empty mount point, as for an
// unmounted drive, matches nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, HoldingMountPointTest,
    testing::Values(THoldingCase{"CardOverRoot", {"/", kMnt + "/card"}, kMnt + "/card/QZ80/info.ini", 1},
                    THoldingCase{"TheMountPointItself", {"/", kMnt + "/card"}, kMnt + "/card", 1},
                    THoldingCase{"NameOnlyStartsLikeIt", {"/", kMnt + "/card"}, kMnt + "/cardX/file", 0},
                    THoldingCase{"InnerMountWins", {kMnt + "/card/inner", kMnt + "/card"}, kMnt + "/card/inner/x", 0},
                    THoldingCase{"LaterMountOnTheSamePointWins", {kMnt + "/card", kMnt + "/card"}, kMnt + "/card/x", 1},
                    THoldingCase{"TrailingSeparators", {kMnt + "/card/"}, kMnt + "/card//", 0},
                    THoldingCase{"DotsAreResolved", {kMnt + "/card", kMnt + "/other"}, kMnt + "/other/../card/x", 0},
                    THoldingCase{"NoneHoldsIt", {kMnt + "/card"}, "/elsewhere/x", std::nullopt},
                    THoldingCase{"EmptyPath", {"/"}, "", std::nullopt},
                    THoldingCase{"UnmountedDriveIsSkipped", {""}, kMnt + "/x", std::nullopt},
                    THoldingCase{"NoMountPoints", {}, kMnt + "/x", std::nullopt}));

TEST(DrivesTest, HoldingMountPointFollowsLinksAndTakesRelativePaths) {
    TFakeDrives fake;
    const std::string card = fake.AddCard("CARD");
    fs::create_symlink(card, fake.Folder() + "/shortcut");
    EXPECT_EQ(HoldingMountPoint(fake.Folder() + "/shortcut/QZ80", {"/", card}), 1u);
    const fs::path relative = fs::relative(card + "/QZ80");
    // A relative path is resolved against the current folder before matching.
    EXPECT_EQ(HoldingMountPoint(relative.string(), {card}), 0u);
}

// SYSFS is set beforehand and MOUNTINFO is unset, so the test checks that both kinds of earlier
// state come back: the set value and the unset one.
TEST(DrivesTest, EnvironmentPointsDiscoveryAtTheFakeTreeAndIsRestored) {
    ::setenv("NOMENTA_SYSFS", "/before", 1);
    ::unsetenv("NOMENTA_MOUNTINFO");
    {
        TFakeDrives fake;
        const std::string root = fake.AddCard("CARD");
        // Points the NOMENTA_ variables at the fake tree, which FromEnvironment then reads.
        fake.Apply();
        const TDriveSources sources = TDriveSources::FromEnvironment();
        const std::vector<TDriveInfo> drives = ListRemovableDrives(sources);
        ASSERT_EQ(drives.size(), 1u);
        EXPECT_EQ(drives[0].RootPath, root);
        EXPECT_TRUE(IsFatVolume(root, sources));
    }
    // The fake's destructor has put back the earlier values.
    EXPECT_STREQ(std::getenv("NOMENTA_SYSFS"), "/before");
    EXPECT_EQ(std::getenv("NOMENTA_MOUNTINFO"), nullptr);
    ::unsetenv("NOMENTA_SYSFS");
}

} // namespace
} // namespace nomenta::platform
