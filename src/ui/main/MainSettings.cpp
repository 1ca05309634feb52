/*
 * Reads the settings file once into memory and answers each getter from that copy, with a default
 * for any missing key. WriteAll puts every value back into the in-memory ini, flushes it into the
 * byte stream and replaces the file with those bytes in one write. The free functions keep the
 * recent-file list in memory: paths compare without regard to letter case, and a file on a
 * removable drive counts as usable only on FAT.
 */
#include "ui/main/MainSettings.h"

#include "base/Utf8Path.h"
#include "localisation/Folders.h"
#include "platform/Drives.h"
#include "platform/Files.h"

#include <QString>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace nomenta {

namespace {

// These section names must match those already in the file; any other name reads as missing and
// gives defaults.
constexpr const char* kFileSection = "QZ File";
constexpr const char* kFontSection = "Font";
constexpr const char* kWindowSection = "MainForm";
constexpr const char* kTabSection = "pgCtrlMain";
constexpr const char* kRecentSection = "MostRecentUsedFiles";
constexpr const char* kStartSection = "GettingStarted";

// RecentKey(1) gives "MruFile1"; keys run from 1 to kStoredRecentFiles.
std::string RecentKey(int n) {
    return "MruFile" + std::to_string(n);
}

// Both sides go through QString, so "C:\Labels\A.qz" and "c:\labels\a.QZ" count as the same path.
bool SamePath(const std::string& a, const std::string& b) {
    return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) == 0;
}

// The error_code overload makes a missing or unreachable path return false instead of throwing.
bool FileExists(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(Utf8Path(path), error);
}

} // namespace

// A failed or oversized read leaves stream_ empty. ini_ is built on stream_ afterwards and
// declared after it, so it is destroyed first.
TMainSettings::TMainSettings(std::string path) : path_(std::move(path)) {
    std::vector<std::uint8_t> bytes;
    if (!path_.empty() && platform::ReadWholeFile(path_, bytes, nullptr, kMaxIniFileBytes))
        stream_.Assign(std::move(bytes));
    ini_ = std::make_unique<TMemIniStream>(&stream_);
}

TMainSettings::~TMainSettings() = default;

std::string TMainSettings::DefaultPath(const std::string& programName) {
    return IniFilePath("Orvanex Security Systems\\Touchscreen Nomenta", programName + ".ini");
}

std::string TMainSettings::LastFolder() const {
    return ini_->GetString(kFileSection, "Path");
}

int TMainSettings::FontSize() const {
    return ini_->GetInteger(kFontSection, "Size", kDefaultGridFontSize);
}

TWindowPlace TMainSettings::WindowPlace() const {
    TWindowPlace place;
    // Without the section, Stored stays false and the defaults stand.
    if (ini_->FindSection(kWindowSection) < 0)
        return place;
    place.Stored = true;
    place.Left = ini_->GetInteger(kWindowSection, "Left", 0);
    place.Top = ini_->GetInteger(kWindowSection, "Top", 0);
    place.Width = ini_->GetInteger(kWindowSection, "Width", 800);
    place.Height = ini_->GetInteger(kWindowSection, "Height", 600);
    place.State = ini_->GetInteger(kWindowSection, "WindowState", 0);
    return place;
}

std::vector<std::string> TMainSettings::RecentFiles(const TRecentFileCheck& usable) const {
    std::vector<std::string> files;
    if (ini_->FindSection(kRecentSection) < 0)
        return files;
    // An empty key is skipped rather than ending the list: with MruFile2 empty, MruFile3 is still
    // read.
    for (int n = 1; n <= kStoredRecentFiles; ++n) {
        std::string path = ini_->GetString(kRecentSection, RecentKey(n));
        if (!path.empty() && (!usable || usable(path)))
            files.push_back(std::move(path));
    }
    return files;
}

int TMainSettings::TabIndex() const {
    return ini_->GetInteger(kTabSection, "TabIndex", 0);
}

TGridFocus TMainSettings::GridFocus(int grid) const {
    const std::string section = GridSectionName(grid);
    // A grid with no stored section reads as {-1, -1}, meaning no focus.
    return {ini_->GetInteger(section, "Number", -1), ini_->GetInteger(section, "Column", -1)};
}

