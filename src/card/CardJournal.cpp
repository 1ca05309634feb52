/*
 * Writes, parses and replays the journal of a card update. CardJournalBytes produces
 * CRLF-separated text: a header line, a GUID line, one "FILE=size,crc,name" line per file, and a
 * final "END=" line carrying the CRC-32 of everything before it. ParseCardJournal checks that CRC
 * before anything else, then reads the lines back and refuses any name that IsCardJournalName
 * rejects. FinishCardJournal checks every named file against its recorded size and CRC through the
 * TCardCalls hooks. Only when each file is either waiting as its temporary or already in place
 * does it rename, sync the folders and remove the journal.
 */
#include "card/CardJournal.h"

#include "base/Utf8Path.h"
#include "card/CardLayout.h"
#include "card/CardUpdate.h"
#include "document/MTDataFile.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <set>
#include <string_view>

namespace nomenta {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kHeaderLine = "Touchscreen Nomenta card update";
constexpr std::string_view kLineEnd = "\r\n";
// A journal names a few dozen files; anything larger is no journal of this system.
constexpr std::size_t kMaxJournalBytes = std::size_t{1} << 20;

// Each entry is its index shifted right eight times, with the polynomial XORed in whenever a 1 bit
// drops out; constexpr builds the table at compile time.
constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t value = i;
        for (int bit = 0; bit < 8; ++bit)
            value = (value & 1) ? 0xEDB88320u ^ (value >> 1) : value >> 1;
        table[i] = value;
    }
    return table;
}
constexpr std::array<std::uint32_t, 256> kCrcTable = MakeCrcTable();

// std::tolower gets unsigned char values, because passing a negative char (a byte above 0x7F) to
// it is undefined.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

bool EndsWithIgnoringCase(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && EqualsIgnoringCase(text.substr(text.size() - end.size()), end);
}

// One level of a journal name: a plain file or folder name.
bool IsPlainName(std::string_view part) {
    // Refuses ".", "..", control characters, backslash, colon and slash, so a part can neither
    // climb out of its folder, name a drive, nor hide a further level.
    if (part.empty() || part == "." || part == "..")
        return false;
    return std::none_of(part.begin(), part.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20 || c == '\\' || c == ':' || c == '/';
    });
}

// Always eight uppercase digits with leading zeros: 0x1A2B becomes "00001A2B", the fixed width
// that ParseFileLine and ParseCardJournal expect.
std::string Hex8(std::uint32_t value) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text(8, '0');
    for (int i = 7; i >= 0; --i, value >>= 4)
        text[static_cast<std::size_t>(i)] = kDigits[value & 0xF];
    return text;
}

template <typename T>
bool ParseNumber(std::string_view text, T& value, int base) {
    if (text.empty())
        return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    return error == std::errc() && end == text.data() + text.size();
}

// The line starting at position (without its line end); false when no line end follows.
bool NextLine(std::string_view text, std::size_t& position, std::string_view& line) {
    // A trailing piece without CRLF is not a line, so a body cut off mid-line fails to parse.
    const std::size_t end = text.find(kLineEnd, position);
    if (end == std::string_view::npos)
        return false;
    line = text.substr(position, end - position);
    position = end + kLineEnd.size();
    return true;
}

// "FILE=4096,00001A2B,Label/AL01.UBL" gives Size 4096, Crc 0x1A2B and that name. The name is
// everything after the second comma, so it may itself contain commas.
std::optional<TCardJournalFile> ParseFileLine(std::string_view line) {
    constexpr std::string_view kKey = "FILE=";
    if (!line.starts_with(kKey))
        return std::nullopt;
    line.remove_prefix(kKey.size());
    const std::size_t sizeEnd = line.find(',');
    const std::size_t crcEnd = sizeEnd == std::string_view::npos ? sizeEnd : line.find(',', sizeEnd + 1);
    TCardJournalFile file;
    // crcEnd - sizeEnd == 9 means exactly eight characters between the two commas, all of which
    // must be hex digits.
    if (crcEnd == std::string_view::npos || !ParseNumber(line.substr(0, sizeEnd), file.Size, 10) ||
        crcEnd - sizeEnd != 9 || !ParseNumber(line.substr(sizeEnd + 1, 8), file.Crc, 16))
        return std::nullopt;
    file.Name = std::string(line.substr(crcEnd + 1));
    if (!IsCardJournalName(file.Name))
        return std::nullopt;
    return file;
}

