#include "card/CardFiles.h"

#include "base/Utf8.h"
#include "base/Utf8Path.h"
#include "card/CardJournal.h"
#include "card/CardUpdate.h"

#include "localisation/CodePages.h"
#include "localisation/Localisation.h"
#include "localisation/Utilities.h"
#include "platform/Files.h"
#include "platform/Folders.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <span>
#include <system_error>

namespace nomenta {

namespace {

namespace fs = std::filesystem;

// Replaces the file at path by bytes. The old file goes first rather than being cut
// short: that frees its room on a nearly full card, and not every FAT driver can
// shorten a file.
bool SaveCardFile(const std::string& path, const std::vector<std::uint8_t>& bytes, bool flush) {
    std::error_code error;
    fs::remove(Utf8Path(path), error);
    return !error && platform::WriteWholeFile(path, bytes, flush);
}

void RemoveFiles(const std::string& folder, const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        std::error_code error;
        fs::remove(Utf8Path(folder + name), error);
    }
}

std::string WithSeparator(std::string folder) {
    if (folder.empty() || folder.back() != platform::PathSeparator())
        folder += platform::PathSeparator();
    return folder;
}

} // namespace

TCardRecordFormat CardRecordFormat(TPanelFamily family) {
    // The DL/NX touchscreen pads with the value 16, not with a blank.
    return family == pfDLNX ? TCardRecordFormat{16, 0x10} : TCardRecordFormat{32, 0x20};
}

void AppendCardRecord(std::vector<std::uint8_t>& buffer, std::u16string_view name, std::size_t recordSize,
                      std::uint8_t fillByte, int codePage) {
    const std::size_t start = buffer.size();
    buffer.resize(start + recordSize, fillByte);
    // Whole characters only: a name too long for the record is cut, never written past it.
    const std::size_t used = WriteCardName(name, codePage, std::span(buffer).subspan(start, recordSize));
    // The touchscreen reads a name up to 00 00 or the record's end.
    if (used + 2 <= recordSize) {
        buffer[start + used] = 0;
        buffer[start + used + 1] = 0;
    }
}

std::string CardFileName(char letter, int sequence) {
    return std::string(1, letter) + "L" + ZeroPad(sequence, 2) + ".UBL";
}

namespace {

using TSaveCardFile = std::function<bool(const std::string& name, const std::vector<std::uint8_t>& bytes)>;

// Builds the list's card files and hands each to save: a new file after every 4096
// bytes, none for an empty list. False when save fails.
bool BuildCategoryFiles(char letter, const TQZLabelList& list, std::size_t recordSize, std::uint8_t fillByte,
                        int codePage, const TSaveCardFile& save) {
    std::vector<std::uint8_t> buffer;
    buffer.reserve(kCardFileSize);
    int counter = 0;
    const auto saveBuffer = [&]() {
        ++counter;
        const bool ok = save(CardFileName(letter, counter), buffer);
        buffer.clear();
        return ok;
    };
    for (std::size_t i = 0; i < list.Count(); ++i) {
        AppendCardRecord(buffer, list.Items(i).LabelName(), recordSize, fillByte, codePage);
        if (buffer.size() >= kCardFileSize && !saveBuffer())
            return false;
    }
    return buffer.empty() || saveBuffer();
}

} // namespace

bool WriteCategoryFiles(const std::string& folder, char letter, const TQZLabelList& list, std::size_t recordSize,
                        std::uint8_t fillByte, int codePage, bool flush, std::vector<std::string>* written) {
    return BuildCategoryFiles(letter, list, recordSize, fillByte, codePage,
                              [&](const std::string& name, const std::vector<std::uint8_t>& bytes) {
                                  if (written)
                                      written->push_back(name);
                                  return SaveCardFile(folder + name, bytes, flush);
                              });
}

std::size_t CardCategoryCapacity(TPanelFamily family) {
    return kCardFilesPerCategory * (kCardFileSize / CardRecordFormat(family).RecordSize);
}

std::string CardLayoutProblem(const TMTDataFile& document, TPanelFamily family) {
    const std::size_t capacity = CardCategoryCapacity(family);
    for (TLabelCategory category : CategoriesOfFamily(family)) {
        const std::size_t count = document.List(category).Count();
        if (count > capacity)
            return Utf16ToUtf8(CategoryInfo(category).TransferDefault) + ": " + std::to_string(count) +
                   " labels are more than the card can take (at most " + std::to_string(capacity) + ").";
    }
    return {};
}

