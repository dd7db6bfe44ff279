/*
 * Runs the touch page that links the selected strip's channel with a neighbour in its row or in
 * the next or previous row. A new touch mode or strip selection leads through update() to
 * buildPage(), which picks the visible channels, fills the screen's arrays and adds a key for each
 * neighbour that may be linked. A key press then links or unlinks through the grouping service and
 * rewrites just the cells around the selection. Between two rebuilds the keys rely on selected_,
 * index_ and the four neighbour pointers, which reset() clears together.
 */
#include "ConfigChannelLink.h"

#include <algorithm>

#include "Lookups.h"
#include "platform/text.h"
#include "zelk/Exception.h"

namespace channelgrouping {

namespace linkpage {

bool oneOf(const std::wstring& model, std::initializer_list<const wchar_t*> models) {
  return std::any_of(models.begin(), models.end(), [&](const wchar_t* m) { return model == m; });
}

// Null at any missing step, which setNumber() and setFromTable() accept, so a channel lacking a
// parameter is passed over.
zelk::Attribute* parameterValue(mixer::Channel& channel, const char* function, const std::string& parameter,
                                const char* attribute) {
  mixer::Function* named = channel.functions().lookup(function);
  mixer::Parameter* found = named != nullptr ? named->parameters().lookup(parameter) : nullptr;
  return found != nullptr ? found->getAttributes().lookup(attribute) : nullptr;
}

// The number is written in the type the attribute already has; one that is neither long nor double
// is left alone.
void setNumber(zelk::Attribute* attribute, std::int32_t value) {
  if (attribute == nullptr) return;
  if (attribute->getType() == zelk::kTypeLong) {
    attribute->setValue(value);
  } else if (attribute->getType() == zelk::kTypeDouble) {
    attribute->setValue(static_cast<double>(value));
  }
}

// The table's value at the index, in the attribute's own type.
void setFromTable(zelk::Attribute* attribute, const tables::Table& table, std::int32_t index) {
  if (attribute == nullptr) return;
  const auto at = static_cast<std::uint32_t>(index);
  if (attribute->getType() == zelk::kTypeLong) {
    attribute->setValue(table.getValueAsLong(at));
  } else if (attribute->getType() == zelk::kTypeDouble) {
    attribute->setValue(table.getValueAsDouble(at));
  }
}

std::wstring fixedLabel(mixer::Channel& channel) {
  const zelk::Attribute* text = parameterValue(channel, "Labels", "Fixed", "Text");
  return text != nullptr && text->getType() == zelk::kTypeString ? text->getValueAsString() : std::wstring();
}

// A missing type reads as 0, which the page treats as not linked.
std::int32_t linkTypeOf(const mixer::Channel& channel) {
  return longAttribute(channel.getAttributes(), "Link Type", 0);
}

}  // namespace linkpage

SetPanAction::SetPanAction(const tables::Table* panTable, std::int32_t busPans) : table_(panTable), busPans_(busPans) {}

// Spreads the pair over the pan table: the first channel goes to its lowest index, the second to
// its highest, for the main pan and for the bus pans alike. Without a table nothing is written,
// not even the pan mode.
void SetPanAction::execute(mixer::Channel& first, mixer::Channel& second) {
  if (table_ == nullptr) return;
  const std::int32_t left = table_->getMinIndex();
  const std::int32_t right = table_->getMaxIndex();
  for (mixer::Channel* channel : {&first, &second}) {
    linkpage::setNumber(linkpage::parameterValue(*channel, "Pan", "PanMode", "AudioValue"), 0);
  }
  for (auto [channel, index] : {std::pair{&first, left}, std::pair{&second, right}}) {
    linkpage::setFromTable(linkpage::parameterValue(*channel, "Pan", "PanLR", "AudioValue"), *table_, index);
    for (std::int32_t bus = 1; bus <= busPans_; ++bus) {
      const std::string name = std::to_string(bus) + " Bus Pan";
      const zelk::Attribute* valid = linkpage::parameterValue(*channel, "Assign", name, "Valid");
      // Bus pans are numbered from 1, and one is set only where its "Valid" is a long of 1.
      if (valid == nullptr || valid->getType() != zelk::kTypeLong || valid->getValueAsLong() != 1) continue;
      linkpage::setFromTable(linkpage::parameterValue(*channel, "Assign", name, "AudioValue"), *table_, index);
    }
  }
}

// The bay and the screen of the set-up are dereferenced unchecked and must be there; the physical
// bay, the channels and the strip logic may be null.
ConfigChannelLink::ConfigChannelLink(const ChannelLinkPageSetup& setup, ChannelGrouping& grouping,
                                     const LinkChain<LinkedChannels>& chains)
    : bay_(*setup.bay),
      grouping_(grouping),
      chains_(chains),
      physicalBay_(setup.physicalBay),
      channels_(setup.channels),
      stripLogic_(setup.stripLogic),
      model_(setup.model),
      rowLength_(setup.model == L"Ke1" ? 16 : 8) {
  init(bay_, false);
  for (const std::string& layer : setup.layers)
    layers_.push_back("Dazedazo " + layer);
  const zelk::Attribute* type = bay_.getAttributes().lookup("Bay Type");
  const bool faderBay =
      type != nullptr && type->getType() == zelk::kTypeString && type->getValueAsString() == L"Dazedazo";
  touchMode_ = bay_.getAttributes().lookup(faderBay ? "TouchTopLeftMode" : "TouchMode");
  selectedStrip_ = bay_.getAttributes().lookup("SelectedVirtualStrip");
  zelk::Attributes& shown = setup.screen->getAttributes();
  // A missing screen attribute throws here, before this class adds its sinks below; the
  // destructor, which removes them, does not run after a failed constructor.
  labels_ = &shown.find("Labels");
  possible_ = &shown.find("Possible");
  current_ = &shown.find("Current");
  linkType_ = &shown.find("LinkType");
  direction_ = &shown.find("Direction");
  currentIndex_ = &shown.find("CurrentIndex");
  const bool narrowPans = linkpage::oneOf(model_, {L"Ke1", L"Ke1k", L"De2d", L"Ke3k"});
  actions_.push_back(std::make_unique<SetPanAction>(setup.panTable, narrowPans ? 24 : 32));
  layout_ = linkpage::oneOf(model_, {L"Ze4v", L"Ke5k", L"Ke7k"}) ? "Dazedazo Switchable Channels And Busses Layout"
                                                                 : "Dazedazo";
  if (touchMode_ != nullptr) touchMode_->addEventSink(this);
  if (selectedStrip_ != nullptr) selectedStrip_->addEventSink(this);
  if (stripLogic_ != nullptr && physicalBay_ != nullptr) {
    // A failure here leaves the page usable: rebuildChannelList() asks for the layout again once a
    // channel outside the list is selected.
    try {
      stripLogic_->virtualStripsOnPhysicalBay(*physicalBay_, layout_, layers_, channelList_);
    } catch (...) {
      traceHandledError(L"the channel link page of bay \"" + plat::fromUtf8(bay_.getName()) + L"\" shows no layout");
    }
  }
}

ConfigChannelLink::~ConfigChannelLink() {
  if (touchMode_ != nullptr) touchMode_->removeEventSink(this);
  if (selectedStrip_ != nullptr) selectedStrip_->removeEventSink(this);
}

void ConfigChannelLink::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) {
  try {
    if (&attribute == touchMode_ || &attribute == selectedStrip_) {
      update();
    } else {
      TouchScreen::attributeChanged(attribute, context);
    }
  } catch (...) {
    traceHandledError(L"the channel link page of bay \"" + plat::fromUtf8(bay_.getName()) + L"\" was not updated");
  }
}

