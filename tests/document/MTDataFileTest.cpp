/*
 * Tests TMTDataFile, the document that holds one TQZLabelList per category from LabelCategories(),
 * spread over the KAV and DL/NX panel families. One fixture pairs a TLocalisation with a document
 * built over it and never starts the localisation, so the default texts come out in English. A
 * second fixture starts the localisation from the platform environment, with its own temporary
 * documents folder, so the defaults are drawn from the label language. The tests drive the
 * document through filling, editing, copying between families, announcing and relocalising. They
 * check which of these steps set Modified and which fire the lists' OnLabelAdded and OnChange
 * callbacks or the document's family and language events.
 */
#include "document/MTDataFile.h"

#include "localisation/LanguageStartup.h"
#include "localisation/Localisation.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <unistd.h>
#include <vector>

namespace nomenta {
namespace {

using C = TLabelCategory;

class MTDataFileTest : public testing::Test {
protected:
    TLocalisation localisation_;
    // localisation_ is declared first so that it is constructed before the document, which is
    // given a reference to it.
    TMTDataFile document_{localisation_};

    // Items takes a zero-based index, so Label(C::KAVZone, 6) is the seventh zone, whose default
    // name is "Zone 007".
    TQZLabel& Label(C category, std::size_t index) { return document_.List(category).Items(index); }
};

// A new document already owns every list, each bound back to it and empty, and starts with no
// Modified, cancel or transfer flag set.
TEST_F(MTDataFileTest, NewDocumentIsEmptyKAVChinese) {
    for (const auto& info : LabelCategories()) {
        EXPECT_EQ(document_.List(info.Category).Count(), 0u) << info.Name;
        EXPECT_EQ(document_.List(info.Category).Document(), &document_);
    }
    EXPECT_EQ(document_.PanelFamily(), pfKAV);
    EXPECT_EQ(document_.Language(), 19);
    EXPECT_EQ(document_.MaxLabelLength, 8);
    EXPECT_EQ(document_.Reserved, 0);
    EXPECT_TRUE(document_.LabelSetID.IsNull());
    EXPECT_EQ(document_.KindGUID, kDocumentKind);
    EXPECT_EQ(document_.VersionMajor, 1);
    EXPECT_EQ(document_.VersionMinor, 0);
    EXPECT_FALSE(document_.Modified());
    EXPECT_FALSE(document_.CancelRequested);
    EXPECT_FALSE(document_.TransferStarted);
}

// FillDefaults builds info.Count labels per category, numbered from info.FirstNumber, and
// announces each one through OnLabelAdded with the document as sender. It leaves Modified clear
// even though the test set it first. Index padding differs by category: KAV zones get three
// digits, while DL/NX zones and KAV floor plans get two.
TEST_F(MTDataFileTest, FillDefaultsMakesEveryCategoryAndClearsModified) {
    document_.MarkModified();
    std::map<std::string, int> announced;
    for (const auto& info : LabelCategories())
        document_.List(info.Category).OnLabelAdded = [&, name = std::string(info.Name)](const void* sender, TQZLabel&) {
            EXPECT_EQ(sender, &document_);
            ++announced[name];
        };
    document_.FillDefaults();
    EXPECT_FALSE(document_.Modified());
    for (const auto& info : LabelCategories()) {
        const TQZLabelList& list = document_.List(info.Category);
        ASSERT_EQ(list.Count(), static_cast<std::size_t>(info.Count)) << info.Name;
        EXPECT_EQ(announced[std::string(info.Name)], info.Count);
        for (std::size_t i = 0; i < list.Count(); ++i) {
            EXPECT_EQ(list.Items(i).Number, info.FirstNumber + static_cast<int>(i));
            EXPECT_EQ(list.Items(i).MaxLength, 8);
            EXPECT_EQ(list.Items(i).Status(), 0);
            EXPECT_TRUE(list.Items(i).LabelName().empty());
        }
    }
    EXPECT_EQ(Label(C::DLNXSiteName, 0).Number, 3);
    EXPECT_EQ(Label(C::DLNXSiteName, 0).DefaultName, "Site Name");
    EXPECT_EQ(Label(C::KAVZone, 6).DefaultName, "Zone 007");
    EXPECT_EQ(Label(C::DLNXZone, 6).DefaultName, "Zone 07");
    EXPECT_EQ(Label(C::KAVFloorPlan, 0).DefaultName, "Floor Plan 01");
    EXPECT_EQ(document_.KAVLabelCount(), 1574u);
    EXPECT_EQ(document_.DLNXLabelCount(), 120u);
}

// The DL/NX site name takes the number after the last DL/NX area. With five areas it is 6; with
// the two areas FillDefaults makes (see the area count in the KAV-to-DL/NX test) it is 3.
TEST_F(MTDataFileTest, SiteNameFollowsTheDLNXAreasThereAre) {
    document_.FillCategory(C::DLNXArea, 5);
    document_.FillCategory(C::DLNXSiteName, 1);
    EXPECT_EQ(Label(C::DLNXSiteName, 0).Number, 6);
}

// FillCategory discards the old list and builds the given count of labels with the current
// MaxLabelLength, 16 rather than the earlier 8, without marking the document.
TEST_F(MTDataFileTest, FillCategoryReplacesTheListAndTakesMaxLabelLength) {
    document_.FillDefaults();
    document_.MaxLabelLength = 16;
    document_.FillCategory(C::KAVPhone, 3);
    EXPECT_EQ(document_.List(C::KAVPhone).Count(), 3u);
    EXPECT_EQ(Label(C::KAVPhone, 2).MaxLength, 16);
    EXPECT_EQ(Label(C::KAVPhone, 2).DefaultName, "Phone 03");
    EXPECT_FALSE(document_.Modified());
}

// FillWithEnglishNames stores each English default text as the label name, keeping the same index
// padding as the defaults, and leaves the document modified.
TEST_F(MTDataFileTest, EnglishNamesEndModified) {
    int listChanges = 0;
    document_.List(C::KAVZone).OnChange = [&](TQZLabelList&) { ++listChanges; };
    document_.FillWithEnglishNames();
    EXPECT_TRUE(document_.Modified());
    EXPECT_EQ(listChanges, 192);
    EXPECT_EQ(Label(C::KAVZone, 6).LabelName(), u"Zone 007");
    EXPECT_EQ(Label(C::DLNXZone, 6).LabelName(), u"Zone 07");
    EXPECT_EQ(Label(C::DLNXSiteName, 0).LabelName(), u"Site Name");
    EXPECT_EQ(Label(C::KAVUtilityKey, 7).LabelName(), u"Utility Key 8");
    EXPECT_EQ(Label(C::DLNXOutput, 15).LabelName(), u"PGM 16");
}

// Without a loaded language, each label name is its DefaultName widened one byte to one UTF-16
// unit.
TEST_F(MTDataFileTest, DefaultNamesAreTheDefaultTextsWidened) {
    document_.FillWithDefaultNames();
    EXPECT_TRUE(document_.Modified());
    for (const auto& info : LabelCategories()) {
        const TQZLabelList& list = document_.List(info.Category);
        for (std::size_t i = 0; i < list.Count(); ++i) {
            const std::string& d = list.Items(i).DefaultName;
            ASSERT_EQ(list.Items(i).LabelName(), std::u16string(d.begin(), d.end()));
        }
    }
}

// A status change feeds KAVDoneCount but leaves Modified clear. Setting an empty name to empty
// also leaves it clear; only a name that really changes marks the document.
TEST_F(MTDataFileTest, NameEditMarksTheDocumentStatusDoesNot) {
    document_.FillDefaults();
    Label(C::KAVUser, 4).SetStatus(1);
    EXPECT_FALSE(document_.Modified());
    EXPECT_EQ(document_.KAVDoneCount(), 1u);
    Label(C::KAVUser, 4).SetLabelName(u"");
    EXPECT_FALSE(document_.Modified());
    Label(C::DLNXSiren, 1).SetLabelName(u"Garage");
    EXPECT_TRUE(document_.Modified());
}

// Setting the family or the language to its current value fires nothing. A real change calls the
// handler with the document and the new value, and neither setter marks the document modified.
TEST_F(MTDataFileTest, FamilyAndLanguageAreAnnouncedOnlyWhenTheyChange) {
    std::vector<int> families, languages;
    document_.OnPanelFamilyChange = [&](TMTDataFile& d, TPanelFamily f) {
        EXPECT_EQ(&d, &document_);
        families.push_back(f);
    };
    document_.OnLanguageChange = [&](TMTDataFile&, std::uint8_t l) { languages.push_back(l); };
    document_.SetPanelFamily(pfKAV);
    document_.SetLanguage(19);
    document_.SetPanelFamily(pfDLNX);
    document_.SetPanelFamily(pfDLNX);
    document_.SetLanguage(32);
    EXPECT_EQ(families, (std::vector<int>{pfDLNX}));
    EXPECT_EQ(languages, (std::vector<int>{32}));
    EXPECT_EQ(document_.PanelFamily(), pfDLNX);
    EXPECT_EQ(document_.Language(), 32);
    EXPECT_FALSE(document_.Modified());
}

// Clear empties the lists but does not reset the Modified flag left by the English fill.
TEST_F(MTDataFileTest, ClearEmptiesEveryListAndKeepsModified) {
    document_.FillWithEnglishNames();
    document_.Clear();
    for (const auto& info : LabelCategories())
        EXPECT_EQ(document_.List(info.Category).Count(), 0u);
    EXPECT_TRUE(document_.Modified());
}

// CopyKAVToDLNX copies names position by position, only as far as the DL/NX list reaches. KAV
// users 0 to 31 reach the 32 DL/NX users, while user 39 stays only in KAV, and KAV area 2 is
// dropped because only two DL/NX areas exist. An empty KAV name empties its partner, and status is
// never carried. DL/NX outputs and the site name keep their own names, and KAV doors stay as they
// were.
TEST_F(MTDataFileTest, KAVToDLNXCarriesSharedNamesPositionByPosition) {
    document_.FillDefaults();
    Label(C::KAVUser, 0).SetLabelName(u"Ann");
    Label(C::KAVUser, 31).SetLabelName(u"Bob");
    Label(C::KAVUser, 39).SetLabelName(u"Cy");
    Label(C::KAVUser, 0).SetStatus(1);
    Label(C::KAVDoor, 0).SetLabelName(u"Front");
    Label(C::KAVModule, 14).SetLabelName(u"M15");
    Label(C::KAVModule, 15).SetLabelName(u"M16");
    Label(C::KAVArea, 2).SetLabelName(u"Third");
    Label(C::DLNXUser, 4).SetLabelName(u"Gone"); // KAV user 5 has no name: the DL/NX one is emptied
    Label(C::DLNXOutput, 0).SetLabelName(u"Siren out");
    Label(C::DLNXSiteName, 0).SetLabelName(u"Depot");

    document_.CopyKAVToDLNX();
    EXPECT_EQ(Label(C::DLNXUser, 0).LabelName(), u"Ann");
    EXPECT_EQ(Label(C::DLNXUser, 0).Status(), 0) << "status is not carried";
    EXPECT_EQ(Label(C::DLNXUser, 31).LabelName(), u"Bob");
    EXPECT_EQ(Label(C::DLNXUser, 4).LabelName(), u"");
    EXPECT_EQ(document_.List(C::DLNXUser).Count(), 32u);
    EXPECT_EQ(Label(C::DLNXModule, 14).LabelName(), u"M15");
    EXPECT_EQ(document_.List(C::DLNXArea).Count(), 2u);
    EXPECT_EQ(Label(C::DLNXOutput, 0).LabelName(), u"Siren out");
    EXPECT_EQ(Label(C::DLNXSiteName, 0).LabelName(), u"Depot");
    EXPECT_EQ(Label(C::KAVDoor, 0).LabelName(), u"Front") << "the door stays in the document";
    EXPECT_EQ(Label(C::KAVUser, 39).LabelName(), u"Cy");
}

// The reverse copy also covers only the shorter list. DL/NX zone 31 fills KAV zone 31, while KAV
// zone 32 keeps its name, and KAV phones keep theirs. The copy marks the document after Modified
// was cleared.
TEST_F(MTDataFileTest, DLNXToKAVLeavesLabelsBeyondTheSmallerList) {
    document_.FillDefaults();
    Label(C::DLNXZone, 31).SetLabelName(u"Z32");
    Label(C::DLNXFloorPlan, 7).SetLabelName(u"Top");
    Label(C::KAVZone, 32).SetLabelName(u"Z33");
    Label(C::KAVPhone, 0).SetLabelName(u"Office");
    document_.SetModified(false);
    document_.CopyDLNXToKAV();
    EXPECT_EQ(Label(C::KAVZone, 31).LabelName(), u"Z32");
    EXPECT_EQ(Label(C::KAVZone, 32).LabelName(), u"Z33");
    EXPECT_EQ(Label(C::KAVFloorPlan, 7).LabelName(), u"Top");
    EXPECT_EQ(Label(C::KAVPhone, 0).LabelName(), u"Office");
    EXPECT_TRUE(document_.Modified());
}

// The handler records a category only when it differs from the last one recorded, so order gets
// one entry per run of announcements. KAVPhone's handler is cleared, which is why phones are
// absent from the expected order. The DL/NX announcement covers ten categories, from DLNXArea to
// DLNXRepeater.
TEST_F(MTDataFileTest, AnnouncingFollowsTheFamilysOrder) {
    document_.FillDefaults();
    std::vector<std::string> order;
    for (const auto& info : LabelCategories())
        document_.List(info.Category).OnLabelAdded = [&, name = std::string(info.Name)](const void* sender, TQZLabel&) {
            EXPECT_EQ(sender, &document_);
            if (order.empty() || order.back() != name)
                order.push_back(name);
        };
    document_.List(C::KAVPhone).OnLabelAdded = nullptr;
    document_.AnnounceKAVLabels();
    EXPECT_EQ(order, (std::vector<std::string>{"KAVArea", "KAVDoor", "KAVUtilityKey", "KAVModule", "KAVSchedule",
                                               "KAVUser", "KAVZone", "KAVFloorPlan"}));
    order.clear();
    document_.AnnounceDLNXLabels();
    EXPECT_EQ(order.size(), 10u);
    EXPECT_EQ(order.front(), "DLNXArea");
    EXPECT_EQ(order.back(), "DLNXRepeater");
}

// RelocaliseDefaults rebuilds stale DefaultName values, including the DL/NX site name. It leaves
// label names and status alone, does not mark the document and fires no OnChange.
TEST_F(MTDataFileTest, RelocaliseRebuildsDefaultsOnly) {
    document_.FillDefaults();
    Label(C::KAVZone, 6).DefaultName = "stale";
    Label(C::DLNXSiteName, 0).DefaultName = "stale";
    Label(C::KAVZone, 6).SetLabelName(u"Kitchen");
    Label(C::KAVZone, 6).SetStatus(1);
    document_.SetModified(false);
    int changes = 0;
    document_.List(C::KAVZone).OnChange = [&](TQZLabelList&) { ++changes; };
    document_.RelocaliseDefaults();
    EXPECT_EQ(Label(C::KAVZone, 6).DefaultName, "Zone 007");
    EXPECT_EQ(Label(C::DLNXSiteName, 0).DefaultName, "Site Name");
    EXPECT_EQ(Label(C::KAVZone, 6).LabelName(), u"Kitchen");
    EXPECT_EQ(Label(C::KAVZone, 6).Status(), 1);
    EXPECT_FALSE(document_.Modified());
    EXPECT_EQ(changes, 0);
}

// Done counts follow status within each family. Clearing the DL/NX sirens drops DLNXLabelCount
// from 120 to 116, so that list held four labels.
TEST_F(MTDataFileTest, CountersFollowTheFamilies) {
    document_.FillDefaults();
    Label(C::KAVArea, 0).SetStatus(1);
    Label(C::KAVFloorPlan, 31).SetStatus(1);
    Label(C::DLNXRepeater, 1).SetStatus(1);
    EXPECT_EQ(document_.KAVDoneCount(), 2u);
    EXPECT_EQ(document_.DLNXDoneCount(), 1u);
    document_.List(C::DLNXSiren).Clear();
    EXPECT_EQ(document_.DLNXLabelCount(), 116u);
}

// AssignFrom with false copies the scalar fields, the family and the language, but no lists, so
// the target stays empty though the source was filled. It also fires no OnPanelFamilyChange even
// though the family changes.
TEST_F(MTDataFileTest, AssignFromTakesTheFieldsNotTheLists) {
    TMTDataFile source(localisation_);
    source.FillDefaults();
    source.MaxLabelLength = 16;
    source.Reserved = 77;
    source.LabelSetID = TGUID::Create();
    source.VersionMajor = 1;
    source.VersionMinor = 3;
    source.SetPanelFamily(pfDLNX);
    source.SetLanguage(33);
    int events = 0;
    document_.OnPanelFamilyChange = [&](TMTDataFile&, TPanelFamily) { ++events; };
    document_.AssignFrom(source, false);
    EXPECT_EQ(document_.MaxLabelLength, 16);
    EXPECT_EQ(document_.Reserved, 77);
    EXPECT_EQ(document_.LabelSetID, source.LabelSetID);
    EXPECT_EQ(document_.VersionMinor, 3);
    EXPECT_EQ(document_.PanelFamily(), pfDLNX);
    EXPECT_EQ(document_.Language(), 33);
    EXPECT_EQ(document_.List(C::KAVUser).Count(), 0u);
    EXPECT_EQ(events, 0);
}

} // namespace
} // namespace nomenta

