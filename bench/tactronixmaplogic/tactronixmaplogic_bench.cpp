// The touch-screen map logic's figure on Ke7k, over the trees the tree
// factory filled from the shipped configuration and the bays the surface
// driver made: a change of the "Visible Screens" of an area of the control
// bay, from a screen of 40 placed encoder controls to another of 40 (strips
// 1 to 10 of the bay, element positions 1 to 4, each writing a knob's and a
// key's destination): 40 controls unbound with their 80 destinations emptied,
// 40 bound with 80 written and 40 strip sources followed. Held to 200 µs, in
// CPU time.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "physicaldesk/PhysicalDesk.h"
#include "platform/text.h"
#include "tactronixmaplogic/BayContext.h"
#include "tactronixmaplogic/BoundControl.h"
#include "tactronixmaplogic/TouchScreenArea.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelk/Exception.h"
#include "zelkbench/Ratios.h"
#include "zelkbench/ScratchHost.h"
#include "zelkbench/Smoke.h"
#include "zelktest/graphical_ui_double.h"
#include "zelktest/gui_controls_double.h"

namespace {

const std::vector<zelkbench::Limit> kLimits = {{"BM_VisibleScreensChange", 200e-6}};

// The desk with strip logic, which assigns the virtual bays to the physical
// ones, and map logic, which gives the touch-screen controls their per-bay
// "Destination" elements.
std::vector<std::wstring> modules() {
  std::vector<std::wstring> names = zelkbench::kDeskModules;
  for (const wchar_t* name : {L"ZelkStripLogic.so", L"ZelkSelection.so", L"ZelkGraphicalUI.so", L"ZelkCopyPaste.so",
                              L"ZelkChannelGrouping.so", L"ZelkIsolation.so", L"ZelkMapLogic.so"})
    names.push_back(name);
  return names;
}

constexpr int kStrips = 10;
constexpr int kPositions = 4;

// The control bay of a Ke7k, its strips 1 to 10 showing inputs 1 to 10, with
// an area of two screens of 40 encoder controls each.
class Ke7k {
 public:
  Ke7k() : host_(zelkbench::sharedHost("tactronixmaplogic-bench", L"Ke7k", modules())) {
    try {
      setUp();
    } catch (const zelk::Exception& e) {
      why_ = plat::toUtf8(e.getMessage());
    }
  }
  ~Ke7k() { area_.reset(); }

  bool ready() const { return ready_; }
  const std::string& why() const { return why_; }
  std::int32_t index() const { return context_.index; }
  void show(const wchar_t* screen) { visible_->setValue(zelk::StringArray{screen}); }
  std::wstring knobDestination(int strip, int position) {
    const zelk::StringArray& array = desk_->strips()
                                         .find(std::to_string(strip))
                                         .knobs()
                                         .find("Tactronix Knob " + std::to_string(position))
                                         .getAttributes()
                                         .find("Destination")
                                         .getValueAsStringArray();
    const auto index = static_cast<std::size_t>(context_.index);
    return index < array.size() ? array[index] : L"?";
  }
  std::size_t bound() const {
    std::size_t count = 0;
    for (const auto& screen : area_->screens())
      count += screen->size();
    return count;
  }

 private:
  void setUp() {
    physical_ = physicaldesk::findPhysicalDesk(host_.plugins());
    desk_ = virtualdesk::findVirtualDesk(host_.plugins());
    if (physical_ == nullptr || desk_ == nullptr) return;
    physicaldesk::Bay* bay = physical_->bays().lookup("Rovudivado 1");
    if (bay == nullptr || bay->strips().getCount() < kStrips) return;
    for (int s = 1; s <= kStrips; ++s) {
      virtualdesk::Strip* strip = desk_->strips().lookup(std::to_string(s));
      if (strip == nullptr) return;
      bay->strips()
          .find("Strip " + std::to_string(s))
          .getAttributes()
          .find("AssignedVirtualStrip")
          .setValue(static_cast<const zelk::GenericItem&>(*strip).getReference());
    }
    context_ = tactronixmaplogic::readBayContext(*bay);
    types_.addType("Encoder", {{"Knobs\\Tactronix Knob %0%", {{"Default", L"Level"}}},
                               {"Buttons\\Tactronix Button %0%", {{"Default", L"%channel% On"}}}});
    desks_ = std::make_unique<tactronixmaplogic::Desks>(
        tactronixmaplogic::Desks{*physical_, desk_->strips(), types_.guiControls().controlTypes()});
    gui_ = &screens_.addBay();
    for (const char* name : {"Encoders A", "Encoders B"}) {
      auto& screen = gui_->screens().add(name);
      for (int s = 1; s <= kStrips; ++s) {
        for (int p = 1; p <= kPositions; ++p) {
          auto control =
              std::make_unique<zelktest::screens::Control>("Encoder " + std::to_string(s) + "." + std::to_string(p));
          zelk::Attributes& attributes = control->getAttributes();
          attributes.add("ControlName", std::wstring(L"Encoder"));
          attributes.add("TactronixElementIndex", std::to_wstring(p));
          attributes.add("Current Strip Index", std::to_wstring(s));
          attributes.add("Valid Strip Type", std::wstring(L"Input"));
          screen.controls().add(control.release());
        }
      }
    }
    visible_ = &gui_->areas().create("Tactronix").getAttributes().add("Visible Screens", zelk::StringArray{});
    area_ = std::make_unique<tactronixmaplogic::TouchScreenArea>(gui_->areas().find("Tactronix"), *gui_, context_,
                                                                 *desks_, missing_);
    ready_ = true;
  }

  zelkbench::ScratchHost& host_;
  physicaldesk::PhysicalDesk* physical_ = nullptr;
  virtualdesk::VirtualDesk* desk_ = nullptr;
  tactronixmaplogic::BayContext context_;
  zelktest::GuiControlsDouble types_;
  zelktest::GraphicalUIDouble screens_;
  zelktest::screens::Bay* gui_ = nullptr;
  std::unique_ptr<tactronixmaplogic::Desks> desks_;
  zelk::Attribute* visible_ = nullptr;
  tactronixmaplogic::MissingScreens missing_;
  std::unique_ptr<tactronixmaplogic::TouchScreenArea> area_;
  bool ready_ = false;
  std::string why_ = "the control bay of the Ke7k has no ten strips showing inputs 1 to 10";
};

Ke7k& ke7k() {
  static Ke7k console;
  return console;
}

void BM_VisibleScreensChange(benchmark::State& state) {
  Ke7k& console = ke7k();
  if (!console.ready()) {
    state.SkipWithError(console.why().c_str());
    return;
  }
  bool first = false;
  for (auto _ : state) {
    first = !first;
    console.show(first ? L"Encoders A" : L"Encoders B");
  }
  if (console.bound() != kStrips * kPositions || console.knobDestination(kStrips, kPositions) != L"Level") {
    const std::string why = "the screen's controls were not bound: " + std::to_string(console.bound()) +
                            " controls, knob " + plat::toUtf8(console.knobDestination(kStrips, kPositions)) +
                            ", bay index " + std::to_string(console.index());
    state.SkipWithError(why.c_str());
  }
}
BENCHMARK(BM_VisibleScreensChange)->Unit(benchmark::kMicrosecond)->Iterations(zelkbench::count(2000));

}  // namespace

int main(int argc, char** argv) {
  // CPU time: the machine's other work would stretch wall time.
  return zelkbench::runWithRatios(argc, argv, {}, zelkbench::Clock::kCpu, zelkbench::Pick::kMedian, kLimits);
}
