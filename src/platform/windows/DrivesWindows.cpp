#include "platform/Drives.h"

#include "platform/Files.h"
#include "platform/windows/WideText.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <thread>
#include <windows.h>
#include <winioctl.h>

namespace nomenta::platform {

namespace {

using windows::Utf8ToWide;
using windows::WideToUtf8;

const char* TypeNameOf(TDriveKind kind) {
    switch (kind) {
    case TDriveKind::SdCard:
        return "SD card";
    case TDriveKind::UsbDrive:
        return "USB drive";
    case TDriveKind::RemovableDisk:
        break;
    }
    return "Removable disk";
}

// A path as Windows compares it: forward separators, letters folded, no trailing separator
// beyond a root ("E:/").
std::string ComparablePath(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    std::transform(path.begin(), path.end(), path.begin(), [](char c) { return c >= 'a' && c <= 'z' ? c - 32 : c; });
    while (path.size() > 1 && path.back() == '/' && !(path.size() == 3 && path[1] == ':'))
        path.pop_back();
    return path;
}

bool ContainsPath(const std::string& outer, const std::string& inner) {
    if (inner.compare(0, outer.size(), outer) != 0)
        return false;
    return inner.size() == outer.size() || outer.back() == '/' || inner[outer.size()] == '/';
}

// The bus a drive letter's disk hangs off, as the storage driver reports it;
// BusTypeUnknown when the driver does not say (or the device cannot be opened).
STORAGE_BUS_TYPE BusTypeOf(const std::wstring& letter) {
    const std::wstring device = L"\\\\.\\" + letter; // "\\.\E:"
    // No access rights are needed to ask for the device's properties, so this works
    // without administrator rights and does not spin up the medium.
    const HANDLE handle =
        ::CreateFileW(device.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return BusTypeUnknown;
    STORAGE_PROPERTY_QUERY query{};
    query.PropertyId = StorageDeviceProperty;
    query.QueryType = PropertyStandardQuery;
    STORAGE_DEVICE_DESCRIPTOR descriptor{};
    DWORD returned = 0;
    const BOOL ok = ::DeviceIoControl(handle, IOCTL_STORAGE_QUERY_PROPERTY, &query, sizeof query, &descriptor,
                                      sizeof descriptor, &returned, nullptr);
    ::CloseHandle(handle);
    return ok && returned >= offsetof(STORAGE_DEVICE_DESCRIPTOR, BusType) + sizeof descriptor.BusType
               ? descriptor.BusType
               : BusTypeUnknown;
}

// Whether a drive letter counts as removable, and as what kind. Windows calls card
// readers and sticks DRIVE_REMOVABLE, but USB hard disks and some SD slots DRIVE_FIXED,
// so the bus decides as well.
bool IsRemovable(const std::wstring& letter, UINT driveType, TDriveKind& kind) {
    if (driveType != DRIVE_REMOVABLE && driveType != DRIVE_FIXED)
        return false;
    switch (BusTypeOf(letter)) {
    case BusTypeSd:
    case BusTypeMmc:
        kind = TDriveKind::SdCard;
        return true;
    case BusTypeUsb:
        kind = TDriveKind::UsbDrive;
        return true;
    default:
        kind = TDriveKind::RemovableDisk;
        return driveType == DRIVE_REMOVABLE;
    }
}

std::vector<std::wstring> DriveLetters() {
    std::vector<std::wstring> letters;
    wchar_t buffer[512] = {};
    const DWORD length = ::GetLogicalDriveStringsW(static_cast<DWORD>(std::size(buffer) - 1), buffer);
    if (length == 0 || length >= std::size(buffer))
        return letters;
    // "C:\<nul>D:\<nul><nul>"
    for (const wchar_t* root = buffer; *root; root += std::wcslen(root) + 1) {
        std::wstring letter(root);
        while (!letter.empty() && letter.back() == L'\\')
            letter.pop_back();
        letters.push_back(std::move(letter));
    }
    return letters;
}

// The volume's label and file system; false when the drive holds no readable medium.
bool VolumeOf(const std::wstring& root, std::string& label, std::string& fileSystem) {
    wchar_t name[MAX_PATH + 1] = {};
    wchar_t system[MAX_PATH + 1] = {};
    // Keep Windows from asking the user to insert a disk into an empty reader; per
    // thread, since the watcher asks while the windows run.
    DWORD previous = 0;
    ::SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &previous);
    const BOOL ok =
        ::GetVolumeInformationW(root.c_str(), name, MAX_PATH + 1, nullptr, nullptr, nullptr, system, MAX_PATH + 1);
    ::SetThreadErrorMode(previous, nullptr);
    if (!ok)
        return false;
    label = WideToUtf8(name);
    fileSystem = WideToUtf8(system);
    return true;
}

bool IsFatName(std::string name) {
    std::transform(name.begin(), name.end(), name.begin(), [](char c) { return c >= 'a' && c <= 'z' ? c - 32 : c; });
    return name == "FAT" || name == "FAT12" || name == "FAT16" || name == "FAT32";
}

// One drive of a drive table (see TDriveSources): a folder that stands for a drive letter.
struct TTableDrive {
    std::string Letter;
    std::optional<TDriveKind> Kind; // none for a fixed disk
    std::string FileSystem;
    std::string Label;
    std::string Folder; // empty without a medium
};

std::vector<std::string> SplitFields(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t bar = line.find('|', start);
        fields.push_back(line.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos)
            return fields;
        start = bar + 1;
    }
}

// The table's drives; a line that is not one (too few fields, an unknown kind) is
// skipped, and an unreadable table holds none.
std::vector<TTableDrive> ReadDriveTable(const std::string& path) {
    std::vector<TTableDrive> drives;
    std::vector<std::uint8_t> bytes;
    if (!ReadWholeFile(path, bytes, nullptr, std::size_t{1} << 20))
        return drives;
    const std::string text(bytes.begin(), bytes.end());
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::vector<std::string> fields = SplitFields(line);
        if (fields.size() != 5 || fields[0].empty())
            continue;
        TTableDrive drive{fields[0], std::nullopt, fields[2], fields[3], fields[4]};
        if (fields[1] == "removable")
            drive.Kind = TDriveKind::RemovableDisk;
        else if (fields[1] == "usb")
            drive.Kind = TDriveKind::UsbDrive;
        else if (fields[1] == "sd")
            drive.Kind = TDriveKind::SdCard;
        else if (fields[1] != "fixed")
            continue;
        while (drive.Folder.size() > 1 && (drive.Folder.back() == '/' || drive.Folder.back() == '\\') &&
               !(drive.Folder.size() == 3 && drive.Folder[1] == ':'))
            drive.Folder.pop_back();
        drives.push_back(std::move(drive));
    }
    return drives;
}

