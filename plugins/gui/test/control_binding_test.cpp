// The control model's property bindings: which attribute each kind of
// property description binds for the bay, channel and strip a control shows,
// the constants it sends once, and what its flush posts.

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui_model_fixture.h"
#include "gui_window_thread.h"
#include "guimodel/AttributeResolver.h"
#include "guimodel/Bays.h"
#include "guimodel/ChannelIndex.h"
#include "guimodel/Control.h"
#include "tables/Tables.h"
#include "util/StringUtility.h"
#include "zelk/Exception.h"
#include "zelktest/gui_test_controls.h"

namespace {

using Lines = std::vector<std::string>;

// A stand-in channel: only its name counts outside the per-channel tables.
class Channel final : public LeafItemImpl<graphicalui::Strip, graphicalui::StripReference, 1> {
 public:
  using LeafItemImpl::LeafItemImpl;
};

class GuiControlBinding : public guitest::GuiModelFixture {
 protected:
  void SetUp() override {
    GuiModelFixture::SetUp();
    resolver = std::make_unique<guimodel::AttributeResolver>(host);
    services.tables = tables::findTables(host);
    services.channels = &channels;
    services.resolver = resolver.get();
    for (int n = 0; n < 40; ++n)
      targets.add("T" + std::to_string(n), std::int32_t{n});
  }
  void releaseModel() override { controls.clear(); }

  // The references of the targets at those positions (-1: the null reference).
  zelk::ItemReferenceArray table(std::initializer_list<int> positions) {
    zelk::ItemReferenceArray references;
    for (int position : positions)
      references.push_back(position < 0 ? zelk::ItemReference()
                                        : zelk::ItemReference(targets.getAt(position).getReference()));
    return references;
  }

  // A control of a new type whose one property ("Id" 7) has the attributes
  // the test adds to the returned collection.
  zelk::Attributes& property(const std::string& type = "Probe") {
    guicontrols::ControlType& made = types.addType(type, {});
    typeOf_ = &made;
    zelk::Attributes& attributes = types.addProperty(made, "7");
    attributes.add("Id", std::int32_t{7});
    return attributes;
  }

  guimodel::Control& control(graphicalui::Bay& bay) {
    graphicalui::Control& item = place(bay, "Keyboard", "Probe " + std::to_string(controls.size()), L"Probe");
    auto context = std::make_unique<guimodel::BayContext>(bay);
    controls.push_back(std::make_unique<guimodel::Control>(item, *typeOf_, *context, services));
    contexts.push_back(std::move(context));
    return *controls.back();
  }
  // The name of the one bound attribute, "" when none is bound.
  static std::string bound(const guimodel::Control& control) {
    if (control.bindings().size() != 1) return control.bindings().empty() ? "" : "several";
    return control.bindings().front()->attribute().getName();
  }

