#pragma once

#include <string_view>

namespace nomenta {

// Why an open, import, save, export or load failed when memory ran out: the operation
// stops with this reason and leaves the document as it was, rather than ending the
// program.
inline constexpr std::string_view kNotEnoughMemory = "there is not enough memory for it";

} // namespace nomenta
