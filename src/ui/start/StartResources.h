#pragma once

namespace nomenta {

// Registers the pictures of the start-up and file setup windows (":/start/...").
// They are compiled into the static GUI library, where nothing else would pull them
// into the program; every window that shows one calls this first. Safe to repeat.
void EnsureStartPictures();

} // namespace nomenta