// A drive as the letters give it: with a medium it is listed as mounted, else as empty.
void AddDrive(TDriveInfo drive, const std::string& label, std::vector<TDriveInfo>& mounted,
              std::vector<TDriveInfo>& empty) {
    const std::string typeName = TypeNameOf(drive.Kind);
    if (drive.HasMedium) {
        drive.DisplayName = (label.empty() ? typeName : label) + " (" + drive.DeviceName + ")";
        mounted.push_back(std::move(drive));
    } else {
        // An empty reader, or a medium Windows cannot read: listed, but nothing on it can be opened.
        drive.DisplayName = typeName + " (" + drive.DeviceName + ")";
        empty.push_back(std::move(drive));
    }
}

std::vector<TDriveInfo> TableRemovableDrives(const std::string& table) {
    std::vector<TDriveInfo> mounted;
    std::vector<TDriveInfo> empty;
    for (const TTableDrive& entry : ReadDriveTable(table)) {
        if (!entry.Kind)
            continue;
        TDriveInfo drive;
        drive.Kind = *entry.Kind;
        drive.DeviceName = entry.Letter;
        drive.HasMedium = !entry.Folder.empty();
        if (drive.HasMedium) {
            drive.RootPath = entry.Folder;
            drive.FileSystem = entry.FileSystem;
        }
        AddDrive(std::move(drive), entry.Label, mounted, empty);
    }
    mounted.insert(mounted.end(), std::make_move_iterator(empty.begin()), std::make_move_iterator(empty.end()));
    return mounted;
}

bool IsFatInTable(const std::string& path, const std::string& table) {
    std::vector<TTableDrive> drives = ReadDriveTable(table);
    std::erase_if(drives, [](const TTableDrive& drive) { return drive.Folder.empty(); });
    std::vector<std::string> folders;
    for (const TTableDrive& drive : drives)
        folders.push_back(drive.Folder);
    const std::optional<std::size_t> holding = HoldingMountPoint(path, folders);
    return holding && IsFatName(drives[*holding].FileSystem);
}

} // namespace

// Windows asks the system itself for its drive letters.
TDriveSources TDriveSources::System() {
    return TDriveSources{};
}

TDriveSources TDriveSources::FromEnvironment() {
    TDriveSources sources = System();
    sources.DriveTable = windows::EnvironmentUtf8("NOMENTA_DRIVE_TABLE");
    return sources;
}

