/*
 * Keeps a list of fake drives, starting with a fixed C: whose root is the base folder, and
 * rewrites the whole drive table after each change, one line per drive as letter|kind|file
 * system|label|root ended by CRLF, such as "E:|sd|FAT32|CARD|<base>/CARD-0". Letters are handed
 * out from E: on. The constructor saves NOMENTA_DRIVE_TABLE, Apply sets it, and the destructor
 * restores or unsets it and deletes the folder.
 */
#include "FakeDrives.h"

#include "base/Utf8Path.h"
#include "platform/Files.h"
#include "support/TestPaths.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <thread>
#include <unistd.h>

namespace nomenta::test {

namespace {

namespace fs = std::filesystem;

const char* KindName(TFakeDriveKind kind) {
    switch (kind) {
    case TFakeDriveKind::SdCard:
        return "sd";
    case TFakeDriveKind::UsbDrive:
        return "usb";
    case TFakeDriveKind::RemovableDisk:
        return "removable";
    case TFakeDriveKind::FixedDisk:
        break;
    }
    // FixedDisk, and any value outside the enumeration, is written as "fixed".
    return "fixed";
}

} // namespace

TFakeDrives::TFakeDrives() {
    static std::atomic<int> counter{0};
    // The folder name holds a space and a non-ASCII name, so every root in the table carries both;
    // process id and counter keep instances apart.
    const fs::path base =
        fs::temp_directory_path() / Utf8Path("nomenta-drives-" + std::to_string(::getpid()) + "-" +
                                             std::to_string(counter++) + " " + testsupport::kNonAsciiName);
    fs::remove_all(base);
    fs::create_directories(base);
    Base = Utf8Text(base);
    if (const char* value = std::getenv("NOMENTA_DRIVE_TABLE"))
        SavedTable = value;
    // The PC's own disk, which is never a removable drive.
    Drives.push_back(TDrive{"C:", TFakeDriveKind::FixedDisk, "NTFS", "", Base});
    WriteTable();
}

TFakeDrives::~TFakeDrives() {
    if (SavedTable)
        ::setenv("NOMENTA_DRIVE_TABLE", SavedTable->c_str(), 1);
    else
        ::unsetenv("NOMENTA_DRIVE_TABLE");
    std::error_code error;
    fs::remove_all(Utf8Path(Base), error);
}

std::string TFakeDrives::NextLetter() {
    // Letters run from E to Z, 22 drives in all; asking for a 23rd throws.
    if (NextDrive > 'Z')
        throw std::runtime_error("no drive letter left");
    return std::string(1, NextDrive++) + ":";
}

std::string TFakeDrives::AddCard(const std::string& label, bool fat, TFakeDriveKind kind) {
    return AddVolume(label, fat ? "FAT32" : "NTFS", kind);
}

std::string TFakeDrives::AddVolume(const std::string& label, const std::string& fileSystem, TFakeDriveKind kind) {
    // The counter keeps folder names unique even for equal labels; an empty label gives "disk-N".
    const std::string root = Base + "/" + (label.empty() ? "disk" : label) + "-" + std::to_string(NextFolder++);
    fs::create_directories(Utf8Path(root));
    Drives.push_back(TDrive{NextLetter(), kind, fileSystem, label, root});
    WriteTable();
    return root;
}

std::string TFakeDrives::AddEmptyReader(TFakeDriveKind kind) {
    // No root, file system or label: a slot without a medium.
    Drives.push_back(TDrive{NextLetter(), kind, "", "", ""});
    WriteTable();
    return Drives.back().Letter;
}

void TFakeDrives::Remove(const std::string& root) {
    const auto drive = std::find_if(Drives.begin(), Drives.end(), [&](const TDrive& d) { return d.Root == root; });
    // An empty root is refused, so an empty reader, whose root is empty, can never be matched.
    if (root.empty() || drive == Drives.end())
        throw std::runtime_error("no fake drive at " + root);
    // A card reader keeps its letter as an empty slot; every other kind loses its line.
    if (drive->Kind == TFakeDriveKind::RemovableDisk) {
        drive->Root.clear();
        drive->FileSystem.clear();
        drive->Label.clear();
    } else {
        Drives.erase(drive);
    }
    WriteTable();
}

void TFakeDrives::Apply() {
    ::setenv("NOMENTA_DRIVE_TABLE", Sources().DriveTable.c_str(), 1);
}

platform::TDriveSources TFakeDrives::Sources() const {
    platform::TDriveSources sources;
    sources.DriveTable = Base + "/drives.txt";
    return sources;
}

void TFakeDrives::WriteTable() const {
    std::string text;
    for (const TDrive& drive : Drives)
        text += drive.Letter + "|" + KindName(drive.Kind) + "|" + drive.FileSystem + "|" + drive.Label + "|" +
                drive.Root + "\r\n";
    // A drive watcher under test reads the table every few milliseconds, and while it has
    // the file open (sharing no deletion) Windows refuses to replace it: a refused write
    // is tried again a little later.
    for (int attempt = 0;; ++attempt) {
        if (platform::WriteFileAtomically(Sources().DriveTable,
                                          {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}))
            return;
        // Attempts 0 to 50, 10 ms apart: 51 writes over about half a second before it gives up.
        if (attempt == 50)
            throw std::runtime_error("cannot write the drive table in " + Base);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

} // namespace nomenta::test
