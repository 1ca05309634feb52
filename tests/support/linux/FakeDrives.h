#pragma once

#include "platform/Drives.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace nomenta::test {

enum class TFakeDriveKind {
    SdCard,        // a card in the PC's own slot: mmcblkN, gone with the card
    UsbDrive,      // a USB stick or disk: sdX under a USB bus, gone when pulled
    RemovableDisk, // a card reader slot: sdX with the removable flag, stays when the card is out
    FixedDisk,     // an internal disk: never a removable drive
};

// Presents temporary folders as drives without any hardware: it writes a mount table,
// a sysfs tree and a folder of label links in a temporary folder, and Apply points
// NOMENTA_MOUNTINFO, NOMENTA_SYSFS and NOMENTA_DISK_BY_LABEL at them, so the program's
// own discovery code reads them. Every change is written at once; the environment is
// restored and the files removed on destruction.
//
//     TFakeDrives drives;
//     const std::string root = drives.AddCard("CARD");   // a mounted FAT card, an empty folder
//     drives.AddEmptyReader();
//     drives.Apply();
//     ...
//     drives.Remove(root);                               // the card is taken out
class TFakeDrives {
public:
    TFakeDrives();
    ~TFakeDrives();
    TFakeDrives(const TFakeDrives&) = delete;
    TFakeDrives& operator=(const TFakeDrives&) = delete;

    // A drive with a mounted volume labelled label (FAT, or ext4 when fat is false);
    // returns its mount point, a new empty folder.
    std::string AddCard(const std::string& label, bool fat = true, TFakeDriveKind kind = TFakeDriveKind::SdCard);
    // The same with any file system type and mount source ("exfat", "fuseblk", "fuse.fusefat").
    std::string AddVolume(const std::string& label, const std::string& fileSystem, TFakeDriveKind kind,
                          const std::string& source = "");
    // A card reader slot without a card; returns the disk's kernel name.
    std::string AddEmptyReader(TFakeDriveKind kind = TFakeDriveKind::RemovableDisk);
    // A removable disk whose medium is in but not mounted; returns the disk's kernel name.
    std::string AddUnmountedCard(TFakeDriveKind kind = TFakeDriveKind::RemovableDisk);
    // Makes the device of a real mount (a FUSE mount has 0:NN) a whole removable disk of
    // kind in the sysfs tree, for use with the system's own mount table.
    void AddDeviceOf(const std::string& mountPoint, TFakeDriveKind kind);
    // The card at root is taken out: its volume leaves the mount table; a card reader
    // slot stays as an empty reader, an SD card or a USB drive goes with its disk.
    void Remove(const std::string& root);
    // Appends a line to the mount table as it stands (to show damaged tables).
    void AppendMountLine(const std::string& line);
    // Leaves the mount table to the system (for real FUSE mounts); only sysfs and labels are faked.
    void UseSystemMountTable();

    // Points the environment at the fake tree.
    void Apply();
    // The same places, for code that takes them as arguments.
    platform::TDriveSources Sources() const;
    const std::string& Folder() const { return Base; }

private:
    struct TDisk {
        std::string Name;      // kernel name: sdb, mmcblk1
        std::string Partition; // kernel name of its one partition, empty for a whole-disk volume
        std::string Folder;    // sysfs folder of the disk, below the tree's root
        std::string Device;    // major:minor of the mounted device
        TFakeDriveKind Kind;
        std::string MountPoint;
    };

    TDisk& MakeDisk(TFakeDriveKind kind, bool medium, bool partitioned);
    void RemoveDisk(const TDisk& disk);
    void WriteMountTable() const;

    std::string Base;
    std::vector<std::string> MountLines;
    std::vector<TDisk> Disks;
    int NextSd = 1; // sda is the internal disk
    int NextMmc = 0;
    int NextMountId = 100;
    bool SystemMountTable = false;
    std::map<std::string, std::optional<std::string>> SavedEnvironment;
};

} // namespace nomenta::test
