#pragma once

#include "base/MemoryStream.h"
#include "localisation/MemIniStream.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace nomenta {

// The main window has nine label grids; their settings sections are named after them.
inline constexpr int kMainGridCount = 9;
// Recent files kept in the settings file; the list in memory has no limit.
inline constexpr int kStoredRecentFiles = 8;
inline constexpr int kDefaultGridFontSize = 12;

// The main window's place as the settings file holds it.
struct TWindowPlace {
    // False when the file has no "MainForm" section: the window then starts maximised.
    bool Stored = false;
    int Left = 0;
    int Top = 0;
    int Width = 800;
    int Height = 600;
    // 0 normal, 1 minimised, 2 maximised.
    int State = 0;
};

// The focused cell of one grid: the label's number and the column, -1 when none.
struct TGridFocus {
    int Number = -1;
    int Column = -1;
};

// Everything a full write stores, gathered from the window.
struct TMainSettingsSnapshot {
    std::string LastFolder;
    std::string CurrentFileName;
    int FontSize = kDefaultGridFontSize;
    TWindowPlace Window;
    int TabIndex = 0;
    // A grid without a focused row writes nothing.
    std::array<std::optional<TGridFocus>, kMainGridCount> Grids;
    std::vector<std::string> RecentFiles;
};

// Whether a recent file is still worth offering.
using TRecentFileCheck = std::function<bool(const std::string& path)>;

// The user settings of the main window, kept in an ini file shared by every user of the
// machine. The whole file is read once when the store is made; reads and writes then go
// to the copy in memory, and only WriteAll rewrites the file, as a whole.
class TMainSettings {
public:
    // Reads the file at path; a missing or unreadable file gives an empty store, which
    // answers every key with its default. An empty path never writes.
    explicit TMainSettings(std::string path);
    TMainSettings(const TMainSettings&) = delete;
    TMainSettings& operator=(const TMainSettings&) = delete;
    ~TMainSettings();

    // The settings file of a program file name: "nomenta" gives "nomenta.ini" in the data folder.
    static std::string DefaultPath(const std::string& programName);

    const std::string& Path() const { return path_; }

    // "QZ File"/"Path": the folder of the last label file.
    std::string LastFolder() const;
    // "Font"/"Size": the grid font size in points.
    int FontSize() const;
    TWindowPlace WindowPlace() const;
    // The recent files in key order: empty values skipped, each kept only when usable
    // says so. Duplicates stay.
    std::vector<std::string> RecentFiles(const TRecentFileCheck& usable) const;
    // "pgCtrlMain"/"TabIndex".
    int TabIndex() const;
    // The stored focus of grid 1 to 9 ("vstLabel_1" to "vstLabel_9").
    TGridFocus GridFocus(int grid) const;

    // The page Getting Started opens on: 0 Recommended, 1 Recent.
    int StartOption() const;
    // Into memory only; it reaches the file with the next full write.
    void StoreStartOption(int option);

    // Writes every setting into memory in the fixed order, then rewrites the file. The
    // old file stays whole when the new one cannot be written; false then, with error.
    bool WriteAll(const TMainSettingsSnapshot& settings, std::string* error = nullptr);

    TMemIniStream& Ini() { return *ini_; }

private:
    std::string path_;
    TMemoryStream stream_;
    std::unique_ptr<TMemIniStream> ini_;
};

// The section name of grid 1 to 9.
std::string GridSectionName(int grid);

// A recent file is usable when it exists; on a removable drive also only when the drive
// is FAT-formatted, since the touchscreen's cards are and no other medium is expected there.
bool RecentFileUsable(const std::string& path);

// Puts the path first: inserted when missing, moved up when further down; paths
// compare without regard to letter case.
void AddRecentFile(std::vector<std::string>& recentFiles, const std::string& path);
// Takes a path (in any letter case) out of the recent files.
void RemoveRecentFile(std::vector<std::string>& recentFiles, const std::string& path);

} // namespace nomenta
