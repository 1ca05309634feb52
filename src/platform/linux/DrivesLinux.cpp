#include "platform/Drives.h"
#include "platform/linux/MountTable.h"
#include "platform/linux/PollWait.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <poll.h>
#include <set>
#include <sstream>
#include <sys/inotify.h>
#include <sys/vfs.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace nomenta::platform {

namespace fs = std::filesystem;

namespace {

constexpr long ProcSuperMagic = 0x9fa0;

// The mount table writes blanks, tabs, newlines and backslashes in paths as \ooo.
std::string DecodeOctalEscapes(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    const auto isOctal = [](char c) { return c >= '0' && c <= '7'; };
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 3 < text.size() && isOctal(text[i + 1]) && isOctal(text[i + 2]) &&
            isOctal(text[i + 3])) {
            out += static_cast<char>(((text[i + 1] - '0') << 6) | ((text[i + 2] - '0') << 3) | (text[i + 3] - '0'));
            i += 3;
            continue;
        }
        out += text[i];
    }
    return out;
}

// udev names its label links with \xNN for characters a file name should not carry.
std::string DecodeHexEscapes(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] == 'x' &&
            std::isxdigit(static_cast<unsigned char>(text[i + 2])) &&
            std::isxdigit(static_cast<unsigned char>(text[i + 3]))) {
            out += static_cast<char>(std::stoi(text.substr(i + 2, 2), nullptr, 16));
            i += 3;
            continue;
        }
        out += text[i];
    }
    return out;
}

std::vector<std::string> SplitOnBlanks(const std::string& line) {
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string field; in >> field;)
        fields.push_back(field);
    return fields;
}

bool IsDeviceNumber(const std::string& text) {
    const auto colon = text.find(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == text.size())
        return false;
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ':' || (c >= '0' && c <= '9'); }) &&
           text.find(':', colon + 1) == std::string::npos;
}

std::vector<TMountEntry> ReadMountTable(const std::string& path) {
    std::ifstream in(path);
    return ParseMountTable(in);
}

std::string ReadFirstLine(const fs::path& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
        line.pop_back();
    return line;
}

// The disks and volumes of the sysfs tree, resolved through their real paths: a
// partition's folder sits inside its disk's folder, whatever either is called.
class TSysfs {
public:
    explicit TSysfs(const std::string& root) {
        std::error_code error;
        Root = fs::canonical(root, error);
        if (error)
            Root = fs::path(root).lexically_normal();
    }

    // The real folder of a block device, empty when sysfs does not know it.
    fs::path DeviceFolder(const std::string& majorMinor) const {
        std::error_code error;
        fs::path folder = fs::canonical(Root / "dev/block" / majorMinor, error);
        return error ? fs::path() : folder;
    }

    static fs::path DiskOf(const fs::path& deviceFolder) {
        std::error_code error;
        if (fs::exists(deviceFolder / "partition", error))
            return deviceFolder.parent_path();
        return deviceFolder;
    }

    // Whether a disk counts as removable, and as what kind. The kernel never sets the
    // removable flag for SD and MMC cards, and USB hard disks usually lack it too, so
    // the name and the bus decide as well.
    bool IsRemovable(const fs::path& disk, TDriveKind& kind) const {
        const std::string name = disk.filename().string();
        if (name.rfind("mmcblk", 0) == 0) {
            // Soldered eMMC (the board's own storage) is an "MMC"; a card slot gives "SD".
            if (ReadFirstLine(disk / "device/type") == "MMC")
                return false;
            kind = TDriveKind::SdCard;
            return true;
        }
        if (HangsOffUsb(disk)) {
            kind = TDriveKind::UsbDrive;
            return true;
        }
        if (ReadFirstLine(disk / "removable") == "1") {
            kind = TDriveKind::RemovableDisk;
            return true;
        }
        return false;
    }