// Whether the file at path is the one the journal records: a regular file with its size
// and CRC, as the card gives it back.
bool Holds(const std::string& path, const TCardJournalFile& file, const TCardCalls& calls) {
    std::error_code error;
    // symlink_status does not follow links, so a symbolic link at the path is not a regular file
    // and fails.
    const fs::file_status status = fs::symlink_status(Utf8Path(path), error);
    // Only a regular file is read: a pipe in its place would never end.
    if (error || !fs::is_regular_file(status) || file.Size > kMaxLabelFileBytes)
        return false;
    // The size is compared first, so a file of the wrong length is rejected without reading it.
    // The length of what ReadBack returns is then checked again before the CRC.
    const std::uintmax_t size = fs::file_size(Utf8Path(path), error);
    if (error || size != file.Size)
        return false;
    std::vector<std::uint8_t> bytes;
    return calls.ReadBack(path, bytes, error, false) && bytes.size() == file.Size && Crc32(bytes) == file.Crc;
}

} // namespace

// Starts with all ones, folds each byte through the table and inverts at the end; an empty span
// gives 0.
std::uint32_t Crc32(std::span<const std::uint8_t> bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::uint8_t byte : bytes)
        crc = kCrcTable[(crc ^ byte) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

// Allows at most one slash. The part before it must be a plain folder name, and the rest is tested
// as the file name, where a further slash fails: "Label/AL01.UBL" passes and "a/b/c.mtl" does not.
bool IsCardJournalName(const std::string& name) {
    const std::size_t slash = name.find('/');
    const std::string_view file =
        slash == std::string::npos ? std::string_view(name) : std::string_view(name).substr(slash + 1);
    if (slash != std::string::npos && !IsPlainName(std::string_view(name).substr(0, slash)))
        return false;
    return IsPlainName(file) && (EndsWithIgnoringCase(file, ".UBL") || EndsWithIgnoringCase(file, ".mtl") ||
                                 EqualsIgnoringCase(file, kCardLabelInfoFileName));
}

// One bad name empties the whole result, so a journal is never written with a file left out. The
// CRC covers the header, GUID and FILE lines together with their CRLFs.
std::vector<std::uint8_t> CardJournalBytes(const TCardJournal& journal) {
    std::string text = std::string(kHeaderLine) + std::string(kLineEnd);
    text += "GUID=" + journal.LabelSetID.ToString() + std::string(kLineEnd);
    for (const TCardJournalFile& file : journal.Files) {
        if (!IsCardJournalName(file.Name))
            return {};
        text += "FILE=" + std::to_string(file.Size) + "," + Hex8(file.Crc) + "," + file.Name + std::string(kLineEnd);
    }
    const std::uint32_t crc = Crc32({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
    text += "END=" + Hex8(crc) + std::string(kLineEnd);
    return {text.begin(), text.end()};
}

std::optional<TCardJournal> ParseCardJournal(std::span<const std::uint8_t> bytes) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // The last line holds the CRC of everything before it.
    constexpr std::string_view kEndKey = "END=";
    // "END=" (4 bytes), eight hex digits and CRLF (2 bytes) form a fixed 14-byte last line. Its
    // CRC is checked before any other parsing, so a truncated or altered journal is refused as a
    // whole.
    constexpr std::size_t kEndLine = 4 + 8 + 2;
    std::uint32_t crc = 0;
    if (text.size() < kEndLine || !text.ends_with(kLineEnd) || text.substr(text.size() - kEndLine, 4) != kEndKey ||
        !ParseNumber(text.substr(text.size() - kEndLine + 4, 8), crc, 16))
        return std::nullopt;
    const std::string_view body = text.substr(0, text.size() - kEndLine);
    // bytes.first(body.size()) covers the same bytes as body, exactly the range CardJournalBytes
    // hashed.
    if (Crc32(bytes.first(body.size())) != crc)
        return std::nullopt;

    std::size_t position = 0;
    std::string_view line;
    // The header must match exactly and the GUID line must come second.
    if (!NextLine(body, position, line) || line != kHeaderLine || !NextLine(body, position, line) ||
        !line.starts_with("GUID="))
        return std::nullopt;
    TCardJournal journal;
    const std::optional<TGUID> guid = TGUID::FromString(line.substr(5));
    if (!guid)
        return std::nullopt;
    journal.LabelSetID = *guid;
    // Every remaining line must be a valid FILE line. A journal naming no files is refused below.
    while (position < body.size()) {
        if (!NextLine(body, position, line))
            return std::nullopt;
        std::optional<TCardJournalFile> file = ParseFileLine(line);
        if (!file)
            return std::nullopt;
        journal.Files.push_back(std::move(*file));
    }
    if (journal.Files.empty())
        return std::nullopt;
    return journal;
}

TCardJournalState FinishCardJournal(const std::string& folder, const TCardCalls& calls) {
    const fs::path base = Utf8Path(folder);
    const std::string journalPath = Utf8Text(base / kCardJournalFileName);
    std::error_code error;
    // Anything at the journal path, even a dangling link, counts as a journal being present.
    if (!fs::exists(fs::symlink_status(Utf8Path(journalPath), error)))
        return TCardJournalState::None;
    std::vector<std::uint8_t> bytes;
    // A journal that cannot be read, or is larger than kMaxJournalBytes, gives Unfinished rather
    // than None, so the card is never taken as consistent.
    if (!platform::ReadWholeFile(journalPath, bytes, nullptr, kMaxJournalBytes))
        return TCardJournalState::Unfinished;
    // A journal is put in place only whole (written beside, flushed, renamed): one that
    // does not read as whole was damaged later, and what was renamed is not known.
    const std::optional<TCardJournal> journal = ParseCardJournal(bytes);
    if (!journal)
        return TCardJournalState::Unfinished;

    struct TRename {
        std::string From;
        std::string To;
    };
    std::vector<TRename> pending;
    std::set<std::string> folders;
    // Every file is checked before any rename happens. A single file found neither as its
    // temporary nor in place returns Unfinished with nothing touched.
    for (const TCardJournalFile& file : journal->Files) {
        const std::string path = Utf8Text(base / Utf8Path(file.Name));
        const std::string temporary = TCardUpdate::TemporaryPathOf(path);
        if (Holds(temporary, file, calls))
            pending.push_back({temporary, path});
        else if (!Holds(path, file, calls))
            return TCardJournalState::Unfinished; // neither waiting nor in place: lost
        // A set syncs each parent folder once, for example the model folder and its label folder.
        folders.insert(Utf8Text(Utf8Path(path).parent_path()));
    }
    // Renames follow the journal's order. If one fails, the journal stays; a later call sees the
    // renamed files in place and their temporaries gone, so it can carry on from there.
    for (const TRename& rename : pending)
        if (!calls.Rename(rename.From, rename.To, error))
            return TCardJournalState::Unfinished;
    // Folders are synced only when something was renamed; a journal whose files were all in place
    // goes straight to removal.
    if (!pending.empty())
        for (const std::string& renamed : folders)
            if (!calls.SyncFolder(renamed, error))
                return TCardJournalState::Unfinished;
    // Every file is in place now. A journal that cannot be removed (a card made
    // read-only since) is harmless: the next look finds every file in place again.
    if (calls.Remove(journalPath, error))
        calls.SyncFolder(folder, error);
    return TCardJournalState::Finished;
}

} // namespace nomenta
