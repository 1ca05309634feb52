/*
 * Tests CheckLabels, which looks over the labels of the document's panel family and reports what
 * the touchscreen would show wrongly. It also tests LabelFindingLine and NamedCharacters, which
 * turn findings into text. Each case builds a TCheckedDocument of empty default labels in code
 * page 936, applies its TLabelEdit list and compares the finding lines in order. The cases cover
 * duplicates compared without letter case, names longer than the card record, characters the code
 * page cannot carry, names cut by a paste, blanks at either end, done labels without a name, and
 * the order of findings.
 */
#include "card/LabelChecks.h"
#include "document/MTDataFile.h"
#include "localisation/Localisation.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace nomenta {
namespace {

using C = TLabelCategory;

// One label as a case sets it: the name stored as it stands (a paste, a file), or
// committed as the grid commits a typed name.
struct TLabelEdit {
    // Index counts from 0, while finding lines number labels from 1. Status 1 marks a label as
    // done; with 0, an empty name draws no finding. CutFrom, when given, is stored as the pasted
    // text the name was cut from.
    TLabelEdit(C category, std::size_t index, std::u16string name, std::uint8_t status = 1, bool committed = false,
               std::u16string cutFrom = {})
        : Category(category), Index(index), Name(std::move(name)), Status(status), Committed(committed),
          CutFrom(std::move(cutFrom)) {}
    C Category;
    std::size_t Index;
    std::u16string Name;
    std::uint8_t Status;
    bool Committed;
    std::u16string CutFrom;
};

// Lines are the expected finding lines, compared in their exact order.
struct TCheckCase {
    std::string Name;
    TPanelFamily Family;
    std::vector<TLabelEdit> Edits;
    std::vector<std::string> Lines;
    friend void PrintTo(const TCheckCase& c, std::ostream* os) { *os << c.Name; }
};

// A document of default labels, every name empty, in the code page of Chinese.lan.
class TCheckedDocument {
public:
    // Code page 936 is what the characters are judged against. The family decides which categories
    // CheckLabels looks at, so labels of the other family go unchecked.
    explicit TCheckedDocument(TPanelFamily family) {
        localisation.LabelCodePage = 936;
        document.FillDefaults();
        document.SetPanelFamily(family);
    }
    // A committed name goes through CommitName, which turns "Gate€5" into "Gate" + U+3000 + "5".
    // Otherwise the name is stored unchanged.
    void Apply(const TLabelEdit& edit) {
        TQZLabel& label = document.List(edit.Category).Items(edit.Index);
        if (edit.Committed)
            label.CommitName(edit.Name, LanguageChinese);
        else
            label.SetLabelName(edit.Name);
        label.SetStatus(edit.Status);
        // Only the cut-from text is replaced; the loss keeps its Blanked part.
        if (!edit.CutFrom.empty())
            label.SetLoss({edit.CutFrom, label.Loss().Blanked});
    }
    // One line per finding, in the order CheckLabels returns them.
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        for (const TLabelFinding& finding : CheckLabels(document))
            lines.push_back(LabelFindingLine(finding));
        return lines;
    }

    // Declared before document, so it is constructed before the document that is given a reference
    // to it.
    TLocalisation localisation;
    TMTDataFile document{localisation};
};

class LabelChecksTest : public testing::TestWithParam<TCheckCase> {};

