/*
 * Tests TQZLabelList: how it writes itself as a 16-byte tag, a 32-bit count and one record per
 * label; how it reads such a stream back into new or already held labels; and which events it
 * raises on the way. The fixture's list_ is built from a null first argument and the fixture's
 * length field. Each Add reads that field again, so a test can change it between calls. Written()
 * builds a separate source list and returns its stream rewound, so each reading test starts at the
 * tag.
 */
#include "document/QZLabelList.h"

#include "document/StreamPrimitives.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace nomenta {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The bytes every written list begins with; the empty-list and wrong-tag tests rely on their being
// exactly 16 long.
const Bytes kListTagBytes{0x68, 0x08, 0x4F, 0x44, 0xDF, 0x5D, 0x7C, 0x47,
                          0xBE, 0x3D, 0x0F, 0x0D, 0x6E, 0xC4, 0x81, 0x6A};

class QZLabelListTest : public testing::Test {
protected:
    // Declared before list_ so that it is initialised before list_ is built from it.
    std::int32_t maxLabelLength_ = 8;
    TQZLabelList list_{nullptr, maxLabelLength_};

    // Number and DefaultName are set before Add; the name is set through the reference Add
    // returns, so it goes to the label the list holds.
    void AddNamed(TQZLabelList& list, std::int32_t number, const std::u16string& name) {
        auto label = list.NewLabel();
        label->Number = number;
        label->DefaultName = "Zone " + std::to_string(number);
        list.Add(std::move(label)).SetLabelName(name);
    }
    // A written list of the labels 1..count named "n1", "n2", ...
    TMemoryStream Written(int count) {
        // The source list has its own length field, so building it leaves the fixture's list_ and
        // maxLabelLength_ alone.
        std::int32_t length = 8;
        TQZLabelList source(nullptr, length);
        for (int n = 1; n <= count; ++n)
            AddNamed(source, n, u"n" + std::u16string(1, static_cast<char16_t>(u'0' + n)));
        TMemoryStream s;
        EXPECT_TRUE(source.WriteToStream(s));
        s.SetPosition(0);
        return s;
    }
};

TEST_F(QZLabelListTest, EmptyListIsTagAndZeroCount) {
    TMemoryStream s;
    // Set to a fresh GUID first, so the last check shows that writing replaces it with
    // kLabelListKind.
    list_.ListKind = TGUID::Create();
    ASSERT_TRUE(list_.WriteToStream(s));
    Bytes expected = kListTagBytes;
    // The count 0 follows the tag as four zero bytes.
    expected.insert(expected.end(), {0, 0, 0, 0});
    EXPECT_EQ(s.Bytes(), expected);
    EXPECT_EQ(list_.ListKind, kLabelListKind);
}

TEST_F(QZLabelListTest, AddGivesTheDocumentsMaxLabelLengthAtTheTime) {
    list_.Add(list_.NewLabel());
    maxLabelLength_ = 16;
    list_.Add(list_.NewLabel());
    // The first label was added while the length was 8, and it keeps that length after the field
    // becomes 16.
    EXPECT_EQ(list_.Items(0).MaxLength, 8);
    EXPECT_EQ(list_.Items(1).MaxLength, 16);
}

TEST_F(QZLabelListTest, NameChangeReachesOnChangeThenOnDocumentChange) {
    AddNamed(list_, 1, u"");
    std::vector<std::string> calls;
    list_.OnChange = [&](TQZLabelList& l) {
        EXPECT_EQ(&l, &list_);
        calls.push_back("change");
    };
    list_.OnDocumentChange = [&](TQZLabelList&) { calls.push_back("document"); };
    list_.Items(0).SetLabelName(u"Hall");
    // The second call gives the same name again and raises nothing, and the SetStatus call after
    // it raises nothing either; only the first rename is recorded, OnChange before
    // OnDocumentChange.
    list_.Items(0).SetLabelName(u"Hall");
    list_.Items(0).SetStatus(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"change", "document"}));
}

TEST_F(QZLabelListTest, UnboundListEventsAreSkipped) {
    AddNamed(list_, 1, u"");
    // With no handlers bound, the rename still marks the label.
    list_.Items(0).SetLabelName(u"Hall");
    EXPECT_TRUE(list_.Items(0).Modified());
}

TEST_F(QZLabelListTest, DoneCountCountsStatusOne) {
    for (int n = 1; n <= 4; ++n)
        AddNamed(list_, n, u"");
    list_.Items(1).SetStatus(1);
    list_.Items(3).SetStatus(1);
    // Status 2 is not counted; only labels with status 1 make up the count of 2.
    list_.Items(2).SetStatus(2);
    EXPECT_EQ(list_.DoneCount(), 2u);
    list_.Clear();
    EXPECT_EQ(list_.Count(), 0u);
    EXPECT_EQ(list_.DoneCount(), 0u);
}

