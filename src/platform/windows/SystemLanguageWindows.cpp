#include "platform/SystemLanguage.h"

#include <windows.h>

namespace nomenta::platform {

int SystemDefaultLanguageId() {
    // The language the user reads Windows in, which is what the interface should follow.
    return static_cast<int>(::GetUserDefaultUILanguage());
}

} // namespace nomenta::platform
