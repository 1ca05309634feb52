#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace nomenta::platform {

// One line of the kernel's mount table (/proc/self/mountinfo), paths decoded.
struct TMountEntry {
    std::string Device; // "major:minor"
    std::string Root;   // the folder of the file system that is mounted (not "/" for bind mounts)
    std::string MountPoint;
    std::string FileSystem;
    std::string Source;
};

// The entries of a mount table's text, in its order. Lines that do not have the
// table's form, or whose mount point is not an absolute path, are left out.
std::vector<TMountEntry> ParseMountTable(std::istream& in);

// Whether the entry mounts a FAT file system (FAT12/16/32, by the kernel's driver
// or by FUSE's fusefat).
bool IsFatMount(const TMountEntry& entry);

} // namespace nomenta::platform
