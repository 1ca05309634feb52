/*
 * Tests JSON output layout and escaping, and conversion between UTF-16 and UTF-8. The writer's
 * layout depends on the order of calls: an object or array is opened, filled with Key and value
 * calls, closed, and the whole output is ended with Finish.
 */
#include "cli/JsonWriter.h"
#include "base/Utf8.h"

#include <gtest/gtest.h>

#include <sstream>

namespace nomenta::cli {
namespace {

// Containers opened without true put each member on its own line, indented two spaces per level.
// Containers opened with true keep their members on one line, separated by ", ".
TEST(JsonWriter, IndentsAndKeepsInlineContainersOnOneLine) {
    std::ostringstream out;
    TJsonWriter json(out);
    json.BeginObject();
    json.Key("version");
    json.BeginArray(true);
    json.Number(1);
    json.Number(5);
    json.EndArray();
    json.Key("lists");
    json.BeginObject();
    json.Key("A");
    json.BeginArray();
    json.BeginObject(true);
    json.Key("n");
    json.Number(-1);
    json.Key("s");
    json.String("x");
    json.EndObject();
    json.EndArray();
    json.Key("B");
    // An array that gets no members prints as "[]" even though it is not inline.
    json.BeginArray();
    json.EndArray();
    json.EndObject();
    json.EndObject();
    // The expected text ends in a newline after the final brace.
    json.Finish();
    EXPECT_EQ(out.str(), "{\n"
                         "  \"version\": [1, 5],\n"
                         "  \"lists\": {\n"
                         "    \"A\": [\n"
                         "      {\"n\": -1, \"s\": \"x\"}\n"
                         "    ],\n"
                         "    \"B\": []\n"
                         "  }\n"
                         "}\n");
}

TEST(JsonWriter, EscapesQuotesBackslashesAndControls) {
    EXPECT_EQ(TJsonWriter::Quoted("a\"b\\c\nd\x01\xE4\xB8\xAD"), "\"a\\\"b\\\\c\\nd\\u0001\xE4\xB8\xAD\"");
}

TEST(Utf8, RoundTripsAllPlanes) {
    // The text covers one-, two- and three-byte UTF-8 forms and a character outside the basic
    // plane, which UTF-16 stores as a surrogate pair and UTF-8 as four bytes.
    const std::u16string text = u"Zone \u4E2D\u00E9 \U0001F6AA";
    const std::string utf8 = Utf16ToUtf8(text);
    EXPECT_EQ(utf8, "Zone \xE4\xB8\xAD\xC3\xA9 \xF0\x9F\x9A\xAA");
    EXPECT_EQ(Utf8ToUtf16(utf8), text);
}

TEST(Utf8, UnpairedSurrogateBecomesReplacement) {
    // A lone high surrogate is replaced with U+FFFD, and the character after it still converts.
    EXPECT_EQ(Utf16ToUtf8(std::u16string(1, char16_t(0xD800)) + u"a"), "\xEF\xBF\xBD"
                                                                       "a");
}

TEST(Utf8, RejectsMalformedInput) {
    // Each input is malformed UTF-8, so the conversion returns no value at all rather than a
    // partly converted text.
    for (const char* bad : {"\xC3", "\xC0\xAF", "\xED\xA0\x80", "\xF8\x88\x80\x80\x80", "a\x80", "\xF4\x90\x80\x80"})
        EXPECT_FALSE(Utf8ToUtf16(bad).has_value()) << bad;
}

} // namespace
} // namespace nomenta::cli
