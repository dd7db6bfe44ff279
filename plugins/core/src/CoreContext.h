#pragma once

// What the items of one core tree share: the two core mappings, the meter
// registry, the way to the value tables and the message log, the effect
// counter and the console model. The root owns it, so one program can hold
// several cores and nothing outlives the tree it serves; every item reaches
// it through the reference it was made with. Main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "Mappings.h"
#include "buses/ChannelSources.h"
#include "core/Conversion.h"
#include "core/Meters.h"

namespace tables {
class Table;
class Tables;
}

namespace core {

class GainStages;

// Value tables by name, as the conversions read them.
class TableSource {
 public:
  virtual ~TableSource() = default;
  // The table of that name; zelk::NotFoundException when there is none. The
  // table lives as long as the source.
  virtual const ValueTable& table(const std::string& name) = 0;
};

// The tables of the Tables service, each seen through one adapter made on
// its first lookup (so a conversion costs one lookup, never a search).
class TablesServiceSource final : public TableSource {
 public:
  explicit TablesServiceSource(tables::Tables& tables) : tables_(tables) {}
  const ValueTable& table(const std::string& name) override;

 private:
  tables::Tables& tables_;
  std::map<std::string, std::unique_ptr<ValueTable>> adapters_;
  // The table asked for last: parameters side by side mostly name the same.
  const std::pair<const std::string, std::unique_ptr<ValueTable>>* last_ = nullptr;
};

// Posts (type, category, text) to the message log.
using LogPoster = std::function<void(std::int32_t type, const std::wstring& category, const std::wstring& text)>;

// A Tables service table seen as the conversions read it.
std::unique_ptr<ValueTable> adaptTable(const tables::Table& table);

struct CoreContext {
  CoreContext() = default;
  CoreContext(const CoreContext&) = delete;
  CoreContext& operator=(const CoreContext&) = delete;

  // Null without the Tables plug-in: a parameter that names a table then
  // fails its binding.
  TableSource* tables = nullptr;
  // The source the start made over the Tables service, when it made one.
  std::unique_ptr<TableSource> ownedTables;
  // Empty until the start binds the message log; posts nothing then.
  LogPoster log;
  CoreToMixerMapping mixerMapping;
  CoreToCoreMapping coreMapping;
  MeterRegistry meters;
  // Effect engines take their numbers from here, counting from 0 per core.
  std::int32_t effectCounter = 0;
  // The console model; set by the mapping's start and by initialise.
  std::string modelName;
  // The buses' gain stages over this core's "panDb"; made by the first bus
  // node that asks (see buses/GainStages.h).
  std::shared_ptr<GainStages> gainStages;

  // The table of that name; zelk::NotFoundException naming it when there is
  // no table service or no such table.
  const ValueTable& table(const std::string& name) const;
  // Posts an error of category "Core" (nothing before the log is bound).
  void logError(const std::wstring& text) const;
  bool usbModel() const;

  // The layout being made while initialise lays the words out (null at
  // other times), and whether the processors being laid out are the first
  // board's.
  WordLayout* placing = nullptr;
  bool placingFirstBoard = false;
  // The system modules' tables of the core-to-mixer mapping as one layout
  // read them from the file: read by the first module that asks, dropped
  // when the layout ends (see SystemModuleImpl::allocateParameterWords).
  std::unique_ptr<std::map<std::string, ParameterMapping>> placingSystemModuleTables;
  // What the bus nodes find in the mixer channels, kept while a layout runs
  // (see buses/ChannelSources.h).
  ChannelSources channelSources;
  // The names of the buses' route parameters and of the stereo-matrix mix
  // buses' input nodes (see buses/ChannelSources.h).
  RouteNames routeNames;
  MixInputNames mixInputNames;
  // A parameter's field joins the layout being made.
  void place(zelk::GenericItem& parameter, const BitField& field) {
    if (placing != nullptr) placing->parameters.push_back(PlacedParameter{&parameter, field});
  }
  // The "CoreValue" of the parameter placed last, once it has one.
  void placeCoreValue(const zelk::GenericItem& parameter, zelk::Attribute& coreValue) {
    if (placing != nullptr && !placing->parameters.empty() && placing->parameters.back().parameter == &parameter)
      placing->parameters.back().coreValue = &coreValue;
  }
};

// The models whose core is reached over USB.
bool isUsbModel(const std::string& model);

}  // namespace core