void ConfigChannelLink::refresh() {
  // Makes the next rebuildChannelList() read the layout again even if the selected channel is
  // already listed. The flag stays set until a page is really built.
  refresh_ = true;
  if (selectedStrip_ != nullptr && !selectedStrip_->getValueAsItemReference().isNull()) update();
}

// Clears the neighbour pointers along with the keys, so a key id arriving before the next build
// finds null in link() and changes nothing.
void ConfigChannelLink::reset() {
  removeButtons();
  currentIndex_->setValue(std::int32_t{-1});
  index_ = -1;
  selected_ = left_ = right_ = lower_ = upper_ = nullptr;
  window_.clear();
}

void ConfigChannelLink::update() {
  // In any other touch mode the page is left as it stands, keys included.
  if (touchMode_ == nullptr || touchMode_->getType() != zelk::kTypeString ||
      touchMode_->getValueAsString() != L"Pairing") {
    return;
  }
  reset();
  const zelk::GenericItem* strip =
      selectedStrip_ != nullptr ? selectedStrip_->getValueAsItemReference().getItem() : nullptr;
  if (strip != nullptr && channels_ != nullptr) {
    // The strip is matched to a mixer channel by name; a strip that is no channel gets just the
    // three keys below.
    if (mixer::Channel* channel = channels_->lookup(strip->getName())) buildPage(*channel);
  }
  // The numbers 5 to 7 are the ids that buttonPressed() handles, next to those of the four
  // neighbour keys.
  addButton("Clear Links", 7);
  addButton("Link From", 5);
  addButton("Link To", 6);
}

