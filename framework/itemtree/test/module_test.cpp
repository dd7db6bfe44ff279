#include <gtest/gtest.h>

#include <dlfcn.h>

#include <memory>

#include "exceptionhandler/ExceptionHandler.h"
#include "zelk/CollectionImpl.h"
#include "zelk/ExceptionImpl.h"
#include "zelk/Item.h"
#include "zelk/SearchImpl.h"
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
