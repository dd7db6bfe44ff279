#pragma once

// The label object of one mixer channel and the kinds that only need its
// defaults: the base (solo buses), VCAs and matrices. Input channels are in
// InputChannelLabels.h, buses and masters in BusLabels.h.
//
// An object binds the "Text" of the parameters "Fixed", "User", "Short User",
// "Inherited" and "Background Colour" of the channel's function "Labels", and
// the "Value" of the display "Channel Label" of the paired virtual strip. A
// channel without "Labels" keeps nothing and gets no writes; a strip without
// the display leaves the short label unwatched. Main thread only.

#include <cstddef>
#include <string>

#include "mixer/Mixer.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelk/Attribute.h"

namespace labels {

// The channel the channel's "Last Attached Channel" names; null without the
// attribute, for the null reference or a reference to something else.
mixer::Channel* lastAttachedChannel(const mixer::Channel& channel);

// The first channel of the channel's link chain: "Last Attached Channel"
// followed until it ends; the channel itself when it is not linked, null for
// null. A chain read from a show may run in a circle: the walk takes at most
// limit steps (the mixer's channel count), and a chain that comes back on
// itself counts as not linked (traced once per process).
mixer::Channel* firstAttachedChannel(mixer::Channel* channel, std::size_t limit);

// An item name as label text (names are UTF-8).
std::wstring labelText(const std::string& name);

class ChannelLabels : public zelk::AttributeEventSink {
 public:
  // Binds the labels and writes the base defaults from the channel's name,
  // then binds the strip's display and watches the short label.
  // zelk::NotFoundException when "Labels" lacks one of its parameters.
  ChannelLabels(mixer::Channel& channel, virtualdesk::Strip& strip);
  virtual ~ChannelLabels();
  ChannelLabels(const ChannelLabels&) = delete;
  ChannelLabels& operator=(const ChannelLabels&) = delete;

  // The base ignores every change; the kinds override it.
  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;
  // The base defaults: every label the name, the inherited one empty,
  // background colour "0".
  virtual void applyDefaultLabels(const std::string& name);
  // The strip's display := the short label (when both are bound).
  void updateStripDisplay();

  mixer::Channel& channel() const { return channel_; }
  // The current texts; empty for a label that is not bound.
  std::wstring fixedLabel() const { return textOf(fixed_); }
  std::wstring userLabel() const { return textOf(user_); }
  std::wstring shortUserLabel() const { return textOf(shortUser_); }
  std::wstring inheritedLabel() const { return textOf(inherited_); }

 protected:
  static std::wstring textOf(const zelk::Attribute* label) {
    return label != nullptr ? label->getValueAsString() : std::wstring();
  }
  static void write(zelk::Attribute* label, const std::wstring& text) {
    if (label != nullptr) label->setValue(text);
  }
  bool isShortUserLabel(const zelk::Attribute& attribute) const { return &attribute == shortUser_; }
  // A kind's defaults, in the order every kind writes them: fixed, inherited
  // (emptied), user, short.
  void writeDefaults(const std::wstring& fixed, const std::wstring& user, const std::wstring& shortUser) {
    write(fixed_, fixed);
    write(inherited_, std::wstring());
    write(user_, user);
    write(shortUser_, shortUser);
  }

  mixer::Channel& channel_;
  zelk::Attribute* fixed_ = nullptr;
  zelk::Attribute* user_ = nullptr;
  zelk::Attribute* inherited_ = nullptr;
  zelk::Attribute* shortUser_ = nullptr;
  zelk::Attribute* background_ = nullptr;
  zelk::Attribute* display_ = nullptr;

 private:
  void writeBaseDefaults(const std::string& name);
};

// A VCA: "VCA " + its number in the fixed, user and short labels.
class VCALabels final : public ChannelLabels {
 public:
  VCALabels(mixer::Channel& channel, virtualdesk::Strip& strip);
  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;
};

// A matrix: "Matrix " + its number, short "Mtx " + its number.
class MatrixLabels final : public ChannelLabels {
 public:
  MatrixLabels(mixer::Channel& channel, virtualdesk::Strip& strip);
  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;
  void applyDefaultLabels(const std::string& name) override;
};

}  // namespace labels
