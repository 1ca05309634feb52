/*
 * Writes JSON by keeping one TLevel per open container. BeforeValue writes the comma and line
 * break before each value, and Key makes the value that follows stay on the key's line.
 */
#include "cli/JsonWriter.h"

#include <cstdio>

namespace nomenta::cli {

std::string TJsonWriter::Quoted(std::string_view utf8) {
    std::string out = "\"";
    for (char c : utf8) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                // Six characters plus the terminating null.
                char escaped[7];
                std::snprintf(escaped, sizeof escaped, "\\u%04X", static_cast<unsigned>(c));
                out += escaped;
            } else {
                out += c;
            }
        }
    }
    out += '"';
    return out;
}

void TJsonWriter::NewLine() {
    out_ << '\n' << std::string(levels_.size() * 2, ' ');
}

void TJsonWriter::BeforeValue() {
    // A value right after its key goes on the key's line with no separator.
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (levels_.empty())
        return;
    TLevel& level = levels_.back();
    if (!level.empty)
        out_ << (level.inlined ? ", " : ",");
    if (!level.inlined)
        NewLine();
    level.empty = false;
}

void TJsonWriter::Open(char bracket, bool inlined) {
    BeforeValue();
    out_ << bracket;
    // Inside an inline container everything stays inline.
    levels_.push_back({inlined || (!levels_.empty() && levels_.back().inlined)});
}

void TJsonWriter::Close(char bracket) {
    const TLevel level = levels_.back();
    // The level is popped first, so the closing bracket is indented to the enclosing level; an
    // empty container closes right after it opens, as {} or [].
    levels_.pop_back();
    if (!level.inlined && !level.empty)
        NewLine();
    out_ << bracket;
}

void TJsonWriter::BeginObject(bool inlined) {
    Open('{', inlined);
}

void TJsonWriter::EndObject() {
    Close('}');
}

void TJsonWriter::BeginArray(bool inlined) {
    Open('[', inlined);
}

void TJsonWriter::EndArray() {
    Close(']');
}

void TJsonWriter::Key(std::string_view key) {
    BeforeValue();
    out_ << Quoted(key) << ": ";
    afterKey_ = true;
}

void TJsonWriter::String(std::string_view utf8) {
    BeforeValue();
    out_ << Quoted(utf8);
}

void TJsonWriter::Number(std::int64_t value) {
    BeforeValue();
    out_ << value;
}

void TJsonWriter::Finish() {
    out_ << '\n';
}

} // namespace nomenta::cli