std::string CardTemporaryFolder(const std::string& dataFolder) {
    if (dataFolder.empty())
        return {};
    const std::string folder = dataFolder + "Temporary";
    std::error_code error;
    fs::create_directory(Utf8Path(folder), error);
    if (!fs::is_directory(Utf8Path(folder), error))
        return {};
    return WithSeparator(folder);
}

std::int32_t WriteCardFiles(TMTDataFile& document, TPanelFamily family, const std::string& labelFolder,
                            const TCardFilesProgress& progress, TCardUpdate* update) {
    const std::string cardFolder = WithSeparator(labelFolder);
    // The label folder's own update keeps its journal where every look at the card
    // finds it: in the model folder above.
    const std::string modelFolder = Utf8Text(Utf8Path(cardFolder).parent_path().parent_path());
    TCardUpdate ownUpdate(modelFolder);
    TCardUpdate& card = update ? *update : ownUpdate;
    if (const std::string problem = CardLayoutProblem(document, family); !problem.empty()) {
        card.Fail(TCardFault::TooManyLabels, problem);
        return kTransferFailed;
    }
    std::error_code error;
    if (labelFolder.empty() || !fs::is_directory(Utf8Path(labelFolder), error)) {
        card.Fail(TCardFault::CardRemoved, labelFolder);
        return kTransferFailed;
    }
    // The transfer has done so before its worker started.
    if (!update)
        FinishCardJournal(modelFolder);
    static constexpr std::string_view kLabelExtensions[] = {".UBL"};
    RemoveStaleCardTemporaries(cardFolder, kLabelExtensions);
    const std::string folder = CardTemporaryFolder(document.Localisation().DataFolder);
    const bool straightToCard = folder.empty();

    const auto categories = CategoriesOfFamily(family);
    const TCardRecordFormat format = CardRecordFormat(family);
    // The touchscreen reads GB2312 on the card: a Chinese document's names go through the
    // program's own GB2312 table, whatever the installed label language file says.
    const int codePage = document.Language() == LanguageChinese ? kCardCodePage : document.Localisation().LabelCodePage;
    const int stepCount = static_cast<int>(categories.size());
    std::vector<std::string> written;
    // What went into the temporary folder, kept for the card: the files there are these
    // bytes (WriteWholeFile checks that all of them were taken), so they need no reading.
    std::vector<std::vector<std::uint8_t>> writtenBytes;
    const TSaveCardFile save = [&](const std::string& name, const std::vector<std::uint8_t>& bytes) {
        if (straightToCard)
            return card.Stage(cardFolder + name, bytes);
        written.push_back(name);
        std::error_code writeError;
        if (platform::WriteWholeFile(folder + name, bytes, false, writeError)) {
            writtenBytes.push_back(bytes);
            return true;
        }
        card.Fail(TCardFault::WriteFailed, "Cannot write " + folder + name + ": " + writeError.message());
        return false;
    };
    bool ok = !categories.empty();
    for (int step = 0; ok && step < stepCount; ++step) {
        const TCategoryInfo& info = CategoryInfo(categories[static_cast<std::size_t>(step)]);
        ok = BuildCategoryFiles(info.CardLetter, document.List(info.Category), format.RecordSize, format.FillByte,
                                codePage, save);
        if (progress)
            progress(document, document.Localisation().GetLangText(info.TransferTextId, info.TransferDefault), ok,
                     stepCount, step + 1);
        if (document.CancelRequested)
            ok = false;
    }

    // Whatever happened, the files leave the temporary folder; only files this transfer
    // wrote are copied or removed, so leftovers of another run never reach a card.
    if (!straightToCard) {
        for (std::size_t i = 0; ok && !document.CancelRequested && i < writtenBytes.size(); ++i)
            ok = card.Stage(cardFolder + written[i], writtenBytes[i]);
        RemoveFiles(folder, written);
    }
    if (!ok || document.CancelRequested) {
        card.Discard();
        return kTransferFailed;
    }
    if (!update && !card.Commit())
        return kTransferFailed;
    return kTransferSucceeded;
}

std::int32_t TMTDataFile::WriteKAVCardFiles(const std::string& labelFolder) {
    return WriteCardFiles(*this, pfKAV, labelFolder, OnTransferProgress);
}

std::int32_t TMTDataFile::WriteDLNXCardFiles(const std::string& labelFolder) {
    return WriteCardFiles(*this, pfDLNX, labelFolder, OnTransferProgress);
}

} // namespace nomenta
