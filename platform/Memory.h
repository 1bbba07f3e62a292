// Giving memory the program has freed back to the system.
#pragma once

namespace vorla {

// Returns the free pages of the heap to the system. Large pictures freed
// while the window is built (the hidden pages' backgrounds) otherwise stay
// in the process as reusable heap, counted in its resident memory.
void ReturnFreedMemory();

} // namespace vorla
