/*
 * Tests the CSV writer and reader together. A field is quoted only when it holds a comma, a quote
 * or a line break. Parsing what CsvLine wrote gives back each record with the line it starts on.
 * Malformed text fails with an error that begins "line N:".
 */
#include "base/Csv.h"

#include <gtest/gtest.h>

namespace nomenta {
namespace {

using Fields = std::vector<std::string>;

TEST(Csv, QuotesOnlyWhatNeedsIt) {
    EXPECT_EQ(CsvField("Front door"), "Front door");
    EXPECT_EQ(CsvField("a,b"), "\"a,b\"");
    EXPECT_EQ(CsvField("say \"hi\""), "\"say \"\"hi\"\"\"");
    EXPECT_EQ(CsvField("two\nlines"), "\"two\nlines\"");
    EXPECT_EQ(CsvField(""), "");
    // Fields are joined with commas and the line ends in CR LF, so a round trip has to accept CR
    // LF breaks.
    EXPECT_EQ(CsvLine({"KAVZone", "7", "x,y"}), "KAVZone,7,\"x,y\"\r\n");
}

TEST(Csv, ReadsWhatItWritesWithLineNumbers) {
    const std::string text = CsvLine({"category", "number", "name"}) + CsvLine({"KAVZone", "1", "a \"b\", c"}) +
                             CsvLine({"KAVZone", "2", "line\r\nbreak"}) + CsvLine({"KAVZone", "3", ""});
    std::vector<TCsvRecord> records;
    std::string error;
    ASSERT_TRUE(ParseCsv(text, records, error)) << error;
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[1].Fields, (Fields{"KAVZone", "1", "a \"b\", c"}));
    EXPECT_EQ(records[2].Fields, (Fields{"KAVZone", "2", "line\r\nbreak"}));
    EXPECT_EQ(records[2].Line, 3u);
    EXPECT_EQ(records[3].Line, 5u) << "the quoted line break counts";
    EXPECT_EQ(records[3].Fields, (Fields{"KAVZone", "3", ""}));
}

TEST(Csv, AcceptsLineFeedsAndAMissingFinalBreak) {
    std::vector<TCsvRecord> records;
    std::string error;
    // The text is "a,b", "c,,", an empty line and "d". A blank line is a record of one empty
    // field, and the last record needs no break after it.
    ASSERT_TRUE(ParseCsv("a,b\nc,,\n\nd", records, error)) << error;
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[1].Fields, (Fields{"c", "", ""}));
    EXPECT_EQ(records[2].Fields, (Fields{""}));
    EXPECT_EQ(records[3].Fields, (Fields{"d"}));
    EXPECT_EQ(records[3].Line, 4u);
}

struct TBadCsv {
    const char* name;
    const char* text;
    const char* line;
    friend void PrintTo(const TBadCsv& c, std::ostream* os) { *os << c.name; }
};

class CsvErrors : public testing::TestWithParam<TBadCsv> {};

TEST_P(CsvErrors, NameTheLine) {
    std::vector<TCsvRecord> records;
    std::string error;
    EXPECT_FALSE(ParseCsv(GetParam().text, records, error));
    // With position 0, rfind only checks whether the error starts with the expected "line N:"
    // prefix; the rest of the message is free.
    EXPECT_EQ(error.rfind(GetParam().line, 0), 0u) << error;
}

INSTANTIATE_TEST_SUITE_P(Cases, CsvErrors,
                         testing::Values(TBadCsv{"UnclosedQuote", "a,b\r\nc,\"open\r\nmore", "line 2:"},
                                         TBadCsv{"TextAfterClosingQuote", "a\n\"x\"y,z", "line 2:"},
                                         TBadCsv{"QuoteInsideBareField", "a\nb\nx\"y", "line 3:"},
                                         TBadCsv{"LoneCarriageReturn", "a\rb", "line 1:"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace nomenta
