#include "platform/Fonts.h"

namespace nomenta::platform {

std::vector<std::string> ChineseFallbackFontFamilies(int charset) {
    // Windows outside China may lack the supplemental fonts (SimSun, MingLiU) that the
    // language files name, but it always has the UI fonts of the Chinese editions.
    // After them the free families a user may have installed.
    if (charset == 134)
        return {"Microsoft YaHei",
                "Microsoft YaHei UI",
                "SimSun",
                "NSimSun",
                "Noto Sans CJK SC",
                "Noto Sans SC",
                "Source Han Sans SC",
                "WenQuanYi Micro Hei",
                "WenQuanYi Zen Hei",
                "Droid Sans Fallback",
                "AR PL UMing CN"};
    if (charset == 136)
        return {"Microsoft JhengHei", "Microsoft JhengHei UI", "PMingLiU",           "MingLiU",
                "Noto Sans CJK TC",   "Noto Sans TC",          "Source Han Sans TC", "WenQuanYi Micro Hei",
                "WenQuanYi Zen Hei",  "Droid Sans Fallback",   "AR PL UMing TW"};
    return {};
}

} // namespace nomenta::platform