    // The disks of the block class, by kernel name, as real folders.
    std::map<std::string, fs::path> Disks() const {
        std::map<std::string, fs::path> disks;
        std::error_code error;
        for (fs::directory_iterator it(Root / "block", error), end; !error && it != end; it.increment(error)) {
            std::error_code resolveError;
            fs::path folder = fs::canonical(it->path(), resolveError);
            if (!resolveError)
                disks.emplace(it->path().filename().string(), std::move(folder));
        }
        return disks;
    }

private:
    bool HangsOffUsb(const fs::path& disk) const {
        for (fs::path folder = disk; !folder.empty(); folder = folder.parent_path()) {
            std::error_code error;
            const fs::path subsystem = fs::read_symlink(folder / "subsystem", error);
            if (!error && subsystem.filename() == "usb")
                return true;
            if (folder == Root || folder == folder.parent_path())
                break;
        }
        return false;
    }

    fs::path Root;
};

// Volume labels by the kernel name of the device that carries them.
std::map<std::string, std::string> ReadLabels(const std::string& folder) {
    std::map<std::string, std::string> labels;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code linkError;
        const fs::path target = fs::read_symlink(it->path(), linkError);
        if (!linkError)
            labels.emplace(target.filename().string(), DecodeHexEscapes(it->path().filename().string()));
    }
    return labels;
}

std::string LastPart(const std::string& mountPoint) {
    const std::string name = fs::path(mountPoint).filename().string();
    return name.empty() ? mountPoint : name;
}

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

bool ContainsPath(const std::string& mountPoint, const std::string& path) {
    if (mountPoint == "/")
        return true;
    return path.compare(0, mountPoint.size(), mountPoint) == 0 &&
           (path.size() == mountPoint.size() || path[mountPoint.size()] == '/');
}

} // namespace

// Each line: id parent major:minor root mount-point options [optional fields...] - type source super-options.
std::vector<TMountEntry> ParseMountTable(std::istream& in) {
    std::vector<TMountEntry> entries;
    for (std::string line; std::getline(in, line);) {
        const std::vector<std::string> fields = SplitOnBlanks(line);
        if (fields.size() < 10 || !IsDeviceNumber(fields[2]))
            continue;
        const auto separator = std::find(fields.begin() + 6, fields.end(), "-");
        if (fields.end() - separator < 3)
            continue;
        TMountEntry entry;
        entry.Device = fields[2];
        entry.Root = DecodeOctalEscapes(fields[3]);
        entry.MountPoint = DecodeOctalEscapes(fields[4]);
        entry.FileSystem = separator[1];
        entry.Source = DecodeOctalEscapes(separator[2]);
        if (entry.MountPoint.empty() || entry.MountPoint.front() != '/')
            continue;
        entries.push_back(std::move(entry));
    }
    return entries;
}

bool IsFatMount(const TMountEntry& entry) {
    if (entry.FileSystem == "vfat" || entry.FileSystem == "msdos" || entry.FileSystem == "fuse.fusefat")
        return true;
    // Older FUSE setups leave the subtype out and name the driver in the source.
    return entry.FileSystem == "fuse" && (entry.Source == "fusefat" || entry.Source.rfind("fusefat#", 0) == 0);
}

TDriveSources TDriveSources::System() {
    return TDriveSources{"/proc/self/mountinfo", "/sys", "/dev/disk/by-label", ""};
}

TDriveSources TDriveSources::FromEnvironment() {
    TDriveSources sources = System();
    if (std::string value = Environment("NOMENTA_MOUNTINFO"); !value.empty())
        sources.MountInfo = value;
    if (std::string value = Environment("NOMENTA_SYSFS"); !value.empty())
        sources.Sysfs = value;
    if (std::string value = Environment("NOMENTA_DISK_BY_LABEL"); !value.empty())
        sources.DiskByLabel = value;
    return sources;
}

