/*
 * Checks how TMTDataFile reads and writes label files: an 8-byte payload length, then a header,
 * the label lists in file order and, from version 1.5, a label set identity. TFixture builds files
 * field by field for each minor version, so that a load can be checked against what that version
 * holds. Damaged copies of a saved document check that a bad file leaves nothing loaded and names
 * where it broke. Further tests cover ReadFileHeader, taking over a separately loaded document,
 * failed saves that keep the old file, memory limits, and how SaveLabelSet gives and remembers
 * identities.
 */
#include "document/FileError.h"
#include "document/MTDataFile.h"
#include "document/StreamPrimitives.h"
#include "localisation/Localisation.h"
#include "platform/Files.h"
#include "support/MemoryLimit.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <unistd.h>
#include <vector>

namespace nomenta {
namespace {

using C = TLabelCategory;
using Bytes = std::vector<std::uint8_t>;
namespace fs = std::filesystem;

// Distinct values placed in fixtures, so that a test can tell whether the reader took a field from
// the file or kept something else.
constexpr std::int64_t kReservedInFixtures = 0x1122334455667788;
const TGUID kSetIdInFixtures = *TGUID::FromString("{0123ABCD-4567-89EF-0123-456789ABCDEF}");

// Builds label files field by field, the way each format version laid them out.
struct TFixture {
    // The defaults describe a version 1.5 file of family 1 (DL/NX) with language 32 and a label
    // length of 12; tests change single fields.
    std::int32_t major = 1;
    std::int32_t minor = 5;
    TGUID kind = kDocumentKind;
    std::int32_t maxLabelLength = 12;
    std::int32_t family = 1;
    std::int32_t language = 32;

    // A version holds a field when its major is above 1, or when it is 1 and its minor reaches the
    // one that added the field. Major 2 minor 0, for example, holds every field.
    bool Has(std::int32_t wantedMinor) const { return major > 1 || (major == 1 && minor >= wantedMinor); }