TEST_P(LabelChecksTest, FindsWhatTheTouchscreenWouldShowWrongly) {
    TCheckedDocument checked(GetParam().Family);
    for (const TLabelEdit& edit : GetParam().Edits)
        checked.Apply(edit);
    EXPECT_EQ(checked.Lines(), GetParam().Lines);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LabelChecksTest,
    testing::Values(
        TCheckCase{"NothingToFind",
                   pfKAV,
                   {{C::KAVZone, 0, u"Gate"},
                    {C::KAVZone, 1, u"Gate?"},
                    {C::KAVDoor, 0, u"Gate"},
                    {C::KAVZone, 2, u"\u524D\u95E8 1"},
                    {C::KAVZone, 3, u"", 0}},
                   {}},
        TCheckCase{"DuplicateIgnoresTheCaseOfLetters",
                   pfKAV,
                   {{C::KAVZone, 0, u"Gate"}, {C::KAVZone, 1, u"GATE"}, {C::KAVZone, 4, u"gate"}},
                   {"KAVZone 2: \"GATE\" is also zone 1", "KAVZone 5: \"gate\" is also zone 1"}},
        TCheckCase{
            "DuplicateOfChineseNames",
            pfKAV,
            {{C::KAVUser, 6, u"\u524D\u95E8"}, {C::KAVUser, 9, u"\u524D\u95E8"}, {C::KAVUser, 10, u"\u540E\u95E8"}},
            {"KAVUser 10: \"前门\" is also user 7"}},
        TCheckCase{"DuplicateOfFullWidthLettersInEitherCase",
                   pfKAV,
                   {{C::KAVFloorPlan, 0, u"\uFF27\uFF21\uFF34\uFF25"},
                    {C::KAVFloorPlan, 1, u"\uFF47\uFF41\uFF54\uFF45"},
                    {C::KAVFloorPlan, 2, u"Gate"}},
                   {"KAVFloorPlan 2: \"ｇａｔｅ\" is also floor plan 1"}},
        TCheckCase{"DuplicateOfGreekAndCyrillicLetters",
                   pfKAV,
                   {{C::KAVModule, 0, u"\u0391\u0411"}, {C::KAVModule, 1, u"\u03B1\u0431"}},
                   {"KAVModule 2: \"αб\" is also module 1"}},
        TCheckCase{"ABlankAtTheEndShowsTheSameName",
                   pfKAV,
                   {{C::KAVZone, 0, u"Gate"}, {C::KAVZone, 2, u"Gate\u3000"}},
                   {"KAVZone 3: \"Gate\u3000\" is also zone 1", "KAVZone 3: \"Gate\u3000\" ends with a blank"}},
        TCheckCase{"SameNameInAnotherCategoryIsNoDuplicate",
                   pfDLNX,
                   {{C::DLNXArea, 0, u"Shop"}, {C::DLNXSiteName, 0, u"Shop"}, {C::DLNXZone, 0, u"Shop"}},
                   {}},
        TCheckCase{"NamesThatTheRecordCutsToTheSameAreDuplicates",
                   pfDLNX,
                   {{C::DLNXZone, 0, u"Back Door 1"}, {C::DLNXZone, 1, u"Back Door 2"}},
                   {"DLNXZone 1: \"Back Door 1\" is longer than the card's 8 characters; the touchscreen shows "
                    "\"Back Doo\"",
                    "DLNXZone 2: \"Back Door 2\" is also zone 1",
                    "DLNXZone 2: \"Back Door 2\" is longer than the card's 8 characters; the touchscreen shows "
                    "\"Back Doo\""}},
        TCheckCase{"LongerThanAKavRecord",
                   pfKAV,
                   {{C::KAVArea, 0,
                     u"\u524D\u95E8\u524D\u95E8\u524D\u95E8\u524D\u95E8\u524D\u95E8\u524D\u95E8"
                     u"\u524D\u95E8\u524D\u95E8\u540E"},
                    {C::KAVArea, 1, std::u16string(16, u'x')}},
                   {"KAVArea 1: \"前门前门前门前门前门前门前门前门后\" is longer than the card's 16 characters; the "
                    "touchscreen shows \"前门前门前门前门前门前门前门前门\""}},
        TCheckCase{"ACharacterWithoutACardCodeEndsTheShownName",
                   pfKAV,
                   {{C::KAVZone, 0, u"Gate\u00B71"}, {C::KAVZone, 1, u"Gate\u00B72"}},
                   {"KAVZone 1: \"Gate·1\" holds characters the card cannot carry: \"·\" (U+00B7); the touchscreen "
                    "shows \"Gate\"",
                    "KAVZone 2: \"Gate·2\" is also zone 1",
                    "KAVZone 2: \"Gate·2\" holds characters the card cannot carry: \"·\" (U+00B7); the touchscreen "
                    "shows \"Gate\""}},
        TCheckCase{"CharactersOutsideTheCodePageShowAsQuestionMarks",
                   pfKAV,
                   {{C::KAVPhone, 3, u"A\U0001F600B\uAC00?\U0001F600"}},
                   {"KAVPhone 4: \"A😀B가?😀\" holds characters the card cannot carry: \"😀\" (U+1F600), \"가\" "
                    "(U+AC00); the touchscreen shows \"A?B???\""}},
        TCheckCase{"CommittedCharactersThatBecameBlanks",
                   pfKAV,
                   {{C::KAVSchedule, 1, u"Gate\u20AC5", 1, true}},
                   {"KAVSchedule 2: \"Gate\u30005\" shows blanks for characters the card cannot carry: \"€\" "
                    "(U+20AC)"}},
        TCheckCase{"CutByAPaste",
                   pfKAV,
                   {{C::KAVDoor, 3, u"Front Ga", 1, false, u"Front Gate 12"}},
                   {"KAVDoor 4: \"Front Ga\" was cut to its 8 characters from the pasted \"Front Gate 12\""}},
        TCheckCase{
            "BlanksAtEitherEnd",
            pfKAV,
            {{C::KAVUtilityKey, 0, u" Light"}, {C::KAVUtilityKey, 1, u"Light\t"}, {C::KAVUtilityKey, 2, u"\u3000"}},
            {"KAVUtilityKey 1: \" Light\" begins with a blank", "KAVUtilityKey 2: \"Light<U+0009>\" ends with a blank",
             "KAVUtilityKey 3: \"\u3000\" begins with a blank", "KAVUtilityKey 3: \"\u3000\" ends with a blank"}},
        TCheckCase{"DoneWithoutAName",
                   pfKAV,
                   {{C::KAVUser, 0, u"", 1}, {C::KAVUser, 1, u"", 0}},
                   {"KAVUser 1: \"\" is marked done but has no name"}},
        TCheckCase{"OnlyTheDocumentsFamilyIsChecked",
                   pfDLNX,
                   {{C::KAVZone, 0, u"Gate"}, {C::KAVZone, 1, u"Gate"}, {C::DLNXSiren, 1, u"", 1}},
                   {"DLNXSiren 2: \"\" is marked done but has no name"}},
        TCheckCase{"InTransferOrderThenListOrderThenByCheck",
                   pfKAV,
                   {{C::KAVZone, 1, u" x"}, {C::KAVArea, 2, u"x "}, {C::KAVArea, 1, u"x"}, {C::KAVArea, 0, u"", 1}},
                   {"KAVArea 1: \"\" is marked done but has no name", "KAVArea 3: \"x \" is also area 2",
                    "KAVArea 3: \"x \" ends with a blank", "KAVZone 2: \" x\" begins with a blank"}}),
    [](const auto& info) { return info.param.Name; });