std::vector<TDriveInfo> ListRemovableDrives(const TDriveSources& sources) {
    std::vector<TDriveInfo> drives;
    const TSysfs sysfs(sources.Sysfs);
    const std::map<std::string, std::string> labels = ReadLabels(sources.DiskByLabel);
    std::set<std::string> seenDevices;
    std::set<fs::path> mountedDisks;

    for (const TMountEntry& mount : ReadMountTable(sources.MountInfo)) {
        const fs::path device = sysfs.DeviceFolder(mount.Device);
        if (device.empty())
            continue;
        const fs::path disk = TSysfs::DiskOf(device);
        mountedDisks.insert(disk);
        // A volume mounted a second time, or a folder of it bound elsewhere, is the same drive.
        if (mount.Root != "/" || !seenDevices.insert(mount.Device).second)
            continue;
        TDriveInfo drive;
        if (!sysfs.IsRemovable(disk, drive.Kind))
            continue;
        drive.RootPath = mount.MountPoint;
        drive.DeviceName = device.filename().string();
        const auto label = labels.find(drive.DeviceName);
        drive.DisplayName =
            (label != labels.end() ? label->second : LastPart(mount.MountPoint)) + " (" + mount.MountPoint + ")";
        drive.FileSystem = mount.FileSystem;
        drive.HasMedium = true;
        drives.push_back(std::move(drive));
    }

    for (const auto& [name, disk] : sysfs.Disks()) {
        TDriveInfo drive;
        if (mountedDisks.count(disk) || !sysfs.IsRemovable(disk, drive.Kind))
            continue;
        // A reader slot without a card is a disk of size 0.
        const std::string size = ReadFirstLine(disk / "size");
        drive.HasMedium = !size.empty() && size.find_first_not_of('0') != std::string::npos;
        drive.DeviceName = name;
        drive.DisplayName = name;
        drives.push_back(std::move(drive));
    }
    return drives;
}

std::optional<std::size_t> HoldingMountPoint(const std::string& path, const std::vector<std::string>& mountPoints) {
    if (path.empty())
        return std::nullopt;
    std::error_code error;
    fs::path absolute = fs::absolute(path, error);
    if (error)
        return std::nullopt;
    fs::path resolved = fs::weakly_canonical(absolute, error);
    std::string full = (error ? absolute.lexically_normal() : resolved).string();
    while (full.size() > 1 && full.back() == '/')
        full.pop_back();

    std::optional<std::size_t> best;
    std::size_t bestLength = 0;
    for (std::size_t i = 0; i < mountPoints.size(); ++i) {
        std::string point = mountPoints[i];
        while (point.size() > 1 && point.back() == '/')
            point.pop_back();
        if (!point.empty() && ContainsPath(point, full) && (!best || point.size() >= bestLength)) {
            best = i;
            bestLength = point.size();
        }
    }
    return best;
}

bool IsFatVolume(const std::string& path, const TDriveSources& sources) {
    const std::vector<TMountEntry> mounts = ReadMountTable(sources.MountInfo);
    std::vector<std::string> points;
    points.reserve(mounts.size());
    for (const TMountEntry& mount : mounts)
        points.push_back(mount.MountPoint);
    const std::optional<std::size_t> holding = HoldingMountPoint(path, points);
    return holding && IsFatMount(mounts[*holding]);
}

struct TDriveWatcher::TState {
    std::function<void()> OnChange;
    TDriveSources Sources;
    std::chrono::milliseconds Interval;
    int MountTable = -1;
    bool MountTableSignals = false;
    // Changes of a mount table that is a plain file, of the sysfs disks and of the
    // volume labels, as inotify tells them; -1 without.
    int Changes = -1;
    int TableFolderWatch = -1;
    std::string TableName;
    bool TableWatched = false;
    int StopPipe[2] = {-1, -1};
    std::atomic<bool> Stopping{false};
    std::vector<TDriveInfo> Drives;
    std::thread Worker;

    ~TState() {
        for (int fd : {MountTable, Changes, StopPipe[0], StopPipe[1]})
            if (fd >= 0)
                ::close(fd);
    }

    // The kernel's sysfs tells no one of disks that come and go, but a sysfs tree and a
    // label folder made of plain files (a test's) do, and udev's label links do too.
    // A mount table that is a plain file is watched through its folder, where a new
    // table is usually renamed over the old one, and itself, for writes in place.
    void WatchChanges() {
        Changes = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (Changes < 0)
            return;
        constexpr std::uint32_t kEntries = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;
        ::inotify_add_watch(Changes, (fs::path(Sources.Sysfs) / "block").c_str(), kEntries);
        ::inotify_add_watch(Changes, Sources.DiskByLabel.c_str(), kEntries);
        if (MountTableSignals || Sources.MountInfo.empty())
            return;
        const fs::path table(Sources.MountInfo);
        TableName = table.filename().string();
        const fs::path folder = table.has_parent_path() ? table.parent_path() : fs::path(".");
        TableFolderWatch = ::inotify_add_watch(Changes, folder.c_str(), kEntries | IN_CLOSE_WRITE | IN_MODIFY);
        const int fileWatch = ::inotify_add_watch(Changes, table.c_str(), IN_CLOSE_WRITE | IN_MODIFY);
        TableWatched = TableFolderWatch >= 0 && fileWatch >= 0;
    }

