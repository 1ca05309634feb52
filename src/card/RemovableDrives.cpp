#include "card/RemovableDrives.h"

namespace nomenta {

void ListRemovableDrives(TRemovableDriveList& list) {
    FreeRemovableDrives(list);
    for (platform::TDriveInfo& info : platform::ListRemovableDrives()) {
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

bool IsFatVolume(const std::string& path) {
    return platform::IsFatVolume(path);
}

} // namespace nomenta