namespace nomenta {
namespace {

// With the shipped "Chinese.lan" as the label language, as the program starts.
class MTDataFileChineseTest : public testing::Test {
protected:
    // Each test gets its own folder, named from the process id and the test name and wiped before
    // and after the test. NOMENTA_DOCUMENTS_DIR is pointed at it, overwriting any value, before
    // any test calls Start.
    void SetUp() override {
        folder_ =
            std::filesystem::temp_directory_path() / ("nomenta-document-" + std::to_string(::getpid()) + "-" +
                                                      testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        ::setenv("NOMENTA_DOCUMENTS_DIR", folder_.c_str(), 1);
    }
    void TearDown() override {
        // The localisation is stopped before the variable and the folder are removed.
        StopLocalisation(localisation_);
        ::unsetenv("NOMENTA_DOCUMENTS_DIR");
        std::filesystem::remove_all(folder_);
    }
    // Start runs inside each test rather than in SetUp, so a test can fill the document before the
    // language loads. An empty string means success, and the ASSERT ends the test on any other
    // result.
    void Start() { ASSERT_EQ(StartLocalisation(localisation_, PlatformLocalisationEnvironment()), ""); }

    std::filesystem::path folder_;
    TLocalisation localisation_;
    // As in the other fixture, localisation_ must be constructed before the document that refers
    // to it.
    TMTDataFile document_{localisation_};
};

// Defaults are looked up by text ids 203 and 195, with the English text as fallback. The
// byte-string DefaultName and the UTF-16 label name differ in length, so here the name is
// converted from the stored text rather than widened byte by byte.
TEST_F(MTDataFileChineseTest, DefaultTextsComeFromTheLabelLanguage) {
    Start();
    document_.FillWithDefaultNames();
    const TQZLabel& site = document_.List(C::DLNXSiteName).Items(0);
    EXPECT_EQ(site.Number, 3);
    EXPECT_EQ(site.DefaultName, localisation_.GetLabelLangText(203, u"Site Name"));
    EXPECT_EQ(site.DefaultName, "\xD5\xBE\xB5\xE3\xC3\xFB\xB3\xC6");
    EXPECT_EQ(site.LabelName(), u"\u7AD9\u70B9\u540D\u79F0");
    EXPECT_EQ(document_.List(C::KAVDoor).Items(6).LabelName(), localisation_.GetLabelLangTextW(195, u"Door") + u" 07");
}

// The fill happens before Start, so the English defaults are stored first. Relocalising after the
// language loads rewrites only DefaultName, keeping the " 007" suffix and the "Zone 007" label
// name, and does not mark the document.
TEST_F(MTDataFileChineseTest, RelocalisingAfterTheLanguageLoadsRewordsDefaultsOnly) {
    document_.FillWithEnglishNames();
    document_.SetModified(false);
    ASSERT_EQ(document_.List(C::KAVZone).Items(6).DefaultName, "Zone 007");
    Start();
    document_.RelocaliseDefaults();
    EXPECT_EQ(document_.List(C::KAVZone).Items(6).DefaultName, "\xB7\xC0\xC7\xF8 007");
    EXPECT_EQ(document_.List(C::KAVZone).Items(6).LabelName(), u"Zone 007");
    EXPECT_FALSE(document_.Modified());
}

} // namespace
} // namespace nomenta
