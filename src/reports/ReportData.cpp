/*
 * Holds the fixed tables behind the report selection window and turns a document's label lists
 * into report tables. A report code from 0 to 12 indexes kNames and kCaptions directly.
 * ReportListsOf maps a code and a panel family to the document lists it prints. BuildReportTable
 * walks those lists to number and convert each label. ReportListSizes feeds the Estimate
 * functions, which give a page count for a set of codes without building any table.
 */
#include "reports/ReportData.h"

#include "base/Utf8.h"
#include "document/MTDataFile.h"
#include "localisation/CodePages.h"
#include "localisation/Localisation.h"

#include <array>

namespace nomenta {

namespace {

using C = TLabelCategory;

// Each entry is {code, Items count, icon index}. KAV skips codes 6, 10, 11 and 12, exactly the
// codes for which ReportListsOf gives KAV an empty list.
constexpr std::array<TReportInfo, 9> kKAVRows{{
    {0, 8, 0},
    {1, 999, 1},
    {2, 192, 2},
    {3, 32, 3},
    {4, 32, 4},
    {5, 32, 5},
    {7, 255, 13},
    {8, 16, 6},
    {9, 8, 7},
}};

// DL/NX skips codes 4, 5, 8 and 9, exactly the codes for which ReportListsOf gives DL/NX an empty
// list.
constexpr std::array<TReportInfo, 9> kDLNXRows{{
    {0, 3, 0},
    {1, 32, 1},
    {2, 32, 2},
    {3, 8, 3},
    {6, 16, 7},
    {7, 15, 13},
    {10, 8, 12},
    {11, 4, 10},
    {12, 2, 11},
}};

// A category name's text id in the language files, with the English text passed as its default.
struct TCodeName {
    int TextId;
    std::u16string_view Default;
};

// Indexed by report code, so the entries must stay in code order 0..12. Entry 6 is Outputs even
// though its text id is out of sequence.
constexpr std::array<TCodeName, kReportCodeCount> kNames{{
    {29, u"Areas"},
    {30, u"Users"},
    {31, u"Zones"},
    {32, u"Floor Plans"},
    {33, u"Doors"},
    {34, u"Schedules"},
    {41, u"Outputs"},
    {35, u"Modules"},
    {36, u"Phones"},
    {37, u"Utility Keys"},
    {166, u"Wireless Keypads"},
    {167, u"Wireless Sirens"},
    {168, u"Wireless Repeaters"},
}};

// Also indexed by report code. ReportCaptionIds copies an entry whole, and every entry has a
// non-zero DefaultId, so BuildReportTable fills both captions for any valid code.
constexpr std::array<TReportCaptionIds, kReportCodeCount> kCaptions{{
    {106, u"Default Area Label", 107, u"Area Label"},
    {110, u"Default User Label", 111, u"User Label"},
    {112, u"Default Zone Label", 113, u"Label Name"},
    {114, u"Default Floor Plan Label", 189, u"Floor Plan Label"},
    {115, u"Default Door Label", 116, u"Door Label"},
    {117, u"Default Schedule Label", 118, u"Schedule Label"},
    {125, u"Default Output Label", 126, u"Output Label"},
    {119, u"Default Module Label", 120, u"Moduel Label"},
    {121, u"Default Phone Label", 122, u"Phone Label"},
    {123, u"Default Utility Key Label", 124, u"Utility Key Label"},
    {127, u"Default Wireless Keypad Label", 128, u"Wireless Keypad Label"},
    {129, u"Default Siren Device Label", 130, u"Wireless Siren Label"},
    {131, u"Default Wireless Repeater Label", 132, u"Wireless Repeater Label"},
}};

// Guards every direct index into kNames and kCaptions; negative codes and codes of 13 or more
// fail.
bool ValidCode(int code) {
    return code >= 0 && code < kReportCodeCount;
}

// The code page the report prints label names in: the touchscreen's.
constexpr int kReportCodePage = 936;

} // namespace

std::span<const TReportInfo> ReportRowsOfFamily(TPanelFamily family) {
    if (family == pfKAV)
        return kKAVRows;
    if (family == pfDLNX)
        return kDLNXRows;
    // Any other family gets an empty span, so DefaultReportCodes returns no codes for it.
    return {};
}

// The two name functions differ only in the localisation call they make. Both pass the table's
// English text as the default.
std::string ReportCategoryName(const TLocalisation& localisation, int code) {
    if (!ValidCode(code))
        return {};
    const auto& name = kNames[static_cast<std::size_t>(code)];
    return localisation.GetLangText(name.TextId, name.Default);
}

std::string ReportCategoryNameUtf8(const TLocalisation& localisation, int code) {
    if (!ValidCode(code))
        return {};
    const auto& name = kNames[static_cast<std::size_t>(code)];
    return localisation.GetLangTextUtf8(name.TextId, name.Default);
}

// The switch matches raw numbers and does not go through ValidCode. A code outside 0..12 reaches
// the default case and gives an empty list, as does any family other than KAV and DL/NX.
std::vector<TLabelCategory> ReportListsOf(int code, TPanelFamily family) {
    if (family != pfKAV && family != pfDLNX)
        return {};
    const bool kav = family == pfKAV;
    switch (code) {
    case 0:
        return kav ? std::vector{C::KAVArea} : std::vector{C::DLNXArea, C::DLNXSiteName};
    case 1:
        return {kav ? C::KAVUser : C::DLNXUser};
    case 2:
        return {kav ? C::KAVZone : C::DLNXZone};
    case 3:
        return {kav ? C::KAVFloorPlan : C::DLNXFloorPlan};
    case 4:
        return kav ? std::vector{C::KAVDoor} : std::vector<C>{};
    case 5:
        return kav ? std::vector{C::KAVSchedule} : std::vector<C>{};
    case 6:
        return kav ? std::vector<C>{} : std::vector{C::DLNXOutput};
    case 7:
        return {kav ? C::KAVModule : C::DLNXModule};
    case 8:
        return kav ? std::vector{C::KAVPhone} : std::vector<C>{};
    case 9:
        return kav ? std::vector{C::KAVUtilityKey} : std::vector<C>{};
    case 10:
        return kav ? std::vector<C>{} : std::vector{C::DLNXKeypad};
    case 11:
        return kav ? std::vector<C>{} : std::vector{C::DLNXSiren};
    case 12:
        return kav ? std::vector<C>{} : std::vector{C::DLNXRepeater};
    default:
        return {};
    }
}

TReportCaptionIds ReportCaptionIds(int code) {
    return ValidCode(code) ? kCaptions[static_cast<std::size_t>(code)] : TReportCaptionIds{};
}

// Example: a DL/NX document with two areas, printed for code 0, gives rows numbered 1 and 2 from
// the area list and 3 from the site-name list.
TReportTable BuildReportTable(const TMTDataFile& document, int code) {
    const TLocalisation& localisation = document.Localisation();
    TReportTable table;
    table.Code = code;
    const TReportCaptionIds captions = ReportCaptionIds(code);
    if (captions.DefaultId != 0) {
        table.DefaultCaption = localisation.GetLangTextUtf8(captions.DefaultId, captions.DefaultText);
        table.LabelCaption = localisation.GetLangTextUtf8(captions.LabelId, captions.LabelText);
    }
    int number = 1;
    for (const TLabelCategory category : ReportListsOf(code, document.PanelFamily())) {
        const TQZLabelList& list = document.List(category);
        for (std::size_t i = 0; i < list.Count(); ++i, ++number) {
            const TQZLabel& label = list.Items(i);
            TReportRow row;
            row.Number = std::to_string(number);
            // The default name is decoded with the localisation's label code page. The custom name
            // is encoded to code page 936 and decoded back before it becomes UTF-8.
            row.DefaultLabelName = Utf16ToUtf8(CodePageToWide(label.DefaultName, localisation.LabelCodePage));
            row.LabelName =
                Utf16ToUtf8(CodePageToWide(WideToCodePage(label.LabelName(), kReportCodePage), kReportCodePage));
            table.Rows.push_back(std::move(row));
        }
    }
    return table;
}

std::vector<int> DefaultReportCodes(TPanelFamily family) {
    std::vector<int> codes;
    for (const TReportInfo& info : ReportRowsOfFamily(family))
        codes.push_back(info.ReportType);
    return codes;
}

// Each full or started block of 51 labels adds one unit. For example, 52 gives 52 + 1 + 1 = 54,
// 102 gives 102 + 2 + 0 = 104, and 0 gives 0.
std::int64_t EstimateListUnits(std::int64_t labelCount) {
    return labelCount + labelCount / 51 + (labelCount % 51 != 0 ? 1 : 0);
}

std::int64_t EstimatePageCount(std::span<const std::size_t> listSizes) {
    std::int64_t sum = 0;
    for (const std::size_t size : listSizes)
        sum += EstimateListUnits(static_cast<std::int64_t>(size));
    // Adding 50 before dividing rounds up: a sum of 1 to 51 gives one page, 52 gives two, and 0
    // gives none.
    return (sum + 50) / 51;
}

// One size per list, so DL/NX code 0 adds two entries (areas, then site name), and a code the
// family lacks adds none.
std::vector<std::size_t> ReportListSizes(const TMTDataFile& document, std::span<const int> codes) {
    std::vector<std::size_t> sizes;
    for (const int code : codes)
        for (const TLabelCategory category : ReportListsOf(code, document.PanelFamily()))
            sizes.push_back(document.List(category).Count());
    return sizes;
}

} // namespace nomenta
