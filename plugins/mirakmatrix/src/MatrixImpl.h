#pragma once

// One matrix channel ("Type" "Matrix") of the pool. It is free while its
// "Assigned Bus Channel" is the empty reference. Assigned to a bus it ties
// the bus to itself (connect): the widths and the "Talkback On/Off" and "Osc
// On/Off" switches both ways, every attribute of the bus's "Matrix
// Contributions" with the same-named one of its function "Matrix" both ways,
// except "AudioValue" and "Connected Format", which the bus only follows.
// The matrix takes the bus's values first. Unassigned, the links go and the
// matrix-side attributes they held are reset (0, 0.0, empty reference).
//
// Its talkback and oscillator sources follow the switches (level 0.0 and
// unmuted while on, -90.0 and muted while off), and every matrix source
// ("Source n", "Oscillator Source", "Talkback Source") keeps "Connected
// Type" (1 channel matrix send, 2 bus matrix send, else 0) and "Connected
// Format" (1 while the connected channel is wider than one channel and no
// master) up to date. Missing parameters are skipped. Main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Mediators.h"
#include "mixer/Mixer.h"
#include "zelk/Attribute.h"
#include "zelk/BidirectionalAttributeLink.h"
#include "zelk/UnidirectionalAttributeLink.h"

namespace mirakmatrix {

class MatrixImpl final : public zelk::AttributeEventSink {
 public:
  MatrixImpl(mixer::Channel& channel, mixer::Channels& channels, BusMatrixMediator& mediator);
  // Drops the links without resetting anything.
  ~MatrixImpl();
  MatrixImpl(const MatrixImpl&) = delete;
  MatrixImpl& operator=(const MatrixImpl&) = delete;

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

  mixer::Channel& channel() const { return channel_; }
  // The bus the matrix is assigned to, or null.
  mixer::Channel* assignedBus() const { return assignedBus_; }
  bool isFree() const;
  // Assigns the matrix to the bus and connects it; with null, disconnects
  // and frees it.
  void assign(mixer::Channel* bus);
  bool isConnected() const { return !twoWay_.empty() || !oneWay_.empty(); }

 private:
  struct Source {
    zelk::Attribute* value = nullptr;
    zelk::Attribute* connectedType = nullptr;
    zelk::Attribute* connectedDeviceName = nullptr;
    zelk::Attribute* connectedFormat = nullptr;
    zelk::Attribute* watchedWidth = nullptr;
  };

  void changed(zelk::Attribute& attribute, bool byContext);
  void assignedBusChanged(bool byContext);
  void connect(mixer::Channel& bus);
  void disconnect();
  void linkBoth(zelk::Attribute& busSide, zelk::Attribute& matrixSide);
  void applySourceLevels();
  void registerSources();
  void updateSource(Source& source);
  void watchWidth(Source& source, zelk::Attribute* width);

  mixer::Channel& channel_;
  mixer::Channels& channels_;
  BusMatrixMediator& mediator_;
  zelk::Attribute* assigned_ = nullptr;
  zelk::Attribute* assignedName_ = nullptr;
  zelk::Attribute* width_ = nullptr;
  mixer::Channel* assignedBus_ = nullptr;
  zelk::Attribute* talkback_ = nullptr;
  zelk::Attribute* oscillator_ = nullptr;
  zelk::Attribute* busTalkback_ = nullptr;
  zelk::Attribute* busOscillator_ = nullptr;
  zelk::Attribute* talkbackLevel_ = nullptr;
  zelk::Attribute* talkbackMute_ = nullptr;
  zelk::Attribute* oscillatorLevel_ = nullptr;
  zelk::Attribute* oscillatorMute_ = nullptr;
  std::vector<std::unique_ptr<zelk::BidirectionalAttributeLink>> twoWay_;
  std::vector<std::unique_ptr<zelk::UnidirectionalAttributeLink>> oneWay_;
  // The sources by their "Value"; the sources that follow a channel's width.
  std::map<zelk::Attribute*, Source> sources_;
  std::map<zelk::Attribute*, std::set<Source*>> widthWatch_;
};

}  // namespace mirakmatrix
