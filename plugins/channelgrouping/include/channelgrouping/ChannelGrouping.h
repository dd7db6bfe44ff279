#pragma once

// The door of the plug-in "ChannelGrouping": link chains and gangs of mixer
// channels and effects. Linked items form a chain through their attributes
// "Next Attached Channel" / "Last Attached Channel" (effects: "... Effect"),
// the first item's "Width" holding the chain's size; a change made on one
// item is carried to its link partners and to the ganged items, each once.
// Map logic calls it after a link wrote a mixer attribute; selection, labels
// and the channel scope read the chains it keeps. Main thread only.

#include <string>
#include <vector>

#include "mixer/Mixer.h"
#include "platform/api.h"
#include "tables/Tables.h"
#include "zelk/Attribute.h"
#include "zelk/Plugin.h"
#include "zelk/PluginService.h"

namespace channelgrouping {

class ZELK_EXPORT Grouping {
 public:
  // Changes of that attribute are no longer carried to link partners (still
  // to ganged items). An empty function names an attribute of the item itself.
  virtual void registerUnlinkedAttribute(const std::string& function, const std::string& parameter,
                                         const std::string& attribute) = 0;

 protected:
  ~Grouping() = default;
};

// The service over items of type T (mixer::Channel or mixer::Effect).
template <class T>
class LinkGrouping : public Grouping {
 public:
  // The gang set-up is on, holds more than one item, and the item is one of
  // them (effects: the "Gang" mode is active and the effect is ganged).
  virtual bool isGanged(T& item) = 0;
  // The first item of the item's chain has a "Width" above 1.
  virtual bool isLinked(T& item) = 0;
  // Gives the named attribute of every link partner and every ganged item
  // the value of source; a missing function, parameter or attribute of a
  // partner is skipped. The item itself is not written.
  virtual void assignToLinked(T& item, const zelk::Attribute& source, const std::string& function,
                              const std::string& parameter, const std::string& attribute) = 0;
  // Moves the named attribute of every partner and ganged item by delta
  // through the table (table positions for an "Index" table, else value
  // units), keeping what the table's range cannot take in the parameter's
  // "Overrange"; a partner's parameter without "Overrange" throws
  // zelk::NotFoundException. The item itself is not moved.
  virtual void changeLinkedBy(T& item, double& delta, const tables::Table& table, const std::string& function,
                              const std::string& parameter, const std::string& attribute) = 0;
  // Links each item to the one before it, after copying the first item's
  // function settings to it through the plug-in "CopyPaste".
  virtual void linkChannels(const std::vector<T*>& items) = 0;
  // Copies the settings of first to second (of second to first when
  // fromSecond), then links second after first.
  virtual void linkPair(T& first, T& second, bool fromSecond) = 0;
  // Separates the two items; the chain closes over the gap.
  virtual void unlink(T& first, T& second) = 0;
  // The same as unlink.
  virtual void unlinkAlso(T& first, T& second) = 0;
  // Links second after first without copying anything.
  virtual void attach(T& first, T& second) = 0;

 protected:
  ~LinkGrouping() = default;
};

class ZELK_EXPORT ChannelGrouping : public LinkGrouping<mixer::Channel> {
 protected:
  ~ChannelGrouping() = default;
};

class ZELK_EXPORT EffectGrouping : public LinkGrouping<mixer::Effect> {
 protected:
  ~EffectGrouping() = default;
};

class ZELK_EXPORT ZelkChannelGrouping : public zelk::Plugin {
 public:
  static constexpr wchar_t pluginName[] = L"ChannelGrouping";

  // The services; null before start and after stop.
  virtual ChannelGrouping* channelGrouping() = 0;
  virtual EffectGrouping* effectGrouping() = 0;

 protected:
  ~ZelkChannelGrouping() override = default;
};

inline ZelkChannelGrouping* findChannelGrouping(zelk::Plugins& host) {
  return zelk::findPlugin<ZelkChannelGrouping>(host);
}

}  // namespace channelgrouping
