/*
 * Hands each event of one dynamic collection to the index, which takes its own lock for the
 * change. A step that throws ends as a debug trace, and the index keeps whatever the step had
 * entered by then.
 */
#include "CollectionWatch.h"

#include <exception>
#include <string>

#include "HashIndex.h"
#include "platform/debug_output.h"
#include "platform/text.h"
#include "zelk/Exception.h"

namespace hashlookup {

// The parent is an entry number, which the index gives out again once freed, so it drops this
// watch along with that entry.
CollectionWatch::CollectionWatch(HashIndex& index, zelk::GenericDynamicCollection& collection, std::uint32_t parent)
    : index_(index), collection_(collection), parent_(parent) {
  collection_.addEventSink(this);
}

CollectionWatch::~CollectionWatch() { collection_.removeEventSink(this); }

template <class Step>
void CollectionWatch::guarded(const char* what, Step step) {
  std::wstring failure;
  try {
    step();
    return;
  } catch (const zelk::Exception& error) {
    failure = error.getMessage();
  } catch (const std::exception& error) {
    failure = plat::fromUtf8(error.what());
  } catch (...) {
    failure = L"unknown exception";
  }
  plat::debugOutput(L"HashLookup: " + plat::widenBytes(what) + L" in \"" + plat::widenBytes(collection_.name()) +
                    L"\" not followed: " + failure + L"\n");
}

void CollectionWatch::added(zelk::GenericItem* item) {
  guarded("an added item", [&] { index_.itemAdded(parent_, collection_, *item); });
}

// The item must still be whole here: the index finds the entries to free by the addresses of its
// attributes and children.
void CollectionWatch::removing(zelk::GenericItem* item) {
  guarded("a removed item", [&] { index_.itemRemoving(*item); });
}

void CollectionWatch::renamed(zelk::GenericItem* item) {
  guarded("a renamed item", [&] { index_.itemRenamed(*item); });
}

}  // namespace hashlookup
