/*
 * Compares a document's labels with the label files on a card, record by record, as a transfer
 * would write them. CompareWithCard finds the model folder and reads its info and label set. It
 * then runs CompareCategory for each category of the document's panel family, appending
 * differences in that order. CompareCategory encodes each label as a transfer record and compares
 * its name bytes with the card's record at the same place. NameBytes trims both sides, so bytes
 * after the end of a name do not count. CardDifferenceLine formats one difference for printing.
 */
#include "card/CardComparison.h"

#include "base/Utf8Path.h"
#include "card/CardFiles.h"
#include "card/IniFileEx.h"
#include "card/LabelChecks.h"
#include "document/FileError.h"
#include "document/Guid.h"
#include "document/MTDataFile.h"
#include "localisation/CodePages.h"
#include "localisation/Localisation.h"
#include "platform/Files.h"

#include <algorithm>
#include <filesystem>
#include <span>
#include <system_error>

namespace nomenta {

namespace {

namespace fs = std::filesystem;

bool IsFolder(const std::string& path) {
    std::error_code error;
    // The error is dropped: a path that cannot be checked counts as no folder, and IsFile below
    // does the same.
    return fs::is_directory(Utf8Path(path), error);
}

bool IsFile(const std::string& path) {
    std::error_code error;
    return fs::is_regular_file(Utf8Path(path), error);
}

// A record's name as the touchscreen reads it: its bytes up to the 00 00 that ends a
// short name, or the whole record.
std::span<const std::uint8_t> NameBytes(std::span<const std::uint8_t> record) {
    // Steps in byte pairs from the start, so a 00 00 at an odd offset does not end the name.
    for (std::size_t i = 0; i + 1 < record.size(); i += 2)
        if (record[i] == 0 && record[i + 1] == 0)
            return record.first(i);
    // With no end marker an odd trailing byte is dropped, so a 7-byte record gives 6 name bytes.
    return record.first(record.size() & ~std::size_t{1});
}

TCardLabelSet ReadLabelSet(const std::string& modelFolder, const TMTDataFile& document) {
    const std::string path = CardEntryPath(modelFolder, kCardLabelInfoFileName);
    // A missing label.ini, an empty GUID or the null GUID all mean no recorded set; only a read
    // failure or a malformed GUID makes it Unreadable.
    if (!IsFile(path))
        return TCardLabelSet::None;
    std::string recorded;
    try {
        const TMemIniFileEx ini(path);
        recorded = ini.ReadString("LABEL", "GUID", "");
    } catch (const TFileError&) {
        return TCardLabelSet::Unreadable;
    }
    if (recorded.empty())
        return TCardLabelSet::None;
    const std::optional<TGUID> guid = TGUID::FromString(recorded);
    if (!guid)
        return TCardLabelSet::Unreadable;
    if (guid->IsNull())
        return TCardLabelSet::None;
    return document.HadLabelSetID(*guid) ? TCardLabelSet::ThisDocument : TCardLabelSet::OtherDocument;
}

// Compares one category's labels with its files on the card.
void CompareCategory(const TMTDataFile& document, TLabelCategory category, const std::string& labelFolder,
                     TCardComparison& comparison) {
    const TCategoryInfo& info = CategoryInfo(category);
    const TQZLabelList& list = document.List(category);
    const TCardRecordFormat format = CardRecordFormat(info.Family);
    const std::size_t perFile = kCardFileSize / format.RecordSize;
    // The number of files is the label count divided by the records per file, rounded up: with 10
    // per file, 25 labels take 3 files and 0 labels take none, so an empty category reads no file.
    const std::size_t files = (list.Count() + perFile - 1) / perFile;
    const int codePage = document.Localisation().LabelCodePage;
    std::vector<std::uint8_t> bytes;
    std::vector<std::uint8_t> written;
    written.reserve(format.RecordSize);
    for (std::size_t file = 0; file < files; ++file) {
        bytes.clear();
        const std::string path =
            labelFolder.empty() ? std::string()
                                : CardEntryPath(labelFolder, CardFileName(info.CardLetter, static_cast<int>(file + 1)));
        // A file the touchscreen reads is never larger than this; anything else is not one.
        if (!path.empty() && platform::ReadWholeFile(path, bytes, nullptr, kCardFileSize))
            comparison.HoldsLabelFiles = true;
        else
            bytes.clear();
        // Integer division ignores a partial record at the end of the file.
        const std::size_t cardRecords = bytes.size() / format.RecordSize;
        const std::size_t first = file * perFile;
        // The last file may hold fewer labels: with 10 per file and 25 labels, the third file
        // (first = 20) compares 5.
        const std::size_t labels = std::min(perFile, list.Count() - first);
        // Walks the longer of the two, so records the card holds beyond the labels are reported as
        // well as labels the card lacks.
        for (std::size_t r = 0; r < std::max(labels, cardRecords); ++r) {
            TCardDifference difference;
            difference.Category = category;
            if (r < cardRecords)
                difference.CardName = ReadCardName(
                    std::span<const std::uint8_t>(bytes).subspan(r * format.RecordSize, format.RecordSize));
            // Such a difference has no Index or DocumentName, and its number continues the
            // category's numbering past the last label.
            if (r >= labels) {
                // The transfer writes this file without the record.
                difference.Number = info.FirstNumber + static_cast<std::int32_t>(first + r);
                comparison.Differences.push_back(std::move(difference));
                continue;
            }
            const TQZLabel& label = list.Items(first + r);
            written.clear();
            // The record is built as the transfer writes it, with its fill byte and the document's
            // code page, so the two sides are compared as card bytes rather than as text.
            AppendCardRecord(written, label.LabelName(), format.RecordSize, format.FillByte, codePage);
            if (r < cardRecords) {
                const auto card =
                    NameBytes(std::span<const std::uint8_t>(bytes).subspan(r * format.RecordSize, format.RecordSize));
                const auto mine = NameBytes(written);
                // Equal name bytes mean no difference; a label the card holds no record for is
                // always reported, with CardName empty.
                if (std::equal(card.begin(), card.end(), mine.begin(), mine.end()))
                    continue;
            }
            difference.Number = label.Number;
            difference.Index = first + r;
            difference.DocumentName = label.LabelName();
            comparison.Differences.push_back(std::move(difference));
        }
    }
}

std::string NameOrNone(const std::optional<std::u16string>& name) {
    return name ? QuotedName(*name) : std::string("(none)");
}

} // namespace

TCardComparison CompareWithCard(const TMTDataFile& document, const std::string& root) {
    TCardComparison comparison;
    const std::string modelFolder = CardModelFolder(root);
    // Without the model folder nothing else is read, and the comparison holds no differences.
    comparison.CardFound = IsFolder(modelFolder);
    if (!comparison.CardFound)
        return comparison;
    TCardInfo info;
    // CardInfo stays empty when ReadCardInfo fails.
    if (ReadCardInfo(CardEntryPath(modelFolder, kCardInfoFileName), info))
        comparison.CardInfo = info;
    comparison.LabelSet = ReadLabelSet(modelFolder, document);
    std::string labelFolder = CardLabelFolder(modelFolder);
    if (!IsFolder(labelFolder))
        labelFolder.clear();
    for (const TLabelCategory category : CategoriesOfFamily(document.PanelFamily()))
        CompareCategory(document, category, labelFolder, comparison);
    return comparison;
}

std::string CardDifferenceLine(const TCardDifference& difference) {
    // The category name, the label number, then the card's name and the document's name, each
    // quoted or shown as (none).
    return std::string(CategoryInfo(difference.Category).Name) + " " + std::to_string(difference.Number) + ": " +
           NameOrNone(difference.CardName) + " -> " + NameOrNone(difference.DocumentName);
}

} // namespace nomenta
