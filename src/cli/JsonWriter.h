#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace nomenta::cli {

// Writes JSON to a stream with two-space indents. A container opened as inline
// keeps all it holds on one line, so that one label reads as one line.
class TJsonWriter {
public:
    explicit TJsonWriter(std::ostream& out) : out_(out) {}

    void BeginObject(bool inlined = false);
    void EndObject();
    void BeginArray(bool inlined = false);
    void EndArray();
    // The key of the next value in the current object.
    void Key(std::string_view key);
    void String(std::string_view utf8);
    void Number(std::int64_t value);
    // Ends the document with a line break.
    void Finish();

    // A JSON string literal of UTF-8 text: quotes, backslashes and control characters escaped.
    static std::string Quoted(std::string_view utf8);

private:
    struct TLevel {
        bool inlined;
        bool empty = true;
    };
    void BeforeValue();
    void Open(char bracket, bool inlined);
    void Close(char bracket);
    void NewLine();

    std::ostream& out_;
    std::vector<TLevel> levels_;
    bool afterKey_ = false;
};

} // namespace nomenta::cli
