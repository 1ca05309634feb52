// Names workbooks come from any spreadsheet program, or from anywhere renamed to
// .xlsx: any bytes must be read or refused without a crash and within the unpacking
// limits, and a table that is read must plan against a document without one.
#include "document/MTDataFile.h"
#include "document/NamesTable.h"
#include "localisation/Localisation.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace nomenta;
    static const TLocalisation localisation;
    // One document for the whole run: planning changes nothing in it.
    static TMTDataFile document(localisation);
    static const bool filled = [] {
        document.SetLanguage(LanguageChinese);
        document.FillDefaults();
        return true;
    }();
    (void)filled;

    TNamesTable table;
    std::string error;
    if (!ParseNamesXlsx({data, size}, table, error)) {
        if (error.empty() || !table.Rows.empty())
            std::abort();
        return 0;
    }
    for (const TNamesTableRow& row : table.Rows)
        if (row.Fields.size() > 3 || row.FieldCount < row.Fields.size() || row.Line == 0)
            std::abort();
    TNamesImportPlan plan;
    if (PlanNamesImport(document, table, TNamesScope::DocumentFamily, plan, error) &&
        plan.Changes.size() + plan.Refused.size() + 1 != table.Rows.size())
        std::abort();
    return 0;
}
