/*
 * Keeps one matrix channel in step with the bus that borrows it and describes what feeds its
 * sources. The pool calls assign, which stores the bus in "Assigned Bus Channel" and builds the
 * links in connect; a recalled assignment arrives as an event on that attribute and connects from
 * there. disconnect takes the links down and returns the linked two-way values to rest. Apart from
 * this, each source has an entry in sources_, refreshed by updateSource when its patch point or
 * the width of the connected channel changes.
 */
#include "MatrixImpl.h"

#include <utility>

#include "platform/text.h"
#include "zelk/HandlerGuard.h"
#include "zelk/ItemReference.h"

namespace mirakmatrix {

namespace {

// The level of a talkback or oscillator source that is switched off, written together with mute 1;
// a source switched on gets 0.0 and mute 0.
constexpr double kSourceOff = -90.0;

zelk::Attribute* parameterAttribute(mixer::Channel& channel, const char* function, const std::string& parameter,
                                    const std::string& attribute) {
  mixer::Function* found = channel.functions().lookup(function);
  mixer::Parameter* owner = found != nullptr ? found->parameters().lookup(parameter) : nullptr;
  return owner != nullptr ? owner->getAttributes().lookup(attribute) : nullptr;
}

// A linked attribute's rest value once its link is gone.
void reset(zelk::Attribute& attribute) {
  // An attribute of a type not listed, such as a string, keeps its last value.
  switch (attribute.getType()) {
    case zelk::kTypeLong:
      attribute.setValue(std::int32_t{0});
      break;
    case zelk::kTypeDouble:
      attribute.setValue(0.0);
      break;
    case zelk::kTypeItemReference:
      attribute.setValue(zelk::ItemReference());
      break;
    default:
      break;
  }
}

// Sorts a source by the "TypeName" of its patch point: 2 for a bus matrix send, 1 for a channel
// matrix send, 0 for anything else, including no point at all.
std::int32_t connectedTypeOf(const zelk::Attribute& value) {
  const zelk::GenericItem* point = value.getValueAsItemReference().getItem();
  if (point == nullptr) return 0;
  const zelk::Attribute* typeName = point->getAttributes().lookup("TypeName");
  if (typeName == nullptr || typeName->getType() != zelk::kTypeString) return 0;
  if (typeName->getValueAsString() == L"Bus Matrix Send") return 2;
  if (typeName->getValueAsString() == L"Channel Matrix Send") return 1;
  return 0;
}

}  // namespace

MatrixImpl::MatrixImpl(mixer::Channel& channel, mixer::Channels& channels, BusMatrixMediator& mediator)
    : channel_(channel), channels_(channels), mediator_(mediator) {
  talkbackLevel_ = parameterAttribute(channel, "Matrix", "Talkback Source", "Level");
  talkbackMute_ = parameterAttribute(channel, "Matrix", "Talkback Source", "Mute");
  oscillatorLevel_ = parameterAttribute(channel, "Matrix", "Oscillator Source", "Level");
  oscillatorMute_ = parameterAttribute(channel, "Matrix", "Oscillator Source", "Mute");
  // Both sources start silent, before any bus is looked at.
  for (zelk::Attribute* level : {talkbackLevel_, oscillatorLevel_})
    if (level != nullptr) level->setValue(kSourceOff);
  for (zelk::Attribute* mute : {talkbackMute_, oscillatorMute_})
    if (mute != nullptr) mute->setValue(std::int32_t{1});

  zelk::Attributes& attributes = channel.getAttributes();
  assigned_ = attributes.lookup("Assigned Bus Channel");
  assignedName_ = attributes.lookup("Assigned Bus Channel Name");
  if (assigned_ != nullptr) {
    assigned_->addEventSink(this);
    // Takes up a bus that is already stored. With false as the context it is noted and routed, but
    // linked only during a snapshot recall.
    assignedBusChanged(false);
  }
  width_ = attributes.lookup("Width");
  if (width_ != nullptr) width_->addEventSink(this);
  registerSources();
}

MatrixImpl::~MatrixImpl() {
  // The links go first, since those made by linkBoth hold this object as their sink. They are
  // cleared directly and not through disconnect, so the matrix keeps its values instead of being
  // reset.
  oneWay_.clear();
  twoWay_.clear();
  for (auto& [width, followers] : widthWatch_)
    width->removeEventSink(this);
  for (auto& [value, source] : sources_)
    value->removeEventSink(this);
  if (width_ != nullptr) width_->removeEventSink(this);
  if (assigned_ != nullptr) assigned_->removeEventSink(this);
}

// Reads the stored assignment and not assignedBus_. A matrix lacking the attribute is never free
// and so is never lent.
bool MatrixImpl::isFree() const { return assigned_ != nullptr && assigned_->getValueAsItemReference().isNull(); }

void MatrixImpl::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) {
  zelk::runGuarded(L"MirakMatrix", L"a matrix did not follow a change",
                   [&] { changed(attribute, isSystemChange(context)); });
}