    // Every list the version holds, each with one label numbered 100 + its file position.
    TMemoryStream Payload() const {
        TMemoryStream s;
        WriteGUID(s, kind);
        WriteInt32(s, major);
        WriteInt32(s, minor);
        WriteInt32(s, maxLabelLength);
        if (Has(2))
            WriteInt64(s, kReservedInFixtures);
        if (Has(3)) {
            WriteInt32(s, family);
            WriteInt32(s, language);
        }
        // Version 1.0 has eight lists, 1.1 adds the ninth (KAV floor plans), and 1.4 adds the ten
        // DL/NX lists to make nineteen.
        const std::size_t lists = Has(4) ? 19 : Has(1) ? 9 : 8;
        for (std::size_t i = 0; i < lists; ++i) {
            // Each list is its tag and a count of one, followed by one label: number, default
            // name, status byte, maximum length and wide label name. The letter in the label name
            // follows the list's file position.
            WriteGUID(s, kLabelListKind);
            WriteInt32(s, 1);
            WriteInt32(s, 100 + static_cast<std::int32_t>(i));
            WriteAnsiText(s, "Stored");
            WriteByte(s, 1);
            WriteInt32(s, 10);
            WriteWideText(s, u"L" + std::u16string(1, static_cast<char16_t>(u'a' + i)));
        }
        if (Has(5))
            WriteGUID(s, kSetIdInFixtures);
        return s;
    }
    // The length prefix covers only the payload. The stream is rewound so it can be loaded
    // straight away.
    static TMemoryStream File(const TMemoryStream& payload) {
        TMemoryStream s;
        WriteInt64(s, static_cast<std::int64_t>(payload.Size()));
        s.Write(payload.Bytes().data(), payload.Size());
        s.SetPosition(0);
        return s;
    }
    TMemoryStream File() const { return File(Payload()); }
};

class LabelFileTest : public testing::Test {
protected:
    void SetUp() override {
        folder_ = testsupport::TestFolderPath("nomenta-labelfile");
        // Any folder left from an earlier run is removed first, since some tests count the
        // folder's entries.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::string PathOf(const std::string& name) const { return Utf8Text(folder_ / Utf8Path(name)); }
    static void WriteFile(const std::string& path, const TMemoryStream& s) {
        ASSERT_TRUE(platform::WriteFileAtomically(path, s.Span()));
    }

    TLocalisation localisation_;
    // localisation_ is declared before document_, so it is constructed first and can be passed to
    // the document.
    TMTDataFile document_{localisation_};
    fs::path folder_;
};

struct TVersionCase {
    const char* name;
    std::int32_t minor;
    // Each flag says whether a file of this minor version holds that part, so that it must be read
    // back.
    bool floorPlanRead;
    bool reservedRead;
    bool familyRead;
    bool dlnxRead;
    bool setIdRead;
    friend void PrintTo(const TVersionCase& c, std::ostream* os) { *os << c.name; }
};

class LabelFileVersions : public LabelFileTest, public testing::WithParamInterface<TVersionCase> {};

TEST_P(LabelFileVersions, ReadWhatTheVersionHoldsAndDefaultTheRest) {
    const auto& v = GetParam();
    TFixture fixture;
    fixture.minor = v.minor;
    TMemoryStream file = fixture.File();
    // Setting a fresh identity before loading shows whether the file replaced it or, before 1.5,
    // left it alone.
    const TGUID before = TGUID::Create();
    document_.LabelSetID = before;
    int familyEvents = 0;
    // The count shows that the family event fires only when the version holds a family.
    document_.OnPanelFamilyRead = [&](TMTDataFile&, TPanelFamily) { ++familyEvents; };

    document_.LoadFromStream(file);

    EXPECT_EQ(document_.VersionMajor, 1);
    EXPECT_EQ(document_.VersionMinor, v.minor);
    EXPECT_EQ(document_.MaxLabelLength, 12);
    EXPECT_EQ(document_.Reserved, v.reservedRead ? kReservedInFixtures : 0);
    // Files before 1.3 leave the document at KAV and language 19; from 1.3 on, the fixture's
    // family 1 and language 32 are taken.
    EXPECT_EQ(document_.PanelFamily(), v.familyRead ? pfDLNX : pfKAV);
    EXPECT_EQ(document_.Language(), v.familyRead ? 32 : 19);
    EXPECT_EQ(familyEvents, v.familyRead ? 1 : 0);
    EXPECT_EQ(document_.LabelSetID, v.setIdRead ? kSetIdInFixtures : before);

    const auto order = CategoriesInFileOrder();
    for (std::size_t i = 0; i < order.size(); ++i) {
        const TQZLabelList& list = document_.List(order[i]);
        // The first eight file positions exist in every version; position 8 needs 1.1 and the
        // later positions need 1.4.
        const bool read = i < 8 || (i == 8 ? v.floorPlanRead : v.dlnxRead);
        const auto& info = CategoryInfo(order[i]);
        if (read) {
            ASSERT_EQ(list.Count(), 1u) << info.Name;
            EXPECT_EQ(list.Items(0).Number, 100 + static_cast<int>(i));
            EXPECT_EQ(list.Items(0).DefaultName, "Stored") << "stored default texts are not rebuilt";
            EXPECT_EQ(list.Items(0).MaxLength, 10);
            EXPECT_EQ(list.Items(0).Status(), 1);
        } else {
            // A list the file lacks is filled with its full default count, starting at the
            // category's first number, with no name and the file's label length.
            ASSERT_EQ(list.Count(), static_cast<std::size_t>(info.Count)) << info.Name;
            EXPECT_EQ(list.Items(0).Number, info.FirstNumber);
            EXPECT_TRUE(list.Items(0).LabelName().empty());
            EXPECT_EQ(list.Items(0).MaxLength, 12) << "defaults take the file's MaxLabelLength";
        }
    }
    // Loading never marks the document as changed.
    EXPECT_FALSE(document_.Modified());
}

// V19 checks that a minor above 5 is read as 1.5 is.
INSTANTIATE_TEST_SUITE_P(Cases, LabelFileVersions,
                         testing::Values(TVersionCase{"V10", 0, false, false, false, false, false},
                                         TVersionCase{"V11", 1, true, false, false, false, false},
                                         TVersionCase{"V12", 2, true, true, false, false, false},
                                         TVersionCase{"V13", 3, true, true, true, false, false},
                                         TVersionCase{"V14", 4, true, true, true, true, false},
                                         TVersionCase{"V15", 5, true, true, true, true, true},
                                         TVersionCase{"V19", 9, true, true, true, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LabelFileTest, LaterMajorVersionReadsEverything) {
    TFixture fixture;
    // Major 2 minor 0 passes every Has check, so all nineteen lists and the identity are read.
    fixture.major = 2;
    fixture.minor = 0;
    TMemoryStream file = fixture.File();
    document_.LoadFromStream(file);
    EXPECT_EQ(document_.LabelSetID, kSetIdInFixtures);
    EXPECT_EQ(document_.List(C::DLNXRepeater).Count(), 1u);
}

TEST_F(LabelFileTest, EmptyDocumentIs448Bytes) {
    // With every list empty the size is 8 bytes of length, 44 of header, 19 lists of 20 bytes (a
    // 16-byte tag and a 4-byte count) and 16 of identity: 8 + 44 + 380 + 16 = 448.
    document_.SetPanelFamily(pfDLNX);
    document_.SetLanguage(32);
    document_.MaxLabelLength = 9;
    document_.Reserved = -2;
    document_.LabelSetID = kSetIdInFixtures;
    TMemoryStream file;
    document_.SaveToStream(file);
    ASSERT_EQ(file.Size(), 448u);
    const Bytes& b = file.Bytes();
    EXPECT_EQ(Bytes(b.begin(), b.begin() + 8), (Bytes{0xB8, 0x01, 0, 0, 0, 0, 0, 0}));
    // The header holds the 16-byte kind, then major 1, minor 5, label length 9, the 8-byte
    // Reserved of -2, family 1 and language 32, all little-endian.
    EXPECT_EQ(Bytes(b.begin() + 8, b.begin() + 52),
              (Bytes{0xC3, 0x2A, 0x25, 0x4C, 0xF4, 0x44, 0xEA, 0x45, 0xAA, 0xFA, 0xE7, 0xB7, 0x63, 0xF7, 0xFB,
                     0xEB, 1,    0,    0,    0,    5,    0,    0,    0,    9,    0,    0,    0,    0xFE, 0xFF,
                     0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 1,    0,    0,    0,    32,   0,    0,    0}));
    // Each list starts at 52 + 20 × its file position and holds the same tag and a zero count.
    for (std::size_t list = 0; list < 19; ++list) {
        const auto at = b.begin() + 52 + static_cast<std::ptrdiff_t>(list * 20);
        EXPECT_EQ(Bytes(at, at + 4), (Bytes{0x68, 0x08, 0x4F, 0x44})) << list;
        EXPECT_EQ(Bytes(at + 16, at + 20), (Bytes{0, 0, 0, 0})) << list;
    }
    // The file ends with the label set identity.
    EXPECT_EQ(Bytes(b.end() - 16, b.end()),
              (Bytes{0xCD, 0xAB, 0x23, 0x01, 0x67, 0x45, 0xEF, 0x89, 0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}));
}

TEST_F(LabelFileTest, ListsAreStoredInFileOrder) {
    document_.FillDefaults();
    TMemoryStream payload;
    ASSERT_TRUE(document_.WriteToStream(payload));
    // WriteToStream gives the payload without its length prefix, so position 44 skips just the
    // header.
    payload.SetPosition(44);
    for (auto category : CategoriesInFileOrder()) {
        TGUID tag;
        std::int32_t count = 0, number = 0;
        ASSERT_TRUE(ReadGUID(payload, tag));
        ASSERT_TRUE(ReadInt32(payload, count));
        EXPECT_EQ(count, CategoryInfo(category).Count);
        const std::size_t labelsStart = payload.Position();
        ASSERT_TRUE(ReadInt32(payload, number));
        EXPECT_EQ(number, CategoryInfo(category).FirstNumber);
        // The first label's number is only peeked at; rewinding lets the loop below read every
        // label whole.
        payload.SetPosition(labelsStart);
        for (std::int32_t i = 0; i < count; ++i) {
            TQZLabel label;
            ASSERT_TRUE(label.ReadFromStream(payload));
        }
    }
    // After the last list only the 16-byte identity remains.
    EXPECT_EQ(payload.Remaining(), 16u);
}

TEST_F(LabelFileTest, SaveAndLoadRoundTripEveryLabel) {
    document_.FillWithEnglishNames();
    // A name with a character outside the Basic Multilingual Plane, together with a changed
    // status, checks that such text and non-default fields survive the round trip.
    document_.List(C::KAVZone).Items(3).SetLabelName(u"\u5927\u95E8 \U0001F6AA");
    document_.List(C::KAVZone).Items(3).SetStatus(1);
    document_.SetLanguage(32);
    document_.SetPanelFamily(pfDLNX);
    document_.LabelSetID = TGUID::Create();
    const std::string path = PathOf(testsupport::kNonAsciiDocument);
    document_.SaveToFile(path);

    TMTDataFile back(localisation_);
    back.LoadFromFile(path);
    EXPECT_EQ(back.Language(), 32) << "an unknown language code survives";
    EXPECT_EQ(back.PanelFamily(), pfDLNX);
    EXPECT_EQ(back.LabelSetID, document_.LabelSetID);
    for (const auto& info : LabelCategories()) {
        const TQZLabelList& a = document_.List(info.Category);
        const TQZLabelList& b = back.List(info.Category);
        ASSERT_EQ(a.Count(), b.Count());
        for (std::size_t i = 0; i < a.Count(); ++i) {
            ASSERT_EQ(a.Items(i).Number, b.Items(i).Number);
            ASSERT_EQ(a.Items(i).DefaultName, b.Items(i).DefaultName);
            ASSERT_EQ(a.Items(i).LabelName(), b.Items(i).LabelName());
            ASSERT_EQ(a.Items(i).Status(), b.Items(i).Status());
            ASSERT_EQ(a.Items(i).MaxLength, b.Items(i).MaxLength);
        }
    }
    // Saving what was loaded gives the same bytes.
    TMemoryStream first, second;
    document_.SaveToStream(first);
    back.SaveToStream(second);
    // Equal bytes show that load and save keep every field, including those not compared above.
    EXPECT_EQ(first.Bytes(), second.Bytes());
}

TEST_F(LabelFileTest, LoadedLabelsAreAnnouncedAndEditable) {
    TMemoryStream file = TFixture().File();
    std::vector<const void*> senders;
    // The handler records which object announces each label, so the test can require that
    // announcements come from the list itself.
    document_.List(C::KAVZone).OnLabelAdded = [&](const void* sender, TQZLabel&) { senders.push_back(sender); };
    document_.LoadFromStream(file);
    // The fixture holds one zone label, so exactly one announcement arrives.
    EXPECT_EQ(senders, (std::vector<const void*>{&document_.List(C::KAVZone)}));
    document_.List(C::KAVZone).Items(0).SetLabelName(u"New");
    // An edit made after loading marks the document modified.
    EXPECT_TRUE(document_.Modified());
}

// A file is read into a document of its own; only a read that succeeded is taken over
// by the document being edited, which keeps its events and its modified mark.
TEST_F(LabelFileTest, ALoadedDocumentIsTakenOverWithoutEvents) {
    document_.FillWithEnglishNames();
    document_.SetModified(true);
    int events = 0;
    // Every change and add event is counted, and taking over must raise none of them.
    document_.OnPanelFamilyChange = [&](TMTDataFile&, TPanelFamily) { ++events; };
    document_.OnLanguageChange = [&](TMTDataFile&, std::uint8_t) { ++events; };
    for (const auto& info : LabelCategories())
        document_.List(info.Category).OnLabelAdded = [&](const void*, TQZLabel&) { ++events; };
    TQZLabelList* changedList = nullptr;
    document_.List(C::KAVZone).OnChange = [&](TQZLabelList& list) { changedList = &list; };

    TMTDataFile loaded(localisation_);
    TMemoryStream file = TFixture().File();
    ASSERT_TRUE(loaded.LoadFromStream(file));
    // The labels move over: loaded is left with empty lists, and document_ keeps its own modified
    // mark rather than taking the loaded file's.
    document_.TakeLoadedFrom(loaded);
    EXPECT_EQ(events, 0);
    EXPECT_TRUE(document_.Modified());
    EXPECT_EQ(document_.PanelFamily(), pfDLNX);
    EXPECT_EQ(document_.Language(), 32);
    EXPECT_EQ(document_.MaxLabelLength, 12);
    EXPECT_EQ(document_.Reserved, kReservedInFixtures);
    EXPECT_EQ(document_.LabelSetID, kSetIdInFixtures);
    EXPECT_EQ(document_.VersionMinor, 5);
    for (const auto& info : LabelCategories()) {
        ASSERT_EQ(document_.List(info.Category).Count(), 1u) << info.Name;
        // The numbers follow the fixture's 100 + file position, and FileOrder counts from one.
        EXPECT_EQ(document_.List(info.Category).Items(0).Number, 100 + CategoryInfo(info.Category).FileOrder - 1);
        EXPECT_EQ(loaded.List(info.Category).Count(), 0u) << info.Name;
    }
    // The taken labels report to this document's lists, not to the emptied one's.
    document_.SetModified(false);
    loaded.SetModified(false);
    // Editing a label that was taken over must mark this document and fire its list's OnChange,
    // while the emptied source stays unmodified.
    document_.List(C::KAVZone).Items(0).SetLabelName(u"Moved");
    EXPECT_EQ(changedList, &document_.List(C::KAVZone));
    EXPECT_TRUE(document_.Modified());
    EXPECT_FALSE(loaded.Modified());
}

TEST_F(LabelFileTest, LoadingKeepsModifiedAsItWas) {
    for (bool modified : {false, true}) {
        // Loading succeeds in both rounds and leaves Modified as it was set before.
        document_.SetModified(modified);
        TMemoryStream file = TFixture().File();
        document_.LoadFromStream(file);
        EXPECT_EQ(document_.Modified(), modified);
    }
}

TEST_F(LabelFileTest, SavingAfterAVersion13LoadWrites15) {
    TFixture fixture;
    fixture.minor = 3;
    TMemoryStream file = fixture.File();
    document_.LoadFromStream(file);
    ASSERT_EQ(document_.VersionMinor, 3);
    TMemoryStream saved;
    document_.SaveToStream(saved);
    EXPECT_EQ(document_.VersionMajor, 1);
    EXPECT_EQ(document_.VersionMinor, 5);
    // The minor version sits 20 bytes into the payload, after the 16-byte kind and the 4-byte
    // major, so 28 bytes into the file.
    EXPECT_EQ(saved.Bytes()[8 + 20], 5);
}

TEST_F(LabelFileTest, FamilyTakesTheLowByteAndIsAnnouncedEvenWhenUnchanged) {
    TFixture fixture;
    // Only the low byte is kept: 257 is 0x101, giving family 1 (DL/NX), and 0x113 gives language
    // 0x13, which is 19.
    fixture.family = 257;
    fixture.language = 0x113;
    std::vector<std::string> events;
    // The document is already DL/NX, yet the change event still fires. The events come read before
    // change, family before language.
    document_.SetPanelFamily(pfDLNX);
    document_.OnPanelFamilyRead = [&](TMTDataFile&, TPanelFamily f) {
        events.push_back("familyRead " + std::to_string(f));
    };
    document_.OnPanelFamilyChange = [&](TMTDataFile&, TPanelFamily f) {
        events.push_back("familyChange " + std::to_string(f));
    };
    document_.OnLanguageRead = [&](TMTDataFile&, std::uint8_t l) {
        events.push_back("languageRead " + std::to_string(l));
    };
    document_.OnLanguageChange = [&](TMTDataFile&, std::uint8_t l) {
        events.push_back("languageChange " + std::to_string(l));
    };
    TMemoryStream file = fixture.File();
    document_.LoadFromStream(file);
    EXPECT_EQ(document_.PanelFamily(), pfDLNX);
    EXPECT_EQ(document_.Language(), 19);
    EXPECT_EQ(events,
              (std::vector<std::string>{"familyRead 1", "familyChange 1", "languageRead 19", "languageChange 19"}));
}

TEST_F(LabelFileTest, AnotherKindIsReportedOnceAndReadsNothing) {
    document_.FillDefaults();
    TFixture fixture;
    // Using the list tag as the file's kind makes the file a kind the document does not read.
    fixture.kind = kLabelListKind;
    int unknown = 0, familyOrLanguage = 0;
    document_.OnUnknownFileKind = [&](TMTDataFile&, const TGUID& kind) {
        EXPECT_EQ(kind, kLabelListKind);
        ++unknown;
    };
    document_.OnPanelFamilyRead = [&](TMTDataFile&, TPanelFamily) { ++familyOrLanguage; };
    document_.OnLanguageRead = [&](TMTDataFile&, std::uint8_t) { ++familyOrLanguage; };
    TMemoryStream file = fixture.File();
    EXPECT_FALSE(document_.LoadFromStream(file));
    EXPECT_EQ(unknown, 1);
    // Nothing past the kind is read, so no family or language event fires.
    EXPECT_EQ(familyOrLanguage, 0);
    EXPECT_EQ(document_.KAVLabelCount() + document_.DLNXLabelCount(), 0u);
    // The file's label length of 12 is not taken; the value stays at 8.
    EXPECT_EQ(document_.MaxLabelLength, 8);
}

struct TBadFileCase {
    const char* name;
    Bytes bytes;
    friend void PrintTo(const TBadFileCase& c, std::ostream* os) { *os << c.name; }
};

class LabelFileWithoutPayload : public LabelFileTest, public testing::WithParamInterface<TBadFileCase> {};

TEST_P(LabelFileWithoutPayload, LeavesEveryListEmptyWithoutEvents) {
    // The lists are filled first so that the test shows a failed load empties them.
    document_.FillDefaults();
    int events = 0;
    document_.OnUnknownFileKind = [&](TMTDataFile&, const TGUID&) { ++events; };
    document_.OnPanelFamilyRead = [&](TMTDataFile&, TPanelFamily) { ++events; };
    TMemoryStream file(GetParam().bytes);
    // Silent, but no success: the caller must not take the emptied document for the file's.
    EXPECT_FALSE(document_.LoadFromStream(file));
    EXPECT_EQ(document_.KAVLabelCount() + document_.DLNXLabelCount(), 0u);
    EXPECT_EQ(events, 0);

    const std::string path = PathOf("bad.mtl");
    WriteFile(path, file);
    // ReadFileHeader on the same bytes gives no family and language 0 rather than an error.
    const TFileHeader header = ReadFileHeader(path);
    EXPECT_EQ(header.PanelFamily, pfNone);
    EXPECT_EQ(header.Language, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, LabelFileWithoutPayload,
                         testing::Values(TBadFileCase{"Empty", {}}, TBadFileCase{"FiveBytes", {1, 2, 3, 4, 5}},
                                         TBadFileCase{"ZeroLength", {0, 0, 0, 0, 0, 0, 0, 0, 0xC3, 0x2A}},
                                         TBadFileCase{"NegativeLength",
                                                      {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xC3, 0x2A}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The bytes of a whole file, changed the way a damaged copy differs from it.
using TDamage = std::function<void(Bytes& file)>;

struct TDamagedFileCase {
    const char* name;
    TDamage damage;
    const char* where; // part of the reason given
    friend void PrintTo(const TDamagedFileCase& c, std::ostream* os) { *os << c.name; }
};

// Where the list at the file position starts in the file of an English-named document
// of the default counts (8 bytes of length, 44 of header, then the lists).
std::size_t ListStart(std::size_t filePosition) {
    TLocalisation localisation;
    TMTDataFile document(localisation);
    document.FillWithEnglishNames();
    std::size_t start = 8 + 44;
    // first(filePosition) takes the lists before the wanted one, and each is written out alone to
    // add its size; ListStart(0) is thus 52.
    for (auto category : CategoriesInFileOrder().first(filePosition)) {
        TMemoryStream list;
        document.List(category).WriteToStream(list);
        start += list.Size();
    }
    return start;
}

void CutAt(Bytes& file, std::size_t size) {
    file.resize(size);
}

void SetInt32At(Bytes& file, std::size_t at, std::uint32_t value) {
    // Stores value little-endian, lowest byte first, over the four bytes starting at at.
    for (int i = 0; i < 4; ++i)
        file[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

void SetPayloadLength(Bytes& file, std::uint64_t length) {
    // Overwrites the 8-byte length prefix, little-endian.
    for (int i = 0; i < 8; ++i)
        file[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(length >> (8 * i));
}

class DamagedLabelFile : public LabelFileTest, public testing::WithParamInterface<TDamagedFileCase> {
protected:
    // A DL/NX document with English names in every list, as a file.
    Bytes WholeFile() {
        TMTDataFile source(localisation_);
        source.FillWithEnglishNames();
        source.SetPanelFamily(pfDLNX);
        TMemoryStream file;
        source.SaveToStream(file);
        return file.Bytes();
    }
};

TEST_P(DamagedLabelFile, IsNoDocumentAndKeepsNothingOfIt) {
    // Each case damages a freshly saved file, so damages never add up across cases.
    Bytes bytes = WholeFile();
    GetParam().damage(bytes);

    TMemoryStream file(bytes);
    std::string damage;
    // The load reports its reason through the string; the test only requires that the reason
    // contain the case's phrase.
    EXPECT_FALSE(document_.LoadFromStream(file, &damage));
    EXPECT_NE(damage.find(GetParam().where), std::string::npos) << damage;
    EXPECT_EQ(document_.KAVLabelCount() + document_.DLNXLabelCount(), 0u);
    // A failed load leaves the document empty and unmodified.
    EXPECT_FALSE(document_.Modified());

    // The same through a file on disk: no error to raise, and no document either.
    const std::string path = PathOf(testsupport::kNonAsciiDocument);
    WriteFile(path, TMemoryStream(bytes));
    TMTDataFile fromFile(localisation_);
    std::string fileDamage;
    EXPECT_FALSE(fromFile.LoadFromFile(path, &fileDamage));
    // Loading from disk must fail in the same way with the same reason, without throwing.
    EXPECT_EQ(fileDamage, damage);
}

// Offsets count by file position: ListStart(0) is KAVArea, 1 KAVDoor, 2 KAVUtilityKey, 12
// DLNXZone. Adding 16 lands on a list's count after its tag, and adding 4 lands inside the tag. A
// count of 0xFFFFFFFF reads as -1, while 0x7FFFFFFF is far more than the file holds.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedLabelFile,
    testing::Values(
        TDamagedFileCase{"CutInsideTheHeader", [](Bytes& f) { CutAt(f, 8 + 30); }, "cut short"},
        // KAV areas are "Area 1".."Area 8": 16 + 4 bytes of tag and count, then 35 bytes a label.
        TDamagedFileCase{"CutInTheThirdLabel", [](Bytes& f) { CutAt(f, ListStart(0) + 20 + 2 * 35 + 7); }, "cut short"},
        TDamagedFileCase{"CutInTheKAVUsers", [](Bytes& f) { CutAt(f, ListStart(6) + 20 + 10 * 41 + 5); }, "cut short"},
        TDamagedFileCase{"CutAsHeadDoes", [](Bytes& f) { CutAt(f, 34164); }, "cut short"},
        TDamagedFileCase{"CutInsideTheIdentity", [](Bytes& f) { CutAt(f, f.size() - 5); }, "cut short"},
        TDamagedFileCase{"BytesAfterThePayload",
                         [](Bytes& f) {
                             // Four zero bytes beyond the payload length are reported by their
                             // count.
                             f.insert(f.end(), {0, 0, 0, 0});
                         },
                         "goes on for 4 bytes after its payload"},
        TDamagedFileCase{"LengthBeyondTheFile", [](Bytes& f) { SetPayloadLength(f, std::uint64_t{1} << 40); },
                         "cut short"},
        // The length agrees with the file, but the payload ends before its last list.
        TDamagedFileCase{"PayloadCutWithItsLength",
                         [](Bytes& f) {
                             // The cut falls three bytes into DLNXZone's tag, and the length is
                             // shrunk to match, so the reader reaches the payload's end inside
                             // that list.
                             CutAt(f, ListStart(12) + 3);
                             SetPayloadLength(f, f.size() - 8);
                         },
                         "ends inside the list DLNXZone"},
        TDamagedFileCase{"PayloadGoesOnAfterTheIdentity",
                         [](Bytes& f) {
                             // The saved file is version 1.5, whose last field is the identity, so
                             // three extra bytes counted in the length are damage here.
                             f.insert(f.end(), {1, 2, 3});
                             SetPayloadLength(f, f.size() - 8);
                         },
                         "goes on for 3 bytes after its last field"},
        TDamagedFileCase{"WrongTagOfTheThirdList", [](Bytes& f) { f[ListStart(2) + 4] ^= 0xFF; },
                         "the list KAVUtilityKey is damaged"},
        TDamagedFileCase{"NegativeCount", [](Bytes& f) { SetInt32At(f, ListStart(1) + 16, 0xFFFFFFFF); },
                         "the list KAVDoor is damaged"},
        TDamagedFileCase{"HugeCount", [](Bytes& f) { SetInt32At(f, ListStart(0) + 16, 0x7FFFFFFF); },
                         "the list KAVArea is damaged"},
        // A list that counts one label fewer than it holds leaves a label where the next
        // list's tag should be.
        TDamagedFileCase{"CountOneShort", [](Bytes& f) { SetInt32At(f, ListStart(0) + 16, 7); },
                         "the list KAVDoor is damaged"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LabelFileTest, ALaterVersionMayKeepMoreAfterTheFieldsThisReaderKnows) {
    TFixture fixture;
    fixture.minor = 9;
    TMemoryStream payload = fixture.Payload();
    // Four extra bytes after the identity of a 1.9 payload, counted in the length, are accepted as
    // fields of a newer version.
    WriteInt32(payload, 77);
    TMemoryStream file = TFixture::File(payload);
    std::string damage;
    EXPECT_TRUE(document_.LoadFromStream(file, &damage)) << damage;
    EXPECT_EQ(document_.LabelSetID, kSetIdInFixtures);
    EXPECT_EQ(document_.List(C::DLNXRepeater).Count(), 1u);
}

// Memory running out while a file is opened or saved fails the operation with a reason,
// as any failure of the file does, instead of ending the program.
TEST_F(LabelFileTest, MemoryRunningOutFailsOpenAndSaveWithAReason) {
    TMTDataFile source(localisation_);
    source.FillWithEnglishNames();
    const std::string path = PathOf(testsupport::kNonAsciiDocument);
    source.SaveToFile(path);
    std::string openError, saveError;
    {
        // The file's bytes need more than this at once.
        testsupport::TMemoryLimit limit({.Single = 16 << 10});
        // The limit holds only inside this block. The save of source runs under it as well, and
        // copy.mtl must not exist afterwards.
        try {
            document_.LoadFromFile(path);
        } catch (const TFileError& error) {
            openError = error.what();
        }
        try {
            source.SaveToFile(PathOf("copy.mtl"));
        } catch (const TFileError& error) {
            saveError = error.what();
        }
    }
    // Both failures surface as TFileError, with text saying that memory ran out.
    EXPECT_NE(openError.find("not enough memory"), std::string::npos) << openError;
    EXPECT_NE(saveError.find("not enough memory"), std::string::npos) << saveError;
    EXPECT_FALSE(fs::exists(folder_ / "copy.mtl"));
}

struct THeaderCase {
    const char* name;
    std::int32_t minor;
    TGUID kind;
    std::int32_t family;
    TPanelFamily expectedFamily;
    std::uint8_t expectedLanguage;
    friend void PrintTo(const THeaderCase& c, std::ostream* os) { *os << c.name; }
};

class FileHeaders : public LabelFileTest, public testing::WithParamInterface<THeaderCase> {};

TEST_P(FileHeaders, GiveFamilyAndLanguageWhenTheVersionHoldsThem) {
    TFixture fixture;
    fixture.minor = GetParam().minor;
    fixture.kind = GetParam().kind;
    fixture.family = GetParam().family;
    const std::string path = PathOf(testsupport::kNonAsciiDocument);
    WriteFile(path, fixture.File());
    const TFileHeader header = ReadFileHeader(path);
    EXPECT_EQ(header.PanelFamily, GetParam().expectedFamily);
    EXPECT_EQ(header.Language, GetParam().expectedLanguage);
}

// Family 0 is KAV and 1 is DL/NX. Before 1.3 the header holds neither, giving no family and
// language 0. ReadFileHeader does not compare the kind, unlike a load.
INSTANTIATE_TEST_SUITE_P(Cases, FileHeaders,
                         testing::Values(THeaderCase{"V15", 5, kDocumentKind, 0, pfKAV, 32},
                                         THeaderCase{"V13", 3, kDocumentKind, 1, pfDLNX, 32},
                                         THeaderCase{"V12", 2, kDocumentKind, 1, pfNone, 0},
                                         THeaderCase{"Family257", 5, kDocumentKind, 257, pfDLNX, 32},
                                         THeaderCase{"KindIsNotCompared", 5, kLabelListKind, 1, pfDLNX, 32}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LabelFileTest, HeaderCutAfterTheFamilyKeepsTheFamily) {
    TMemoryStream payload = TFixture().Payload();
    // 16 bytes of kind, 12 of major, minor and label length, 8 reserved, 4 of family and 2 of
    // language: the family is complete but the language is not, so it reads as 0.
    payload.SetSize(16 + 12 + 8 + 4 + 2);
    TMemoryStream file = TFixture::File(payload);
    // ReadFileHeader also accepts a stream in place of a path.
    const TFileHeader header = ReadFileHeader(file);
    EXPECT_EQ(header.PanelFamily, pfDLNX);
    EXPECT_EQ(header.Language, 0);
}

TEST_F(LabelFileTest, MissingFilesAreErrorsNamingThePath) {
    const std::string missing = PathOf("missing.mtl");
    // FillDefaults gives 1574 KAV labels, the sum of the KAV counts, and that number must be
    // unchanged after the failed load.
    document_.FillDefaults();
    try {
        document_.LoadFromFile(missing);
        FAIL() << "no error";
    } catch (const TFileError& e) {
        EXPECT_EQ(e.Path(), missing);
        EXPECT_NE(std::string(e.what()).find("missing.mtl"), std::string::npos);
    }
    EXPECT_EQ(document_.KAVLabelCount(), 1574u) << "a file that cannot be read leaves the document alone";
    EXPECT_THROW(ReadFileHeader(missing), TFileError);
    // A folder path cannot be read as a header either, and a save into a missing folder throws.
    EXPECT_THROW(ReadFileHeader(Utf8Text(folder_)), TFileError);
    EXPECT_THROW(document_.SaveToFile(PathOf("no/such/folder/x.mtl")), TFileError);
}

TEST_F(LabelFileTest, FailedSaveLeavesTheOldFileIntact) {
    const std::string path = PathOf("keep.mtl");
    document_.FillWithEnglishNames();
    document_.SaveToFile(path);
    Bytes before;
    ASSERT_TRUE(platform::ReadWholeFile(path, before));

    // A folder where the new file would be renamed to makes the last step fail.
    const std::string blocked = PathOf("blocked.mtl");
    // blocked.mtl is a folder that is not empty, so the final rename onto it fails.
    fs::create_directories(Utf8Path(blocked) / "child");
    document_.List(C::KAVArea).Items(0).SetLabelName(u"Changed");
    EXPECT_THROW(document_.SaveToFile(blocked), TFileError);

    Bytes after;
    ASSERT_TRUE(platform::ReadWholeFile(path, after));
    EXPECT_EQ(after, before);
    // The two entries are keep.mtl and the blocking folder; a leftover temporary file would make
    // three.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 2)
        << "no half-written file is left behind";
}

struct TSaveIdentityCase {
    const char* name;
    bool modified;
    bool withIdentity;
    bool newIdentity;
    friend void PrintTo(const TSaveIdentityCase& c, std::ostream* os) { *os << c.name; }
};

class SaveLabelSet : public LabelFileTest, public testing::WithParamInterface<TSaveIdentityCase> {};

TEST_P(SaveLabelSet, GivesAChangedDocumentANewIdentityAndClearsModified) {
    const TSaveIdentityCase& c = GetParam();
    const TGUID old = *TGUID::FromString("{00112233-4455-6677-8899-AABBCCDDEEFF}");
    document_.FillDefaults();
    document_.LabelSetID = c.withIdentity ? old : TGUID{};
    document_.SetModified(c.modified);
    const std::string path = PathOf("saved.mtl");
    // SaveLabelSet decides whether to keep or replace the identity before writing, and clears
    // Modified.
    document_.SaveLabelSet(path);

    EXPECT_FALSE(document_.Modified());
    EXPECT_FALSE(document_.LabelSetID.IsNull());
    EXPECT_EQ(document_.LabelSetID != old, c.newIdentity);
    // A card written before the save holds an identity the document had.
    EXPECT_EQ(document_.HadLabelSetID(old), c.withIdentity);
    EXPECT_FALSE(document_.HadLabelSetID(TGUID{}));
    // The file holds the identity the document now has.
    TLocalisation localisation;
    TMTDataFile reread(localisation);
    reread.LoadFromFile(path);
    EXPECT_EQ(reread.LabelSetID, document_.LabelSetID);
}

// Only an unchanged document that already has an identity keeps it; a change or a missing identity
// gets a new one.
INSTANTIATE_TEST_SUITE_P(Cases, SaveLabelSet,
                         testing::Values(TSaveIdentityCase{"Unchanged", false, true, false},
                                         TSaveIdentityCase{"Modified", true, true, true},
                                         TSaveIdentityCase{"WithoutIdentity", false, false, true},
                                         TSaveIdentityCase{"ModifiedWithoutIdentity", true, false, true}));

// The identities of earlier saves belong to the document they were made in: an opened
// file and a new label set start without them.
TEST_F(LabelFileTest, EarlierIdentitiesStayWithTheirDocument) {
    document_.FillWithEnglishNames();
    // Two saves with an edit between them give two identities, and the document remembers both.
    document_.SaveLabelSet(PathOf("first.mtl"));
    const TGUID first = document_.LabelSetID;
    document_.List(C::KAVArea).Items(0).SetLabelName(u"Changed");
    document_.SaveLabelSet(PathOf("second.mtl"));
    EXPECT_TRUE(document_.HadLabelSetID(first));
    EXPECT_TRUE(document_.HadLabelSetID(document_.LabelSetID));

    TLocalisation localisation;
    TMTDataFile loaded(localisation);
    ASSERT_TRUE(loaded.LoadFromFile(PathOf("second.mtl")));
    // A loaded document remembers only its own identity, and taking it over replaces document_'s
    // history with that one.
    EXPECT_FALSE(loaded.HadLabelSetID(first));
    document_.TakeLoadedFrom(loaded);
    EXPECT_FALSE(document_.HadLabelSetID(first));
    EXPECT_TRUE(document_.HadLabelSetID(loaded.LabelSetID));

    // Starting a new label set clears the identity and forgets the remembered ones.
    document_.StartNewLabelSet();
    EXPECT_TRUE(document_.LabelSetID.IsNull());
    EXPECT_FALSE(document_.HadLabelSetID(loaded.LabelSetID));
}

TEST_F(LabelFileTest, FailedSaveLabelSetLeavesTheDocumentModified) {
    document_.FillWithEnglishNames();
    // A save that throws leaves the document still marked as modified.
    EXPECT_THROW(document_.SaveLabelSet(PathOf("no/such/folder/x.mtl")), TFileError);
    EXPECT_TRUE(document_.Modified());
}

} // namespace
} // namespace nomenta
