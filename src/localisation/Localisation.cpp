#include "localisation/Localisation.h"

#include "localisation/CodePages.h"

namespace nomenta {

TLocalisation::TLocalisation() = default;
TLocalisation::~TLocalisation() = default;

std::string TLocalisation::GetLangText(int /*number*/, std::u16string_view englishDefault) const {
    // Until the language manager exists every lookup falls back to its default.
    return WideToCodePage(englishDefault, 0);
}

std::string TLocalisation::GetLabelLangText(int /*number*/, std::u16string_view englishDefault) const {
    return WideToCodePage(englishDefault, 0);
}

} // namespace nomenta