  AttributesImpl<0> targets;
  guimodel::ChannelIndex channels{std::vector<std::string>{"1", "2", "3"}};
  std::unique_ptr<guimodel::AttributeResolver> resolver;
  guimodel::BindingServices services;
  std::vector<std::unique_ptr<guimodel::BayContext>> contexts;
  std::vector<std::unique_ptr<guimodel::Control>> controls;
  guicontrols::ControlType* typeOf_ = nullptr;
};

TEST_F(GuiControlBinding, ReferenceWinsOverPath) {
  graphicalui::Bay& bay = addBay("Dazedazo", 1, 0);
  zelk::Attributes& described = property();
  described.add("AttributeReference", zelk::ItemReference(targets.find("T5").getReference()));
  described.add("AttributePath", std::wstring(L"GraphicalUI\\Bays\\Bay 1\\Attributes\\Toggle Redraw"));
  guimodel::Control& made = control(bay);
  made.bindProperties();
  EXPECT_EQ(bound(made), "T5");
  EXPECT_EQ(made.pendingCount(), 1u);
}

// Per-channel and per-equaliser tables need a channel; the per-channel one
// is indexed by the channel's place in the mixer, an unknown channel throws.
TEST_F(GuiControlBinding, ChannelTables) {
  graphicalui::Bay& bay = addBay("Dazedazo", 1, 0);
  property().add("AttributeReferencesPerChannel", table({10, 11, 12}));
  guimodel::Control& without = control(bay);
  without.bindProperties();
  EXPECT_EQ(bound(without), "");

  guimodel::Control& second = control(bay);
  second.bindProperties(Channel("2"), "1");
  EXPECT_EQ(bound(second), "T11");

  guimodel::Control& unknown = control(bay);
  try {
    unknown.bindProperties(Channel("Nowhere"), "1");
    FAIL() << "an unknown channel bound";
  } catch (const zelk::Exception& failure) {
    EXPECT_EQ(failure.getMessage(), L"Channel name does not exist");
  }

  property("Equalisers").add("AttributeReferencesPerGEQ", table({20, 21, 22, 23}));
  struct Case {
    const char* channel;
    std::string expected;
  } cases[] = {{"3 Bus Left", "T22"}, {"4", "T23"}, {"5 Bus", ""}, {"1 Bus X Bus", "T20"}};
  for (const Case& each : cases) {
    SCOPED_TRACE(each.channel);
    guimodel::Control& made = control(bay);
    made.bindProperties(Channel(each.channel), "1");
    EXPECT_EQ(bound(made), each.expected);
  }
  guimodel::Control& noChannel = control(bay);
  noChannel.bindProperties("1");
  EXPECT_EQ(bound(noChannel), "");
}

// Bay and strip tables: a bay of the screens by its number, the physical-desk
// tables by the fader bay's number (element 0 for any other bay), each
// strip table laid out with the strip maximum of all bays.
TEST_F(GuiControlBinding, BayAndStripTables) {
  graphicalui::Bay& control_bay = addBay("Rovudivado", 1, 0);  // 12 strips
  graphicalui::Bay& fader = addBay("Dazedazo", 2, 1);          // index text "2"
  zelktest::GuiTestControlsFactory factory(services);
  guimodel::Bays built(factory);
  ASSERT_TRUE(built.create(host, *settings));
  ASSERT_EQ(guimodel::stripMaximum(), 12u);
  std::initializer_list<int> all = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19,
                                    20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39};
  struct Case {
    const char* table;
    graphicalui::Bay* bay;
    const char* strip;
    std::string expected;
  } cases[] = {
      {"AttributeReferencesPerScreensBay", &control_bay, "1", "T0"},
      {"AttributeReferencesPerScreensBay", &fader, "1", "T1"},
      {"AttributeReferencesPerScreensBayStrip", &control_bay, "3", "T2"},
      {"AttributeReferencesPerScreensBayStrip", &fader, "3", "T14"},
      {"AttributeReferencesPerPhysicalDeskBay", &control_bay, "1", "T0"},
      {"AttributeReferencesPerPhysicalDeskBay", &fader, "1", "T2"},
      {"AttributeReferencesPerPhysicalDeskBayStrip", &control_bay, "12", "T11"},
      {"AttributeReferencesPerPhysicalDeskBayStrip", &fader, "1", "T24"},
      {"AttributeReferencesPerPhysicalDeskBayStrip", &fader, "17", ""},  // outside the table
  };
  int n = 0;
  for (const Case& each : cases) {
    SCOPED_TRACE(std::string(each.table) + " " + each.strip);
    property("Type " + std::to_string(++n)).add(each.table, table(all));
    guimodel::Control& made = control(*each.bay);
    made.bindProperties(each.strip);
    EXPECT_EQ(bound(made), each.expected);
  }
  // A null element is skipped; a strip text that is no number throws.
  property("Holes").add("AttributeReferencesPerScreensBay", table({-1, 3}));
  guimodel::Control& hole = control(control_bay);
  hole.bindProperties("1");
  EXPECT_EQ(bound(hole), "");
  property("Strips").add("AttributeReferencesPerScreensBayStrip", table(all));
  EXPECT_THROW(control(control_bay).bindProperties(""), util::StringUtility::ConversionException);
}

// A path that resolves binds its attribute, with "%bay%" of the control's
// bay; one that does not leaves the property unbound.
TEST_F(GuiControlBinding, PathsBindWhatResolves) {
  graphicalui::Bay& bay = addBay("Dazedazo", 1, 0);
  addBay("Dazedazo", 2, 1);
  property().add("AttributePath", std::wstring(L"GraphicalUI\\Bays\\Bay %bay%\\Attributes\\physicaldesk::Bay"));
  guimodel::Control& resolved = control(bay);
  resolved.bindProperties();
  EXPECT_EQ(bound(resolved), "physicaldesk::Bay");

  property("Lost").add("AttributePath", std::wstring(L"GraphicalUI\\Bays\\Bay %bay%\\Attributes\\Nothing"));
  guimodel::Control& lost = control(bay);
  lost.bindProperties();
  EXPECT_EQ(bound(lost), "");
  EXPECT_EQ(lost.pendingCount(), 0u);
}

