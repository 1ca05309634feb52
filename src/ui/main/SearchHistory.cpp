/*
 * Keeps the recent search texts, newest first, with no two equal in any letter case. The
 * constructor reads them once from an INI file held in a memory stream. Add and Remove change only
 * the list in memory. Write puts the list back into that same stream and saves the stream to the
 * path.
 */
#include "ui/main/SearchHistory.h"

#include "localisation/Folders.h"
#include "localisation/MemIniStream.h"
#include "platform/Files.h"

#include <algorithm>
#include <vector>

namespace nomenta {

namespace {

constexpr const char* kSection = "Search";
constexpr const char* kCountKey = "Text_Count";

std::string ItemKey(int position) {
    return "Text_Item" + std::to_string(position);
}

} // namespace

TSearchHistory::TSearchHistory(std::string path) : path_(std::move(path)) {
    std::vector<std::uint8_t> bytes;
    if (!path_.empty() && platform::ReadWholeFile(path_, bytes))
        stream_.Assign(std::move(bytes));
    const TMemIniStream ini(&stream_);
    // The count comes from a file anyone may edit: it is held to what the history keeps.
    const int count = std::clamp(ini.GetInteger(kSection, kCountKey, 0), 0, MaxCount);
    for (int position = 0; position < count; ++position) {
        const QString text = QString::fromStdString(ini.GetString(kSection, ItemKey(position)));
        // Empty items and later case-insensitive repeats are skipped, so the list can end shorter
        // than the count. When a text appears twice, the earlier, more recent item wins.
        if (!text.isEmpty() && !texts_.contains(text, Qt::CaseInsensitive))
            texts_.append(text);
    }
}

std::string TSearchHistory::DefaultPath() {
    return IniFilePath("Orvanex Security Systems\\Touchscreen Nomenta", "Search.ini");
}

void TSearchHistory::Add(const QString& text) {
    if (text.isEmpty())
        return;
    // Removing first means adding "foo" when "Foo" is held leaves one entry, at the front, with
    // the new casing.
    Remove(text);
    texts_.prepend(text);
    while (texts_.size() > MaxCount)
        texts_.removeLast();
}

bool TSearchHistory::Remove(const QString& text) {
    // Only the first match goes. Add and the constructor never keep two equal texts, so one match
    // is all there can be.
    for (qsizetype i = 0; i < texts_.size(); ++i) {
        if (texts_.at(i).compare(text, Qt::CaseInsensitive) == 0) {
            texts_.removeAt(i);
            return true;
        }
    }
    return false;
}

bool TSearchHistory::Write(std::string* error) {
    TMemIniStream ini(&stream_);
    const int count = static_cast<int>(texts_.size());
    ini.SetInteger(kSection, kCountKey, count);
    for (int position = 0; position < count; ++position)
        ini.SetString(kSection, ItemKey(position), texts_.at(position).toStdString());
    // With 3 texts, this deletes Text_Item3 to Text_Item24.
    for (int position = count; position < MaxCount; ++position)
        ini.DeleteKey(kSection, ItemKey(position));
    ini.Flush();
    // The stream is brought up to date before this check, so the texts in memory and the stream
    // agree even when no file is written.
    if (path_.empty()) {
        if (error)
            *error = "The search history has no place.";
        return false;
    }
    return platform::WriteFileAtomically(path_, stream_.Span(), error);
}

} // namespace nomenta