TEST_F(QZLabelListTest, RoundTripKeepsOrderAndFields) {
    TMemoryStream s = Written(3);
    ASSERT_TRUE(list_.ReadFromStream(s));
    ASSERT_EQ(list_.Count(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(list_.Items(i).Number, static_cast<int>(i + 1));
        EXPECT_EQ(list_.Items(i).LabelName(), u"n" + std::u16string(1, static_cast<char16_t>(u'1' + i)));
        EXPECT_EQ(list_.Items(i).DefaultName, "Zone " + std::to_string(i + 1));
        // Labels filled by reading are not marked as edited.
        EXPECT_FALSE(list_.Items(i).Modified());
    }
    // Nothing follows the third record, so the reader has consumed the whole stream.
    EXPECT_EQ(s.Remaining(), 0u);
}

TEST_F(QZLabelListTest, CountOfThreeAnnouncesThreeLabelsInOrder) {
    TMemoryStream s = Written(3);
    std::vector<std::int32_t> announced;
    list_.OnLabelAdded = [&](const void* sender, TQZLabel& label) {
        // The sender handed to OnLabelAdded is the list itself, passed as an untyped pointer.
        EXPECT_EQ(sender, &list_);
        announced.push_back(label.Number);
    };
    ASSERT_TRUE(list_.ReadFromStream(s));
    EXPECT_EQ(announced, (std::vector<std::int32_t>{1, 2, 3}));
}

TEST_F(QZLabelListTest, ReadLabelsReachTheListWhenRenamed) {
    TMemoryStream s = Written(2);
    ASSERT_TRUE(list_.ReadFromStream(s));
    int documentChanges = 0;
    list_.OnDocumentChange = [&](TQZLabelList&) { ++documentChanges; };
    // A label created by reading is wired to the list like an added one: one rename gives one
    // document change.
    list_.Items(1).SetLabelName(u"Back door");
    EXPECT_EQ(documentChanges, 1);
}

TEST_F(QZLabelListTest, WrongTagAddsNothing) {
    TMemoryStream s = Written(2);
    s.Assign([&] {
        Bytes b = s.Bytes();
        // Flips the last byte of the tag, so every one of the 16 bytes is read before the
        // mismatch.
        b[15] ^= 0xFF;
        return b;
    }());
    int announced = 0;
    list_.OnLabelAdded = [&](const void*, TQZLabel&) { ++announced; };
    EXPECT_FALSE(list_.ReadFromStream(s));
    EXPECT_EQ(list_.Count(), 0u);
    EXPECT_EQ(announced, 0);
    // Reading stops after the tag, before the count.
    EXPECT_EQ(s.Position(), 16u) << "the tag's bytes are consumed";
}

TEST_F(QZLabelListTest, StreamEndingInThirdLabelNameKeepsThreeLabels) {
    TMemoryStream s = Written(3);
    // Trace: "n3" is two UTF-16 units, four bytes; dropping two leaves one unit of the three, so
    // the third label has its number and default name but an empty name, and it is still added and
    // announced.
    s.SetSize(s.Size() - 2); // the third name is "n3": cut inside its code units
    s.SetPosition(0);
    int announced = 0;
    list_.OnLabelAdded = [&](const void*, TQZLabel&) { ++announced; };
    EXPECT_FALSE(list_.ReadFromStream(s));
    ASSERT_EQ(list_.Count(), 3u);
    EXPECT_EQ(list_.Items(1).LabelName(), u"n2");
    EXPECT_EQ(list_.Items(2).Number, 3);
    EXPECT_EQ(list_.Items(2).DefaultName, "Zone 3");
    EXPECT_TRUE(list_.Items(2).LabelName().empty());
    EXPECT_EQ(announced, 3);
}

TEST_F(QZLabelListTest, CountBeyondTheLabelsPresentAddsNoEmptyLabels) {
    TMemoryStream s = Written(2);
    Bytes b = s.Bytes();
    // Bytes 16 to 19 are the count after the tag; the reader runs out of stream after two records
    // and reports failure without padding the list.
    b[16] = 0xFF, b[17] = 0xFF, b[18] = 0xFF, b[19] = 0x7F; // count 2^31 - 1
    s.Assign(b);
    EXPECT_FALSE(list_.ReadFromStream(s));
    EXPECT_EQ(list_.Count(), 2u);
}

TEST_F(QZLabelListTest, NegativeCountReadsNothingAndFails) {
    TMemoryStream s;
    // Built by hand because a written list never has a negative count.
    WriteGUID(s, kLabelListKind);
    WriteInt32(s, -5);
    s.SetPosition(0);
    // No list has fewer than no labels: the count is damaged.
    EXPECT_FALSE(list_.ReadFromStream(s));
    EXPECT_EQ(list_.Count(), 0u);
}

// The four held labels get numbers 101 to 104 and the name "old", so what reading overwrites can
// be told from what it leaves.
TEST_F(QZLabelListTest, HeldLabelsReadInPlaceAndThoseBeyondTheCountStay) {
    for (int n = 1; n <= 4; ++n)
        AddNamed(list_, 100 + n, u"old");
    TQZLabel* first = &list_.Items(0);
    TMemoryStream s = Written(2);
    int announced = 0;
    list_.OnLabelAdded = [&](const void*, TQZLabel&) { ++announced; };
    ASSERT_TRUE(list_.ReadFromStream(s));
    ASSERT_EQ(list_.Count(), 4u);
    // The first label keeps its address: held labels are read in place, not replaced, and are not
    // announced as added.
    EXPECT_EQ(&list_.Items(0), first);
    EXPECT_EQ(list_.Items(0).Number, 1);
    EXPECT_EQ(list_.Items(1).LabelName(), u"n2");
    EXPECT_EQ(list_.Items(2).Number, 103);
    EXPECT_EQ(list_.Items(3).LabelName(), u"old");
    EXPECT_EQ(announced, 0);
}

TEST_F(QZLabelListTest, TruncatedTagOrCountFails) {
    TMemoryStream s = Written(1);
    // 18 bytes keep the tag and half the count, so the count read fails and no label is added.
    s.SetSize(18);
    s.SetPosition(0);
    EXPECT_FALSE(list_.ReadFromStream(s));
    EXPECT_EQ(list_.Count(), 0u);
    // Ten bytes are too few for the tag itself.
    TMemoryStream tooShort(Bytes(kListTagBytes.begin(), kListTagBytes.begin() + 10));
    EXPECT_FALSE(list_.ReadFromStream(tooShort));
}

} // namespace
} // namespace nomenta