// Constants go once, when the window is known: "%stripindex%" as the
// channel's number (-1 without channel or number), texts with the bay's
// 1-based number, other values as they are.
TEST_F(GuiControlBinding, ConstantsAreSentOnceWithTheWindow) {
  guitest::GuiWindowThread window;
  addBay("Dazedazo", 1, 0);
  graphicalui::Bay& bay = addBay("Dazedazo", 2, 1);
  zelk::Attributes& first = property();
  first.add("Constant", std::wstring(L"%stripindex%"));
  zelk::Attributes& text = types.addProperty(*typeOf_, "8");
  text.add("Id", std::int32_t{8});
  text.add("Constant", std::wstring(L"Bay %bay% of %bay%"));
  zelk::Attributes& number = types.addProperty(*typeOf_, "9");
  number.add("Id", std::int32_t{9});
  number.add("Constant", 2.5);

  guimodel::Control& plain = control(bay);
  plain.bindProperties();
  guimodel::Control& numbered = control(bay);
  numbered.bindProperties(Channel("12"), "1");
  guimodel::Control& named = control(bay);
  named.bindProperties(Channel("Talkback"), "1");
  for (guimodel::Control* made : {&plain, &numbered, &named})
    made->setWindow(window.hwnd());
  plain.setWindow(0);
  plain.flush();
  window.pump();
  EXPECT_EQ(window.lines(), (Lines{"1025 Probe 0; set 7 -1; dirty", "1025 Probe 0; set 8 Bay 2 of %bay%; dirty",
                                   "1025 Probe 0; set 9 2.5; dirty", "1025 Probe 1; set 7 12; dirty",
                                   "1025 Probe 1; set 8 Bay 2 of %bay%; dirty", "1025 Probe 1; set 9 2.5; dirty",
                                   "1025 Probe 2; set 7 -1; dirty", "1025 Probe 2; set 8 Bay 2 of %bay%; dirty",
                                   "1025 Probe 2; set 9 2.5; dirty"}));
}

// A flush sends each pending binding's value once, longs and doubles in one
// bulk each; with nothing pending, or without a window, nothing is posted.
TEST_F(GuiControlBinding, FlushSendsBulksOnlyWithPairs) {
  guitest::GuiWindowThread window;
  graphicalui::Bay& bay = addBay("Dazedazo", 1, 0);
  AttributesImpl<0>& values = targets;
  values.add("Gain", 0.5);
  zelk::Attributes& level = property();
  level.add("AttributeReference", zelk::ItemReference(values.find("T3").getReference()));
  zelk::Attributes& gain = types.addProperty(*typeOf_, "8");
  gain.add("Id", std::int32_t{8});
  gain.add("AttributeReference", zelk::ItemReference(values.find("Gain").getReference()));
  guimodel::Control& made = control(bay);
  made.bindProperties();
  made.flush();  // no window yet: stays pending
  EXPECT_EQ(made.pendingCount(), 2u);
  made.setWindow(window.hwnd());
  EXPECT_EQ(made.pendingCount(), 0u);
  made.flush();
  values.find("T3").setValue(std::int32_t{30});
  values.find("T3").setValue(std::int32_t{31});
  made.flush();
  window.pump();
  EXPECT_EQ(window.lines(),
            (Lines{"1033 Probe 0; set 7 3; dirty", "1033 Probe 0; set 8 0.5; dirty", "1033 Probe 0; set 7 31; dirty"}));
}

// A binding whose value its conversion cannot read stops the flush there:
// the pairs gathered before it (in the pending set's order, by address)
// still go, it leaves the set, and the bindings after it go at the next
// flush.
TEST_F(GuiControlBinding, AFailingSendStopsTheFlushAtItsBinding) {
  guitest::GuiWindowThread window;
  graphicalui::Bay& bay = addBay("Dazedazo", 1, 0);
  property().add("AttributeReference", zelk::ItemReference(targets.find("T1").getReference()));
  zelk::Attributes& broken = types.addProperty(*typeOf_, "8");
  broken.add("Id", std::int32_t{8});
  broken.add("AttributeReference", zelk::ItemReference(targets.find("T2").getReference()));
  broken.add("ConversionType", std::wstring(L"VirtualStripReferenceToStripName"));  // of a long
  zelk::Attributes& last = types.addProperty(*typeOf_, "9");
  last.add("Id", std::int32_t{9});
  last.add("AttributeReference", zelk::ItemReference(targets.find("T3").getReference()));
  guimodel::Control& made = control(bay);
  made.bindProperties();
  ASSERT_EQ(made.bindings().size(), 3u);

  std::vector<const guimodel::Attribute*> order;
  for (const std::unique_ptr<guimodel::Attribute>& binding : made.bindings())
    order.push_back(binding.get());
  std::sort(order.begin(), order.end(), std::less<>());
  const auto failing =
      static_cast<std::size_t>(std::find(order.begin(), order.end(), made.bindings()[1].get()) - order.begin());
  const auto bulk = [&](std::size_t from, std::size_t to) {
    std::string line = "1033 Probe 0";
    for (std::size_t at = from; at < to; ++at)
      line +=
          "; set " + std::to_string(order[at]->id()) + " " + std::to_string(order[at]->attribute().getValueAsLong());
    return line + "; dirty";
  };

  EXPECT_THROW(made.setWindow(window.hwnd()), zelk::BadType);
  EXPECT_EQ(made.pendingCount(), 2 - failing);
  window.pump();
  EXPECT_EQ(window.lines(), failing == 0 ? Lines{} : Lines{bulk(0, failing)});
  window.clear();
  made.flush();
  EXPECT_EQ(made.pendingCount(), 0u);
  window.pump();
  EXPECT_EQ(window.lines(), failing == 2 ? Lines{} : Lines{bulk(failing + 1, 3)});
}

}  // namespace

