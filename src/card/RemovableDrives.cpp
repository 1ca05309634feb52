/*
 * Copies the platform's removable drive descriptions into the application's drive list and maps
 * each drive kind to the interface text that names it in the Type column.
 */
#include "card/RemovableDrives.h"

#include "localisation/TLConstant.h"

namespace nomenta {

void ListRemovableDrives(TRemovableDriveList& list, const platform::TDriveSources& sources) {
    FreeRemovableDrives(list);
    for (platform::TDriveInfo& info : platform::ListRemovableDrives(sources)) {
        TRemovableDrive drive;
        // The strings are moved out of the temporary list the platform returns; Status, Family and
        // the other card fields keep their defaults (csNoCard, Family 2) until JudgeCard runs.
        drive.RootPath = std::move(info.RootPath);
        drive.DisplayName = std::move(info.DisplayName);
        drive.Kind = info.Kind;
        list.push_back(std::move(drive));
    }
}

// The texts are function statics, so the returned reference stays valid for the program's life;
// RemovableDisk and any value the switch does not name get the removable disk text.
const TDriveKindTexts& DriveKindTexts(platform::TDriveKind kind) {
    static const TDriveKindTexts sdCard{TLConstant::DriveSdCard, u"SD card"};
    static const TDriveKindTexts usb{TLConstant::DriveUsb, u"USB drive"};
    static const TDriveKindTexts other{TLConstant::DriveRemovableDisk, u"Removable disk"};
    switch (kind) {
    case platform::TDriveKind::SdCard:
        return sdCard;
    case platform::TDriveKind::UsbDrive:
        return usb;
    case platform::TDriveKind::RemovableDisk:
        break;
    }
    return other;
}

void FreeRemovableDrives(TRemovableDriveList& list) {
    list.clear();
}

} // namespace nomenta
