#pragma once

#include "base/MemoryStream.h"

#include <QString>
#include <QStringList>

#include <string>

namespace nomenta {

// The texts searched for, most recent first, kept across runs in "Search.ini" in the
// data folder: section "Search", "Text_Count" and "Text_Item0" (the most recent),
// "Text_Item1", ... The texts are stored as UTF-8.
class TSearchHistory {
public:
    static constexpr int MaxCount = 25;

    // Reads the file at path; a missing or unreadable file gives an empty history. An
    // empty path never writes.
    explicit TSearchHistory(std::string path);

    // "Search.ini" in the data folder.
    static std::string DefaultPath();

    const std::string& Path() const { return path_; }
    const QStringList& Texts() const { return texts_; }

    // Puts the text first; the same text further down (in any letter case) goes, and
    // so does the oldest beyond MaxCount. An empty text changes nothing.
    void Add(const QString& text);
    // Removes the text (in any letter case); false when the history does not hold it.
    bool Remove(const QString& text);

    // Rewrites the file: the count, the texts, and the item keys of positions from the
    // count up to the last possible one deleted, so no stale text is read back. The
    // old file stays whole when the new one cannot be written; false then.
    bool Write(std::string* error = nullptr);

private:
    std::string path_;
    TMemoryStream stream_;
    QStringList texts_;
};

} // namespace nomenta
