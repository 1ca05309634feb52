#pragma once

#include "document/LabelCategories.h"
#include "document/MTDataFile.h"
#include "document/QZLabelList.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace nomenta {

class TCardUpdate;

// The outcome codes of a card transfer: success, and the one failure code (the value
// of Windows' E_FAIL, which the transfer window tests for).
inline constexpr std::int32_t kTransferSucceeded = 0;
inline constexpr std::int32_t kTransferFailed = static_cast<std::int32_t>(0x80004005u);

// The touchscreen reads label files of at most this many bytes.
inline constexpr std::size_t kCardFileSize = 4096;
// A category's files are numbered with two digits, 01 to 99.
inline constexpr std::size_t kCardFilesPerCategory = 99;

// How one family's labels are stored on the card: fixed-size records, the unused end
// of a record filled with one byte value.
struct TCardRecordFormat {
    std::size_t RecordSize;
    std::uint8_t FillByte;
};
// KAV: 32-byte records filled with 0x20; DL/NX: 16-byte records filled with 0x10.
// Any other family gets the KAV form.
TCardRecordFormat CardRecordFormat(TPanelFamily family);

// Appends the card record of one label name: the name in the card's two-byte codes
// (through the 8-bit code page codePage), cut at a whole character when it does not
// fit, the rest of the record filled with fillByte, and 00 00 right after a name that
// leaves room for it. recordSize must be even.
void AppendCardRecord(std::vector<std::uint8_t>& buffer, std::u16string_view name, std::size_t recordSize,
                      std::uint8_t fillByte, int codePage);

// The name of a category's card file: letter, "L", the two-digit sequence number
// (from 1) and ".UBL" ("AL01.UBL").
std::string CardFileName(char letter, int sequence);

// Writes the list's records as letter files into folder (ending in a separator): a new
// file after every 4096 bytes, none for an empty list. Files of the same names are
// replaced. With flush each file is forced to the device (for files written straight
// to a card). The names written are appended to written, when given. False when a
// file cannot be written completely.
bool WriteCategoryFiles(const std::string& folder, char letter, const TQZLabelList& list, std::size_t recordSize,
                        std::uint8_t fillByte, int codePage, bool flush = false,
                        std::vector<std::string>* written = nullptr);

// The most labels of one category the card's files can hold in the family's records.
std::size_t CardCategoryCapacity(TPanelFamily family);
// Why the document's labels of the family do not fit the card, in one line: the first
// category with more labels than its numbered files can hold. Empty when all fit.
std::string CardLayoutProblem(const TMTDataFile& document, TPanelFamily family);

// The folder the label files are written to before they go to the card: "Temporary"
// in dataFolder, created when missing (that level only). Empty when dataFolder is empty
// or the folder cannot be made. Ends in a separator.
std::string CardTemporaryFolder(const std::string& dataFolder);

using TCardFilesProgress = std::function<void(TMTDataFile& document, const std::string& stepText, bool succeeded,
                                              int stepCount, int stepNumber)>;

// Writes every category of the family, in its transfer order, for the card's label
// folder: first into the temporary folder of the document's data folder (its
// localisation's DataFolder), and only when all were written and no
// cancel was asked for, onto the card beside the old files (TCardUpdate). The temporary
// folder is left without the files either way. Without a temporary folder the files go
// straight to the card, still beside the old ones. progress (when set) is raised after
// each category.
//
// With update the label files are only staged in it: the caller adds the other card
// files and commits them together. Without, the label files replace the old ones here.
// On failure or cancel nothing old on the card is touched, this run's files are removed
// and update (when given) holds the reason. Returns kTransferSucceeded, or
// kTransferFailed when a category has more labels than the card can take (nothing is
// written then), the label folder is missing, a file cannot be written, the card
// fails, or the transfer was cancelled.
std::int32_t WriteCardFiles(TMTDataFile& document, TPanelFamily family, const std::string& labelFolder,
                            const TCardFilesProgress& progress, TCardUpdate* update = nullptr);

} // namespace nomenta
