#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace nomenta::platform {

// What kind of removable drive a volume sits on; the windows pick the drive's icon by it
// and name it in the interface language.
enum class TDriveKind {
    RemovableDisk,
    UsbDrive,
    SdCard,
};

// One removable drive as the operating system shows it. A drive without a mounted
// volume (a card reader without a card, or a card nobody mounted) has an empty RootPath:
// nothing on it can be read, so it never passes as a card.
struct TDriveInfo {
    std::string RootPath;    // the mount point, without a trailing separator; empty when not mounted
    std::string DisplayName; // the volume label (or the mount point's last part) with the mount point;
                             // the disk's kernel name for a drive without a mounted volume
    std::string FileSystem;  // the mounted file system's type as the mount table gives it
    std::string DeviceName;  // the kernel's name of the mounted block device (sdb1), or of the disk
    TDriveKind Kind = TDriveKind::RemovableDisk;
    bool HasMedium = false; // false for a reader slot without a card

    friend bool operator==(const TDriveInfo&, const TDriveInfo&) = default;
};

// Where drive discovery looks: the places of the operating system's drive and mount
// information. What they name is the per-OS source's business (on Linux: the mount
// table, the sysfs root and the folder of volume-label links; on Windows: nothing, the
// drive letters are asked for, or a drive table). An empty place is read as holding
// nothing. System gives the running system's places; FromEnvironment gives them too,
// except where the environment points elsewhere (NOMENTA_MOUNTINFO, NOMENTA_SYSFS,
// NOMENTA_DISK_BY_LABEL on Linux, NOMENTA_DRIVE_TABLE on Windows), which is how tests
// present temporary folders as drives. It is the only reader of those variables: the
// program, the command line and the drive lists call it and hand the sources to
// everything that looks at drives.
struct TDriveSources {
    std::string MountInfo;
    std::string Sysfs;
    std::string DiskByLabel;
    // Windows only: a file that stands in for the drive letters, each of its drives a
    // folder seen as a drive of its own, as subst makes one. One line per drive,
    // "E:|kind|file system|label|folder" with kind removable, usb, sd or fixed; an empty
    // folder is a drive without a medium.
    std::string DriveTable;

    static TDriveSources System();
    static TDriveSources FromEnvironment();
};

// The removable drives: first their mounted volumes in mount-table order, then the
// removable disks without a mounted volume (empty readers, unmounted cards) in name order.
std::vector<TDriveInfo> ListRemovableDrives(const TDriveSources& sources);

// Which of mountPoints holds path: the longest that contains it, a later one of equal
// length winning (a later mount on the same point covers the earlier one). path is made
// absolute and the links in it are followed, so a path through a link into a card lies on
// the card. nullopt for an empty or unreachable path, or when none contains it.
std::optional<std::size_t> HoldingMountPoint(const std::string& path, const std::vector<std::string>& mountPoints);

// True when path lies on a FAT volume (FAT12/16/32, by the kernel's driver or by FUSE's
// fusefat): the mount that holds path is the one with the longest mount point that
// contains it. exFAT and NTFS are not FAT. An empty or unreachable path gives false.
bool IsFatVolume(const std::string& path, const TDriveSources& sources);

// Tells its owner when drives come and go. A worker thread waits on the mount table,
// which the kernel flags (POLLPRI) at every mount and unmount, so those are noticed at
// once; every rescanInterval it also lists the drives again, which catches card readers
// whose medium came or went without a mount. A mount table that is a plain file (a test's)
// gives no such flag: it is watched with inotify, as are the sysfs disk folder and the
// volume label folder (whose links udev makes as media come), so that changes written
// there are noticed at once too; where that cannot be done it is compared every 250 ms.
//
// onChange runs on the watcher's own thread, only when the list of removable drives
// differs from the one seen before; a window hands it over to its UI thread itself
// (a queued call), which keeps the watcher free of any toolkit. It may call Stop but
// must not destroy the watcher. The sources are read once, at construction.
class TDriveWatcher {
public:
    TDriveWatcher(std::function<void()> onChange, const TDriveSources& sources,
                  std::chrono::milliseconds rescanInterval = std::chrono::seconds(2));
    ~TDriveWatcher();

    TDriveWatcher(const TDriveWatcher&) = delete;
    TDriveWatcher& operator=(const TDriveWatcher&) = delete;

    // Ends the worker and waits for it; after Stop returns onChange is never called
    // again. Called by the destructor; calling it twice is harmless.
    void Stop();

private:
    struct TState;
    std::unique_ptr<TState> State;
};

} // namespace nomenta::platform
