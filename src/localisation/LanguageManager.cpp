#include "localisation/LanguageManager.h"

#include "base/Utf8Path.h"
#include "localisation/CodePages.h"
#include "localisation/LanguageWriter.h"
#include "localisation/MemIniStream.h"
#include "platform/Files.h"
#include "platform/Folders.h"

#include <filesystem>
#include <system_error>

namespace nomenta {

namespace {

bool FileExists(const std::string& path) {
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(Utf8Path(path), error);
}

bool LoadBytes(const std::string& path, TMemoryStream& stream) {
    std::vector<std::uint8_t> bytes;
    if (!platform::ReadWholeFile(path, bytes, nullptr, kMaxLanguageFileBytes))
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
    if (std::filesystem::exists(Utf8Path(backup), error) || error)
        return;
    // A linked language file is saved through the link into the file it names, so
    // the backup must hold that file, not a second link that would follow it.
    std::filesystem::path source = std::filesystem::canonical(Utf8Path(path), error);
    if (error)
        source = Utf8Path(path);
    std::filesystem::create_hard_link(source, Utf8Path(backup), error);
    if (!error)
        return;
    // File systems without hard links (FAT) get a copy, written whole or not at all.
    std::vector<std::uint8_t> bytes;
    if (platform::ReadWholeFile(path, bytes, nullptr, kMaxLanguageFileBytes))
        platform::WriteFileAtomically(backup, bytes);
}

void WriteLanguageFile(const std::string& path, const TMemoryStream& stream) {
    std::string error;
    if (!platform::WriteFileAtomically(path, stream.Span(), &error))
        throw ELanguageFileError("Cannot write the language file " + path + ": " + error);
}

void PutText(TMemoryStream& stream, const std::string& text) {
    stream.Assign(std::vector<std::uint8_t>(text.begin(), text.end()));
}

std::string DefaultConstantUnitFolder() {
    return Utf8Text(Utf8Path(platform::ProgramFolder()).parent_path());
}

} // namespace

std::string LanguageBackupPath(const std::string& path) {
    return Utf8Text(Utf8Path(path).replace_extension(".~lan"));
}

TLManager::TLManager(TLocalisation* state) : ConstantUnitFolder(DefaultConstantUnitFolder()), state_(state) {
    Clear();
}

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
    if (!FileExists(path) || !LoadBytes(path, DefaultStream))
        return false;
    DefaultStream.SetPosition(0);
    const TMemIniStream store(&DefaultStream);
    return ReadDefault(store, path);
}

bool TLManager::LoadTranslatedFile(const std::string& path) {
    if (!FileExists(path))
        return false;
    TranslatedStream.Clear();
    if (!LoadBytes(path, TranslatedStream))
        return false;
    TranslatedStream.SetPosition(0);
    const TMemIniStream store(&TranslatedStream);
    return ReadTranslated(store, path);
}

bool TLManager::LoadDefaultAndTranslatedFile(const std::string& path) {
    if (!FileExists(path) || !LoadBytes(path, DefaultStream))
        return false;
    DefaultStream.SetPosition(0);
    // One read and one parse serve both sides: the start loads each language file so.
    const TMemIniStream store(&DefaultStream);
    if (!ReadDefault(store, path))
        return false;
    TranslatedStream.Assign(DefaultStream.Bytes());
    TranslatedStream.SetPosition(0);
    ReadTranslated(store, path);
    return true;
}

bool TLManager::ReadDefault(const TMemIniStream& store, const std::string& path) {
    Entries.Clear();
    DefaultTexts.Clear();
    TranslatedTexts.Clear();
    TranslatedStatus.Clear();
    DefaultStatusList.Clear();
    DefaultVersions.clear();
    Descriptions.Clear();
    if (!ReadInformation(store, DefaultInfo, state_))
        return false;
    ReadTexts(store, DefaultTexts, DefaultInfo);
    ReadDefaultStatus(store, DefaultStatusList);
    ReadDefaultVersions(store, DefaultVersions);
    ReadDescriptions(store, Descriptions);
    DefaultInfo.FileName = path;
    return true;
}

bool TLManager::ReadTranslated(const TMemIniStream& store, const std::string& path) {
    if (!ReadInformation(store, TranslatedInfo, state_))
        return false;
    ReadTexts(store, TranslatedTexts, TranslatedInfo);
    ReadStatus(store, TranslatedStatus);
    TranslatedInfo.FileName = path;
    return true;
}

void TLManager::BuildEntries() {
    DefaultStream.SetPosition(0);
    const TMemIniStream store(&DefaultStream);
    std::vector<std::string> keys;
    store.GetKeyNames(LanguageSection::TranslatedText, keys);
    Entries.Clear();
    for (std::size_t position = 0; position < keys.size(); ++position) {
        const int i = static_cast<int>(position);
        const std::string& key = keys[position];
        auto entry = std::make_unique<TLTranslated>();
        entry->SetLoading(true);
        entry->SetKey(key);
        entry->Index = i;
        if (const TLWideString* text = DefaultTexts.FindByKey(key)) {
            entry->SetDefaultText(text->Text);
            if (i < DefaultStatusList.Count()) {
                // A revision mark of 4 is not carried into the translator's window.
                const auto mark = static_cast<std::uint8_t>(DefaultStatusList[i]);
                entry->SetDefaultStatus(mark == 4 ? 0 : mark);
            }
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
    Entries.LastIndex = static_cast<int>(keys.size()) - 1;
}

void TLManager::EntryChanged(TLTranslated& entry) {
    // One mark per commit: the translator's window commits once per edit.
    for (TLChangeMark mark :
         {TLChangeMark::KeyChanged, TLChangeMark::DescriptionChanged, TLChangeMark::TranslatedTextChanged,
          TLChangeMark::DefaultTextChanged, TLChangeMark::StatusChanged}) {
        if (entry.ChangeMarks().Has(mark)) {
            entry.ChangeMarks().Exclude(mark);
            return;
        }
    }
}

bool TLManager::SaveDefaultFile(bool rebuild) {
    const std::string path = DefaultInfo.FileName;
    if (!FileExists(path))
        return false;
    KeepBackup(path);
    // A master without versions predates them and gets them written in.
    if (Entries.Count() > 0 && Entries[0].DefaultVersion().empty())
        rebuild = true;
    if (!rebuild) {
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
    WriteConstantUnit(Entries, ConstantUnitFolder);
    return true;
}

bool TLManager::SaveTranslatedFile(bool rebuild) {
    const std::string path = TranslatedInfo.FileName;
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
    if (OnSaved)
        OnSaved(*this, TranslatedInfo.LanguageName);
    return true;
}

std::string TLManager::GetText(int number, std::u16string_view defaultText) const {
    std::string text = WideToCodePage(TranslatedTexts.TextAt(number), TranslatedInfo.CodePage);
    if (text.empty())
        return WideToCodePage(defaultText, 0);
    return text;
}

std::u16string TLManager::GetTextW(int number, std::u16string_view defaultText) const {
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