void ConfigChannelLink::rebuildChannelList(const std::string& selected) {
  const bool listed = std::find(channelList_.begin(), channelList_.end(), selected) != channelList_.end();
  // While the selection moves within the listed channels the list stays, and with it the order of
  // the cells.
  if (listed && !refresh_) return;
  channelList_.clear();
  refresh_ = false;
  if (stripLogic_ == nullptr) return;
  const physicaldesk::Bay* shown = stripLogic_->physicalBayOfVirtualStrip(layout_, layers_, selected);
  std::vector<std::string> layers = layers_;
  // On these models a strip not found in the configured layers is looked for in the current bank's
  // layer, then in a second one. The second call gets the first name as its input, and its answer
  // is tried just when it differs.
  if (shown == nullptr && linkpage::oneOf(model_, {L"Ke1k", L"De2d", L"Zo4", L"Ze4v", L"Ke5k"})) {
    std::string layer;
    if (stripLogic_->dazedazoVirtualBank(layer)) {
      layers = {layer};
      shown = stripLogic_->physicalBayOfVirtualStrip(layout_, layers, selected);
      std::string other = layer;
      if (shown == nullptr && stripLogic_->dazedazoVirtualBank(other) && other != layer) {
        layers = {other};
        shown = stripLogic_->physicalBayOfVirtualStrip(layout_, layers, selected);
      }
    }
  }
  // If no bay shows the strip the list stays empty, and so does the page.
  if (shown != nullptr) stripLogic_->virtualStripsOnPhysicalBay(*shown, layout_, layers, channelList_);
}

// Takes a cell of the visible window, not an index into channelList_. Null means outside the
// window or a name the mixer does not have.
mixer::Channel* ConfigChannelLink::channelAt(std::int32_t position) const {
  if (position < 0 || static_cast<std::size_t>(position) >= window_.size() || channels_ == nullptr) return nullptr;
  return channels_->lookup(window_[static_cast<std::size_t>(position)]);
}

// Tells whether rows are linkable just in twos (0 with 1, 2 with 3). 32 cells in rows of 8 make 4
// rows, so true; 24 cells make 3 rows, so false.
bool ConfigChannelLink::pairedRows() const {
  if (linkpage::oneOf(model_, {L"Ke1k", L"De2d", L"Ke3k", L"Ke5k", L"Ke7k"})) return false;
  return (static_cast<std::int32_t>(window_.size()) / rowLength_) % 2 == 0;
}

