/*
 * Hands unused memory of the C runtime heap back to Windows.
 */
#include "platform/Memory.h"

#include <malloc.h>

namespace vorla {

void ReturnFreedMemory() { ::_heapmin(); }

} // namespace vorla
