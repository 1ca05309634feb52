#include "platform/Fonts.h"

namespace nomenta::platform {

std::vector<std::string> ChineseFallbackFontFamilies(int charset) {
    // The CJK families that the common distributions package (fonts-noto-cjk,
    // fonts-wqy-microhei, fonts-wqy-zenhei, fonts-arphic-*).
    if (charset == 134)
        return {"Noto Sans CJK SC",  "Noto Sans SC",        "Source Han Sans SC", "WenQuanYi Micro Hei",
                "WenQuanYi Zen Hei", "Droid Sans Fallback", "AR PL UMing CN"};
    if (charset == 136)
        return {"Noto Sans CJK TC",  "Noto Sans TC",        "Source Han Sans TC", "WenQuanYi Micro Hei",
                "WenQuanYi Zen Hei", "Droid Sans Fallback", "AR PL UMing TW"};
    return {};
}

} // namespace nomenta::platform
