#pragma once

// The plug-in "Tables": loads the tables folder at start, serves the tables
// until stop and tests a few known tables of tables.xml in its self test.
// Created, started, stopped and released on the main thread.

#include <functional>

#include "TablesImpl.h"
#include "tables/Tables.h"
#include "zelk/PluginObject.h"
#include "zelk/Plugins.h"

class ZelkTablesImpl final : public zelk::PluginWithoutTree<ZelkTablesImpl, tables::ZelkTables> {
 public:
  // Where start and the self test find the XML service; null when there is none.
  using XmlProvider = std::function<xml::Xml*(zelk::Plugins&)>;
  // Where start finds the message log; an empty poster drops messages.
  using PosterProvider = std::function<MessagePoster(zelk::Plugins&)>;

  static XmlProvider defaultXmlProvider();
  static PosterProvider defaultPosterProvider();
  explicit ZelkTablesImpl(XmlProvider xml = defaultXmlProvider(), PosterProvider poster = defaultPosterProvider());

  PluginDependencies dependencies() override;
  bool start(zelk::Plugins& host) override;
  void stop() override { tables_.clear(); }
  void selfTest(zelk::SelfTest& output, zelk::Plugins& host) override;
  tables::Tables& tables() override { return tables_; }

  TablesImpl& service() { return tables_; }

 private:
  friend class zelk::PluginSingleton<ZelkTablesImpl>;
  ~ZelkTablesImpl() override = default;

  TablesImpl tables_;
  XmlProvider xmlProvider_;
  PosterProvider posterProvider_;
};

// The self test over the tables.xml of the main folder, through the service.
void runTablesSelfTest(zelk::SelfTest& output, xml::Xml* xml, const std::wstring& mainDirectory);
