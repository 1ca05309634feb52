#include "card/RemovableDrives.h"

namespace nomenta {

void ListRemovableDrives(TRemovableDriveList& list, const platform::TDriveSources& sources) {
    FreeRemovableDrives(list);
    for (platform::TDriveInfo& info : platform::ListRemovableDrives(sources)) {
        TRemovableDrive drive;
        drive.RootPath = std::move(info.RootPath);
        drive.TypeName = std::move(info.TypeName);
        drive.DisplayName = std::move(info.DisplayName);
        drive.Kind = info.Kind;
        list.push_back(std::move(drive));
    }
}

void FreeRemovableDrives(TRemovableDriveList& list) {
    list.clear();
}

} // namespace nomenta
