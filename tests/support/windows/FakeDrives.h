#pragma once

#include "platform/Drives.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace nomenta::test {

enum class TFakeDriveKind {
    SdCard,        // a card in the PC's own slot: gone with the card
    UsbDrive,      // a USB stick or disk: gone when pulled
    RemovableDisk, // a card reader slot: stays when the card is out
    FixedDisk,     // an internal disk: never a removable drive
};

// Presents temporary folders as drives without any hardware, as subst presents a folder
// as a drive letter: it writes a drive table (see TDriveSources::DriveTable) in a
// temporary folder whose name is not ASCII, and Apply points NOMENTA_DRIVE_TABLE at it,
// so the program's own discovery code reads it. Every change is written at once; the
// environment is restored and the files removed on destruction.
//
//     TFakeDrives drives;
//     const std::string root = drives.AddCard("CARD");   // a FAT card, an empty folder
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

    // A drive with a volume labelled label (FAT32, or NTFS when fat is false); returns
    // its root, a new empty folder.
    std::string AddCard(const std::string& label, bool fat = true, TFakeDriveKind kind = TFakeDriveKind::SdCard);
    // The same with any file system name ("exFAT", "FAT").
    std::string AddVolume(const std::string& label, const std::string& fileSystem, TFakeDriveKind kind);
    // A card reader slot without a card; returns its drive letter ("F:").
    std::string AddEmptyReader(TFakeDriveKind kind = TFakeDriveKind::RemovableDisk);
    // The card at root is taken out: a card reader slot stays as an empty reader, an SD
    // card or a USB drive goes with its letter.
    void Remove(const std::string& root);

    // Points the environment at the fake table.
    void Apply();
    // The same table, for code that takes it as an argument.
    platform::TDriveSources Sources() const;
    const std::string& Folder() const { return Base; }

private:
    struct TDrive {
        std::string Letter;
        TFakeDriveKind Kind;
        std::string FileSystem;
        std::string Label;
        std::string Root; // empty without a medium
    };

    std::string NextLetter();
    void WriteTable() const;

    std::string Base;
    std::vector<TDrive> Drives;
    char NextDrive = 'E';
    int NextFolder = 0;
    std::optional<std::string> SavedTable;
};

} // namespace nomenta::test
