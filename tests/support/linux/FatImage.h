#pragma once

#include <string>

namespace nomenta::test {

// A small FAT volume for tests, really mounted: an image made with mkfs.vfat and
// mounted read-write through FUSE with fusefat (this kernel has no vfat driver).
// Unmounted and removed on destruction. Where /dev/fuse or the tools are missing, or
// the mount is refused, Available() is false and Reason() says why, so a test can skip:
//
//     TFatImage card(1024, "CARD");
//     if (!card.Available())
//         GTEST_SKIP() << card.Reason();
//
// fusefat reports a full volume as EPERM, not ENOSPC.
class TFatImage {
public:
    explicit TFatImage(int sizeKb = 1024, const std::string& label = "CARD");
    ~TFatImage();
    TFatImage(const TFatImage&) = delete;
    TFatImage& operator=(const TFatImage&) = delete;

    bool Available() const { return Mounted; }
    const std::string& Reason() const { return Why; }
    const std::string& MountPoint() const { return Mount; }
    const std::string& ImagePath() const { return Image; }

    // Unmounts now (the destructor does it otherwise) and waits until the FUSE process
    // has written its last bytes and ended; true when the volume is gone.
    bool Unmount();
    // Mounts the image again, read-write or read-only; true when mounted.
    bool Remount(bool readOnly = false);
    // Ends the FUSE process at once (SIGKILL), as a card pulled out: the mount point
    // then fails every access until Unmount. True when the process was found and ended.
    bool KillDriver();
    // The volume's cluster size in bytes, from the image's boot sector; 0 when unknown.
    int ClusterSize() const;

private:
    int DriverPid() const;

    std::string Folder;
    std::string Image;
    std::string Mount;
    std::string Why;
    std::string FuseFat;
    bool Mounted = false;
};

} // namespace nomenta::test
