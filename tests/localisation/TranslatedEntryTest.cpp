/*
 * Tests for TLTranslated, one translation entry. A parameterised suite runs each setter three
 * ways: a new entry gains exactly the expected change mark, setting the same value again adds
 * none, and an entry in loading mode gains none. Further tests cover the previous key, the commit
 * handler and the defaults of a new entry.
 */
#include "localisation/TranslatedEntry.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace nomenta {
namespace {

// One row of the setter table: a display name, a lambda that sets one field, and the mark that
// setting it should raise.
struct SetterCase {
    const char* Name;
    std::function<void(TLTranslated&)> Set;
    TLChangeMark Mark;
    // Lets gtest name each instantiated case by Name instead of printing its raw bytes.
    friend void PrintTo(const SetterCase& c, std::ostream* os) { *os << c.Name; }
};

class Setter : public testing::TestWithParam<SetterCase> {};

TEST_P(Setter, MarksItsEditOnlyWhenTheValueChangesAndNotWhileLoading) {
    const SetterCase& c = GetParam();
    TLTranslated entry;
    c.Set(entry);
    TLChangeMarks expected;
    expected.Include(c.Mark);
    EXPECT_EQ(entry.ChangeMarks(), expected);

    TLTranslated same;
    c.Set(same);
    // Clears the mark from the first set, so only the effect of the repeated set is left to check.
    same.ChangeMarks().Exclude(c.Mark);
    c.Set(same); // the same value again
    EXPECT_TRUE(same.ChangeMarks().Empty());

    TLTranslated loading;
    loading.SetLoading(true);
    c.Set(loading);
    EXPECT_TRUE(loading.ChangeMarks().Empty());
}

// DefaultStatus shares StatusChanged and DefaultVersion shares KeyChanged, so a mark does not tell
// which single field changed.
INSTANTIATE_TEST_SUITE_P(
    Fields, Setter,
    testing::Values(
        SetterCase{"Key", [](TLTranslated& e) { e.SetKey("K"); }, TLChangeMark::KeyChanged},
        SetterCase{"Description", [](TLTranslated& e) { e.SetDescription("d"); }, TLChangeMark::DescriptionChanged},
        SetterCase{"TranslatedText", [](TLTranslated& e) { e.SetTranslatedText(u"t"); },
                   TLChangeMark::TranslatedTextChanged},
        SetterCase{"DefaultText", [](TLTranslated& e) { e.SetDefaultText(u"t"); }, TLChangeMark::DefaultTextChanged},
        SetterCase{"Status", [](TLTranslated& e) { e.SetStatus(3); }, TLChangeMark::StatusChanged},
        SetterCase{"DefaultStatus", [](TLTranslated& e) { e.SetDefaultStatus(1); }, TLChangeMark::StatusChanged},
        SetterCase{"DefaultVersion", [](TLTranslated& e) { e.SetDefaultVersion("1.0.1"); }, TLChangeMark::KeyChanged}));

TEST(TLTranslated, KeyChangeKeepsThePreviousKey) {
    TLTranslated entry;
    entry.SetKey("First");
    entry.SetKey("Second");
    EXPECT_EQ(entry.Key(), "Second");
    EXPECT_EQ(entry.PreviousKey(), "First");
    // Setting the current key again leaves PreviousKey as it was.
    entry.SetKey("Second");
    EXPECT_EQ(entry.PreviousKey(), "First");
}

// The handler runs inside SetCommit while Commit() is still true. After it returns, Commit() reads
// false. Setting false afterwards does not call the handler again.
TEST(TLTranslated, CommitHandsTheEntryToItsHandlerAndFallsBack) {
    TLTranslated entry;
    int calls = 0;
    entry.OnChange = [&](TLTranslated& changed) {
        EXPECT_EQ(&changed, &entry);
        EXPECT_TRUE(changed.Commit());
        ++calls;
    };
    entry.SetCommit(true);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(entry.Commit());
    entry.SetCommit(false);
    EXPECT_EQ(calls, 1);
}

// With no handler, the commit flag simply stays set. A handler added later is not called when the
// value does not change.
TEST(TLTranslated, CommitWithoutHandlerStaysSet) {
    TLTranslated entry;
    entry.SetCommit(true);
    EXPECT_TRUE(entry.Commit());
    int calls = 0;
    entry.OnChange = [&](TLTranslated&) { ++calls; };
    entry.SetCommit(true); // unchanged: nothing happens
    EXPECT_EQ(calls, 0);
}

TEST(TLTranslated, ANewEntryIsEmpty) {
    const TLTranslated entry;
    EXPECT_TRUE(entry.ChangeMarks().Empty());
    EXPECT_FALSE(entry.Commit());
    EXPECT_FALSE(entry.Loading());
    EXPECT_EQ(entry.Status(), 0);
    EXPECT_EQ(entry.DefaultStatus(), 0);
    EXPECT_TRUE(entry.TranslatedText().empty());
    EXPECT_TRUE(entry.DefaultText().empty());
    EXPECT_FALSE(entry.OnChange);
}

} // namespace
} // namespace nomenta
