#pragma once

#include "document/LabelCategories.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace nomenta {

class TLocalisation;
class TMTDataFile;

// One selectable report category of the selection window.
struct TReportInfo {
    std::int32_t ReportType = 0;  // report category code, 0..12
    std::int32_t ItemCount = 0;   // the number the Items column shows
    std::int32_t ImageIndex = -1; // the category's icon; negative draws none
};

inline constexpr int kReportCodeCount = 13;

// The rows the selection window offers for a family, in creation order; none for a
// family other than KAV and DL/NX. The counts are fixed: DL/NX "Areas" stands for
// the areas and the site name, hence 3.
std::span<const TReportInfo> ReportRowsOfFamily(TPanelFamily family);

// The category's name in the interface language (8-bit); empty for an unknown code.
std::string ReportCategoryName(const TLocalisation& localisation, int code);
std::string ReportCategoryNameUtf8(const TLocalisation& localisation, int code);

// The document lists a report code prints for a family, in print order: DL/NX areas
// are followed by the site name. Empty when the family has no such category.
std::vector<TLabelCategory> ReportListsOf(int code, TPanelFamily family);

// One row of a report table. The texts are UTF-8 for the renderers; LabelName has
// gone through code page 936, so what that code page cannot hold already shows as
// its default character.
struct TReportRow {
    std::string Number;
    std::string DefaultLabelName;
    std::string LabelName;
};

// The table of one report category.
struct TReportTable {
    int Code = 0;
    std::string DefaultCaption; // caption of the default-name column
    std::string LabelCaption;   // caption of the custom-name column
    std::vector<TReportRow> Rows;
};

// The two column captions of a code as text ids with their English defaults.
struct TReportCaptionIds {
    int DefaultId = 0;
    std::u16string_view DefaultText;
    int LabelId = 0;
    std::u16string_view LabelText;
};
// Nothing (ids 0, empty texts) for an unknown code.
TReportCaptionIds ReportCaptionIds(int code);

// The table of one category of the document's family: the rows numbered from 1, the
// number running on across the lists of the code.
TReportTable BuildReportTable(const TMTDataFile& document, int code);

// The codes the selection window offers for the document's family, in code order.
std::vector<int> DefaultReportCodes(TPanelFamily family);

// The page estimate of one list of n labels: n + n div 51, plus 1 when n mod 51 is
// not 0; and the estimate of a whole run: the sum over its lists, divided by 51,
// rounded up.
std::int64_t EstimateListUnits(std::int64_t labelCount);
std::int64_t EstimatePageCount(std::span<const std::size_t> listSizes);
// The list sizes of the chosen codes in the document's family.
std::vector<std::size_t> ReportListSizes(const TMTDataFile& document, std::span<const int> codes);

} // namespace nomenta
