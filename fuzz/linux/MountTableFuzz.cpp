// Drive discovery reads the kernel's mount table and the sysfs files of each disk.
// Paths in the mount table come from whoever mounted something, and a volume label
// from whoever formatted the card: any content must be read without a crash.
//
// The input's text up to its first NUL byte is a mount table and is parsed in
// memory. An input with NUL bytes also goes through the whole discovery over files:
// the mount table, then the "removable", "size" and "device/type" files that a small
// sysfs tree offers, separated by NUL bytes.
#include "platform/Drives.h"
#include "platform/linux/MountTable.h"
#include "support/FuzzFiles.h"

#include <cstdlib>
#include <sstream>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::vector<std::string> Parts(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> parts(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0 && parts.size() < 4)
            parts.emplace_back();
        else
            parts.back() += static_cast<char>(data[i]);
    }
    parts.resize(4);
    return parts;
}

void Put(const std::string& name, const std::string& text) {
    nomenta::fuzz::WriteFuzzFile(name, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

// sda (partition sda1 is 8:1) and mmcblk0 (179:0), as the kernel lays them out.
const fs::path& SysfsTree() {
    static const fs::path root = [] {
        const fs::path sys = nomenta::fuzz::FuzzFolder() / "sys";
        fs::create_directories(sys / "block/sda/sda1");
        fs::create_directories(sys / "block/mmcblk0/device");
        fs::create_directories(sys / "dev/block");
        Put("sys/block/sda/sda1/partition", "1\n");
        std::error_code error;
        fs::create_directory_symlink("../../block/sda/sda1", sys / "dev/block/8:1", error);
        fs::create_directory_symlink("../../block/sda", sys / "dev/block/8:0", error);
        fs::create_directory_symlink("../../block/mmcblk0", sys / "dev/block/179:0", error);
        fs::create_directories(nomenta::fuzz::FuzzFolder() / "by-label");
        fs::create_symlink("../../sda1", nomenta::fuzz::FuzzFolder() / "by-label/CARD\\x20A", error);
        return sys;
    }();
    return root;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace nomenta::platform;
    const std::vector<std::string> parts = Parts(data, size);
    std::istringstream table(parts[0]);
    for (const TMountEntry& entry : ParseMountTable(table)) {
        if (entry.MountPoint.empty() || entry.MountPoint.front() != '/' || entry.Device.find(':') == std::string::npos)
            std::abort();
        IsFatMount(entry);
    }
    if (std::find(data, data + size, 0) == data + size)
        return 0;

    const fs::path& sys = SysfsTree();
    Put("mountinfo", parts[0]);
    Put("sys/block/sda/removable", parts[1]);
    Put("sys/block/sda/size", parts[2]);
    Put("sys/block/mmcblk0/device/type", parts[3]);

    const TDriveSources sources{(nomenta::fuzz::FuzzFolder() / "mountinfo").string(), sys.string(),
                                (nomenta::fuzz::FuzzFolder() / "by-label").string(), ""};
    ListRemovableDrives(sources);
    for (const char* path : {"/", "/media/card/QZ80", "/media/card", "/no/such/folder"})
        IsFatVolume(path, sources);
    return 0;
}
