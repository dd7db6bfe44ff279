/*
 * Binds one channel's label texts and its strip's display, writes the defaults of solo buses, VCAs
 * and matrices, and finds the first channel of a link chain. The base constructor writes the
 * channel's plain name first; the constructor of a VCA or matrix then overwrites it with its own
 * form. Later changes of the short label arrive in attributeChanged and go on to the strip's
 * display. The bound attributes are raw pointers that the destructor still uses, so the channel
 * must outlive the object.
 */
#include "ChannelLabels.h"

#include "platform/debug_output.h"
#include "platform/text.h"
#include "zelk/HandlerGuard.h"
#include "zelk/ItemReference.h"

namespace labels {

namespace {

bool gLabelsCycleTraced = false;

// The text before the first " <word>" of the name; the whole name without it.
std::wstring numberBefore(const std::string& name, const char* word) {
  const std::wstring text = labelText(name);
  return text.substr(0, text.find(plat::fromUtf8(word)));
}

}  // namespace

mixer::Channel* lastAttachedChannel(const mixer::Channel& channel) {
  const zelk::Attribute* last = channel.getAttributes().lookup("Last Attached Channel");
  if (last == nullptr || last->getType() != zelk::kTypeItemReference) return nullptr;
  return dynamic_cast<mixer::Channel*>(last->getValueAsItemReference().getItem());
}

mixer::Channel* firstAttachedChannel(mixer::Channel* channel, std::size_t limit) {
  mixer::Channel* first = channel;
  for (std::size_t step = 0; first != nullptr; ++step) {
    mixer::Channel* last = lastAttachedChannel(*first);
    if (last == nullptr) return first;
    // Reaching the start again shows a circle at once; one that misses the start, as 3 -> 2 -> 1
    // -> 2, ends only at the limit. A chain of n channels without a circle takes at most n - 1
    // steps, so a limit of n never cuts it short.
    if (last == channel || step >= limit) break;
    first = last;
  }
  if (!gLabelsCycleTraced) {
    gLabelsCycleTraced = true;
    plat::debugOutput(L"Labels: the link chain of '" + labelText(channel->getName()) +
                      L"' comes back on itself; its channels are labelled as not linked\n");
  }
  return channel;
}

std::wstring labelText(const std::string& name) { return plat::fromUtf8(name); }

ChannelLabels::ChannelLabels(mixer::Channel& channel, virtualdesk::Strip& strip) : channel_(channel) {
  mixer::Function* labels = channel.functions().lookup("Labels");
  if (labels == nullptr) return;
  mixer::Parameters& parameters = labels->parameters();
  const auto text = [&parameters](const char* name) { return &parameters.find(name).getAttributes().find("Text"); };
  fixed_ = text("Fixed");
  user_ = text("User");
  shortUser_ = text("Short User");
  inherited_ = text("Inherited");
  background_ = text("Background Colour");
  writeBaseDefaults(channel.getName());
  if (virtualdesk::Display* display = strip.displays().lookup("Channel Label")) {
    display_ = &display->getAttributes().find("Value");
    // Watching starts last: the find calls above may throw, and the destructor of an object whose
    // constructor threw does not run, so a sink added earlier would stay registered.
    shortUser_->addEventSink(this);
  }
}

ChannelLabels::~ChannelLabels() {
  // display_ is set just before the short label is watched, so it also tells whether there is a
  // sink to remove.
  if (display_ != nullptr) shortUser_->removeEventSink(this);
}

void ChannelLabels::attributeChanged(zelk::Attribute&, const zelk::Attribute&) {}

void ChannelLabels::applyDefaultLabels(const std::string& name) { writeBaseDefaults(name); }

void ChannelLabels::writeBaseDefaults(const std::string& name) {
  const std::wstring text = labelText(name);
  writeDefaults(text, text, text);
  write(background_, L"0");
}

void ChannelLabels::updateStripDisplay() {
  if (display_ != nullptr && shortUser_ != nullptr) display_->setValue(shortUser_->getValueAsString());
}

VCALabels::VCALabels(mixer::Channel& channel, virtualdesk::Strip& strip) : ChannelLabels(channel, strip) {
  // "2 VCA" gives "VCA 2"; a name without " VCA" is put whole behind the prefix.
  const std::wstring label = L"VCA " + numberBefore(channel.getName(), " VCA");
  writeDefaults(label, label, label);
}

void VCALabels::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  zelk::runGuarded(L"Labels", L"a VCA's short label did not reach its strip", [&] {
    if (isShortUserLabel(attribute)) updateStripDisplay();
  });
}

MatrixLabels::MatrixLabels(mixer::Channel& channel, virtualdesk::Strip& strip) : ChannelLabels(channel, strip) {
  applyDefaultLabels(channel.getName());
}

void MatrixLabels::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  zelk::runGuarded(L"Labels", L"a matrix's short label did not reach its strip", [&] {
    if (isShortUserLabel(attribute)) updateStripDisplay();
  });
}

void MatrixLabels::applyDefaultLabels(const std::string& name) {
  const std::wstring number = numberBefore(name, " Matrix");
  writeDefaults(L"Matrix " + number, L"Matrix " + number, L"Mtx " + number);
}

}  // namespace labels
