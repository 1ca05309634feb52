/*
 * Checks how report tables are built from a filled document: which rows each panel family gives
 * for each report code, how the rows are numbered and captioned, and how label names are printed.
 * Each fixture test sets a family and fills its defaults, then calls BuildReportTable or
 * ReportListSizes. The family has to be set before FillDefaults, and Fill does it in that order.
 * Other tests need no document: ReportRowsOfFamily and DefaultReportCodes give a family's codes
 * and item counts, and EstimateListUnits and EstimatePageCount turn list sizes into a page
 * estimate.
 */
#include "reports/ReportData.h"

#include "document/MTDataFile.h"
#include "localisation/Localisation.h"

#include <gtest/gtest.h>

#include <vector>

namespace nomenta {
namespace {

using C = TLabelCategory;

class ReportDataTest : public testing::Test {
protected:
    TLocalisation localisation_;
    // Members are built in declaration order, so localisation_ already exists when the document is
    // constructed from it.
    TMTDataFile document_{localisation_};

    // Sets the family before filling defaults, so the defaults are that family's lists. Calling it
    // again switches the same document to another family, as the list-size test does.
    void Fill(TPanelFamily family) {
        document_.SetPanelFamily(family);
        document_.FillDefaults();
    }
};

// One report code of one family, with the expected row count and the default names of the first
// and last rows. The two names are not read when Rows is 0.
struct TRowsCase {
    TPanelFamily Family;
    int Code;
    std::size_t Rows;
    const char* FirstDefault;
    const char* LastDefault;
};

class ReportRowsTest : public ReportDataTest, public testing::WithParamInterface<TRowsCase> {};

TEST_P(ReportRowsTest, RowsComeFromTheFamilysListsNumberedFromOne) {
    const TRowsCase& c = GetParam();
    Fill(c.Family);
    const TReportTable table = BuildReportTable(document_, c.Code);
    ASSERT_EQ(table.Rows.size(), c.Rows);
    EXPECT_EQ(table.Code, c.Code);
    // A code the family lacks gives an empty table that still carries the code, so there is no
    // first or last row to compare.
    if (c.Rows == 0)
        return;
    // Row numbers are plain decimal text from 1 with no padding, even where the default names are
    // padded, such as User 001.
    for (std::size_t i = 0; i < table.Rows.size(); ++i)
        ASSERT_EQ(table.Rows[i].Number, std::to_string(i + 1));
    EXPECT_EQ(table.Rows.front().DefaultLabelName, c.FirstDefault);
    EXPECT_EQ(table.Rows.back().DefaultLabelName, c.LastDefault);
}

// Codes 6 and 12 belong to DL/NX only and code 4 to KAV only. Code 13 and pfNone give no rows. For
// DL/NX, code 0 ends with the site name after the areas, so its last default is Site Name.
INSTANTIATE_TEST_SUITE_P(
    Families, ReportRowsTest,
    testing::Values(TRowsCase{pfKAV, 0, 8, "Area 1", "Area 8"}, TRowsCase{pfKAV, 1, 999, "User 001", "User 999"},
                    TRowsCase{pfKAV, 4, 32, "Door 01", "Door 32"},
                    TRowsCase{pfKAV, 9, 8, "Utility Key 1", "Utility Key 8"},
                    TRowsCase{pfKAV, 6, 0, "", ""},  // DL/NX only
                    TRowsCase{pfKAV, 12, 0, "", ""}, // DL/NX only
                    TRowsCase{pfDLNX, 0, 3, "Area 1", "Site Name"}, TRowsCase{pfDLNX, 6, 16, "PGM 01", "PGM 16"},
                    TRowsCase{pfDLNX, 12, 2, "Repeater 1", "Repeater 2"}, TRowsCase{pfDLNX, 4, 0, "", ""}, // KAV only
                    TRowsCase{pfDLNX, 13, 0, "", ""}, TRowsCase{pfNone, 1, 0, "", ""}));

// After the two DL/NX areas, the site name row is numbered 3 and shows the label set on the site
// name list, not an area label.
TEST_F(ReportDataTest, DLNXAreasAreFollowedByTheSiteNameWithTheNextNumber) {
    Fill(pfDLNX);
    document_.List(C::DLNXSiteName).Items(0).SetLabelName(u"Head Office");
    const TReportTable table = BuildReportTable(document_, 0);
    ASSERT_EQ(table.Rows.size(), 3u);
    EXPECT_EQ(table.Rows[1].Number, "2");
    EXPECT_EQ(table.Rows[1].DefaultLabelName, "Area 2");
    EXPECT_EQ(table.Rows[2].Number, "3");
    EXPECT_EQ(table.Rows[2].LabelName, "Head Office");
}

// A label name as stored and the UTF-8 text expected in the printed row.
struct TNameCase {
    std::u16string Name;
    const char* Printed; // UTF-8
};

class ReportNameTest : public ReportDataTest, public testing::WithParamInterface<TNameCase> {};

TEST_P(ReportNameTest, LabelNamesPrintAsCodePage936HoldsThem) {
    Fill(pfKAV);
    // Code 2 reads the KAV zone list, so item 4 comes out as row index 4, the fifth row.
    document_.List(C::KAVZone).Items(4).SetLabelName(GetParam().Name);
    EXPECT_EQ(BuildReportTable(document_, 2).Rows[4].LabelName, GetParam().Printed);
}

// Each character outside code page 936 prints as one ?, while the rest, spaces included, pass
// through unchanged. An empty name stays empty.
INSTANTIATE_TEST_SUITE_P(Names, ReportNameTest,
                         testing::Values(TNameCase{u"张三 Front", "张三 Front"}, TNameCase{u"", ""},
                                         TNameCase{u"A\u0E01B", "A?B"},       // Thai is not in 936
                                         TNameCase{u"\u0627\u4E2D", "?中"})); // nor is Arabic

struct TCaptionCase {
    int Code;
    const char* DefaultCaption;
    const char* LabelCaption;
    const char* Name;
};

class ReportCaptionTest : public ReportDataTest, public testing::WithParamInterface<TCaptionCase> {};

// Captions come from the built table, while ReportCategoryNameUtf8 gives the category name from
// the localisation and the code alone.
TEST_P(ReportCaptionTest, CaptionsAndNamePerCode) {
    const TCaptionCase& c = GetParam();
    Fill(pfKAV);
    const TReportTable table = BuildReportTable(document_, c.Code);
    EXPECT_EQ(table.DefaultCaption, c.DefaultCaption);
    EXPECT_EQ(table.LabelCaption, c.LabelCaption);
    EXPECT_EQ(ReportCategoryNameUtf8(localisation_, c.Code), c.Name);
}

// Codes -1 and 13 are outside the known codes and give empty captions and an empty name.
INSTANTIATE_TEST_SUITE_P(Codes, ReportCaptionTest,
                         testing::Values(TCaptionCase{0, "Default Area Label", "Area Label", "Areas"},
                                         TCaptionCase{2, "Default Zone Label", "Label Name", "Zones"},
                                         TCaptionCase{3, "Default Floor Plan Label", "Floor Plan Label", "Floor Plans"},
                                         TCaptionCase{6, "Default Output Label", "Output Label", "Outputs"},
                                         TCaptionCase{7, "Default Module Label", "Moduel Label", "Modules"},
                                         TCaptionCase{11, "Default Siren Device Label", "Wireless Siren Label",
                                                      "Wireless Sirens"},
                                         TCaptionCase{12, "Default Wireless Repeater Label", "Wireless Repeater Label",
                                                      "Wireless Repeaters"},
                                         TCaptionCase{-1, "", "", ""}, TCaptionCase{13, "", "", ""}));

// Codes and item counts of a family's report rows, paired by position.
struct TSelectionCase {
    TPanelFamily Family;
    std::vector<int> Codes;
    std::vector<int> Counts;
};

class ReportSelectionRowsTest : public testing::TestWithParam<TSelectionCase> {};

// DefaultReportCodes must give the same codes, in the same order, as ReportRowsOfFamily.
TEST_P(ReportSelectionRowsTest, FamilyRowsInCreationOrder) {
    std::vector<int> codes, counts;
    for (const TReportInfo& info : ReportRowsOfFamily(GetParam().Family)) {
        codes.push_back(info.ReportType);
        counts.push_back(info.ItemCount);
    }
    EXPECT_EQ(codes, GetParam().Codes);
    EXPECT_EQ(counts, GetParam().Counts);
    EXPECT_EQ(DefaultReportCodes(GetParam().Family), GetParam().Codes);
}

// KAV skips codes 6, 10, 11 and 12, DL/NX skips 4, 5, 8 and 9, and pfNone has none. The DL/NX
// count of 3 for code 0 is two areas plus the site name.
INSTANTIATE_TEST_SUITE_P(
    Families, ReportSelectionRowsTest,
    testing::Values(TSelectionCase{pfKAV, {0, 1, 2, 3, 4, 5, 7, 8, 9}, {8, 999, 192, 32, 32, 32, 255, 16, 8}},
                    TSelectionCase{pfDLNX, {0, 1, 2, 3, 6, 7, 10, 11, 12}, {3, 32, 32, 8, 16, 15, 8, 4, 2}},
                    TSelectionCase{pfNone, {}, {}}));

struct TEstimateCase {
    std::vector<std::size_t> Sizes;
    std::int64_t Pages;
};

class PageEstimateTest : public testing::TestWithParam<TEstimateCase> {};

TEST_P(PageEstimateTest, SumOfListUnitsOver51RoundedUp) {
    EXPECT_EQ(EstimatePageCount(GetParam().Sizes), GetParam().Pages);
}

// Each size is turned into list units, then the sum is divided by 51 and rounded up. For the KAV
// run: 9 + 1019 + 196 + 33 + 33 + 33 + 260 + 17 + 9 = 1609 units, and 1609 / 51 is about 31.5, so
// 32 pages. An empty run or a zero size gives 0.
INSTANTIATE_TEST_SUITE_P(Runs, PageEstimateTest,
                         testing::Values(TEstimateCase{{8, 999, 192, 32, 32, 32, 255, 16, 8}, 32},
                                         TEstimateCase{{192}, 4}, TEstimateCase{{}, 0}, TEstimateCase{{0}, 0},
                                         TEstimateCase{{50}, 1}, // 51 units
                                         TEstimateCase{{51}, 2}, // 52 units
                                         TEstimateCase{{2, 1}, 1}));

// The expected values equal n plus n / 51 rounded up: 192 + 4 = 196, 999 + 20 = 1019, 255 + 5 =
// 260 and 51 + 1 = 52.
TEST(PageEstimate, ListUnits) {
    EXPECT_EQ(EstimateListUnits(192), 196);
    EXPECT_EQ(EstimateListUnits(999), 1019);
    EXPECT_EQ(EstimateListUnits(255), 260);
    EXPECT_EQ(EstimateListUnits(51), 52);
    EXPECT_EQ(EstimateListUnits(0), 0);
}

// ReportListSizes gives one size per list, not per code. DL/NX code 0 spans the area list of 2 and
// the site name list of 1, so it yields {2, 1}.
TEST_F(ReportDataTest, ListSizesOfTheFullKAVRunGiveTheEstimate) {
    Fill(pfKAV);
    const std::vector<int> codes = DefaultReportCodes(pfKAV);
    const auto sizes = ReportListSizes(document_, codes);
    EXPECT_EQ(sizes, (std::vector<std::size_t>{8, 999, 192, 32, 32, 32, 255, 16, 8}));
    EXPECT_EQ(EstimatePageCount(sizes), 32);
    Fill(pfDLNX);
    EXPECT_EQ(ReportListSizes(document_, std::vector<int>{0}), (std::vector<std::size_t>{2, 1}));
}

} // namespace
} // namespace nomenta
