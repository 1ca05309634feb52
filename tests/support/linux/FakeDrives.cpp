/*
 * Builds a fake sysfs tree, a by-label folder and a mountinfo file under a temporary base folder,
 * so drive detection can be run against made-up SD cards, USB sticks and SATA disks. MakeDisk
 * writes a disk's sysfs folder and links. AddVolume and AddCard then give it a mount point, a
 * label link and a mount line, and Remove takes these away again. Apply sets environment variables
 * that point at the fake sources. The constructor saves these variables' earlier values and the
 * destructor restores them, then deletes the tree.
 */
#include "support/linux/FakeDrives.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace nomenta::test {

namespace fs = std::filesystem;

namespace {

// The variables Apply sets, saved by the constructor and restored by the destructor.
const char* const EnvironmentNames[] = {"NOMENTA_MOUNTINFO", "NOMENTA_SYSFS", "NOMENTA_DISK_BY_LABEL"};

void WriteText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

void Link(const fs::path& link, const fs::path& target) {
    fs::create_directories(link.parent_path());
    fs::remove(link);
    fs::create_symlink(target, link);
}

// A link from inside the tree to another place inside it, relative like sysfs's own.
void LinkWithin(const fs::path& link, const fs::path& target) {
    // Link sys/block/vda to the vda folder under sys/devices, for example, and it stores
    // "../devices/…" rather than an absolute path.
    Link(link, target.lexically_relative(link.parent_path()));
}

// The mount table's escaping of blanks, tabs, newlines and backslashes.
std::string EscapeMountPath(const std::string& path) {
    std::string out;
    for (char c : path) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\\') {
            char octal[8];
            // Writes a blank (32) as "\040", the three-digit octal form the mount table uses.
            std::snprintf(octal, sizeof octal, "\\%03o", static_cast<unsigned char>(c));
            out += octal;
        } else {
            out += c;
        }
    }
    return out;
}

// udev's escaping of label link names.
std::string EscapeLabel(const std::string& label) {
    std::string out;
    for (char c : label) {
        if (c == ' ' || c == '/' || c == '\\') {
            char hex[8];
            // Writes a blank as "\x20" and a slash as "\x2f".
            std::snprintf(hex, sizeof hex, "\\x%02x", static_cast<unsigned char>(c));
            out += hex;
        } else {
            out += c;
        }
    }
    return out;
}

// An empty label becomes "disk", and slashes become underscores so the label stays a single folder
// name.
std::string SafeFolderName(const std::string& label) {
    std::string name = label.empty() ? "disk" : label;
    std::replace(name.begin(), name.end(), '/', '_');
    return name;
}

} // namespace

