// A fast 64-bit hash of a block of bytes, for telling contents apart (a
// cache entry from the file it was made from, a torn entry from a whole
// one). Not for anything an attacker must not forge.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vorla {

uint64_t ContentHash(const void* data, size_t size);

} // namespace vorla
