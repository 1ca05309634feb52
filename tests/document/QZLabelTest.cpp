/*
 * Tests TQZLabel. Its record is Number as an int32, DefaultName as counted 8-bit text, Status as
 * one byte, MaxLength as an int32 and LabelName as counted UTF-16 text. A read cut short keeps the
 * fields completed before the cut. The tests also cover the Modified flag and OnChange event it
 * gets from TBaseObject, and AssignFrom. For Chinese, CommitName and TouchscreenName replace what
 * the touchscreen cannot show with U+3000 and record the replaced characters in Loss().
 */
#include "document/QZLabel.h"

#include "document/LabelCategories.h"
#include "document/StreamPrimitives.h"

#include <gtest/gtest.h>

#include <vector>

namespace nomenta {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(QZLabel, StartsEmptyWithNumberMinusOne) {
    TQZLabel label;
    // A new label's Number is -1 rather than 0; every other field is zero, empty or null.
    EXPECT_EQ(label.Number, -1);
    EXPECT_EQ(label.Status(), 0);
    EXPECT_EQ(label.MaxLength, 0);
    EXPECT_TRUE(label.DefaultName.empty());
    EXPECT_TRUE(label.LabelName().empty());
    EXPECT_FALSE(label.Modified());
    EXPECT_TRUE(label.KindGUID.IsNull());
}

TEST(QZLabel, EmptyTextsGiveSeventeenBytes) {
    TQZLabel label;
    label.Number = 0x01020304;
    label.SetStatus(1);
    label.MaxLength = 8;
    TMemoryStream s;
    ASSERT_TRUE(label.WriteToStream(s));
    // 17 bytes: four for the number (0x01020304, low byte first), four zero bytes counting an
    // empty default name, the status 1, four for MaxLength 8, and four zero bytes counting an
    // empty label name.
    EXPECT_EQ(s.Bytes(), (Bytes{0x04, 0x03, 0x02, 0x01, 0, 0, 0, 0, 0x01, 0x08, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(QZLabel, FieldOrderAndTextEncodings) {
    TQZLabel label;
    label.Number = 7;
    label.DefaultName = "\xC7\xB0"; // two bytes of a GB2312 character, held as they stand
    label.MaxLength = 16;
    label.SetLabelName(u"A\u524D");
    TMemoryStream s;
    ASSERT_TRUE(label.WriteToStream(s));
    // Trace: 7 as four bytes; count 2 and the two bytes as they stand; status 0; MaxLength 16;
    // count 2 in units, not bytes; then 'A' as 0x41 0x00 and U+524D as 0x4D 0x52, low byte first.
    EXPECT_EQ(s.Bytes(), (Bytes{7, 0, 0, 0, 2, 0, 0, 0, 0xC7, 0xB0, 0, 16, 0, 0, 0, 2, 0, 0, 0, 0x41, 0, 0x4D, 0x52}));

    s.SetPosition(0);
    TQZLabel back;
    ASSERT_TRUE(back.ReadFromStream(s));
    EXPECT_EQ(back.Number, 7);
    EXPECT_EQ(back.DefaultName, label.DefaultName);
    EXPECT_EQ(back.Status(), 0);
    EXPECT_EQ(back.MaxLength, 16);
    EXPECT_EQ(back.LabelName(), u"A\u524D");
    EXPECT_FALSE(back.Modified()) << "reading is not an edit";
}

// The field values a label must hold after reading a record cut to keep bytes.
struct TCutCase {
    const char* name;
    std::size_t keep; // bytes of the record that the stream still holds
    std::int32_t number;
    std::string defaultName;
    std::uint8_t status;
    std::int32_t maxLength;
    friend void PrintTo(const TCutCase& c, std::ostream* os) { *os << c.name; }
};

class QZLabelCut : public testing::TestWithParam<TCutCase> {};

// The record of Number 9, DefaultName "ab", Status 1, MaxLength 8, LabelName "xy" is 23 bytes.
TEST_P(QZLabelCut, KeepsTheFieldsReadBeforeTheCut) {
    TQZLabel full;
    full.Number = 9;
    full.DefaultName = "ab";
    full.SetStatus(1);
    full.MaxLength = 8;
    full.SetLabelName(u"xy");
    TMemoryStream s;
    ASSERT_TRUE(full.WriteToStream(s));
    ASSERT_EQ(s.Size(), 23u);
    // Truncates the 23-byte record so that only its first keep bytes remain.
    s.SetSize(GetParam().keep);
    s.SetPosition(0);

    TQZLabel label;
    label.SetLabelName(u"old");
    EXPECT_FALSE(label.ReadFromStream(s));
    EXPECT_EQ(label.Number, GetParam().number);
    EXPECT_EQ(label.DefaultName, GetParam().defaultName);
    EXPECT_EQ(label.Status(), GetParam().status);
    EXPECT_EQ(label.MaxLength, GetParam().maxLength);
}

// Offsets: Number 0 to 3, count 4 to 7, "ab" 8 to 9, Status 10, MaxLength 11 to 14, count 15 to
// 18, "xy" 19 to 22. Keeping 13 bytes therefore gives Status 1 but leaves MaxLength at 0, and
// keeping 22 completes every field but the last name unit.
INSTANTIATE_TEST_SUITE_P(Cases, QZLabelCut,
                         testing::Values(TCutCase{"InNumber", 3, -1, "", 0, 0},
                                         TCutCase{"InDefaultNameBytes", 9, 9, "", 0, 0},
                                         TCutCase{"BeforeStatus", 10, 9, "ab", 0, 0},
                                         TCutCase{"InMaxLength", 13, 9, "ab", 1, 0},
                                         TCutCase{"InLabelName", 22, 9, "ab", 1, 8}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(QZLabel, CutInLabelNameLeavesItEmpty) {
    TMemoryStream s;
    WriteInt32(s, 1);
    WriteAnsiText(s, "");
    WriteByte(s, 0);
    WriteInt32(s, 8);
    WriteInt32(s, 3); // three code units announced, one present
    WriteByte(s, 'x');
    WriteByte(s, 0);
    s.SetPosition(0);
    TQZLabel label;
    label.SetLabelName(u"old");
    // The name "old" set before the read is not kept: a name cut short leaves LabelName empty.
    EXPECT_FALSE(label.ReadFromStream(s));
    EXPECT_TRUE(label.LabelName().empty());
}

// OnChange fires only when the text differs: empty on empty and a repeat of the same text fire
// nothing, while a difference in letter case does fire.
TEST(QZLabel, SetLabelNameMarksOnlyAChange) {
    TQZLabel label;
    int changes = 0;
    label.OnChange = [&](TBaseObject& sender) {
        EXPECT_EQ(&sender, &label);
        ++changes;
    };
    label.SetLabelName(u"");
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(label.Modified());
    label.SetLabelName(u"Front door");
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(label.Modified());
    label.SetLabelName(u"Front door");
    EXPECT_EQ(changes, 1);
    label.SetLabelName(u"Front Door");
    EXPECT_EQ(changes, 2);
}

// Status is not an edit: setting it neither marks the label nor raises OnChange.
TEST(QZLabel, SetStatusMarksNothing) {
    TQZLabel label;
    int changes = 0;
    label.OnChange = [&](TBaseObject&) { ++changes; };
    label.SetStatus(1);
    EXPECT_EQ(label.Status(), 1);
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(label.Modified());
}

struct TTouchscreenNameCase {
    std::string Name;
    std::u16string Text;
    std::uint8_t Language;
    std::u16string Shown;
    std::u16string Blanked; // what the commit notes as turned into blanks
    friend void PrintTo(const TTouchscreenNameCase& c, std::ostream* os) { *os << c.Name; }
};

class TouchscreenNameTest : public testing::TestWithParam<TTouchscreenNameCase> {};

TEST_P(TouchscreenNameTest, ReplacesWhatTheTouchscreenCannotShow) {
    const TTouchscreenNameCase& c = GetParam();
    // BlankedCharacters lists, in order, what TouchscreenName replaced; a surrogate pair appears
    // whole.
    EXPECT_EQ(TouchscreenName(c.Text, c.Language), c.Shown);
    EXPECT_EQ(BlankedCharacters(c.Text, c.Language), c.Blanked);
}

// A committed name is the shown form, and the label is done. An equal text marks nothing.
TEST_P(TouchscreenNameTest, CommitStoresTheShownNameAsDone) {
    const TTouchscreenNameCase& c = GetParam();
    TQZLabel label;
    label.CommitName(c.Text, c.Language);
    EXPECT_EQ(label.LabelName(), c.Shown);
    EXPECT_EQ(label.Status(), 1);
    // A new label's name is empty, so committing an empty shown name changes nothing and marks
    // nothing.
    EXPECT_EQ(label.Modified(), !c.Shown.empty());
    EXPECT_EQ(label.Loss().Blanked, c.Blanked);
    // A commit fills only Blanked in the loss; CutFrom stays empty.
    EXPECT_TRUE(label.Loss().CutFrom.empty());
}

// For LanguageChinese, a unit without a code becomes one U+3000, a surrogate pair becomes a single
// U+3000, and a lone surrogate is replaced on its own. LanguageArabicPersian keeps the euro sign
// and the pair as given.
INSTANTIATE_TEST_SUITE_P(
    Cases, TouchscreenNameTest,
    testing::Values(
        TTouchscreenNameCase{"AsciiKept", u"Zone 1", LanguageChinese, u"Zone 1", u""},
        TTouchscreenNameCase{"Gb2312Kept", u"\u524D\u95E8\u3000\uFFE5", LanguageChinese, u"\u524D\u95E8\u3000\uFFE5",
                             u""},
        TTouchscreenNameCase{"EuroBecomesSpace", u"A\u20ACB", LanguageChinese, u"A\u3000B", u"\u20AC"},
        TTouchscreenNameCase{"BmpWithoutCode", u"\uAC00t\u0E01", LanguageChinese, u"\u3000t\u3000", u"\uAC00\u0E01"},
        TTouchscreenNameCase{"SurrogatePairIsOneSpace", u"A\U0001F600B", LanguageChinese, u"A\u3000B", u"\U0001F600"},
        TTouchscreenNameCase{"TwoPairsTwoSpaces", u"\U0001F600\U0001F601", LanguageChinese, u"\u3000\u3000",
                             u"\U0001F600\U0001F601"},
        TTouchscreenNameCase{"LoneHighSurrogate", std::u16string{u'A', char16_t(0xD83D), u'B'}, LanguageChinese,
                             u"A\u3000B", std::u16string(1, char16_t(0xD83D))},
        TTouchscreenNameCase{"LoneLowSurrogate", std::u16string{u'A', char16_t(0xDE00)}, LanguageChinese, u"A\u3000",
                             std::u16string(1, char16_t(0xDE00))},
        TTouchscreenNameCase{"HighSurrogateAtTheEnd", std::u16string{u'A', char16_t(0xD83D)}, LanguageChinese,
                             u"A\u3000", std::u16string(1, char16_t(0xD83D))},
        TTouchscreenNameCase{"Empty", u"", LanguageChinese, u"", u""},
        TTouchscreenNameCase{"OtherLanguageKeepsAll", u"A\u20AC\U0001F600", LanguageArabicPersian, u"A\u20AC\U0001F600",
                             u""}));

TEST(QZLabel, CommitOfAnotherTextWithTheSameShownNameIsAChange) {
    TQZLabel label;
    label.SetLabelName(u"A\u3000B");
    label.SetModified(false);
    // The text is the shown name already, so nothing is marked.
    label.CommitName(u"A\u3000B", LanguageChinese);
    EXPECT_FALSE(label.Modified());
    label.CommitName(u"A\u20ACB", LanguageChinese);
    EXPECT_TRUE(label.Modified());
    EXPECT_EQ(label.LabelName(), u"A\u3000B");
}

// What a name lost belongs to that name: another name forgets it, the same name keeps it,
// and a copy of the label takes it along.
TEST(QZLabel, TheLossGoesWithTheName) {
    TQZLabel label;
    label.CommitName(u"Gate\u20AC", LanguageChinese);
    // SetLoss replaces the loss; here it adds a CutFrom text and keeps what the commit blanked.
    label.SetLoss({u"Gate 12345", label.Loss().Blanked});
    const TNameLoss loss{u"Gate 12345", u"\u20AC"};
    EXPECT_EQ(label.Loss(), loss);
    // Setting the shown name the label already has keeps its loss.
    label.SetLabelName(u"Gate\u3000");
    EXPECT_EQ(label.Loss(), loss);

    TQZLabel copy;
    copy.AssignFrom(label, false);
    EXPECT_EQ(copy.Loss(), loss);

    // A different name drops the loss on this label, while the copy keeps its own.
    label.SetLabelName(u"Gate");
    EXPECT_TRUE(label.Loss().Empty());
    EXPECT_EQ(copy.Loss(), loss);
    // A commit without such characters leaves nothing blanked.
    copy.CommitName(u"Gate\u3000", LanguageChinese);
    EXPECT_TRUE(copy.Loss().Blanked.empty());
}

TEST(BaseObject, SettingModifiedRaisesEachTimeClearingNever) {
    TQZLabel object;
    int changes = 0;
    object.OnChange = [&](TBaseObject&) { ++changes; };
    // Each setting to true, and each MarkModified, raises OnChange, even when the flag is already
    // set.
    object.SetModified(true);
    object.MarkModified();
    EXPECT_EQ(changes, 2);
    // Clearing the flag raises nothing.
    object.SetModified(false);
    EXPECT_EQ(changes, 2);
    EXPECT_FALSE(object.Modified());
}

TEST(BaseObject, UnboundOnChangeIsSkipped) {
    TQZLabel object;
    // With no handler bound, MarkModified still sets the flag.
    object.MarkModified();
    EXPECT_TRUE(object.Modified());
}

TEST(QZLabel, AssignFromCopiesTheLabelFieldsAndKindOnRequest) {
    TQZLabel source;
    source.KindGUID = TGUID::Create();
    source.Number = 12;
    source.DefaultName = "Zone 012";
    source.SetLabelName(u"Hall");
    source.SetStatus(1);
    source.MaxLength = 16;

    TQZLabel target;
    int changes = 0;
    target.OnChange = [&](TBaseObject&) { ++changes; };
    // Without the second argument set, KindGUID stays null. Although the source was renamed, the
    // target ends unmarked and raises no change.
    target.AssignFrom(source, false);
    EXPECT_TRUE(target.KindGUID.IsNull());
    EXPECT_EQ(target.Number, 12);
    EXPECT_EQ(target.DefaultName, "Zone 012");
    EXPECT_EQ(target.LabelName(), u"Hall");
    EXPECT_EQ(target.Status(), 1);
    EXPECT_EQ(target.MaxLength, 16);
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(target.Modified());

    target.AssignFrom(source, true);
    EXPECT_EQ(target.KindGUID, source.KindGUID);
}

TEST(QZLabel, AssignFromAnotherKindTakesOnlyTheKind) {
    // A TBaseObject that is not a label; AssignFrom copies only its KindGUID and leaves the label
    // fields as they were.
    class TOther : public TBaseObject {};
    TOther other;
    other.KindGUID = TGUID::Create();
    TQZLabel target;
    target.Number = 4;
    target.SetLabelName(u"Kept");
    target.AssignFrom(other, true);
    EXPECT_EQ(target.KindGUID, other.KindGUID);
    EXPECT_EQ(target.Number, 4);
    EXPECT_EQ(target.LabelName(), u"Kept");
}

} // namespace
} // namespace nomenta
