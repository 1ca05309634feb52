#pragma once

#include <string>
#include <vector>

namespace nomenta {

// The language files shipped with the program: the ".lan" files of the first of the
// folders that holds any, in name order. Empty when none does.
std::vector<std::string> ShippedLanguageFiles(const std::vector<std::string>& shippedFolders);

// The file in the languages folder that records, per shipped language file, what was
// last brought into the folder: a hash of the shipped file, a hash of the file as it was
// written into the folder, and the shipped file's "Translation Version".
inline constexpr const char* kShippedRecordFileName = "Shipped.ini";

// What the upgrade did to one language file of the user's languages folder.
enum class TLanguageUpgrade {
    None,     // already up to date, or left as it is
    Added,    // a language new in this version was copied in
    Replaced, // the user's copy, unedited since it was installed, became the shipped file
    Merged,   // a translator's edited copy kept its texts and received the ones it lacked
    BackedUp, // the master was replaced; the user's edited copy was kept as its ".~lan" backup
    Recorded, // the copy was the shipped file already: only the record was written
};

struct TLanguageUpgradeStep {
    std::string FileName;
    TLanguageUpgrade Action = TLanguageUpgrade::None;
};

// Brings the user's languages folder up to the shipped language files after the program
// was upgraded. A shipped file counts as newer when it differs from the one last brought
// in and its "Translation Version" is not lower (an older program never undoes a newer
// one). Then the master ("ENU_Orvanex.lan", which fixes the texts and their numbers)
// becomes the shipped one, the user's copy kept as its backup when it had been edited;
// a translation that nobody edited since it was installed becomes the shipped one; an
// edited translation keeps the translator's texts and statuses, takes the shipped file's
// texts in the shipped order and adds the texts it lacks. A language that this version
// adds is copied in; a file that the user removed stays removed. A folder written before
// the record existed counts every file that differs from the shipped one as edited.
// Every file is replaced whole or not at all; a file that cannot be read is left alone.
std::vector<TLanguageUpgradeStep> UpgradeShippedLanguages(const std::string& languagesPath,
                                                          const std::vector<std::string>& shippedFolders);

} // namespace nomenta
