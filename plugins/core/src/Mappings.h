#pragma once

// The two mappings of the core, read when the plug-in starts. The
// core-to-mixer mapping ("Core2MixerMappings.xml") says which mixer channel a
// core channel follows and, per core function, which mixer function,
// parameter and attribute each core parameter, meter or patch source meets.
// The core-to-core mapping ("Core2CoreMapping.xml") pairs stereo-matrix buses
// with their collect buses. Both are read through the Xml service, so an
// element marked with "ProductName" counts only for the models it names and
// a "_<model>" variant of the file is preferred. Every table keeps the first
// entry read for a name; names compare exactly. Main thread only.

#include <map>
#include <string>
#include <vector>

#include "core/Core.h"

namespace xml {
class Document;
class Node;
}  // namespace xml
namespace zelk {
class Attribute;
class Plugins;
}  // namespace zelk

namespace core {

// Core channel (or bus) name -> target name; an empty target is kept.
using ChannelMappingTable = std::map<std::string, std::string>;

// The files below the program folder ("MainDirectory").
std::wstring coreToMixerMappingPath(const std::wstring& mainDirectory);
std::wstring coreToCoreMappingPath(const std::wstring& mainDirectory);

// The parameter tables of a "CoreToMixerMapping" element (shared with the
// system modules, which read the file again in the word pass).
std::map<std::string, ParameterMapping> readParameterMappings(const xml::Node& root);

class CoreToMixerMapping {
 public:
  // Takes the mixer root (when "Mixer" is loaded), reads the file through
  // the Xml service and keeps the model name. The Xml service's errors (no
  // file, a required element missing) pass to the caller.
  void initialise(zelk::Plugins& host);
  // Reads the two tables from a loaded document.
  void read(const xml::Document& document);

  mixer::Mixer* mixer = nullptr;
  std::string modelName;

  // Empty before the tables are read; the listed name (maybe empty); else
  // the mixer channel of the same name, an error naming the core channel
  // when the mixer has none.
  std::string mixerChannelName(const std::string& coreChannel) const;
  // The function's table; null when none is listed or nothing was read.
  const ParameterMapping* parameterMapping(const std::string& coreFunction) const;

  // Mixer items by name; zelk::NotFoundException naming the kind and the
  // name when the mixer has none (or no mixer is bound).
  mixer::Channel& channel(const std::string& name) const;
  mixer::Effect& effect(const std::string& name) const;
  mixer::SystemModule& systemModule(const std::string& name) const;

  // Mixer channels by "Type", cached once found.
  const std::vector<mixer::Channel*>& inputChannels();
  const std::vector<mixer::Channel*>& masterAndBusChannels();
  const std::vector<mixer::Channel*>& busChannels();

  // Which core channel carries a mixer channel (by item identity).
  Channel* coreChannel(const mixer::Channel* mixerChannel) const;
  void registerChannel(const mixer::Channel* mixerChannel, Channel* coreChannel);

  bool isRead() const { return read_; }

 private:
  std::vector<mixer::Channel*> channelsOfType(const std::string& type) const;

  bool read_ = false;
  std::map<std::string, ParameterMapping> parameterMappings_;
  ChannelMappingTable channelMappings_;
  std::vector<mixer::Channel*> inputChannels_;
  std::vector<mixer::Channel*> masterAndBusChannels_;
  std::vector<mixer::Channel*> busChannels_;
  std::map<const mixer::Channel*, Channel*> registry_;
};

class CoreToCoreMapping {
 public:
  // Keeps the root, reads the file and binds "Expanded Stereo Busses Mode"
  // of the status tree's "System Information"/"Core" (when "Status" is
  // loaded); on Ke5k and Ke7k writes "Enabled channels" from the DSP
  // configuration. Errors pass to the caller.
  void initialise(zelk::Plugins& host, Core& root);
  void read(const xml::Document& document);

  const CollectMapping* parameterMapping(const std::string& table) const;
  // The listed collect node; empty when not listed or nothing was read.
  std::string collectNodeName(const std::string& coreChannel) const;
  // The bus of that name among the buses of "Type" "DistributedMatrixBusCollect".
  Bus* collectBus(const std::string& name);
  // Whether "Expanded Stereo Busses Mode" holds exactly 1.
  bool expandedStereoBussesMode() const;

  Core* root = nullptr;
  zelk::Attribute* expandedStereoBusses = nullptr;

 private:
  bool read_ = false;
  std::map<std::string, CollectMapping> parameterMappings_;
  ChannelMappingTable channelMappings_;
  std::vector<Bus*> collectBuses_;
};

// "Enabled channels" for a DSP configuration on Ke5k and Ke7k; 0 for a
// model or configuration that sets nothing.
std::int32_t enabledChannelsFor(const std::string& model, const std::wstring& dspConfiguration);

}  // namespace core