    // Reads every waiting event; true when one may concern the drives. Events of the
    // mount table's folder count only for the table itself.
    bool DrainChanges() {
        bool relevant = false;
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t length = ::read(Changes, buffer, sizeof buffer);
            if (length <= 0)
                return relevant;
            for (ssize_t at = 0; at < length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->mask & IN_IGNORED) {
                    // A watched folder or the table went away: only the timer is left.
                    if (event->wd == TableFolderWatch)
                        TableWatched = false;
                    relevant = true;
                } else if (event->wd != TableFolderWatch || (event->len > 0 && TableName == event->name)) {
                    relevant = true;
                }
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
    }

    void CompareDrives() {
        std::vector<TDriveInfo> now;
        try {
            now = ListRemovableDrives(Sources);
        } catch (const std::exception&) {
            return; // out of memory or a vanishing sysfs entry: the next look will do
        }
        if (now == Drives)
            return;
        Drives = std::move(now);
        if (OnChange && !Stopping.load())
            OnChange();
    }

    // A mount table that changes without telling (a plain file nobody watches) is
    // compared every quarter second.
    std::chrono::milliseconds ScanInterval() const {
        return MountTableSignals || TableWatched ? Interval : std::min(Interval, std::chrono::milliseconds(250));
    }

    void Run() {
        using Clock = std::chrono::steady_clock;
        auto nextScan = Clock::now() + ScanInterval();
        while (!Stopping.load()) {
            pollfd fds[3] = {
                {StopPipe[0], POLLIN, 0}, {MountTableSignals ? MountTable : -1, POLLPRI, 0}, {Changes, POLLIN, 0}};
            const int ready = ::poll(fds, 3, PollTimeoutMilliseconds(nextScan - Clock::now()));
            if (ready < 0 && errno != EINTR)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (Stopping.load() || (fds[0].revents & POLLIN))
                return;
            const bool mountsChanged = fds[1].revents & (POLLPRI | POLLERR);
            const bool changed = (fds[2].revents & POLLIN) && DrainChanges();
            if (mountsChanged || changed || Clock::now() >= nextScan) {
                CompareDrives();
                nextScan = Clock::now() + ScanInterval();
            }
        }
    }
};

TDriveWatcher::TDriveWatcher(std::function<void()> onChange, const TDriveSources& sources,
                             std::chrono::milliseconds rescanInterval)
    : State(std::make_unique<TState>()) {
    State->OnChange = std::move(onChange);
    State->Sources = sources;
    State->Interval = std::max(rescanInterval, std::chrono::milliseconds(10));
    State->MountTable = ::open(sources.MountInfo.c_str(), O_RDONLY | O_CLOEXEC);
    struct statfs info {};
    // Only the kernel's own mount table flags changes; a plain file is watched with inotify.
    State->MountTableSignals = State->MountTable >= 0 && ::fstatfs(State->MountTable, &info) == 0 &&
                               static_cast<long>(info.f_type) == ProcSuperMagic;
    State->WatchChanges();
    if (::pipe2(State->StopPipe, O_CLOEXEC) != 0)
        throw std::system_error(errno, std::generic_category(), "drive watcher");
    State->Drives = ListRemovableDrives(sources);
    State->Worker = std::thread([state = State.get()] { state->Run(); });
}

TDriveWatcher::~TDriveWatcher() {
    Stop();
}

void TDriveWatcher::Stop() {
    if (!State || !State->Worker.joinable())
        return;
    State->Stopping.store(true);
    if (State->Worker.get_id() == std::this_thread::get_id())
        return; // called from onChange: the worker ends after it returns; the destructor joins
    const char wake = 1;
    while (::write(State->StopPipe[1], &wake, 1) < 0 && errno == EINTR) {
    }
    State->Worker.join();
}

} // namespace nomenta::platform
