/*
 * Loads a master ("default") language file and a translated one, checks them, builds the editable
 * entries and saves the files back. Each load reads the whole file into a stream and parses it
 * with TMemIniStream. A translated file changes nothing until its checks pass, while ReadDefault
 * empties the lists before it checks. The FileName of each information block is the target of the
 * later save. BuildEntries reads the key names again from DefaultStream, so it belongs after a
 * master has loaded. A save writes the stream's bytes as they were loaded, or, when rebuilding,
 * new text made from Entries.
 */
#include "localisation/LanguageManager.h"

#include "base/NotEnoughMemory.h"
#include "base/Utf8Path.h"
#include "localisation/CodePages.h"
#include "localisation/LanguageWriter.h"
#include "localisation/Localisation.h"
#include "localisation/MemIniStream.h"
#include "platform/Files.h"
#include "platform/Folders.h"

#include <filesystem>
#include <new>
#include <system_error>
#include <unordered_map>

namespace nomenta {

namespace {

bool FileExists(const std::string& path) {
    std::error_code error;
    // An empty path, a directory or an error all count as no file.
    return !path.empty() && std::filesystem::is_regular_file(Utf8Path(path), error);
}

bool LoadBytes(const std::string& path, TMemoryStream& stream, std::string* error = nullptr) {
    std::vector<std::uint8_t> bytes;
    // The size cap keeps a huge file from being read whole, and the reader's reason fills the
    // caller's damage text.
    if (!platform::ReadWholeFile(path, bytes, error, kMaxLanguageFileBytes))
        return false;
    stream.Assign(std::move(bytes));
    return true;
}

// Keeps the first copy of a file under its backup name. The file itself stays where
// it is until its replacement is completely written, so a failed save leaves both
// the file and its backup. An existing backup is kept: it holds the oldest copy.
void KeepBackup(const std::string& path) {
    const std::string backup = LanguageBackupPath(path);
    std::error_code error;
    // An error while looking for the backup counts as present, so nothing is attempted when the
    // answer cannot be known.
    if (std::filesystem::exists(Utf8Path(backup), error) || error)
        return;
    // A linked language file is saved through the link into the file it names, so
    // the backup must hold that file, not a second link that would follow it.
    std::filesystem::path source = std::filesystem::canonical(Utf8Path(path), error);
    if (error)
        source = Utf8Path(path);
    // The backup becomes a second name for the same file data, so no bytes are copied.
    std::filesystem::create_hard_link(source, Utf8Path(backup), error);
    if (!error)
        return;
    // File systems without hard links (FAT) get a copy, written whole or not at all.
    std::vector<std::uint8_t> bytes;
    // A failed read or write here leaves no backup and raises nothing, and the save goes on.
    if (platform::ReadWholeFile(path, bytes, nullptr, kMaxLanguageFileBytes))
        platform::WriteFileAtomically(backup, bytes);
}

void WriteLanguageFile(const std::string& path, const TMemoryStream& stream) {
    std::string error;
    // The exception names the path and the platform's reason, and both save methods let it pass to
    // their callers.
    if (!platform::WriteFileAtomically(path, stream.Span(), &error))
        throw ELanguageFileError("Cannot write the language file " + path + ": " + error);
}

void PutText(TMemoryStream& stream, const std::string& text) {
    // The text's bytes go in unchanged; the stream's old contents are replaced.
    stream.Assign(std::vector<std::uint8_t>(text.begin(), text.end()));
}

std::string DefaultConstantUnitFolder() {
    // The parent of the program's folder, taken from the path alone.
    return Utf8Text(Utf8Path(platform::ProgramFolder()).parent_path());
}

} // namespace

std::string LanguageBackupPath(const std::string& path) {
    // "data/de.lan" becomes "data/de.~lan"; a name without an extension gets ".~lan" appended.
    return Utf8Text(Utf8Path(path).replace_extension(".~lan"));
}

TLManager::TLManager(TLocalisation* state) : ConstantUnitFolder(DefaultConstantUnitFolder()), state_(state) {
    // Clear resets both blocks, so a new manager's UpdateDateTime values are the time of its
    // construction.
    Clear();
}

// The master keys, ConstantUnitFolder and OnSaved are kept.
void TLManager::Clear() {
    DefaultTexts.Clear();
    TranslatedTexts.Clear();
    Descriptions.Clear();
    TranslatedStatus.Clear();
    DefaultStatusList.Clear();
    DefaultVersions.clear();
    DefaultStream.Clear();
    TranslatedStream.Clear();
    Entries.Clear();
    DefaultInfo.Reset();
    TranslatedInfo.Reset();
}

bool TLManager::LoadDefaultFile(const std::string& path) {
    // The null damage pointer means a refused master gives false with no reason.
    return WithinMemory(nullptr, [&] {
        if (!LoadStream(path, DefaultStream, nullptr))
            return false;
        const TMemIniStream store(&DefaultStream);
        return ReadDefault(store, path, nullptr);
    });
}

bool TLManager::LoadTranslatedFile(const std::string& path, std::string* damage) {
    return WithinMemory(damage, [&] {
        if (!LoadStream(path, TranslatedStream, damage))
            return false;
        const TMemIniStream store(&TranslatedStream);
        return ReadTranslated(store, path, damage);
    });
}

bool TLManager::LoadDefaultAndTranslatedFile(const std::string& path, std::string* damage) {
    return WithinMemory(damage, [&] {
        if (!LoadStream(path, DefaultStream, damage))
            return false;
        // One read and one parse serve both sides: the start loads each language file so.
        const TMemIniStream store(&DefaultStream);
        if (!ReadDefault(store, path, damage))
            return false;
        // The translated side gets its own copy of the bytes, so each save writes its own stream.
        TranslatedStream.Assign(DefaultStream.Bytes());
        TranslatedStream.SetPosition(0);
        // Its result can be ignored: it could refuse only for a file that is not whole or has no
        // information block, and ReadDefault has already passed both checks on this same store.
        // The texts are passed in as already ordered, so they are neither decoded nor reordered
        // again.
        ReadTranslated(store, path, nullptr, &DefaultTexts);
        return true;
    });
}

bool TLManager::LoadStream(const std::string& path, TMemoryStream& stream, std::string* damage) {
    if (!FileExists(path))
        return Refuse(damage, "there is no such file");
    // The stream is replaced before any check, even when the file is later refused.
    if (!LoadBytes(path, stream, damage))
        return false;
    stream.SetPosition(0);
    return true;
}

bool TLManager::WithinMemory(std::string* damage, const std::function<bool()>& load) {
    try {
        // Only std::bad_alloc is caught; a std::out_of_range from a ranged integer list still
        // leaves the method.
        return load();
    } catch (const std::bad_alloc&) {
        // A load that ran out of memory is a refused file, not the end of the program.
        return Refuse(damage, std::string(kNotEnoughMemory));
    }
}

void TLManager::SetMasterKeys(std::vector<std::string> keys) {
    // Once keys are set, every load checks the file and reorders its texts. An empty list still
    // turns the checks on, and every text order then counts as in order.
    masterKeys_ = std::move(keys);
}

// Always false, so callers can write "return Refuse(...)".
bool TLManager::Refuse(std::string* damage, std::string why) {
    if (damage)
        *damage = std::move(why);
    return false;
}

bool TLManager::Whole(const TMemIniStream& store, std::string* damage) const {
    // Without master keys, even a file lacking "Code Page" or "<<Translated Text>>" loads.
    if (!masterKeys_)
        return true;
    std::string why = LanguageFileDamage(store);
    return why.empty() || Refuse(damage, std::move(why));
}

bool TLManager::FollowMaster(TLWideStringList& texts, std::string* damage) const {
    if (!masterKeys_)
        return true;
    const std::vector<std::string>& keys = *masterKeys_;
    // When the first texts match the master key for key, the texts are kept as they are, including
    // any extra ones after them.
    bool inOrder = static_cast<std::size_t>(texts.Count()) >= keys.size();
    for (std::size_t i = 0; inOrder && i < keys.size(); ++i)
        inOrder = texts[static_cast<int>(i)].Key == keys[i];
    if (inOrder)
        return true;
    // Texts are numbered by their place in the master. A file whose keys stand
    // elsewhere (a line lost, added or moved) gives each number the text of its key,
    // where a lookup by place would give every later number its neighbour's text.
    std::unordered_map<std::string_view, int> firstOfKey;
    for (int i = 0; i < texts.Count(); ++i)
        firstOfKey.emplace(texts[i].Key, i);
    TLWideStringList ordered;
    for (const std::string& key : keys) {
        const auto found = firstOfKey.find(key);
        if (found == firstOfKey.end())
            return Refuse(damage, "it has no text \"" + key + "\" of the master");
        ordered.Add(key, texts[found->second].Text);
    }
    texts = std::move(ordered);
    return true;
}

bool TLManager::ReadDefault(const TMemIniStream& store, const std::string& path, std::string* damage) {
    // These are emptied before the checks, so a refused master leaves them empty while DefaultInfo
    // keeps its previous values.
    Entries.Clear();
    DefaultTexts.Clear();
    TranslatedTexts.Clear();
    TranslatedStatus.Clear();
    DefaultStatusList.Clear();
    DefaultVersions.clear();
    Descriptions.Clear();
    if (!Whole(store, damage))
        return false;
    // The block starts from the current DefaultInfo, so a key missing from this file keeps the
    // value of the last master, not the Reset value.
    TLInformation info = DefaultInfo;
    if (!ReadInformation(store, info, nullptr))
        return Refuse(damage, "it has no information block");
    TLWideStringList texts;
    ReadTexts(store, texts, info);
    if (!FollowMaster(texts, damage))
        return false;
    DefaultInfo = std::move(info);
    if (state_)
        state_->InformationRead(DefaultInfo);
    DefaultTexts = std::move(texts);
    ReadDefaultStatus(store, DefaultStatusList);
    ReadDefaultVersions(store, DefaultVersions);
    ReadDescriptions(store, Descriptions);
    // Set last, and it becomes the target of SaveDefaultFile.
    DefaultInfo.FileName = path;
    return true;
}

bool TLManager::ReadTranslated(const TMemIniStream& store, const std::string& path, std::string* damage,
                               const TLWideStringList* textsOfStore) {
    if (!Whole(store, damage))
        return false;
    // Nothing is taken from a refused file: its block, texts and statuses all wait for
    // the checks.
    TLInformation info = TranslatedInfo;
    if (!ReadInformation(store, info, nullptr))
        return Refuse(damage, "it has no information block");
    TLWideStringList texts;
    if (textsOfStore) {
        texts = *textsOfStore;
    } else {
        ReadTexts(store, texts, info);
        if (!FollowMaster(texts, damage))
            return false;
    }
    TranslatedInfo = std::move(info);
    if (state_)
        state_->InformationRead(TranslatedInfo);
    TranslatedTexts = std::move(texts);
    ReadStatus(store, TranslatedStatus);
    // This path is the target of SaveTranslatedFile.
    TranslatedInfo.FileName = path;
    return true;
}

void TLManager::BuildEntries() {
    DefaultStream.SetPosition(0);
    const TMemIniStream store(&DefaultStream);
    std::vector<std::string> keys;
    store.GetKeyNames(LanguageSection::TranslatedText, keys);
    Entries.Clear();
    // Statuses and versions are taken by line position, while texts and descriptions are found by
    // key.
    for (std::size_t position = 0; position < keys.size(); ++position) {
        const int i = static_cast<int>(position);
        const std::string& key = keys[position];
        auto entry = std::make_unique<TLTranslated>();
        // Every setter runs between SetLoading(true) and SetLoading(false), and OnChange is
        // attached only after them.
        entry->SetLoading(true);
        entry->SetKey(key);
        entry->Index = i;
        // A key with no master text gets no default text, default status or default version.
        if (const TLWideString* text = DefaultTexts.FindByKey(key)) {
            entry->SetDefaultText(text->Text);
            if (i < DefaultStatusList.Count()) {
                // A revision mark of 4 is not carried into the translator's window.
                const auto mark = static_cast<std::uint8_t>(DefaultStatusList[i]);
                // The status is cut to its low byte first, so a stored 260 becomes 4 and is then
                // shown as 0.
                entry->SetDefaultStatus(mark == 4 ? 0 : mark);
            }
            // When the versions list is shorter than the keys, the master's TranslationVersion
            // fills in.
            entry->SetDefaultVersion(position < DefaultVersions.size() ? DefaultVersions[position]
                                                                       : DefaultInfo.TranslationVersion);
        }
        if (const TLWideString* text = TranslatedTexts.FindByKey(key)) {
            entry->SetTranslatedText(text->Text);
            if (i < TranslatedStatus.Count())
                entry->SetStatus(static_cast<std::uint8_t>(TranslatedStatus[i]));
        }
        if (const TLWideString* description = Descriptions.FindByKey(key))
            entry->SetDescription(WideToCodePage(description->Text, 0));
        entry->OnChange = [this](TLTranslated& changed) { EntryChanged(changed); };
        entry->SetLoading(false);
        Entries.Add(std::move(entry));
    }
    // It is -1 when the master has no keys.
    Entries.LastIndex = static_cast<int>(keys.size()) - 1;
}

void TLManager::EntryChanged(TLTranslated& entry) {
    // One mark per commit: the translator's window commits once per edit.
    for (TLChangeMark mark :
         {TLChangeMark::KeyChanged, TLChangeMark::DescriptionChanged, TLChangeMark::TranslatedTextChanged,
          TLChangeMark::DefaultTextChanged, TLChangeMark::StatusChanged}) {
        // Only the first mark set, in this order, is cleared: with KeyChanged and StatusChanged
        // both set, StatusChanged stays for the next commit.
        if (entry.ChangeMarks().Has(mark)) {
            entry.ChangeMarks().Exclude(mark);
            return;
        }
    }
}

bool TLManager::SaveDefaultFile(bool rebuild) {
    const std::string path = DefaultInfo.FileName;
    // A master whose file has gone is not written; the save gives false.
    if (!FileExists(path))
        return false;
    KeepBackup(path);
    // A master without versions predates them and gets them written in.
    if (Entries.Count() > 0 && Entries[0].DefaultVersion().empty())
        rebuild = true;
    if (!rebuild) {
        // Without a rebuild, the bytes as they were loaded are written, so edits to the entries
        // are not included.
        WriteLanguageFile(path, DefaultStream);
        DefaultStream.SetPosition(0);
        return true;
    }
    DefaultStream.Clear();
    std::string text;
    WriteInformation(text, DefaultInfo, state_);
    WriteDefaultTexts(text, Entries);
    WriteDefaultStatus(text, Entries);
    WriteDefaultVersions(text, Entries, DefaultInfo);
    WriteDescriptions(text, Entries);
    PutText(DefaultStream, text);
    WriteLanguageFile(path, DefaultStream);
    DefaultStream.SetPosition(0);
    // The constant unit is written only on a rebuild, after the language file.
    WriteConstantUnit(Entries, ConstantUnitFolder);
    return true;
}

bool TLManager::SaveTranslatedFile(bool rebuild) {
    const std::string path = TranslatedInfo.FileName;
    // A new file gets no backup, since there is nothing to keep.
    if (FileExists(path))
        KeepBackup(path);
    if (path.empty())
        return false;
    if (rebuild) {
        std::string text;
        WriteInformation(text, TranslatedInfo, state_);
        WriteTranslatedTexts(text, Entries);
        WriteStatus(text, Entries);
        PutText(TranslatedStream, text);
    }
    WriteLanguageFile(path, TranslatedStream);
    TranslatedStream.SetPosition(0);
    // OnSaved runs only after the file has been written, and gets the translation's language name.
    if (OnSaved)
        OnSaved(*this, TranslatedInfo.LanguageName);
    return true;
}

std::string TLManager::GetText(int number, std::u16string_view defaultText) const {
    // The number is a place in TranslatedTexts, which FollowMaster ordered by the master when
    // master keys are set. A number without a text gives empty here, and the default is converted
    // with code page 0.
    std::string text = WideToCodePage(TranslatedTexts.TextAt(number), TranslatedInfo.CodePage);
    if (text.empty())
        return WideToCodePage(defaultText, 0);
    return text;
}

std::u16string TLManager::GetTextW(int number, std::u16string_view defaultText) const {
    // A translation is returned only after passing through its block's code page and back to
    // UTF-16.
    const std::string text = WideToCodePage(TranslatedTexts.TextAt(number), TranslatedInfo.CodePage);
    if (text.empty())
        return std::u16string(defaultText);
    return CodePageToWide(text, TranslatedInfo.CodePage);
}

std::u16string TLManager::GetTextByKey(std::string_view key, std::u16string_view defaultText) const {
    if (!defaultText.empty())
        return std::u16string(defaultText);
    return TranslatedTexts.TextByKey(key);
}

} // namespace nomenta