void ConfigChannelLink::buildPage(mixer::Channel& selected) {
  rebuildChannelList(selected.getName());
  const auto at = std::find(channelList_.begin(), channelList_.end(), selected.getName());
  const auto position = static_cast<std::size_t>(at - channelList_.begin());
  std::size_t start = 0;
  std::size_t count = std::min<std::size_t>(channelList_.size(), 32);
  // At most 32 cells fit. In a list of 40, position 10 shows entries 0 to 31, while position 30
  // shows 8 to 39 and becomes cell 22. A channel missing from such a long list gives an empty
  // window.
  if (channelList_.size() > 32) {
    if (at == channelList_.end()) {
      count = 0;
    } else if (position >= 24) {
      start = 8;
      count = std::min<std::size_t>(channelList_.size() - 8, 32);
    }
  }
  window_.assign(channelList_.begin() + static_cast<std::ptrdiff_t>(start),
                 channelList_.begin() + static_cast<std::ptrdiff_t>(start + count));
  zelk::StringArray labels(window_.size());
  zelk::LongArray types(window_.size(), 0);
  zelk::LongArray current(window_.size(), 0);
  zelk::LongArray possible(window_.size(), 0);
  selected_ = &selected;
  for (std::size_t i = 0; i < window_.size(); ++i) {
    mixer::Channel* channel = channelAt(static_cast<std::int32_t>(i));
    // Such a cell keeps an empty label and type 0; mark() below checks the channel again, so it
    // still gets no key.
    if (channel == nullptr) continue;
    labels[i] = linkpage::fixedLabel(*channel);
    types[i] = linkpage::linkTypeOf(*channel);
    if (channel == &selected) {
      index_ = static_cast<std::int32_t>(i);
      current[i] = 1;
    }
  }
  // Without the selected channel in the window, index_ stays -1 and no neighbour is offered.
  if (index_ >= 0) {
    currentIndex_->setValue(index_);
    const std::int32_t k = index_;
    const std::int32_t r = rowLength_;
    const std::int32_t column = k % r;
    const auto typeAt = [&](std::int32_t p) { return types[static_cast<std::size_t>(p)]; };
    const auto mark = [&](std::int32_t p, std::int32_t number, mixer::Channel*& neighbour) {
      neighbour = channelAt(p);
      if (neighbour == nullptr) return;
      possible[static_cast<std::size_t>(p)] = 1;
      // Cells count from 0 but key names from 1: cell 9 has the key "Link10".
      addButton("Link" + std::to_string(p + 1), number);
    };
    const bool paired = pairedRows();
    const bool evenRow = (k / r) % 2 == 0;
    const auto size = static_cast<std::int32_t>(window_.size());
    // A neighbour is offered if it is unlinked or its link type points towards the selected cell:
    // 1 for the one before, 2 for the one after, 4 for the next row, 3 for the previous. Cell 10
    // of 32 in paired rows of 8 can thus offer 9, 11 and 2, but not 18, because its row is odd.
    if (column >= 1 && (typeAt(k - 1) == 0 || typeAt(k - 1) == 1)) mark(k - 1, kLeft, left_);
    if (column < r - 1 && k + 1 < size && (typeAt(k + 1) == 0 || typeAt(k + 1) == 2)) mark(k + 1, kRight, right_);
    if (k + r < size && (!paired || evenRow) && (typeAt(k + r) == 0 || typeAt(k + r) == 4)) mark(k + r, kUpper, upper_);
    if (k >= r && (!paired || !evenRow) && (typeAt(k - r) == 0 || typeAt(k - r) == 3)) mark(k - r, kLower, lower_);
  }
  labels_->setValue(labels);
  current_->setValue(current);
  possible_->setValue(possible);
  linkType_->setValue(types);
  // Comes after the arrays are stored, because it writes into them in place; it also marks the
  // neighbours already linked.
  refreshNeighbourCells();
}

