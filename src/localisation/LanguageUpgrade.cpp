#include "localisation/LanguageUpgrade.h"

#include "base/MemoryStream.h"
#include "base/Utf8Path.h"
#include "localisation/LanguageFile.h"
#include "localisation/LanguageManager.h"
#include "localisation/LanguageStartup.h"
#include "localisation/LanguageWriter.h"
#include "localisation/MemIniStream.h"
#include "localisation/TranslatedEntry.h"
#include "platform/Files.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <system_error>
#include <unordered_map>

namespace nomenta {

namespace fs = std::filesystem;

namespace {

using TBytes = std::vector<std::uint8_t>;

// A 64-bit FNV-1a hash of a file's bytes, as 16 hex digits: enough to tell whether a
// file is still the one that was written, which is all the record needs.
std::string HashOf(const TBytes& bytes) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (const std::uint8_t byte : bytes) {
        hash ^= byte;
        hash *= 0x100000001b3ull;
    }
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text(16, '0');
    for (int i = 15; i >= 0; --i, hash >>= 4)
        text[static_cast<std::size_t>(i)] = kDigits[hash & 0xF];
    return text;
}

// Dotted numbers compared number by number, a missing or non-numeric part counting 0.
int CompareVersions(const std::string& a, const std::string& b) {
    auto next = [](const std::string& text, std::size_t& at) {
        std::uint64_t number = 0;
        const std::size_t dot = std::min(text.find('.', at), text.size());
        std::from_chars(text.data() + at, text.data() + dot, number);
        at = dot < text.size() ? dot + 1 : text.size();
        return number;
    };
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() || j < b.size()) {
        const std::uint64_t x = next(a, i);
        const std::uint64_t y = next(b, j);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

// A language file read from its bytes.
struct TParsedLanguage {
    TLInformation Information;
    TLWideStringList Texts;
    TIntegerList Status;
};

std::optional<TParsedLanguage> Parse(const TBytes& bytes) {
    TMemoryStream stream;
    stream.Assign(bytes);
    const TMemIniStream store(&stream);
    // A damaged file is neither merged nor taken as the shipped one: left as it is, the
    // load names its damage instead of a merge hiding it.
    if (!LanguageFileDamage(store).empty())
        return std::nullopt;
    TParsedLanguage file;
    if (!ReadInformation(store, file.Information, nullptr))
        return std::nullopt;
    ReadTexts(store, file.Texts, file.Information);
    ReadStatus(store, file.Status);
    return file;
}

std::uint8_t StatusAt(const TIntegerList& list, int index) {
    return index < list.Count() ? static_cast<std::uint8_t>(std::clamp(list[index], 0, 255)) : 0;
}

// The shipped file's texts in its order, each the translator's where the user's copy
// has one for the key (with its status), else the shipped one. Texts the shipped file no
// longer has are dropped: a text's number is its position, so they would shift the rest.
TBytes Merge(const TParsedLanguage& shipped, const TParsedLanguage& user) {
    std::unordered_map<std::string, int> userPosition;
    for (int j = 0; j < user.Texts.Count(); ++j)
        userPosition.emplace(user.Texts[j].Key, j);
    TLTranslatedList entries;
    for (int i = 0; i < shipped.Texts.Count(); ++i) {
        auto entry = std::make_unique<TLTranslated>();
        entry->SetLoading(true);
        entry->Index = i;
        entry->SetKey(shipped.Texts[i].Key);
        const auto found = userPosition.find(shipped.Texts[i].Key);
        if (found != userPosition.end() && !user.Texts[found->second].Text.empty()) {
            entry->SetTranslatedText(user.Texts[found->second].Text);
            entry->SetStatus(StatusAt(user.Status, found->second));
        } else {
            entry->SetTranslatedText(shipped.Texts[i].Text);
            entry->SetStatus(StatusAt(shipped.Status, i));
        }
        entries.Add(std::move(entry));
    }
    entries.LastIndex = entries.Count() - 1;
    // The translator's name, font and code page stay; the texts are now of the shipped
    // version, written four hex digits to a character.
    TLInformation block = user.Information;
    block.TranslationVersion = shipped.Information.TranslationVersion;
    if (block.FileVersion == kEightBitFileVersion)
        block.FileVersion = shipped.Information.FileVersion == kEightBitFileVersion ? std::string("4.1.0")
                                                                                    : shipped.Information.FileVersion;
    std::string text;
    WriteInformation(text, block, nullptr);
    WriteTranslatedTexts(text, entries);
    WriteStatus(text, entries);
    return TBytes(text.begin(), text.end());
}

struct TRecordEntry {
    std::string Shipped;
    std::string Installed;
    std::string Version;
};

using TRecord = std::map<std::string, TRecordEntry>;

// Null when the folder has no record yet (it was filled before there was one).
std::optional<TRecord> ReadRecord(const std::string& path) {
    std::error_code error;
    if (!fs::exists(Utf8Path(path), error))
        return std::nullopt;
    TRecord record;
    TBytes bytes;
    if (!platform::ReadWholeFile(path, bytes, nullptr, kMaxIniFileBytes))
        return record;
    TMemoryStream stream;
    stream.Assign(std::move(bytes));
    const TMemIniStream store(&stream);
    std::vector<std::string> sections;
    store.GetSectionNames(sections);
    for (const std::string& name : sections)
        record[name] = {store.GetString(name, "Shipped"), store.GetString(name, "Installed"),
                        store.GetString(name, "Version")};
    return record;
}

bool WriteRecord(const std::string& path, const TRecord& record) {
    std::string text;
    for (const auto& [name, entry] : record)
        text += "[" + name + "]\r\nShipped=" + entry.Shipped + "\r\nInstalled=" + entry.Installed +
                "\r\nVersion=" + entry.Version + "\r\n";
    return platform::WriteFileAtomically(path, TBytes(text.begin(), text.end()));
}

bool ReadFile(const std::string& path, TBytes& bytes) {
    return platform::ReadWholeFile(path, bytes, nullptr, kMaxLanguageFileBytes);
}

} // namespace

std::vector<std::string> ShippedLanguageFiles(const std::vector<std::string>& shippedFolders) {
    for (const std::string& folder : shippedFolders) {
        std::vector<std::string> files;
        std::error_code error;
        for (fs::directory_iterator it(Utf8Path(folder), error), end; !error && it != end; it.increment(error))
            if (it->path().extension() == ".lan" && it->is_regular_file(error))
                files.push_back(Utf8Text(it->path()));
        if (!files.empty()) {
            std::sort(files.begin(), files.end());
            return files;
        }
    }
    return {};
}

std::vector<TLanguageUpgradeStep> UpgradeShippedLanguages(const std::string& languagesPath,
                                                          const std::vector<std::string>& shippedFolders) {
    std::vector<TLanguageUpgradeStep> steps;
    std::error_code error;
    if (languagesPath.empty() || !fs::is_directory(Utf8Path(languagesPath), error))
        return steps;
    const std::string recordPath = Utf8Text(Utf8Path(languagesPath) / kShippedRecordFileName);
    const std::optional<TRecord> oldRecord = ReadRecord(recordPath);
    TRecord record = oldRecord.value_or(TRecord{});
    bool recordChanged = !oldRecord;

    for (const std::string& shippedPath : ShippedLanguageFiles(shippedFolders)) {
        const std::string name = Utf8Text(Utf8Path(shippedPath).filename());
        TLanguageUpgradeStep& step = steps.emplace_back(TLanguageUpgradeStep{name});
        TBytes shippedBytes;
        if (!ReadFile(shippedPath, shippedBytes))
            continue;
        // A shipped file the record knows has been dealt with: the usual start ends here,
        // without parsing it.
        const std::string shippedHash = HashOf(shippedBytes);
        const auto known = record.find(name);
        const TRecordEntry* before = known != record.end() ? &known->second : nullptr;
        if (before && before->Shipped == shippedHash)
            continue;
        const std::optional<TParsedLanguage> shipped = Parse(shippedBytes);
        if (!shipped)
            continue;
        const TRecordEntry installedNow{shippedHash, shippedHash, shipped->Information.TranslationVersion};

        const std::string userPath = Utf8Text(Utf8Path(languagesPath) / Utf8Path(name));
        if (!fs::exists(Utf8Path(userPath), error)) {
            // New in this version when the record does not know it; otherwise (or without
            // a record) the user removed it, which the record keeps, with no file written.
            if (oldRecord && !before) {
                if (platform::WriteFileAtomically(userPath, shippedBytes)) {
                    record[name] = installedNow;
                    step.Action = TLanguageUpgrade::Added;
                }
            } else {
                record[name] = {shippedHash, std::string(), installedNow.Version};
                recordChanged = true;
            }
            continue;
        }
        TBytes userBytes;
        if (!ReadFile(userPath, userBytes))
            continue;
        const std::string userHash = HashOf(userBytes);
        if (userHash == shippedHash) {
            record[name] = installedNow;
            step.Action = TLanguageUpgrade::Recorded;
            continue;
        }
        const std::optional<TParsedLanguage> user = Parse(userBytes);
        // The version last brought in; a folder without a record has only the file's own.
        const std::string versionBefore =
            before ? before->Version : (user ? user->Information.TranslationVersion : std::string());
        if (CompareVersions(shipped->Information.TranslationVersion, versionBefore) < 0)
            continue;
        const bool edited = !before || before->Installed != userHash;

        if (name == kEnglishLanguageFile || !edited) {
            // The master fixes which texts exist and their numbers: it is taken whole.
            if (edited && !platform::WriteFileAtomically(LanguageBackupPath(userPath), userBytes))
                continue;
            if (!platform::WriteFileAtomically(userPath, shippedBytes))
                continue;
            record[name] = installedNow;
            step.Action = edited ? TLanguageUpgrade::BackedUp : TLanguageUpgrade::Replaced;
            continue;
        }
        if (!user)
            continue;
        const TBytes merged = Merge(*shipped, *user);
        if (!platform::WriteFileAtomically(userPath, merged))
            continue;
        record[name] = {shippedHash, HashOf(merged), shipped->Information.TranslationVersion};
        step.Action = TLanguageUpgrade::Merged;
    }

    recordChanged = recordChanged || std::any_of(steps.begin(), steps.end(), [](const TLanguageUpgradeStep& step) {
                        return step.Action != TLanguageUpgrade::None;
                    });
    if (recordChanged && !steps.empty())
        WriteRecord(recordPath, record);
    return steps;
}

} // namespace nomenta
