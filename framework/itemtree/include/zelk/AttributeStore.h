#pragma once

// The store of attribute objects. A tree holds hundreds of thousands of
// attributes of a handful of sizes, made in bulk while a plug-in builds its
// tree and destroyed together when it goes, so they are kept in slabs of one
// size each instead of one heap block apiece: no size word in front, no
// rounding past the next 8 bytes, and a tree's attributes side by side.
//
// Items are made in one module and destroyed in another, and every module
// links its own copy of this library; so a slab names its own store in its
// header, found from an attribute's address, and a free goes to the store
// that made the attribute, whichever module's code frees it. A store is never
// destroyed (an attribute may go after the statics of its module), and it is
// used from any thread under its lock.

#include <cstddef>

namespace zelk::detail {

// Memory for one attribute object of size bytes; std::bad_alloc when there
// is none.
void* allocateAttribute(std::size_t size);
// Gives back a block of allocateAttribute, made in any module.
void freeAttribute(void* block) noexcept;
// The heap this module's store holds in slabs (for measurements).
std::size_t attributeStoreBytes();

}  // namespace zelk::detail
