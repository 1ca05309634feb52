#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace nomenta {

class TLManager;

// The shared localisation state: one instance for the whole run, created and
// filled before any window and handed to whatever needs texts or fonts.
class TLocalisation {
public:
    TLocalisation();
    ~TLocalisation();
    TLocalisation(const TLocalisation&) = delete;
    TLocalisation& operator=(const TLocalisation&) = delete;

    std::string LanguagesPath; // ends in a separator
    int InterfaceCharset = 0;
    std::string InterfaceFontName;
    int LabelCharset = 134;
    std::string LabelFontName;
    // The code page of 8-bit label texts; 0 (the system's 8-bit code page) until a
    // language file has been read.
    int LabelCodePage = 0;

    // The interface text of a number as 8-bit text in the interface file's code
    // page; the default (in the system's code page) when the file has no text there.
    std::string GetLangText(int number, std::u16string_view englishDefault) const;
    // The same from the touchscreen-language file; default label names come from here.
    std::string GetLabelLangText(int number, std::u16string_view englishDefault) const;
};

} // namespace nomenta
