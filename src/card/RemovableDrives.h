#pragma once

#include "card/CardStatus.h"
#include "platform/Drives.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace nomenta {

// One removable drive with the verdict on the card in it. The platform finds and
// describes the drive; JudgeCard fills Status and, once it has read the card's
// "info.ini", Language, Family and Product.
struct TRemovableDrive {
    std::string RootPath;    // where the drive's files are; empty when no volume is mounted
    std::string DisplayName; // the volume's name with its place, as the user knows the drive
    // Stands in for the shell's icon record and type name: the windows draw the icon of
    // this kind and name it through DriveKindTexts.
    platform::TDriveKind Kind = platform::TDriveKind::RemovableDisk;
    // Set by JudgeCard. Until a drive is judged it counts as holding no card, so an
    // unjudged drive never passes as a usable card.
    TCardStatus Status = csNoCard;
    bool FatVolume = false; // RootPath lies on a FAT volume, as JudgeCard last found
    std::int32_t Language = 0;
    std::int32_t Family = 2; // none until a card information file was read
    std::int32_t Product = 0;
};

using TRemovableDriveList = std::vector<TRemovableDrive>;

// The interface text that names a kind of drive in the windows' Type column, with its
// English default.
struct TDriveKindTexts {
    int TextId;
    std::u16string_view Text;
};
const TDriveKindTexts& DriveKindTexts(platform::TDriveKind kind);

// Empties list, then appends one entry per removable drive that sources show, in the
// platform's order.
void ListRemovableDrives(TRemovableDriveList& list, const platform::TDriveSources& sources);

// Frees every entry and empties the list.
void FreeRemovableDrives(TRemovableDriveList& list);

// Tells its owner when removable drives come and go (see platform::TDriveWatcher): a
// window rebuilds its drive list from the notice, on its own thread, and re-judges the
// listed drives on its own one-second timer.
using TRemovableDriveWatcher = platform::TDriveWatcher;

} // namespace nomenta
