#pragma once

// The store of attribute and item objects. A tree holds hundreds of
// thousands of attributes and items of a handful of sizes, made in bulk while
// a plug-in builds its tree and destroyed together when it goes, so they are
// kept in slabs of one size each instead of one heap block apiece: no size
// word in front, no rounding past the next 8 bytes (so no object in the
// slabs is aligned beyond 8 bytes), and a tree's objects side by side.
//
// Items are made in one module and destroyed in another, so the store is one
// for the process, in the item-tree store library (libZelkItemStore.so) that
// every module with a tree loads: a block made by any module's code goes back
// by any other's. The store is never destroyed (an attribute may go after the
// statics of its module), and it is used from any thread under its lock.

#include <cstddef>
#include <cstdint>

#include "platform/api.h"

namespace zelk::detail {

// Memory for one attribute object of size bytes; std::bad_alloc when there
// is none.
ZELK_EXPORT void* allocateAttribute(std::size_t size);
// Gives back a block of allocateAttribute, made in any module.
ZELK_EXPORT void freeAttribute(void* block) noexcept;
// Memory for one item object, a collection's element array or an
// attribute's value block, of size bytes: in the slabs up to the largest
// size they hold (a kilobyte, which an item with its collections as members
// can take), from the C++ heap above it; std::bad_alloc when there is none.
ZELK_EXPORT void* allocateItem(std::size_t size);
// Gives back a block of allocateItem of that size, made in any module.
ZELK_EXPORT void freeItem(void* block, std::size_t size) noexcept;
// The heap the process's store holds in slabs (for measurements).
ZELK_EXPORT std::size_t attributeStoreBytes();
// The arenas of slabs made ready ahead by the store's helper thread, which a
// process whose trees take more than a few starts as they grow, and which
// gives them back when the trees have stopped growing (for measurements).
ZELK_EXPORT std::size_t attributeStoreReadyBytes();
// How long the helper waits for a next request before it gives the ready
// arenas back and ends: 200 ms, or milliseconds (plat::INFINITE: until asked; 0:
// the 200 ms again). A helper that waits starts its wait again with the new
// time. For a test that watches the ready arenas at its own pace, which an
// instrumented build on a loaded machine makes slower than the helper's wait.
ZELK_EXPORT void setAttributeStoreHelperIdleTime(std::uint32_t milliseconds);

}  // namespace zelk::detail
