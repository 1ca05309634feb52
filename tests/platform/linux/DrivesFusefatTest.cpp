#include "platform/Drives.h"
#include "support/linux/FakeDrives.h"
#include "support/linux/FatImage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace nomenta::platform {
namespace {

// A real FAT volume mounted through fusefat, read through the system's own mount table.
TEST(DrivesFusefatTest, ARealFusefatMountIsAFatRemovableDrive) {
    test::TFatImage card(1024, "CARD");
    if (!card.Available())
        GTEST_SKIP() << card.Reason();
    const TDriveSources system = TDriveSources::System();
    EXPECT_TRUE(IsFatVolume(card.MountPoint(), system));
    EXPECT_TRUE(IsFatVolume(card.MountPoint() + "/QZ80/info.ini", system));
    EXPECT_FALSE(IsFatVolume(std::filesystem::path(card.MountPoint()).parent_path().string(), system));

    // The FUSE device (0:NN) made a removable disk in a fake sysfs.
    test::TFakeDrives fake;
    fake.UseSystemMountTable();
    fake.AddDeviceOf(card.MountPoint(), test::TFakeDriveKind::UsbDrive);
    const std::vector<TDriveInfo> drives = ListRemovableDrives(fake.Sources());
    ASSERT_EQ(drives.size(), 1u);
    EXPECT_EQ(drives[0].RootPath, card.MountPoint());
    EXPECT_EQ(drives[0].FileSystem, "fuse.fusefat");
    EXPECT_EQ(drives[0].Kind, TDriveKind::UsbDrive);
    EXPECT_EQ(drives[0].DisplayName, "card (" + card.MountPoint() + ")");
    EXPECT_TRUE(IsFatVolume(drives[0].RootPath, fake.Sources()));

    // The volume is writable, as a card must be.
    std::filesystem::create_directories(card.MountPoint() + "/QZ80");
    std::ofstream info(card.MountPoint() + "/QZ80/info.ini");
    info << "[INFO]\r\nLANGUAGE=19\r\n";
    info.close();
    EXPECT_TRUE(info.good());
    EXPECT_EQ(std::filesystem::file_size(card.MountPoint() + "/QZ80/info.ini"), 21u);

    ASSERT_TRUE(card.Unmount());
    EXPECT_FALSE(IsFatVolume(card.MountPoint(), system));
    // The disk stays, now without a mounted volume.
    const std::vector<TDriveInfo> after = ListRemovableDrives(fake.Sources());
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].RootPath, "");
}

} // namespace
} // namespace nomenta::platform
