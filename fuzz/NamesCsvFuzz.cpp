// Names CSV files are written by hand or by spreadsheets: any bytes must parse or be
// refused without a crash, records written back must parse to the same fields, and
// an import must change every named label or none.
#include "base/Csv.h"
#include "cli/CliDocument.h"
#include "localisation/Localisation.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::vector<std::u16string> NamesOf(const nomenta::TMTDataFile& document) {
    std::vector<std::u16string> names;
    for (const auto& info : nomenta::LabelCategories()) {
        const nomenta::TQZLabelList& list = document.List(info.Category);
        for (std::size_t i = 0; i < list.Count(); ++i)
            names.push_back(list.Items(i).LabelName());
    }
    return names;
}

void PutNames(nomenta::TMTDataFile& document, const std::vector<std::u16string>& names) {
    std::size_t n = 0;
    for (const auto& info : nomenta::LabelCategories()) {
        nomenta::TQZLabelList& list = document.List(info.Category);
        for (std::size_t i = 0; i < list.Count(); ++i)
            list.Items(i).SetLabelName(names[n++]);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace nomenta;
    using namespace nomenta::cli;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    std::vector<TCsvRecord> records;
    std::string error;
    if (ParseCsv(text, records, error)) {
        std::string written;
        for (const auto& record : records)
            written += CsvLine(record.Fields);
        std::vector<TCsvRecord> again;
        if (!ParseCsv(written, again, error) || again.size() != records.size())
            std::abort();
        for (std::size_t i = 0; i < records.size(); ++i)
            if (again[i].Fields != records[i].Fields)
                std::abort();
    }

    // One document for the whole run (making one takes far longer than an import);
    // every input starts from its default names.
    static const TLocalisation localisation;
    static TMTDataFile document(localisation);
    static const std::vector<std::u16string> defaults = [] {
        document.Clear();
        document.SetPanelFamily(pfKAV);
        document.SetLanguage(LanguageChinese);
        document.FillWithEnglishNames();
        return NamesOf(document);
    }();
    document.SetModified(false);
    std::ostringstream out, err;
    if (ImportNames(document, text, {out, err}))
        PutNames(document, defaults);
    else if (document.Modified()) // a refused file changes no name
        std::abort();
    return 0;
}
