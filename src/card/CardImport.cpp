#include "card/CardImport.h"

#include "base/Utf8Path.h"
#include "document/FileError.h"
#include "document/MTDataFile.h"

#include <filesystem>
#include <optional>
#include <system_error>

namespace nomenta {

namespace {

namespace fs = std::filesystem;

bool HasDocumentExtension(const std::string& name) {
    if (name.size() < 4)
        return false;
    std::string extension = name.substr(name.size() - 4);
    for (char& c : extension)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return extension == ".mtl";
}

} // namespace

std::string NewCardDocumentName(int product) {
    switch (FamilyOfProduct(product)) {
    case pfKAV:
        return "QZ80-KAV.mtl";
    case pfDLNX:
        return "QZ80-DLNX.mtl";
    default:
        return "Untitled.mtl";
    }
}

TCardImport FindCardDocument(const std::string& root, const TCardInfo& card) {
    const std::string modelFolder = CardModelFolder(root);
    std::optional<fs::file_time_type> bestTime;
    std::string best;
    std::error_code error;
    for (fs::directory_iterator it(Utf8Path(modelFolder), error), end; !error && it != end; it.increment(error)) {
        std::error_code entryError;
        const std::string name = Utf8Text(it->path().filename());
        if (!HasDocumentExtension(name) || !it->is_regular_file(entryError))
            continue;
        const fs::file_time_type written = it->last_write_time(entryError);
        if (entryError || (bestTime && written <= *bestTime))
            continue;
        TFileHeader header;
        try {
            header = ReadFileHeader(Utf8Text(it->path()));
        } catch (const TFileError&) {
            continue;
        }
        if (header.PanelFamily == card.Family && header.Language == (card.Language & 0xFF)) {
            bestTime = written;
            best = Utf8Text(it->path());
        }
    }
    if (!best.empty())
        return {best, {}};
    return {{}, NewCardDocumentName(card.Product)};
}

} // namespace nomenta