std::vector<TDriveInfo> ListRemovableDrives(const TDriveSources& sources) {
    if (!sources.DriveTable.empty())
        return TableRemovableDrives(sources.DriveTable);
    std::vector<TDriveInfo> mounted;
    std::vector<TDriveInfo> empty;
    for (const std::wstring& letter : DriveLetters()) {
        const std::wstring root = letter + L"\\";
        TDriveInfo drive;
        if (!IsRemovable(letter, ::GetDriveTypeW(root.c_str()), drive.Kind))
            continue;
        drive.DeviceName = WideToUtf8(letter);
        std::string label;
        drive.HasMedium = VolumeOf(root, label, drive.FileSystem);
        if (drive.HasMedium)
            drive.RootPath = drive.DeviceName;
        AddDrive(std::move(drive), label, mounted, empty);
    }
    mounted.insert(mounted.end(), std::make_move_iterator(empty.begin()), std::make_move_iterator(empty.end()));
    return mounted;
}

std::optional<std::size_t> HoldingMountPoint(const std::string& path, const std::vector<std::string>& mountPoints) {
    if (path.empty())
        return std::nullopt;
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(Utf8ToWide(path), error);
    if (error)
        return std::nullopt;
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(absolute, error);
    const std::string full = ComparablePath(WideToUtf8((error ? absolute.lexically_normal() : resolved).wstring()));
    std::optional<std::size_t> best;
    std::size_t bestLength = 0;
    for (std::size_t i = 0; i < mountPoints.size(); ++i) {
        const std::string point = ComparablePath(mountPoints[i]);
        if (!point.empty() && ContainsPath(point, full) && (!best || point.size() >= bestLength)) {
            best = i;
            bestLength = point.size();
        }
    }
    return best;
}

bool IsFatVolume(const std::string& path, const TDriveSources& sources) {
    if (path.empty())
        return false;
    if (!sources.DriveTable.empty())
        return IsFatInTable(path, sources.DriveTable);
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(Utf8ToWide(path), error);
    if (error)
        return false;
    // The root of the volume that holds the path, which may be a folder a volume is
    // mounted on rather than a drive letter.
    wchar_t root[MAX_PATH + 1] = {};
    if (!::GetVolumePathNameW(absolute.c_str(), root, MAX_PATH + 1))
        return false;
    std::string label, fileSystem;
    return VolumeOf(root, label, fileSystem) && IsFatName(fileSystem);
}

// Windows has no cheap change flag that a thread without a window can wait on (the
// device broadcast goes to windows), so the watcher compares the drive list on a timer.
struct TDriveWatcher::TState {
    std::function<void()> OnChange;
    TDriveSources Sources;
    std::chrono::milliseconds Interval;
    std::mutex Mutex;
    std::condition_variable Wake;
    std::atomic<bool> Stopping{false};
    std::vector<TDriveInfo> Drives;
    std::thread Worker;

    void CompareDrives() {
        std::vector<TDriveInfo> now;
        try {
            now = ListRemovableDrives(Sources);
        } catch (const std::exception&) {
            return; // out of memory: the next look will do
        }
        if (now == Drives)
            return;
        Drives = std::move(now);
        if (OnChange && !Stopping.load())
            OnChange();
    }

    void Run() {
        std::unique_lock lock(Mutex);
        while (!Stopping.load()) {
            Wake.wait_for(lock, Interval, [this] { return Stopping.load(); });
            if (Stopping.load())
                return;
            lock.unlock();
            CompareDrives();
            lock.lock();
        }
    }
};

TDriveWatcher::TDriveWatcher(std::function<void()> onChange, const TDriveSources& sources,
                             std::chrono::milliseconds rescanInterval)
    : State(std::make_unique<TState>()) {
    State->OnChange = std::move(onChange);
    State->Sources = sources;
    State->Interval = std::max(rescanInterval, std::chrono::milliseconds(10));
    State->Drives = ListRemovableDrives(sources);
    State->Worker = std::thread([state = State.get()] { state->Run(); });
}

TDriveWatcher::~TDriveWatcher() {
    Stop();
}

void TDriveWatcher::Stop() {
    if (!State || !State->Worker.joinable())
        return;
    {
        std::lock_guard lock(State->Mutex);
        State->Stopping.store(true);
    }
    State->Wake.notify_all();
    if (State->Worker.get_id() == std::this_thread::get_id())
        return; // called from onChange: the worker ends after it returns; the destructor joins
    State->Worker.join();
}

} // namespace nomenta::platform
