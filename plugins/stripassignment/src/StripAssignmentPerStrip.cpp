/*
 * Keeps one strip mapping's page keys and assignments together and turns key presses into a
 * current page. A press sets current_ and currentPage_, then tells the bay, which later calls
 * assign to write the chosen source to that page. refresh and deactivate start and end the
 * listening, and the display arrays are always read, changed and written back whole.
 */
#include "StripAssignmentPerStrip.h"

#include <utility>

#include "zelk/HandlerGuard.h"

namespace stripassignment {

namespace {

// A strip reassignment that keeps the surface strip's controls as they are.
constexpr std::int32_t kKeepControlsContext = 104;

}  // namespace

StripAssignmentPerStrip::StripAssignmentPerStrip(StripSelectEventSink& bay, const SourceLook& look,
                                                 zelk::Attribute& labels, zelk::Attribute& schemes,
                                                 zelk::Attribute& user, std::vector<std::wstring> pageNames)
    : bay_(bay), look_(look), labels_(labels), schemes_(schemes), user_(user), pageNames_(std::move(pageNames)) {}

StripAssignmentPerStrip::~StripAssignmentPerStrip() { unsubscribe(); }

void StripAssignmentPerStrip::addPageKey(zelk::Attribute& key, zelk::Attribute& assignment) {
  // The position in pages_ is the page index used by the arrays, the page names and the bay, so
  // pages must be added in page order.
  pages_.push_back({&key, &assignment});
}

void StripAssignmentPerStrip::setSelectKey(zelk::Attribute& key, zelk::Attribute& led) {
  selectKey_ = &key;
  selectLed_ = &led;
}

void StripAssignmentPerStrip::show(std::size_t page, const zelk::ItemReference& source, zelk::StringArray& labels,
                                   zelk::LongArray& schemes) const {
  // The screens' model sizes the arrays, one element per page it can show.
  if (page < labels.size()) labels[page] = look_.labelOf(source);
  if (page < schemes.size()) schemes[page] = look_.colourSchemeOf(source);
}

void StripAssignmentPerStrip::refresh(bool subscribe) {
  zelk::StringArray labels = labels_.getValueAsStringArray();
  zelk::LongArray schemes = schemes_.getValueAsLongArray();
  // Keys are registered only on the change to listening, so a second refresh(true) adds no
  // duplicate sinks, and refresh(false) updates the display without touching the registration.
  const bool subscribing = subscribe && !subscribed_;
  for (std::size_t page = 0; page < pages_.size(); ++page) {
    if (subscribing) pages_[page].key->addEventSink(this);
    show(page, pages_[page].assignment->getValueAsItemReference(), labels, schemes);
  }
  if (subscribing && selectKey_ != nullptr) selectKey_->addEventSink(this);
  subscribed_ = subscribed_ || subscribing;
  labels_.setValue(labels);
  schemes_.setValue(schemes);
}

void StripAssignmentPerStrip::unsubscribe() {
  if (!subscribed_) return;
  for (const Page& page : pages_)
    page.key->removeEventSink(this);
  if (selectKey_ != nullptr) selectKey_->removeEventSink(this);
  subscribed_ = false;
}

void StripAssignmentPerStrip::deactivate() {
  unsubscribe();
  // Clearing both makes assign do nothing until a key chooses a page again.
  current_ = nullptr;
  currentPage_ = -1;
}

void StripAssignmentPerStrip::assign(const zelk::ItemReference& source) {
  if (current_ == nullptr || currentPage_ < 0) return;
  current_->setValue(source, zelk::Attribute::Value(kKeepControlsContext));
  zelk::StringArray labels = labels_.getValueAsStringArray();
  zelk::LongArray schemes = schemes_.getValueAsLongArray();
  // Only the current page's element changes; the labels of the other pages are written back as
  // read.
  show(static_cast<std::size_t>(currentPage_), source, labels, schemes);
  labels_.setValue(labels);
  schemes_.setValue(schemes);
}

void StripAssignmentPerStrip::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  zelk::runGuarded(L"StripAssignment", L"a strip's key press was not handled", [&] { pressed(attribute); });
}

void StripAssignmentPerStrip::pressed(zelk::Attribute& attribute) {
  if (attribute.getValueAsLong() == 0) return;
  if (&attribute == selectKey_) {
    const std::int32_t page = bay_.selectedPageIndex();
    // The bay reports -1 until a page key has chosen a page, and the Select key then has no
    // effect.
    if (page < 0 || static_cast<std::size_t>(page) >= pages_.size()) return;
    // Set before the bay is told, because stripSelected may call assignNone at once, and that
    // needs a current page.
    current_ = pages_[static_cast<std::size_t>(page)].assignment;
    currentPage_ = page;
    bay_.stripSelected(*this, *current_);
    // Lit after the call, since the bay puts out all Select LEDs inside it, this one included.
    selectLed_->setValue(std::int32_t{1});
    return;
  }
  for (std::size_t page = 0; page < pages_.size(); ++page) {
    if (pages_[page].key != &attribute) continue;
    current_ = pages_[page].assignment;
    currentPage_ = static_cast<std::int32_t>(page);
    // With fewer names than pages, the user text keeps its previous value for the pages without
    // one.
    if (page < pageNames_.size()) user_.setValue(pageNames_[page]);
    bay_.stripSelectedAt(*this, *current_, currentPage_);
    return;
  }
}

}  // namespace stripassignment
