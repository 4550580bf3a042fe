// The interrupt vectors as the program found them at start. A child
// program must run with those, not with the ones this program installed,
// so the command shell swaps them in and back out around its run.
#pragma once

namespace codemo {

// Remembers the vectors; the program calls this once, before it hooks any.
void save_startup_vectors();

// Exchanges the remembered vectors with the ones now installed; a second
// call puts everything back as it was.
void swap_vectors();

} // namespace codemo