namespace {

// Which attribute it is, not only its name (every strip's "Type" has one).
std::string identity(const zelk::Attribute* attribute) {
  if (attribute == nullptr) return "-";
  return attribute->getName() + "@" + std::to_string(reinterpret_cast<std::uintptr_t>(attribute));
}

// What a control shows: each binding's id, attribute and parameter, and each
// constant, in a stable order.
std::vector<std::string> shown(const guimodel::Control& control) {
  std::vector<std::string> lines;
  for (const std::unique_ptr<guimodel::Attribute>& binding : control.bindings())
    lines.push_back("bind " + std::to_string(binding->id()) + " " + identity(&binding->attribute()) + " " +
                    identity(binding->parameter()));
  for (const guimodel::Control::Constant& constant : control.constants())
    lines.push_back("constant " + std::to_string(constant.id) + " " + std::to_string(constant.number) + " " +
                    plat::toUtf8(constant.text));
  std::sort(lines.begin(), lines.end());
  return lines;
}

// A control pointed at another channel (a bank switch) shows what a control
// built for that channel shows, property by property: the per-channel and
// per-equaliser tables, paths with the channel (one that finds nothing for a
// channel drops its binding, and takes one again when it finds one), the
// fixed reference, the channel's constants. Every binding that names another
// attribute has its value pending; the constants that changed are sent.
TEST_F(GuiControlBinding, ARebindShowsWhatAFreshControlShows) {
  guitest::GuiWindowThread window;
  graphicalui::Bay& bay = addBay("Dazedazo", 1, 0);
  for (const char* name : {"1", "2"})
    desk->strips().add(name).getAttributes().add("Type", std::wstring(L"Input ") + plat::fromUtf8(name));
  property().add("AttributeReferencesPerChannel", table({10, 11, 12}));
  const auto add = [&](std::int32_t id) -> zelk::Attributes& {
    zelk::Attributes& attributes = types.addProperty(*typeOf_, std::to_string(id));
    attributes.add("Id", id);
    return attributes;
  };
  add(8).add("AttributeReferencesPerGEQ", table({20, 21, 22}));
  add(9).add("AttributePath", std::wstring(L"VirtualDesk\\Strips\\%channel%\\Attributes\\Type"));
  add(10).add("AttributeReference", zelk::ItemReference(targets.find("T5").getReference()));
  add(11).add("Constant", std::wstring(L"%stripindex%"));
  add(12).add("Constant", std::wstring(L"Strip %strip% of channel %channel%"));
  add(13).add("Constant", std::wstring(L"Bay %bay%"));

  guimodel::Control& moved = control(bay);
  moved.bindProperties(Channel("1"), "1");
  moved.setWindow(window.hwnd());
  window.pump();
  window.clear();
  for (const char* channel : {"2", "3", "1", "1"}) {
    SCOPED_TRACE(channel);
    const std::vector<std::string> before = shown(moved);
    moved.rebind(&static_cast<const zelk::GenericItem&>(Channel(channel)), "1");
    guimodel::Control& fresh = control(bay);
    fresh.bindProperties(Channel(channel), "1");
    EXPECT_EQ(shown(moved), shown(fresh));
    // The reference stays bound and unsent; what moved is pending.
    const bool same = before == shown(moved);
    EXPECT_EQ(moved.pendingCount() == 0, same);
    moved.flush();
    window.pump();
    const Lines lines = window.lines();
    window.clear();
    EXPECT_EQ(lines.empty(), same);
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.find("set 10 ") != std::string::npos; }),
              0);
    if (std::string(channel) == "3") {
      EXPECT_NE(std::find(lines.begin(), lines.end(), "1025 Probe 0; set 12 Strip 1 of channel 3; dirty"), lines.end());
    }
  }
}

}  // namespace