void MatrixImpl::changed(zelk::Attribute& attribute, bool byContext) {
  if (&attribute == assigned_) {
    assignedBusChanged(byContext);
  } else if (&attribute == width_) {
    // A width of 0 marks the second channel of a linked pair, which gets no routing of its own; on
    // leaving 0 the bus's inputs are routed to this matrix.
    if (width_->getValueAsLong() != 0 && assignedBus_ != nullptr) mediator_.routeBusInputs(channel_, *assignedBus_);
  } else if (&attribute == talkback_ || &attribute == oscillator_ || &attribute == busTalkback_ ||
             &attribute == busOscillator_) {
    applySourceLevels();
  } else if (auto source = sources_.find(&attribute); source != sources_.end()) {
    updateSource(source->second);
  } else if (auto watch = widthWatch_.find(&attribute); watch != widthWatch_.end()) {
    // Copied, because updateSource can move a source to another width and thereby change or erase
    // the very set being walked.
    const std::set<Source*> followers = watch->second;
    for (Source* follower : followers)
      updateSource(*follower);
  }
}

void MatrixImpl::assignedBusChanged(bool byContext) {
  auto* bus = dynamic_cast<mixer::Channel*>(assigned_->getValueAsItemReference().getItem());
  if (bus == nullptr) {
    // When assign releases the bus, it has already disconnected before this event arrives, so the
    // second disconnect finds no links left to undo.
    if (assignedBus_ != nullptr) {
      disconnect();
      assignedBus_ = nullptr;
    }
    return;
  }
  const zelk::Attribute* busWidth = bus->getAttributes().lookup("Width");
  if (busWidth != nullptr && busWidth->getValueAsLong() != 0) mediator_.routeBusInputs(channel_, *bus);
  assignedBus_ = bus;
  // In a recall or a change with the long context no assign follows, so the links must be made
  // here. Otherwise assign connects right after its own write.
  if (mediator_.isSnapshotBeingRecalled() || byContext) connect(*bus);
}

void MatrixImpl::assign(mixer::Channel* bus) {
  if (assigned_ == nullptr) return;
  if (bus != nullptr) {
    // The write returns through assignedBusChanged, which routes the bus's inputs; the links
    // follow below, once the assignment stands.
    assigned_->setValue(static_cast<const zelk::GenericItem&>(*bus).getReference());
    assignedBus_ = bus;
    connect(*bus);
    return;
  }
  // Links are cut while the bus is still assigned, so that the resets reach the matrix side alone.
  disconnect();
  assigned_->setValue(zelk::ItemReference());
  assignedBus_ = nullptr;
}

void MatrixImpl::linkBoth(zelk::Attribute& busSide, zelk::Attribute& matrixSide) {
  if (busSide.getType() != matrixSide.getType()) return;
  // Passing this as the sink is how a change of the talkback and oscillator switches reaches
  // changed; they are not subscribed anywhere else in this class.
  twoWay_.push_back(std::make_unique<zelk::BidirectionalAttributeLink>(busSide, matrixSide, false, this));
}

