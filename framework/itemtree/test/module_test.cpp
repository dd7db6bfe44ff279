#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstddef>
#include <memory>
#include <string>

#include "TestTree.h"
#include "exceptionhandler/ExceptionHandler.h"
#include "zelk/AttributeStore.h"
#include "zelk/CollectionImpl.h"
#include "zelk/ExceptionImpl.h"
#include "zelk/Item.h"
#include "zelk/SearchImpl.h"
#include "zelk/SharedName.h"
#include "zelk_test_env.h"

namespace {

using CreateTree = zelk::GenericItem* (*)();
using FindInTree = void (*)(zelk::GenericItem*, const char*);
using CreateTextSource = zelk::Attribute* (*)(const wchar_t*);
using DeleteTextSource = void (*)(zelk::Attribute*);

class Module {
 public:
  Module() : handle_(dlopen(zelktest::declared("ZELK_TREE_MODULE_PATH"), RTLD_NOW | RTLD_LOCAL)) {}
  ~Module() {
    if (handle_ != nullptr) {
      dlclose(handle_);
    }
  }
  Module(const Module&) = delete;
  Module& operator=(const Module&) = delete;
  template <class F>
  F symbol(const char* name) const {
    return reinterpret_cast<F>(dlsym(handle_, name));
  }
  bool loaded() const { return handle_ != nullptr; }

 private:
  void* handle_;
};

TEST(Module, TreeAndExceptionsCrossTheModuleBoundary) {
  Module module;
  ASSERT_TRUE(module.loaded()) << dlerror();
  const auto create = module.symbol<CreateTree>("CreateTree");
  const auto find = module.symbol<FindInTree>("FindInTree");
  ASSERT_NE(create, nullptr);
  ASSERT_NE(find, nullptr);
  {
    std::unique_ptr<zelk::GenericItem> root(create());
    SearchImpl search("Mixer\\Channels\\*\\Attributes\\Gain>0");
    root->search(search);
    ASSERT_EQ(search.getResults().size(), 1u);
    EXPECT_EQ(search.getResults()[0]->getValueAsLong(), 6);

    try {
      find(root.get(), "Fader 9");
      FAIL() << "nothing thrown";
    } catch (const zelk::NotFoundException& e) {
      EXPECT_EQ(e.getMessage(), L"find() 'Fader 9' not found");
      ASSERT_NE(e.getExceptionHandler(), nullptr);
      EXPECT_NE(e.getExceptionHandler()->getDescription().find(L"NotFoundException"), std::wstring::npos);
    }
    EXPECT_THROW(root->getCollection(7), zelk::InvalidIndexException);
  }
}

// The module's tree takes its names from the table this program uses and its
// objects from the same store: the same text is the same entry here and
// there, the program sees the module's names and slabs come and go, and when
// the tree goes (freed by the module's code, with items this program made
// among them) both are as before.
TEST(Module, NamesAndObjectsOfEveryModuleShareOneTableAndOneStore) {
  Module module;
  ASSERT_TRUE(module.loaded()) << dlerror();
  const auto create = module.symbol<CreateTree>("CreateTree");
  ASSERT_NE(create, nullptr);
  const std::size_t namesBefore = zelk::detail::SharedName::tableSize();
  const std::size_t storeBefore = zelk::detail::attributeStoreBytes();
  {
    std::unique_ptr<zelk::GenericItem> root(create());
    EXPECT_GT(zelk::detail::SharedName::tableSize(), namesBefore);
    EXPECT_GT(zelk::detail::attributeStoreBytes(), storeBefore);
    const zelk::GenericItem& fader = root->getCollection(0).getAt(0);
    const zelk::detail::SharedName here(fader.getName());
    EXPECT_EQ(&here.str(), &fader.getName()) << "one entry for \"" << here.str() << "\" in the process";
    const zelk::detail::SharedName gain("Gain");
    EXPECT_EQ(&gain.str(), &fader.getAttributes().find("Gain").getName());

    static_cast<demo::MixerImpl&>(*root).channels().create("Made here");
  }
  EXPECT_EQ(zelk::detail::SharedName::tableSize(), namesBefore);
  EXPECT_EQ(zelk::detail::attributeStoreBytes(), storeBefore);
}

// An item this program made, in a large collection of the module's tree, is
// renamed by this program's code; the module's code looks it up next, through
// the collection's name index. The index must see that rename as stale as a
// rename in the module itself would make it, or it finds neither the new name
// nor (rightly) the old one.
TEST(Module, ARenameInOneModuleStalesTheIndexesOfAnother) {
  Module module;
  ASSERT_TRUE(module.loaded()) << dlerror();
  const auto create = module.symbol<CreateTree>("CreateTree");
  ASSERT_NE(create, nullptr);
  std::unique_ptr<zelk::GenericItem> root(create());
  demo::ChannelsImpl& channels = static_cast<demo::MixerImpl&>(*root).channels();
  for (int i = 0; i < 30; ++i) {
    channels.create("Channel " + std::to_string(i));
  }
  // The module's own lookup, through the interface (its code, its index).
  zelk::GenericCollection& inModule = root->getCollection(0);
  ASSERT_EQ(inModule.getCount(), 32u);
  zelk::GenericItem* const guest = inModule.lookupItem("Channel 17");
  ASSERT_NE(guest, nullptr);

  static_cast<demo::ChannelImpl&>(*guest).rename("Renamed here");
  EXPECT_EQ(inModule.lookupItem("Renamed here"), guest);
  EXPECT_EQ(inModule.lookupItem("Channel 17"), nullptr);
  EXPECT_EQ(&inModule.find("Channel 18"), &inModule.getAt(20));
}

// A builder module's value attribute shares its value with the copies a
// tree of another module makes of it, and the copies keep it after the
// source and its whole module have gone.
TEST(Module, ValuesSharedFromAnotherModuleOutliveItsUnloading) {
  AttributesImpl<1> copies;
  {
    Module module;
    ASSERT_TRUE(module.loaded()) << dlerror();
    const auto create = module.symbol<CreateTextSource>("CreateTextSource");
    const auto destroy = module.symbol<DeleteTextSource>("DeleteTextSource");
    ASSERT_NE(create, nullptr);
    ASSERT_NE(destroy, nullptr);
    zelk::Attribute* source = create(L"Target 12 of the surface");
    auto& first = static_cast<AttributeStringImpl<1>&>(copies.add("To", *source));
    copies.add("To", *source);
    EXPECT_TRUE(first.stored().sharesWith(static_cast<const AttributeStringImpl<1>&>(*source).stored()));
    destroy(source);
  }
  EXPECT_EQ(copies.getAt(0).getValueAsString(), L"Target 12 of the surface");
  copies.getAt(1).setValue(std::wstring(L"Target 13"));
  EXPECT_EQ(copies.getAt(0).getValueAsString(), L"Target 12 of the surface");
  EXPECT_EQ(copies.getAt(1).getValueAsString(), L"Target 13");
}

}  // namespace
