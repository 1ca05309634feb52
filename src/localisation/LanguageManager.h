#pragma once

#include "base/MemoryStream.h"
#include "localisation/LanguageFile.h"
#include "localisation/TranslatedEntry.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nomenta {

class TLocalisation;
class TMemIniStream;

// Reads language files into memory, answers the text of a number and lets the
// translator's window change and save them. A manager works with two files at once:
// the default-strings file (the English master: which texts exist, their order,
// keys, revision marks, versions and descriptions) and the translated-strings file
// (the same texts in one language with a status each), whose texts are looked up.
// For plain lookup the same file is loaded in both roles.
//
// A manager given the shared localisation state keeps it up to date: every
// information block it reads sets the interface font name and LabelCodePage, every
// one it writes the interface font name and LabelCharset. The translator's window
// may give its own manager no state.
class TLManager {
public:
    using TSavedHandler = std::function<void(TLManager& manager, const std::string& languageName)>;

    explicit TLManager(TLocalisation* state = nullptr);
    TLManager(const TLManager&) = delete;
    TLManager& operator=(const TLManager&) = delete;

    // Called after the translated-strings file was saved, with its language name.
    TSavedHandler OnSaved;

    TLInformation DefaultInfo;
    TLInformation TranslatedInfo;
    TLWideStringList DefaultTexts;
    TLWideStringList TranslatedTexts; // GetText reads these
    TLWideStringList Descriptions;
    TIntegerList TranslatedStatus;
    TIntegerList DefaultStatusList;
    std::vector<std::string> DefaultVersions;
    // The files' bytes: the working copies that the saves write without a rebuild.
    TMemoryStream DefaultStream;
    TMemoryStream TranslatedStream;
    std::string LanguagesFolder;
    TLTranslatedList Entries;
    // Where a rebuilt master writes the constant unit: the parent of the folder that
    // holds the program, where the program's sources keep their TLConstant.h.
    std::string ConstantUnitFolder;

    // Empties every list, both streams and the entries, and resets both blocks; the
    // languages folder stays.
    void Clear();
    void SetLanguagesFolder(const std::string& folder) { LanguagesFolder = folder; }

    // False when no file is there or it has no information section. Loading the
    // default-strings file empties the translated texts and statuses too, so a pair is
    // loaded default file first; a refused file leaves the lists emptied.
    bool LoadDefaultFile(const std::string& path);
    // False when no file is there, it has no information section, or memory ran out
    // reading it; a refused file leaves the translated texts, statuses and block as
    // they were. The entries stay.
    // damage (when given) says why a file was refused.
    bool LoadTranslatedFile(const std::string& path, std::string* damage = nullptr);
    // LoadDefaultFile and then LoadTranslatedFile of the same file, with one read and
    // one parse of it. False when the default side refused it.
    bool LoadDefaultAndTranslatedFile(const std::string& path, std::string* damage = nullptr);
    // Makes this a manager of the program's own texts, whose numbers are the places of
    // the master's keys (given here in the master's order). From then on a file loads
    // only when it is whole (LanguageFileDamage) and holds a text of every one of these
    // keys; a file whose keys stand in another order has its texts put into the
    // master's order by key, so that every number finds its own text. A file in the
    // master's order is taken as it is.
    void SetMasterKeys(std::vector<std::string> keys);
    // Rebuilds the entries from the loaded pair: texts and descriptions by key,
    // revision marks, versions and statuses by position.
    void BuildEntries();
    // The change handler of every built entry: clears its first pending mark.
    void EntryChanged(TLTranslated& entry);

    // Write a file back: rebuild composes it anew from the entries, otherwise the
    // in-memory bytes are written as they are. The file on disk is replaced only once
    // the new bytes are completely written; the first copy of the old file is kept
    // as its ".~lan" backup. Raise ELanguageFileError when a file cannot be written.
    // False when the default-strings file no longer exists on disk, respectively
    // when the translated-strings file has no name.
    bool SaveDefaultFile(bool rebuild);
    bool SaveTranslatedFile(bool rebuild);

    // The translated text at the number in the file's code page; when there is none,
    // or it is empty, the default in the system's code page.
    std::string GetText(int number, std::u16string_view defaultText) const;
    // The same choice as GetText, as UTF-16: the text read back from the code page
    // GetText used (so it shows what an 8-bit control would), else the default.
    std::u16string GetTextW(int number, std::u16string_view defaultText) const;
    // A non-empty default unchanged; otherwise the first translated text of the key.
    std::u16string GetTextByKey(std::string_view key, std::u16string_view defaultText) const;
    int DefaultTextCount() const { return DefaultTexts.Count(); }

private:
    // The two sides of a load, from a parsed file.
    bool ReadDefault(const TMemIniStream& store, const std::string& path, std::string* damage);
    // textsOfStore: the texts already read from this store (its default side), taken
    // instead of reading them again.
    bool ReadTranslated(const TMemIniStream& store, const std::string& path, std::string* damage,
                        const TLWideStringList* textsOfStore = nullptr);
    // For a manager of the program's texts: whether the file is whole, and its texts in
    // the master's order. Both true for any other manager.
    bool Whole(const TMemIniStream& store, std::string* damage) const;
    bool FollowMaster(TLWideStringList& texts, std::string* damage) const;
    static bool Refuse(std::string* damage, std::string why);
    // The file's bytes into the stream, at its start; false (why in damage) when the file
    // is not there or cannot be read, the stream then as it was.
    static bool LoadStream(const std::string& path, TMemoryStream& stream, std::string* damage);
    // The load's result, or a refusal when memory ran out during it.
    static bool WithinMemory(std::string* damage, const std::function<bool()>& load);

    TLocalisation* state_;
    std::optional<std::vector<std::string>> masterKeys_;
};

// The backup name of a language file: the same path with the extension ".~lan".
std::string LanguageBackupPath(const std::string& path);

} // namespace nomenta