void MatrixImpl::connect(mixer::Channel& bus) {
  // Makes a repeated connect harmless: the old links go before new ones are added, so no pair is
  // linked twice.
  disconnect();
  zelk::Attribute* busWidth = bus.getAttributes().lookup("Width");
  if (busWidth != nullptr && width_ != nullptr) linkBoth(*busWidth, *width_);

  const auto linkSwitch = [&](const char* name, zelk::Attribute*& matrixSide, zelk::Attribute*& busSide) {
    zelk::Attribute* own = parameterAttribute(channel_, "Talkback/Osc", name, "AudioValue");
    zelk::Attribute* theirs = parameterAttribute(bus, "Talkback/Osc", name, "AudioValue");
    if (own == nullptr || theirs == nullptr || own->getType() != theirs->getType()) return;
    linkBoth(*theirs, *own);
    // Stored only after linking, so an event raised while the link is made matches no member in
    // changed; the call to applySourceLevels below makes up for it.
    matrixSide = own;
    busSide = theirs;
    applySourceLevels();
  };
  linkSwitch("Talkback On/Off", talkback_, busTalkback_);
  linkSwitch("Osc On/Off", oscillator_, busOscillator_);

  mixer::Function* contributions = bus.functions().lookup("Matrix Contributions");
  mixer::Function* matrix = channel_.functions().lookup("Matrix");
  if (contributions != nullptr && matrix != nullptr) {
    mixer::Parameters& parameters = contributions->parameters();
    for (std::size_t p = 0; p < parameters.getCount(); ++p) {
      mixer::Parameter& contribution = parameters.getAt(p);
      // A contribution and a matrix source belong together when their names are equal; a
      // contribution without a counterpart is skipped.
      mixer::Parameter* source = matrix->parameters().lookup(contribution.getName());
      if (source == nullptr) continue;
      zelk::Attributes& busAttributes = contribution.getAttributes();
      for (std::size_t a = 0; a < busAttributes.getCount(); ++a) {
        zelk::Attribute& busSide = busAttributes.getAt(a);
        zelk::Attribute* matrixSide = source->getAttributes().lookup(busSide.getName());
        if (matrixSide == nullptr || matrixSide->getType() != busSide.getType()) continue;
        // These two are linked one way, and disconnect does not reset them. "Connected Format" on
        // the matrix side is worked out by updateSource.
        if (busSide.getName() == "AudioValue" || busSide.getName() == "Connected Format")
          oneWay_.push_back(std::make_unique<zelk::UnidirectionalAttributeLink>(*matrixSide, busSide, 0));
        else
          twoWay_.push_back(std::make_unique<zelk::BidirectionalAttributeLink>(busSide, *matrixSide, false, nullptr));
      }
    }
  }
  if (assignedName_ != nullptr) assignedName_->setValue(plat::fromUtf8(bus.getName()));
}

void MatrixImpl::disconnect() {
  oneWay_.clear();
  // Moved into a local, so that twoWay_ is already empty if a reset below leads back into this
  // class.
  std::vector<std::unique_ptr<zelk::BidirectionalAttributeLink>> links = std::move(twoWay_);
  twoWay_.clear();
  for (std::unique_ptr<zelk::BidirectionalAttributeLink>& link : links) {
    zelk::Attribute& matrixSide = link->second();
    // The matrix side is fetched first, as the link is gone afterwards, and reset only once it is
    // cut. With the link still alive, the 0 would travel to the bus and change its width or
    // switches.
    link.reset();
    reset(matrixSide);
  }
  // The switches now read 0: a free matrix hears neither talkback nor the
  // oscillator.
  if (talkback_ != nullptr || oscillator_ != nullptr) applySourceLevels();
  talkback_ = oscillator_ = busTalkback_ = busOscillator_ = nullptr;
  if (assignedName_ != nullptr) assignedName_->setValue(std::wstring());
}

