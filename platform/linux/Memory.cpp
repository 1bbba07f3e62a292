/*
 * Asks glibc to hand freed heap memory back to the system; with other C libraries it does nothing.
 */
#include "platform/Memory.h"

#include <malloc.h>

namespace vorla {

void ReturnFreedMemory() {
#if defined(__GLIBC__)
    ::malloc_trim(0);
#endif
}

} // namespace vorla
