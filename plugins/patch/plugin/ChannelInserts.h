#pragma once

// The channel inserts: every mixer channel with an "Insert" function picks
// one entry of the insert pool by number ("CurrentExtended"; "Current" shows
// 1 to 32). Its configuration describes the choice in the channel's "Config"
// parameter, patches the channel's own "Insert Send" and "Insert Return"
// points to the entry's points, marks entries used, shares inserts between
// linked channels and releases them when the choice or the width changes.
// Its own writes carry the value context "ChannelInsertConfig" ("Current")
// or the long 100 ("CurrentExtended").

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "InsertPool.h"
#include "PatchTrace.h"
#include "patch/PatchPoint.h"
#include "zelk/Attribute.h"

namespace mixer {
class Channel;
class Channels;
}  // namespace mixer

namespace patch {

class ChannelInsertConfigs;

class ChannelInsertConfig final : public zelk::AttributeEventSink {
 public:
  ChannelInsertConfig(ChannelInsertConfigs& owner, mixer::Channel& channel, zelk::Attribute& sendConnect,
                      zelk::Attribute& returnConnect, InsertPoolService& pool);
  ~ChannelInsertConfig();
  ChannelInsertConfig(const ChannelInsertConfig&) = delete;
  ChannelInsertConfig& operator=(const ChannelInsertConfig&) = delete;

  mixer::Channel& channel() { return channel_; }
  std::int32_t insertIndex() const { return insertIndex_; }
  void takeInsert(std::int32_t number, const std::string& type, const std::string& leg, const std::string& device);
  void setCurrent(std::int32_t number);
  void clearInsert();
  void updateLabel(std::int32_t number);
  void applySend(std::int32_t number);
  void applyReturn(std::int32_t number);
  void refreshConnections(Insert& entry);
  void copyOnOff(ChannelInsertConfig& other);
  void setCurrentLabel(const std::string& text);

  // Errors of the width and selection rules are traced here: whoever set the
  // value is not interrupted and the change stands.
  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

 private:
  void currentExtendedChanged(std::int32_t selected, const zelk::Attribute& context);
  void widthChanged(std::int32_t width);
  // False when the selection was redirected to the odd entry of a linked pair.
  bool updateDescription(std::int32_t number);
  void describe(const std::string& type, const std::string& leg, const std::string& device);
  bool isFirst();
  std::string leg() const { return narrowText(leg_->getValueAsString()); }

  ChannelInsertConfigs& owner_;
  mixer::Channel& channel_;
  zelk::Attribute* width_;
  zelk::Attribute* currentExtended_;
  zelk::Attribute* current_;
  zelk::Attribute* currentLabel_;
  zelk::Attribute* leg_;
  zelk::Attribute* type_;
  zelk::Attribute* deviceName_;
  zelk::Attribute* onOff_;
  zelk::Attribute& sendConnect_;
  zelk::Attribute& returnConnect_;
  std::int32_t insertIndex_ = 0;
  std::int32_t lastWidth_;
  InsertPoolService& pool_;
};

class ChannelInsertConfigs final : public InsertEventSinkA {
 public:
  // One configuration per channel with an "Insert" function; a channel whose
  // "Insert Send" or "Insert Return" point is missing gets none (traced).
  ChannelInsertConfigs(mixer::Channels& channels, PatchPointTypes& types, InsertPoolService& pool,
                       zelk::Attribute& snapshotRecall, zelk::Attribute& busFormat, zelk::Attribute& originalBusFormat);

  // The configuration of the channel's linked partner and whether the
  // channel is the second of the pair; zelk::NotFoundException when none.
  std::pair<ChannelInsertConfig*, bool> getLinkedChannelInsertConfig(mixer::Channel& channel);
  bool hasLinkedConfig(mixer::Channel& channel);
  void releaseOthers(std::int32_t number, mixer::Channel& channel);
  bool isRecallingSnapshot() const { return snapshotRecall_.getValueAsLong() != 0; }
  bool busFormatChanging() const { return busFormat_.getValueAsLong() != originalBusFormat_.getValueAsLong(); }
  void disconnectReverixOutput(const std::string& device, const std::string& leg);
  void disconnectDynamicEQOutput(const std::string& device);
  // Every configuration's clearInsert (a show starts loading).
  void clearAll();
  ChannelInsertConfig* configOf(const std::string& channelName);
  const std::vector<std::unique_ptr<ChannelInsertConfig>>& configs() const { return configs_; }

  void insertLabelChanged(Insert& entry) override;
  void insertPatchChanged(Insert& entry) override;

  // The first channel of the chain the channel is linked in.
  static zelk::GenericItem* firstAttachedChannel(zelk::GenericItem& channel);
  static bool isLinkedChannel(const zelk::GenericItem& channel);

 private:
  std::vector<std::unique_ptr<ChannelInsertConfig>> configs_;
  PatchPointTypes& types_;
  zelk::Attribute& snapshotRecall_;
  zelk::Attribute& busFormat_;
  zelk::Attribute& originalBusFormat_;
};

}  // namespace patch
