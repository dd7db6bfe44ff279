#pragma once

#include <string>

#include "StatusTree.h"
#include "status/Status.h"
#include "zelk/PluginObject.h"

// The library's one plug-in object, made by the first GetPlugin call and
// destroyed by release. Start reads the configuration into the tree; stop,
// hibernation and resume leave the tree and every value as they are. Main
// thread only.
class ZelkStatusImpl final : public status::ZelkStatus {
 public:
  PluginDependencies dependencies() override;
  // False when "Xml" is not loaded or the configuration cannot be read; the
  // reason goes to the developer trace.
  bool start(zelk::Plugins& host) override;
  void stop() override {}
  void release() override { zelk::PluginSingleton<ZelkStatusImpl>::release(this); }
  std::wstring name() override { return L"Status"; }
  PluginVersion version() override { return makePluginVersion(); }
  // The first element must be "Status" (else zelk::InvalidSearchString with
  // it); the search goes on in the root.
  void search(zelk::ConstSearch& search) const override;
  void search(zelk::Search& search) override;
  const zelk::GenericItem* getRoot() const override { return &root_; }
  zelk::GenericItem* getRoot() override { return &root_; }
  // Reads the configuration once more and reports whether it could.
  void selfTest(zelk::SelfTest& output, zelk::Plugins& host) override;
  void resume() override {}
  void prepareHibernate(std::int32_t) override {}

  status::Status& status() override { return root_; }

  ~ZelkStatusImpl() override = default;

 private:
  StatusImpl root_;
};

// The configuration file below the program folder.
std::wstring statusConfigurationPath(const std::wstring& mainDirectory);
