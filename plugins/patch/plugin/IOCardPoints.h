#pragma once

// The I/O cards as patch points: every port of every card of the IO tree
// becomes a point of "Input Local", "Input StageBox", "Input MADI", "Output
// Local", "Output StageBox" or "Output MADI" (an input port a source, an
// output port an I/O target), its controls linked, its label followed. When
// a card goes its points stay, unbound; when it comes back the same points
// are bound again, so their connections survive.

#include <map>
#include <memory>
#include <string>

#include "io/IO.h"
#include "patch/PatchPoint.h"

namespace zelk {
class Plugins;
}

namespace patch {

// What the root does around a card's arrival and removal.
class IOCardEvents {
 public:
  virtual void releasePatchPages() = 0;
  virtual void refreshPatchPages() = 0;
  virtual void ioCardAdded() = 0;

 protected:
  ~IOCardEvents() = default;
};

// The type name of a port's points; "Invalid Port Type" without "Direction"
// or "TypeName".
std::string portTypeName(const io::IOPort& port);

// The ports of one card, bound while it lives.
class IOCardPatchPoints {
 public:
  IOCardPatchPoints(io::IOCard& card, PatchPointTypes& types);
  ~IOCardPatchPoints();
  IOCardPatchPoints(const IOCardPatchPoints&) = delete;
  IOCardPatchPoints& operator=(const IOCardPatchPoints&) = delete;

 private:
  void bindPort(io::IOPort& port);

  io::IOCard& card_;
  PatchPointTypes& types_;
};

class IOCardWatcher final : public zelk::DynamicCollectionEventSink<io::IOCard> {
 public:
  IOCardWatcher(PatchPointTypes& types, IOCardEvents& events) : types_(types), events_(events) {}
  ~IOCardWatcher() { stop(); }
  IOCardWatcher(const IOCardWatcher&) = delete;
  IOCardWatcher& operator=(const IOCardWatcher&) = delete;

  // Binds the cards present and follows the collection from then on.
  void start(io::IOCards& cards);
  void stop();

  void added(io::IOCard* card) override;
  void removing(io::IOCard* card) override;
  void renamed(io::IOCard*) override {}

 private:
  PatchPointTypes& types_;
  IOCardEvents& events_;
  io::IOCards* cards_ = nullptr;
  std::map<std::string, std::unique_ptr<IOCardPatchPoints>> handlers_;
};

}  // namespace patch
