#include "platform/SystemLanguage.h"

#include <cstdlib>
#include <string>

namespace nomenta::platform {

int SystemDefaultLanguageId() {
    // The same precedence as setlocale(LC_MESSAGES, ""): LC_ALL, then LC_MESSAGES, then LANG.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value)
            return LanguageIdOfLocaleName(value);
    }
    return 0;
}

} // namespace nomenta::platform
