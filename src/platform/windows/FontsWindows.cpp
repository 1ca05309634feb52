#include "platform/Fonts.h"

namespace nomenta::platform {

std::vector<std::string> ChineseFallbackFontFamilies(int charset) {
    // Windows outside China may lack the supplemental fonts (SimSun, MingLiU) that the
    // language files name, but it always has the UI fonts of the Chinese editions.
    if (charset == 134)
        return {"Microsoft YaHei", "Microsoft YaHei UI", "SimSun", "NSimSun"};
    if (charset == 136)
        return {"Microsoft JhengHei", "Microsoft JhengHei UI", "PMingLiU", "MingLiU"};
    return {};
}

} // namespace nomenta::platform