void MatrixImpl::applySourceLevels() {
  const auto apply = [](const zelk::Attribute* on, zelk::Attribute* level, zelk::Attribute* mute) {
    // Only the value 1 counts as on; a switch that is missing or not linked counts as off.
    const bool heard = on != nullptr && on->getValueAsLong() == 1;
    if (level != nullptr) level->setValue(heard ? 0.0 : kSourceOff);
    if (mute != nullptr) mute->setValue(std::int32_t{heard ? 0 : 1});
  };
  apply(talkback_, talkbackLevel_, talkbackMute_);
  apply(oscillator_, oscillatorLevel_, oscillatorMute_);
}

void MatrixImpl::registerSources() {
  mixer::Function* matrix = channel_.functions().lookup("Matrix");
  if (matrix == nullptr) return;
  mixer::Parameters& parameters = matrix->parameters();
  for (std::size_t p = 0; p < parameters.getCount(); ++p) {
    mixer::Parameter& parameter = parameters.getAt(p);
    // A match anywhere in the name is enough, so "Talkback Source" and "Oscillator Source" are
    // registered along with "Source 1" and its like, provided their "Value" is an item reference.
    if (parameter.getName().find("Source") == std::string::npos) continue;
    zelk::Attributes& attributes = parameter.getAttributes();
    zelk::Attribute* value = attributes.lookup("Value");
    if (value == nullptr || value->getType() != zelk::kTypeItemReference) continue;
    // widthWatch_ keeps pointers to these entries, so an entry must stay at its address for as
    // long as it is watched.
    Source& source = sources_[value];
    source.value = value;
    source.connectedType = attributes.lookup("Connected Type");
    source.connectedDeviceName = attributes.lookup("Connected Device Name");
    source.connectedFormat = attributes.lookup("Connected Format");
    value->addEventSink(this);
    updateSource(source);
  }
}

void MatrixImpl::updateSource(Source& source) {
  const std::int32_t type = connectedTypeOf(*source.value);
  if (source.connectedType != nullptr) source.connectedType->setValue(type);
  std::int32_t format = 0;
  zelk::Attribute* followed = nullptr;
  const std::wstring device =
      source.connectedDeviceName != nullptr ? source.connectedDeviceName->getValueAsString() : std::wstring();
  if (!device.empty() && type != 0) {
    if (mixer::Channel* connected = channels_.lookup(plat::toUtf8(device))) {
      followed = connected->getAttributes().lookup("Width");
      const zelk::Attribute* kind = connected->getAttributes().lookup("Type");
      const bool master =
          kind != nullptr && kind->getType() == zelk::kTypeString && kind->getValueAsString() == L"Master";
      // Format 1 needs a connected channel that has a width other than 1 and is not a master. A
      // bus send of width 0 gives type 2 and format 1; the same bus at width 1 gives format 0.
      // Without a width attribute the format is 0.
      format = followed != nullptr && followed->getValueAsLong() != 1 && !master ? 1 : 0;
    }
  }
  // Also called with null, which ends the watch on a channel that is no longer connected.
  watchWidth(source, followed);
  if (source.connectedFormat != nullptr) source.connectedFormat->setValue(format);
}

void MatrixImpl::watchWidth(Source& source, zelk::Attribute* width) {
  // Several sources may come from one channel, yet its width carries one subscription. With two
  // followers, the first subscribes and the second just joins; the subscription ends when the last
  // one leaves.
  if (source.watchedWidth == width) return;
  if (zelk::Attribute* old = source.watchedWidth) {
    std::set<Source*>& followers = widthWatch_[old];
    followers.erase(&source);
    if (followers.empty()) {
      // After this line the reference followers is dead, so the sink is removed through old.
      widthWatch_.erase(old);
      old->removeEventSink(this);
    }
  }
  source.watchedWidth = width;
  if (width == nullptr) return;
  std::set<Source*>& followers = widthWatch_[width];
  // The lookup above creates an empty set for a new width, so emptiness must be tested before the
  // insert to tell whether to subscribe.
  if (followers.empty()) width->addEventSink(this);
  followers.insert(&source);
}

}  // namespace mirakmatrix