int TMainSettings::StartOption() const {
    return ini_->GetInteger(kStartSection, "SelectedOption", 0);
}

void TMainSettings::StoreStartOption(int option) {
    // Only the low seven bits are kept; for example, 130 is stored as 2.
    ini_->SetInteger(kStartSection, "SelectedOption", option & 0x7F);
}

bool TMainSettings::WriteAll(const TMainSettingsSnapshot& settings, std::string* error) {
    TMemIniStream& ini = *ini_;
    ini.SetString(kFileSection, "Path", settings.LastFolder);
    ini.SetString(kFileSection, "Name", settings.CurrentFileName);
    ini.SetInteger(kFontSection, "Size", settings.FontSize);
    ini.SetInteger(kWindowSection, "Left", settings.Window.Left);
    ini.SetInteger(kWindowSection, "Top", settings.Window.Top);
    ini.SetInteger(kWindowSection, "Width", settings.Window.Width);
    ini.SetInteger(kWindowSection, "Height", settings.Window.Height);
    ini.SetInteger(kWindowSection, "WindowState", settings.Window.State);
    ini.SetInteger(kTabSection, "TabIndex", settings.TabIndex);
    // Sections count grids from 1, while the snapshot array counts them from 0.
    for (int grid = 1; grid <= kMainGridCount; ++grid) {
        const std::optional<TGridFocus>& focus = settings.Grids[static_cast<std::size_t>(grid - 1)];
        if (!focus)
            continue;
        const std::string section = GridSectionName(grid);
        ini.SetInteger(section, "Number", focus->Number);
        // The Status column is hidden; its cell is restored as the label cell beside it.
        if (focus->Column >= 0)
            ini.SetInteger(section, "Column", focus->Column == 3 ? 2 : focus->Column);
    }
    // The count is capped at kStoredRecentFiles; for example, ten recent files write only MruFile1
    // to MruFile8.
    const int stored = std::min<int>(kStoredRecentFiles, static_cast<int>(settings.RecentFiles.size()));
    for (int n = 1; n <= stored; ++n)
        ini.SetString(kRecentSection, RecentKey(n), settings.RecentFiles[static_cast<std::size_t>(n - 1)]);

    // Flushing comes before Span(), so the bytes written hold the values set above.
    ini.Flush();
    // With no path, the new values stay in memory only.
    if (path_.empty()) {
        if (error)
            *error = "The settings file has no place.";
        return false;
    }
    return platform::WriteFileAtomically(path_, stream_.Span(), error);
}

std::string GridSectionName(int grid) {
    return "vstLabel_" + std::to_string(grid);
}

bool RecentFileUsable(const std::string& path) {
    if (!FileExists(path))
        return false;
    // The removable drives are listed afresh on each call, so a card inserted since the last check
    // is seen.
    const platform::TDriveSources sources = platform::TDriveSources::FromEnvironment();
    std::vector<std::string> roots;
    for (const platform::TDriveInfo& drive : platform::ListRemovableDrives(sources))
        roots.push_back(drive.RootPath);
    // A file on a removable drive must be on FAT; any other file is usable.
    return !platform::HoldingMountPoint(path, roots) || platform::IsFatVolume(path, sources);
}

void AddRecentFile(std::vector<std::string>& recentFiles, const std::string& path) {
    const auto found =
        std::find_if(recentFiles.begin(), recentFiles.end(), [&](const std::string& p) { return SamePath(p, path); });
    // A path already first is left as it is. For example, adding "A" to ["b", "a"] gives ["A",
    // "b"], and the new spelling replaces the old one.
    if (found == recentFiles.begin() && found != recentFiles.end())
        return;
    if (found != recentFiles.end())
        recentFiles.erase(found);
    recentFiles.insert(recentFiles.begin(), path);
}

void RemoveRecentFile(std::vector<std::string>& recentFiles, const std::string& path) {
    // Every matching entry is removed, including duplicates.
    std::erase_if(recentFiles, [&](const std::string& p) { return SamePath(p, path); });
}

} // namespace nomenta