void ConfigChannelLink::writeCell(std::size_t position, mixer::Channel& channel) {
  // The cell is checked against the array on the screen, not against window_, so a write cannot go
  // past its end.
  if (position < labels_->getValueAsStringArray().size()) labels_->setValueAt(position, linkpage::fixedLabel(channel));
  if (position < linkType_->getValueAsLongArray().size())
    linkType_->setValueAt(position, linkpage::linkTypeOf(channel));
}

void ConfigChannelLink::refreshNeighbourCells() {
  if (index_ < 0 || selected_ == nullptr) return;
  writeCell(static_cast<std::size_t>(index_), *selected_);
  const std::int32_t r = rowLength_;
  for (auto [neighbour, position] : {std::pair{left_, index_ - 1}, std::pair{right_, index_ + 1},
                                     std::pair{upper_, index_ + r}, std::pair{lower_, index_ - r}}) {
    // Tested before the position is converted: for cell 0 the left position is -1, and its
    // neighbour is then null.
    if (neighbour == nullptr) continue;
    const auto p = static_cast<std::size_t>(position);
    // Being anywhere in the same chain counts as linked, not just being the direct partner.
    const bool linked = chains_.sameChainByFirst(*selected_, *neighbour);
    if (p < current_->getValueAsLongArray().size()) current_->setValueAt(p, std::int32_t{linked ? 1 : 0});
    writeCell(p, *neighbour);
  }
}

// The channel in the earlier cell is passed as first, so the pan action puts it at the table's
// lowest index. A neighbour that was not offered is null, and link() then does nothing.
void ConfigChannelLink::buttonPressed(std::int32_t id) {
  try {
    switch (id) {
      case kLeft:
        link(left_, selected_);
        break;
      case kRight:
        link(selected_, right_);
        break;
      case kLower:
        link(lower_, selected_);
        break;
      case kUpper:
        link(selected_, upper_);
        break;
      case 5:
        // Shows the direction alone; link() sets it again according to which side is selected.
        direction_->setValue(std::int32_t{0});
        break;
      case 6:
        direction_->setValue(std::int32_t{1});
        break;
      case 7:
        if (selected_ != nullptr) unlinkChain(*selected_);
        break;
      default:
        break;
    }
    refreshNeighbourCells();
  } catch (...) {
    traceHandledError(L"a key of the channel link page was not handled");
  }
}

void ConfigChannelLink::unlinkChain(mixer::Channel& channel) {
  // The chain is collected before the first unlink, because unlinking changes the references it is
  // read from. It has to hold at least the channel itself for front().
  const std::vector<mixer::Channel*> chain = chains_.chain(channel);
  mixer::Channel& first = *chain.front();
  for (mixer::Channel* item : chain)
    grouping_.unlink(first, *item);
}

void ConfigChannelLink::link(mixer::Channel* first, mixer::Channel* second) {
  if (first == nullptr || second == nullptr || selected_ == nullptr) return;
  // The same key links and unlinks: if the two already share a chain, the whole chain is
  // dissolved, including members other than these two.
  if (chains_.sameChainByFirst(*first, *second)) {
    unlinkChain(*selected_);
    return;
  }
  // The selected channel leaves its old chain first, so it does not bring former partners into the
  // new link. The pans are set after that and before the new link exists.
  unlinkChain(*selected_);
  for (const auto& action : actions_)
    action->execute(*first, *second);
  // The selected channel is the source in both cases: as first it links with fromSecond false and
  // direction 1, as second with true and 0.
  if (selected_ == first) {
    direction_->setValue(std::int32_t{1});
    grouping_.linkPair(*first, *second, false);
  } else if (selected_ == second) {
    direction_->setValue(std::int32_t{0});
    grouping_.linkPair(*first, *second, true);
  }
}

}  // namespace channelgrouping
