#pragma once

// The global status tree of the plug-in "Status": categories, each holding
// parameters, each holding typed attributes, all read from
// system\status\Status.xml at start. Every attribute has change policy 1, so a
// set to the value it already holds tells nobody. The tree belongs to the main
// thread; other threads change attributes through the asynchronous setters.
//
// Reach it with status::findStatus(host), or search the host with
// "Status\Categories\<category>\Parameters\<parameter>\Attributes\<name>".
// Pointers into the tree stay valid until the plug-in is released.

#include <string>

#include "platform/api.h"
#include "zelk/Collection.h"
#include "zelk/Item.h"
#include "zelk/ItemReference.h"
#include "zelk/Plugin.h"
#include "zelk/PluginService.h"

namespace status {

class ZELK_EXPORT StatusReference : public zelk::ItemReference {
 public:
  using zelk::ItemReference::ItemReference;
  StatusReference() = default;
};

class ZELK_EXPORT CategoryReference : public zelk::ItemReference {
 public:
  using zelk::ItemReference::ItemReference;
  CategoryReference() = default;
};

class ZELK_EXPORT ParameterReference : public zelk::ItemReference {
 public:
  using zelk::ItemReference::ItemReference;
  ParameterReference() = default;
};

// A parameter: its values are the attributes of getAttributes().
class ZELK_EXPORT Parameter : public zelk::ItemInterface<ParameterReference> {
 protected:
  ~Parameter() = default;
};

// "Parameters" of a category, in file order. find throws
// zelk::NotFoundException "find() '<name>' not found" for an unknown name.
class ZELK_EXPORT Parameters : public zelk::CollectionInterface<Parameter> {
 public:
  // Appends an empty parameter; an existing one of the same name stays first.
  virtual Parameter& add(const std::string& name) = 0;

 protected:
  ~Parameters() = default;
};

class ZELK_EXPORT Category : public zelk::ItemInterface<CategoryReference> {
 public:
  virtual const Parameters& parameters() const = 0;
  virtual Parameters& parameters() = 0;

 protected:
  ~Category() = default;
};

// "Categories" of the root, in file order; lookups as for Parameters.
class ZELK_EXPORT Categories : public zelk::CollectionInterface<Category> {
 public:
  // Appends an empty category; an existing one of the same name stays first.
  virtual Category& add(const std::string& name) = 0;

 protected:
  ~Categories() = default;
};

// The root item "Status".
class ZELK_EXPORT Status : public zelk::ItemInterface<StatusReference> {
 public:
  virtual const Categories& categories() const = 0;
  virtual Categories& categories() = 0;

 protected:
  ~Status() = default;
};

// The plug-in "Status". Depends on "Xml"; start fails when that is missing or
// the configuration cannot be read.
class ZELK_EXPORT ZelkStatus : public zelk::Plugin {
 public:
  static constexpr wchar_t pluginName[] = L"Status";

  // The root; the same object as getRoot().
  virtual Status& status() = 0;

 protected:
  ~ZelkStatus() override = default;
};

// The status of the loaded plug-in "Status"; null when it is not loaded.
inline Status* findStatus(zelk::Plugins& host) {
  auto* plugin = zelk::findPlugin<ZelkStatus>(host);
  return plugin != nullptr ? &plugin->status() : nullptr;
}

}  // namespace status
