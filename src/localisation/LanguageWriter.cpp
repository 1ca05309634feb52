/*
 * Composes a language file's sections as text and writes the constant unit. Each writer appends a
 * bracketed header and then one CR LF line per entry, and the caller decides the order of the
 * sections. WriteDefaultTexts shortens the entry list in place, so any section writer called after
 * it on the same list emits the same, shorter set of entries. WriteConstantUnit is the only
 * function here that touches the disk; it raises ELanguageFileError when the file cannot be
 * written.
 */
#include "localisation/LanguageWriter.h"

#include "base/Utf8Path.h"
#include "localisation/LanguageFile.h"
#include "localisation/Localisation.h"
#include "localisation/TranslatedEntry.h"
#include "platform/Files.h"

#include <filesystem>

namespace nomenta {

namespace {

// Appends one "key=value" line; for example, KeyLine(t, "File Build", "12") adds "File
// Build=12\r\n". The value is written exactly as given.
void KeyLine(std::string& text, std::string_view key, std::string_view value) {
    text += key;
    text += '=';
    text += value;
    text += "\r\n";
}

void Header(std::string& text, std::string_view section) {
    text += '[';
    text += section;
    text += "]\r\n";
}

} // namespace

// Writes the ten keys in a fixed order, turning numeric fields into decimal text with to_string.
// Only after the text is built does the state take the block's font name and character set.
void WriteInformation(std::string& text, const TLInformation& block, TLocalisation* state) {
    Header(text, LanguageSection::Information);
    KeyLine(text, "Language Name", block.LanguageName);
    KeyLine(text, "Company Name", block.CompanyName);
    KeyLine(text, "Language Font Name", block.FontName);
    KeyLine(text, "Language Font CharSet", std::to_string(block.FontCharset));
    KeyLine(text, "Language Ext", block.LanguageExt);
    KeyLine(text, "Code Page", std::to_string(block.CodePage));
    KeyLine(text, "File Version", block.FileVersion);
    KeyLine(text, "File Build", std::to_string(block.FileBuild));
    KeyLine(text, "Update Date Time", FormatIniDate(block.UpdateDateTime));
    KeyLine(text, "Translation Version", block.TranslationVersion);
    if (state)
        state->InformationWritten(block);
}

// Stops at the last entry that has a default text. For the defaults "a", "", "b", "", "" the last
// two entries go and the empty one in the middle stays. An empty list stays empty.
void DropTrailingEmptyDefaults(TLTranslatedList& entries) {
    while (entries.Count() > 0 && entries[entries.Count() - 1].DefaultText().empty())
        entries.Delete(entries.Count() - 1);
}

void WriteDefaultTexts(std::string& text, TLTranslatedList& entries) {
    DropTrailingEmptyDefaults(entries);
    Header(text, LanguageSection::TranslatedText);
    for (int i = 0; i < entries.Count(); ++i)
        KeyLine(text, entries[i].Key(), HexOfText(entries[i].DefaultText()));
}

void WriteTranslatedTexts(std::string& text, const TLTranslatedList& entries) {
    Header(text, LanguageSection::TranslatedText);
    for (int i = 0; i < entries.Count(); ++i)
        KeyLine(text, entries[i].Key(), HexOfText(entries[i].TranslatedText()));
}

void WriteStatus(std::string& text, const TLTranslatedList& entries) {
    Header(text, LanguageSection::Status);
    for (int i = 0; i < entries.Count(); ++i)
        KeyLine(text, entries[i].Key(), std::to_string(entries[i].Status()));
}

void WriteDefaultStatus(std::string& text, const TLTranslatedList& entries) {
    Header(text, LanguageSection::DefaultStatus);
    for (int i = 0; i < entries.Count(); ++i)
        KeyLine(text, entries[i].Key(), std::to_string(entries[i].DefaultStatus()));
}

// For example, an entry with no version, in a block whose Translation Version is "2.1", is written
// as "key=2.1".
void WriteDefaultVersions(std::string& text, const TLTranslatedList& entries, const TLInformation& block) {
    Header(text, LanguageSection::DefaultVersion);
    for (int i = 0; i < entries.Count(); ++i) {
        const std::string& version = entries[i].DefaultVersion();
        KeyLine(text, entries[i].Key(), version.empty() ? block.TranslationVersion : version);
    }
}

// Because empty descriptions are skipped, this section can have fewer lines than the other
// sections.
void WriteDescriptions(std::string& text, const TLTranslatedList& entries) {
    Header(text, LanguageSection::DescriptionText);
    for (int i = 0; i < entries.Count(); ++i)
        if (!entries[i].Description().empty())
            KeyLine(text, entries[i].Key(), entries[i].Description());
}

// Each key is used as a C++ identifier exactly as it stands. Its value is its index in the list,
// so the third entry gets 2.
std::string ConstantUnitText(const TLTranslatedList& entries) {
    std::string text = "// TLConstant.h: the text numbers of the language files, each the position of its\n"
                       "// text. Written by the language manager when the master file is saved rebuilt.\n"
                       "#pragma once\n"
                       "\n"
                       "namespace TLConstant {\n"
                       "\n";
    for (int i = 0; i < entries.Count(); ++i)
        text += "constexpr int " + entries[i].Key() + " = " + std::to_string(i) + ";\n";
    text += "\n} // namespace TLConstant\n";
    return text;
}

std::string WriteConstantUnit(const TLTranslatedList& entries, const std::string& folder) {
    const std::string path = Utf8Text(Utf8Path(folder) / kConstantUnitFileName);
    const std::string text = ConstantUnitText(entries);
    std::string error;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    // Writes the file atomically. On failure it throws, and the message holds the path and the
    // platform's error text.
    if (!platform::WriteFileAtomically(path, {bytes, text.size()}, &error))
        throw ELanguageFileError("Cannot write " + path + ": " + error);
    return path;
}

} // namespace nomenta