// The fields a window uses to show a finding and to go to its label.
TEST(LabelChecks, AFindingNamesItsLabel) {
    // Zone 41 "gate·" shows as "gate", which duplicates zone 11 "Gate" regardless of case. Both
    // findings belong to zone 41, with the duplicate first.
    TCheckedDocument checked(pfKAV);
    checked.Apply({C::KAVZone, 10, u"Gate"});
    checked.Apply({C::KAVZone, 40, u"gate\u00B7"});
    const std::vector<TLabelFinding> findings = CheckLabels(checked.document);
    ASSERT_EQ(findings.size(), 2u);
    EXPECT_EQ(findings[0].Category, C::KAVZone);
    EXPECT_EQ(findings[0].Index, 40u);
    // Number is Index + 1, and OtherNumber likewise names the other label from 1 (index 10 gives
    // 11).
    EXPECT_EQ(findings[0].Number, 41);
    EXPECT_EQ(findings[0].Name, u"gate\u00B7");
    EXPECT_EQ(findings[0].Check, TLabelCheck::Duplicate);
    EXPECT_EQ(findings[0].OtherNumber, 11);
    EXPECT_EQ(findings[1].Check, TLabelCheck::UncarriedCharacters);
    // Detail holds the uncarried characters themselves, and Shown holds what the touchscreen would
    // display.
    EXPECT_EQ(findings[1].Detail, u"\u00B7");
    EXPECT_EQ(findings[1].Shown, u"gate");
}

TEST(LabelChecks, NamedCharactersGiveTheirCodePoints) {
    // A printable character is quoted and followed by its code point. A control character such as
    // tab gives only its code point. An empty name gives an empty result.
    EXPECT_EQ(NamedCharacters(u"\u20AC\U0001F600\t"), u"\"\u20AC\" (U+20AC), \"\U0001F600\" (U+1F600), U+0009");
    EXPECT_EQ(NamedCharacters(u""), u"");
}

} // namespace
} // namespace nomenta
