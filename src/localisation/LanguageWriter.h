#pragma once

#include <string>

namespace nomenta {

class TLInformation;
class TLTranslatedList;
class TLocalisation;

// The writers that compose a language file anew from the manager's entries. Each
// appends its section to text, every line ending in CR LF, with no empty lines
// between sections.

// "[<<Information>>]" and the ten keys. When a state is given, its InterfaceFontName
// becomes the block's font name and its LabelCharset the block's font character set.
void WriteInformation(std::string& text, const TLInformation& block, TLocalisation* state);
// Deletes the entries without a default text from the end backwards, up to the last
// one that has one.
void DropTrailingEmptyDefaults(TLTranslatedList& entries);
// DropTrailingEmptyDefaults, then "[<<Translated Text>>]" with every default text.
void WriteDefaultTexts(std::string& text, TLTranslatedList& entries);
// "[<<Translated Text>>]" with every translated text; no entry is dropped.
void WriteTranslatedTexts(std::string& text, const TLTranslatedList& entries);
void WriteStatus(std::string& text, const TLTranslatedList& entries);
void WriteDefaultStatus(std::string& text, const TLTranslatedList& entries);
// An entry without a version gets the block's "Translation Version".
void WriteDefaultVersions(std::string& text, const TLTranslatedList& entries, const TLInformation& block);
// Only the entries that have a description.
void WriteDescriptions(std::string& text, const TLTranslatedList& entries);

// The name of the constant unit's file.
inline constexpr const char* kConstantUnitFileName = "TLConstant.h";
// The constant unit: a C++ header declaring, in namespace TLConstant, one constant
// per entry named by its key, whose value is the entry's position.
std::string ConstantUnitText(const TLTranslatedList& entries);
// Creates or overwrites TLConstant.h in the folder; returns its path. Raises
// ELanguageFileError when it cannot be written.
std::string WriteConstantUnit(const TLTranslatedList& entries, const std::string& folder);

} // namespace nomenta
