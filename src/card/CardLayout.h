#pragma once

#include <cstdint>
#include <string>

namespace nomenta {

// What the touchscreen says about itself in its "info.ini".
struct TCardInfo {
    std::int32_t Language = 0; // touchscreen language code; 0 when absent
    std::int32_t Family = 0;   // the panel family of Product: 0 KAV, 1 DL/NX, 2 none
    std::int32_t Product = 0;  // 3, 5, 7 or 9; 0 for any other value

    friend bool operator==(const TCardInfo&, const TCardInfo&) = default;
};

// The names the touchscreen and this system agree on, inside the model folder.
inline constexpr const char* kCardInfoFileName = "info.ini";
inline constexpr const char* kCardLabelFolderName = "Label";
inline constexpr const char* kCardLabelInfoFileName = "label.ini";

// The model folder of the card whose drive root is root: "QZ80" when the card has it,
// else "QZ60" when it has that, else "QZ80". Ends in a separator. A trailing separator
// on root is allowed.
std::string CardModelFolder(const std::string& root);

// The path of name inside folder (which may end in a separator). The card's own files
// are written in whatever letter case the touchscreen chose, and FAT does not tell case
// apart, so an entry that differs only in case is the one meant; without one the name
// is used as it stands.
std::string CardEntryPath(const std::string& folder, const std::string& name);

// The label folder of a model folder (ends in a separator).
std::string CardLabelFolder(const std::string& modelFolder);

// Reads the card information from the "info.ini" at path. All three fields are 0
// first; returns whether the file exists. A file that exists but cannot be read
// counts as one without values.
bool ReadCardInfo(const std::string& path, TCardInfo& info);

} // namespace nomenta