TFakeDrives::TFakeDrives() {
    static std::atomic<int> counter{0};
    const fs::path base =
        fs::temp_directory_path() / ("nomenta-drives-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(base);
    fs::create_directories(base / "media");
    fs::create_directories(base / "by-label");
    // Mount points are compared as real paths, so the base must be one.
    Base = fs::canonical(base).string();
    // An unset variable is stored as nullopt, so the destructor unsets it instead of setting it
    // empty.
    for (const char* name : EnvironmentNames) {
        const char* value = std::getenv(name);
        SavedEnvironment[name] = value ? std::optional<std::string>(value) : std::nullopt;
    }

    // The PC's own disk with the root file system, which is never a removable drive.
    const fs::path vda = fs::path(Base) / "sys/devices/pci0000:00/0000:00:02.0/virtio1/block/vda";
    WriteText(vda / "removable", "0\n");
    WriteText(vda / "size", "41943040\n");
    WriteText(vda / "dev", "254:0\n");
    LinkWithin(vda / "subsystem", fs::path(Base) / "sys/class/block");
    LinkWithin(fs::path(Base) / "sys/block/vda", vda);
    LinkWithin(fs::path(Base) / "sys/dev/block/254:0", vda);
    // The root mount's id, 28, is the parent id that AddVolume writes into every mount line it
    // adds.
    MountLines.push_back("28 1 254:0 / / rw,relatime shared:1 - ext4 /dev/vda rw,discard");
    MountLines.push_back("22 28 0:21 / /proc rw,relatime shared:12 - proc proc rw");
    WriteMountTable();
}

TFakeDrives::~TFakeDrives() {
    for (const auto& [name, value] : SavedEnvironment) {
        if (value)
            ::setenv(name.c_str(), value->c_str(), 1);
        else
            ::unsetenv(name.c_str());
    }
    std::error_code error;
    fs::remove_all(Base, error);
}

TFakeDrives::TDisk& TFakeDrives::MakeDisk(TFakeDriveKind kind, bool medium, bool partitioned) {
    const fs::path sys = fs::path(Base) / "sys";
    TDisk disk;
    disk.Kind = kind;
    // Major 8 with 16 minors per disk is used for sd disks; SD cards use major 179 with 8 minors
    // each. The second card, for example, is mmcblk1 at 179:8.
    int majorNumber = 8, minorNumber = 0;
    fs::path folder;
    bool removableFlag = false;
    if (kind == TFakeDriveKind::SdCard) {
        const int n = NextMmc++;
        disk.Name = "mmcblk" + std::to_string(n);
        majorNumber = 179;
        minorNumber = n * 8;
        const fs::path card = sys / ("devices/platform/fe320000.mmc/mmc_host/mmc" + std::to_string(n)) /
                              ("mmc" + std::to_string(n) + ":0001");
        WriteText(card / "type", "SD\n");
        LinkWithin(card / "subsystem", sys / "bus/mmc");
        folder = card / "block" / disk.Name;
        LinkWithin(folder / "device", card);
        if (partitioned)
            disk.Partition = disk.Name + "p1";
    } else {
        const int n = NextSd++;
        // Names disks by letter, so the third one is sdc.
        disk.Name = std::string("sd") + static_cast<char>('a' + n);
        minorNumber = n * 16;
        const std::string host = "host" + std::to_string(n);
        const std::string target = std::to_string(n) + ":0:0:0";
        fs::path parent;
        if (kind == TFakeDriveKind::UsbDrive) {
            const fs::path hub = sys / "devices/pci0000:00/0000:00:14.0/usb1";
            const fs::path port = hub / ("1-" + std::to_string(n));
            LinkWithin(hub / "subsystem", sys / "bus/usb");
            LinkWithin(port / "subsystem", sys / "bus/usb");
            parent = port / ("1-" + std::to_string(n) + ":1.0") / host;
        } else {
            parent = sys / "devices/pci0000:00/0000:00:1f.2/ata1" / host;
        }
        LinkWithin(parent / "subsystem", sys / "bus/scsi");
        folder = parent / ("target" + std::to_string(n) + ":0:0") / target / "block" / disk.Name;
        // USB sticks and disks often lack the flag; the bus alone must make them removable.
        removableFlag = kind == TFakeDriveKind::RemovableDisk;
        if (partitioned)
            disk.Partition = disk.Name + "1";
    }
    WriteText(folder / "removable", removableFlag ? "1\n" : "0\n");
    // A size of 0 stands for a reader with no medium in it.
    WriteText(folder / "size", medium ? "62333952\n" : "0\n");
    WriteText(folder / "dev", std::to_string(majorNumber) + ":" + std::to_string(minorNumber) + "\n");
    LinkWithin(folder / "subsystem", sys / "class/block");
    LinkWithin(sys / "block" / disk.Name, folder);
    LinkWithin(sys / "dev/block" / (std::to_string(majorNumber) + ":" + std::to_string(minorNumber)), folder);
    disk.Device = std::to_string(majorNumber) + ":" + std::to_string(minorNumber);
    // With a partition, Device becomes the partition's number, the disk's minor plus 1 (sda1 is
    // 8:1), while the disk keeps its own dev/block link.
    if (!disk.Partition.empty()) {
        const fs::path part = folder / disk.Partition;
        disk.Device = std::to_string(majorNumber) + ":" + std::to_string(minorNumber + 1);
        WriteText(part / "partition", "1\n");
        WriteText(part / "size", "62331904\n");
        WriteText(part / "dev", disk.Device + "\n");
        LinkWithin(part / "subsystem", sys / "class/block");
        LinkWithin(sys / "dev/block" / disk.Device, part);
    }
    // Stored relative to sys, so later calls join it back onto Base/sys.
    disk.Folder = folder.lexically_relative(sys).string();
    Disks.push_back(disk);
    return Disks.back();
}

std::string TFakeDrives::AddCard(const std::string& label, bool fat, TFakeDriveKind kind) {
    return AddVolume(label, fat ? "vfat" : "ext4", kind);
}

std::string TFakeDrives::AddVolume(const std::string& label, const std::string& fileSystem, TFakeDriveKind kind,
                                   const std::string& source) {
    TDisk& disk = MakeDisk(kind, true, true);
    fs::path mountPoint = fs::path(Base) / "media" / SafeFolderName(label);
    // Two volumes with the same label get media/X, then media/X-2, X-3 and so on.
    for (int n = 2; fs::exists(mountPoint); ++n)
        mountPoint = fs::path(Base) / "media" / (SafeFolderName(label) + "-" + std::to_string(n));
    fs::create_directories(mountPoint);
    disk.MountPoint = mountPoint.string();
    if (!label.empty())
        Link(fs::path(Base) / "by-label" / EscapeLabel(label), "../../" + disk.Partition);
    const int id = NextMountId++;
    // The mount line's fields are id, parent 28, device, root "/", escaped mount point, options,
    // file system and source; the source defaults to /dev/<partition>.
    MountLines.push_back(std::to_string(id) + " 28 " + disk.Device + " / " + EscapeMountPath(disk.MountPoint) +
                         " rw,nosuid,nodev,relatime shared:" + std::to_string(id) + " - " + fileSystem + " " +
                         (source.empty() ? "/dev/" + disk.Partition : source) + " rw,uid=1000");
    WriteMountTable();
    return disk.MountPoint;
}

std::string TFakeDrives::AddEmptyReader(TFakeDriveKind kind) {
    return MakeDisk(kind, false, false).Name;
}

std::string TFakeDrives::AddUnmountedCard(TFakeDriveKind kind) {
    return MakeDisk(kind, true, true).Name;
}

// Fakes the disk under a real, existing mount point, giving it the mount's own device number. No
// mount line is added to MountLines here.
void TFakeDrives::AddDeviceOf(const std::string& mountPoint, TFakeDriveKind kind) {
    struct stat info {};
    if (::stat(mountPoint.c_str(), &info) != 0)
        throw std::runtime_error("no such mount point " + mountPoint);
    TDisk& disk = MakeDisk(kind, true, false);
    // The mount's device is the disk itself, with no partition between.
    const fs::path sys = fs::path(Base) / "sys";
    // Drops the link made under the invented number before linking the disk under the real one.
    fs::remove(sys / "dev/block" / disk.Device);
    disk.Device = std::to_string(major(info.st_dev)) + ":" + std::to_string(minor(info.st_dev));
    WriteText(sys / disk.Folder / "dev", disk.Device + "\n");
    LinkWithin(sys / "dev/block" / disk.Device, sys / disk.Folder);
    // Stored as a real path, so a later Remove must name the same resolved path.
    disk.MountPoint = fs::canonical(mountPoint).string();
}

void TFakeDrives::Remove(const std::string& root) {
    const auto disk = std::find_if(Disks.begin(), Disks.end(), [&](const TDisk& d) { return d.MountPoint == root; });
    if (disk == Disks.end())
        throw std::runtime_error("no fake drive at " + root);
    // The blanks on both sides keep the lines of media/X-2 when media/X is removed.
    const std::string escaped = " " + EscapeMountPath(root) + " ";
    std::erase_if(MountLines, [&](const std::string& line) { return line.find(escaped) != std::string::npos; });
    WriteMountTable();
    const fs::path sys = fs::path(Base) / "sys";
    // Removes every label link that points at this disk's partition.
    for (const auto& entry : fs::directory_iterator(fs::path(Base) / "by-label"))
        if (fs::read_symlink(entry.path()).filename() == disk->Partition)
            fs::remove(entry.path());
    // A removable disk stays in Disks with size 0 and an empty mount point; every other kind is
    // deleted entirely.
    if (disk->Kind == TFakeDriveKind::RemovableDisk) {
        // The reader stays; only the medium and its partition go.
        if (!disk->Partition.empty()) {
            fs::remove(sys / "dev/block" / disk->Device);
            fs::remove_all(sys / disk->Folder / disk->Partition);
        }
        WriteText(sys / disk->Folder / "size", "0\n");
        disk->MountPoint.clear();
    } else {
        RemoveDisk(*disk);
        Disks.erase(disk);
    }
}

void TFakeDrives::RemoveDisk(const TDisk& disk) {
    const fs::path sys = fs::path(Base) / "sys";
    // Removes each dev/block link that resolves to the disk's folder or to a folder directly
    // inside it, which catches its partition's link.
    for (const auto& entry : fs::directory_iterator(sys / "dev/block")) {
        std::error_code error;
        const fs::path target = fs::weakly_canonical(entry.path(), error);
        if (target == sys / disk.Folder || target.parent_path() == sys / disk.Folder)
            fs::remove(entry.path());
    }
    fs::remove(sys / "block" / disk.Name);
    fs::remove_all(sys / disk.Folder);
}

void TFakeDrives::AppendMountLine(const std::string& line) {
    MountLines.push_back(line);
    WriteMountTable();
}

void TFakeDrives::UseSystemMountTable() {
    SystemMountTable = true;
}

void TFakeDrives::WriteMountTable() const {
    std::string text;
    for (const std::string& line : MountLines)
        text += line + "\n";
    // Written beside and renamed, so a watcher never reads half a table.
    const fs::path table = fs::path(Base) / "mountinfo";
    // Written to a ".new" file and then renamed over the old one, so a reader sees either the old
    // table or the new one.
    WriteText(table.string() + ".new", text);
    fs::rename(table.string() + ".new", table);
}

void TFakeDrives::Apply() {
    const platform::TDriveSources sources = Sources();
    // With the system table in use, the variable is removed, and no path to the fake table is set.
    if (SystemMountTable)
        ::unsetenv("NOMENTA_MOUNTINFO");
    else
        ::setenv("NOMENTA_MOUNTINFO", sources.MountInfo.c_str(), 1);
    ::setenv("NOMENTA_SYSFS", sources.Sysfs.c_str(), 1);
    ::setenv("NOMENTA_DISK_BY_LABEL", sources.DiskByLabel.c_str(), 1);
}

platform::TDriveSources TFakeDrives::Sources() const {
    // Starts from the system's own sources and replaces only the parts this tree fakes.
    platform::TDriveSources sources = platform::TDriveSources::System();
    if (!SystemMountTable)
        sources.MountInfo = Base + "/mountinfo";
    sources.Sysfs = Base + "/sys";
    sources.DiskByLabel = Base + "/by-label";
    return sources;
}

} // namespace nomenta::test
