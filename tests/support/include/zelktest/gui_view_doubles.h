/*
 * Lets tests observe a bay window through filled pixels, paint counts and text lines. The hosting
 * turns each placement into a control, hands ownership to the caller and keeps a plain pointer,
 * through which a test can read the control's state. A control draws nothing until it is
 * initialised; after that it draws when it is dirty or the paint is forced, and each such paint
 * clears the dirty flag. The publisher is independent of the controls and only appends to its
 * list.
 */
#pragma once

// The bay windows' neighbours in tests and benchmarks (plugins/gui): a hosted control that fills
// its region with one colour (attribute 1 sets the colour), the hosting
// that makes it and keeps sight of every control it made, and a publisher
// that writes one line per mouse call.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "guiview/Hosting.h"

namespace zelktest {

class DrawingTestControl final : public guiview::HostedControl {
 public:
  // The placement's size becomes edges: left 10 and width 20 give right 30. The ellipse is built
  // with right and bottom one less, here 29, while the rectangular region takes the edges as they
  // are.
  explicit DrawingTestControl(const guimessage::ControlPlacement& p)
      : rect_{p.left, p.top, p.left + p.width, p.top + p.height},
        overlay_(p.overlay),
        region_(p.ellipticRegion
                    ? plat::draw::Region::ellipse({rect_.left, rect_.top, rect_.right - 1, rect_.bottom - 1})
                    : plat::draw::Region::rect(rect_)),
        colour_(colourOf(p.typeName)) {}

  // Colours by the control's type name.
  static plat::draw::Colour colourOf(const std::string& name) {
    static const std::map<std::string, plat::draw::Colour> colours = {{"Red", plat::draw::rgb(200, 0, 0)},
                                                                      {"Green", plat::draw::rgb(0, 200, 0)},
                                                                      {"Blue", plat::draw::rgb(0, 0, 200)},
                                                                      {"Yellow", plat::draw::rgb(220, 220, 0)},
                                                                      {"White", plat::draw::rgb(255, 255, 255)}};
    // A type name outside the map gives mid grey instead of failing.
    const auto it = colours.find(name);
    return it == colours.end() ? plat::draw::rgb(128, 128, 128) : it->second;
  }

  bool overlay() const override { return overlay_; }
  const plat::draw::Region& region() const override { return region_; }
  void initialize() override { initialised_ = true; }
  guiview::Painted paint(plat::draw::DrawContext& dc, bool force, bool, bool) override {
    // Returning here leaves dirty_ set, so the first paint after initialize() still draws.
    if (!initialised_) return {};
    // due is taken before dirty_ is cleared below, so a forced paint of a clean control reports
    // due false yet a filled drawn.
    guiview::Painted painted{.due = dirty_, .drawn = {}};
    if (dirty_ || force) {
      const int saved = dc.save();
      dc.intersectClipRegion(region_);
      // A hidden control still fills its region, in dark grey, and the paint counts.
      dc.fillRegion(region_, visible_ ? colour_ : plat::draw::rgb(30, 30, 30));
      dc.restore(saved);
      ++paints;
      painted.drawn = region_.bounds();
    }
    dirty_ = false;
    return painted;
  }

  void setAttribute(std::int16_t id, std::int32_t value) override {
    // Leaves dirty_ alone: the new colour shows at the next paint that is forced or follows
    // markDirty().
    if (id == 1) colour_ = plat::draw::Colour(value);
  }
  void setAttribute(std::int16_t, const double&) override {}
  void setAttribute(std::int16_t, const std::wstring&) override {}
  void setAttribute(std::int16_t, const zelk::LongArray&) override {}
  void setAttribute(std::int16_t, const zelk::DoubleArray&) override {}
  void setAttribute(std::int16_t, const zelk::StringArray&) override {}
  void setAttribute(std::int16_t, const zelk::LongList&) override {}
  void setAttribute(std::int16_t, const zelk::DoubleList&) override {}
  void setAttribute(std::int16_t, const zelk::StringList&) override {}
  void setEntryAttribute(const std::string&, std::int32_t) override {}
  using HostedControl::setEntryAttribute;
  void markDirty() override { dirty_ = true; }
  void setVisible(bool visible) override { visible_ = visible; }

  bool dirty() const { return dirty_; }
  int paints = 0;

 private:
  // Declared before region_ because members initialise in this order and region_ is built from
  // rect_.
  plat::draw::Rect rect_;
  bool overlay_;
  plat::draw::Region region_;
  plat::draw::Colour colour_;
  bool dirty_ = true;
  bool visible_ = true;
  bool initialised_ = false;
};

class TestHosting final : public guiview::ControlHosting {
 public:
  std::unique_ptr<guiview::HostedControl> host(const guimessage::ControlPlacement& placement) override {
    auto control = std::make_unique<DrawingTestControl>(placement);
    // The pointer is noted before ownership leaves with the return; entries stay in hosting order
    // and are not removed here.
    made.push_back(control.get());
    return control;
  }
  std::vector<DrawingTestControl*> made;  // valid while their window hosts them
};

class RecordingPublisher final : public guiview::MouseEventPublisher {
 public:
  std::vector<std::string> calls;

  void leftButtonDown(plat::draw::Point p, bool s, bool c) override { record("left down", p, s, c); }
  void leftButtonUp(plat::draw::Point p, bool s, bool c) override { record("left up", p, s, c); }
  void rightButtonDown(plat::draw::Point p, bool s, bool c) override { record("right down", p, s, c); }
  void rightButtonUp(plat::draw::Point p, bool s, bool c) override { record("right up", p, s, c); }
  void mouseMoved(plat::draw::Point p, bool s, bool c) override { record("move", p, s, c); }
  void wheelTurned(plat::draw::Point p, bool s, bool c, int notches) override {
    record("wheel " + std::to_string(notches), p, s, c);
  }

 private:
  // A wheel turn of -1 at 10,20 with shift held gives "wheel -1 10,20 shift"; with both keys,
  // shift comes before ctrl.
  void record(const std::string& what, plat::draw::Point p, bool shift, bool control) {
    calls.push_back(what + " " + std::to_string(p.x) + "," + std::to_string(p.y) + (shift ? " shift" : "") +
                    (control ? " ctrl" : ""));
  }
};

}  // namespace zelktest
