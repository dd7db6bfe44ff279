#pragma once

// One strip mapping of a bay (a surface strip, or one encoder of it) across
// the user pages: for every page the strip's page key and the strip-logic
// attribute holding that page's source. It shows the assigned sources as the
// labels and colours of the strip's touch-screen field, reports the
// operator's choices to its bay and writes the source the operator picks.
// Main thread only; every handler keeps its exceptions (traced).

#include <cstdint>
#include <string>
#include <vector>

#include "zelk/Attribute.h"

namespace stripassignment {

class StripAssignmentPerStrip;

// The bay a strip reports to.
class StripSelectEventSink {
 public:
  // The strip's Select key chose the assignment of the bay's selected page.
  virtual void stripSelected(StripAssignmentPerStrip& strip, zelk::Attribute& assignment) = 0;
  // A page key of the strip chose the assignment of that page.
  virtual void stripSelectedAt(StripAssignmentPerStrip& strip, zelk::Attribute& assignment, std::int32_t page) = 0;
  // The page chosen last by a page key of the bay; -1 when none is.
  virtual std::int32_t selectedPageIndex() const = 0;

 protected:
  ~StripSelectEventSink() = default;
};

// How a source shows on the screens.
class SourceLook {
 public:
  virtual std::wstring labelOf(const zelk::ItemReference& source) const = 0;
  virtual std::int32_t colourSchemeOf(const zelk::ItemReference& source) const = 0;

 protected:
  ~SourceLook() = default;
};

class StripAssignmentPerStrip final : public zelk::AttributeEventSink {
 public:
  // labels, schemes: the screen strip's string and long arrays, one element
  // per page; user: the bay's "Selected Strip Assignment User".
  StripAssignmentPerStrip(StripSelectEventSink& bay, const SourceLook& look, zelk::Attribute& labels,
                          zelk::Attribute& schemes, zelk::Attribute& user, std::vector<std::wstring> pageNames);
  ~StripAssignmentPerStrip();
  StripAssignmentPerStrip(const StripAssignmentPerStrip&) = delete;
  StripAssignmentPerStrip& operator=(const StripAssignmentPerStrip&) = delete;

  // The key of the next page (in page order) and the attribute holding its source.
  void addPageKey(zelk::Attribute& key, zelk::Attribute& assignment);
  void setSelectKey(zelk::Attribute& key, zelk::Attribute& led);
  std::size_t pageCount() const { return pages_.size(); }

  // Shows every page's source; with subscribe, listens to the page keys and
  // the Select key from now on.
  void refresh(bool subscribe);
  // Stops listening; no page is current any more.
  void deactivate();
  // Writes the source into the current page's assignment (context 104, so
  // the surface strip keeps its controls) and shows it. Nothing while no
  // page is current.
  void assign(const zelk::ItemReference& source);
  void assignNone() { assign(zelk::ItemReference()); }

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

 private:
  struct Page {
    zelk::Attribute* key;
    zelk::Attribute* assignment;
  };

  void pressed(zelk::Attribute& attribute);
  void show(std::size_t page, const zelk::ItemReference& source, zelk::StringArray& labels,
            zelk::LongArray& schemes) const;
  void unsubscribe();

  StripSelectEventSink& bay_;
  const SourceLook& look_;
  zelk::Attribute& labels_;
  zelk::Attribute& schemes_;
  zelk::Attribute& user_;
  std::vector<std::wstring> pageNames_;
  std::vector<Page> pages_;
  zelk::Attribute* selectKey_ = nullptr;
  zelk::Attribute* selectLed_ = nullptr;
  zelk::Attribute* current_ = nullptr;
  std::int32_t currentPage_ = -1;
  bool subscribed_ = false;
};

}  // namespace stripassignment
