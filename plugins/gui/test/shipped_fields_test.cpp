// The setting fields of the shipped definitions, each alone on a scratch
// screen of the first bay of a host on the shipped Di6 tree: made and bound
// on the main-thread side for input 1 (the bay's selected strip), hosted by
// the control loader with the built control libraries and the model's
// controls library in a headless bay window of its own, and painted while
// the texts drawn are written down. What the tree's attributes are set to is
// what the fields draw: input 1's delay in ms, metres and feet by the
// console's delay unit, the channel label, and the lock picture while the
// desk's configuration is locked.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "graphicalui/GraphicalUI.h"
#include "guicontrols/GuiControls.h"
#include "guimodel/AttributeResolver.h"
#include "guimodel/BayContext.h"
#include "guimodel/ChannelIndex.h"
#include "guimodel/ControlsImpl.h"
#include "guiview/BayWindow.h"
#include "guiview/ControlLoader.h"
#include "mixer/Mixer.h"
#include "physicaldesk/PhysicalDesk.h"
#include "platform/draw/context.h"
#include "platform/draw/surface.h"
#include "platform/draw/text_recording.h"
#include "platform/message_queue.h"
#include "platform/text.h"
#include "platform/window/window.h"
#include "tables/Tables.h"
#include "zelktest/control_kit.h"
#include "zelktest/graphical_ui_double.h"
#include "zelktest/gui_view_doubles.h"
#include "zelktest/plugin_module.h"
#include "zelktest/program_folder.h"
#include "zelktest/test_host.h"

namespace {

namespace draw = plat::draw;
namespace gui = plat::gui;
using Texts = std::vector<std::wstring>;

constexpr char kDelay[] = "Mixer\\Channels\\1\\Functions\\Delay\\Parameters\\Time\\Attributes\\AudioValue";
constexpr char kLabel[] = "Mixer\\Channels\\1\\Functions\\Labels\\Parameters\\User\\Attributes\\Text";
constexpr char kUnit[] = "Status\\Categories\\Settings\\Parameters\\Delay Unit Selection\\Attributes\\Value";
constexpr char kLocked[] = "Status\\Categories\\Desk\\Parameters\\Config Locked\\Attributes\\Value";

// The fields, each on a scratch screen and in a 100 x 86 window of its own
// (the texts drawn are in the coordinates of the field's own picture).
enum Field { kTime, kConfig, kSelection, kValue, kText, kFields };
const char* const kDefinitions[kFields] = {"Input Delay", "Channel Label", "Delay Unit Selection", "Delay On/Off",
                                           "Lumnet Address Text"};

class ShippedFields : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(gui::useBackend(gui::Backend::Headless));
    program.installBuiltControls();
    host.product = L"Di6";
    host.mainDirectory = program.mainDirectory();
    std::vector<zelk::Plugin*> desk;
    for (const wchar_t* name :
         {L"Xml", L"Status", L"Events", L"MessageLog", L"Tables", L"Mixer", L"VirtualDesk", L"PhysicalDesk",
          L"ControlMapping", L"Core", L"TreeFactory", L"IO", L"RizeDuzuvu", L"BusAssign", L"Isolation", L"StripLogic"})
      desk.push_back(module(name));
    host.startInHostOrder(desk);
    ASSERT_EQ(host.startInHostOrder({module(L"GraphicalUI"), module(L"GuiControls")}),
              (std::vector<std::wstring>{L"GraphicalUI", L"GuiControls"}));
    mixer::Mixer* channels = mixer::findMixer(host);
    graphicalui::GraphicalUI* screens = graphicalui::findGraphicalUI(host);
    ASSERT_NE(channels, nullptr);
    ASSERT_NE(screens, nullptr);
    ASSERT_GT(screens->bays().getCount(), 0u);
    index = std::make_unique<guimodel::ChannelIndex>(*channels);
    resolver = std::make_unique<guimodel::AttributeResolver>(host);
    services = {tables::findTables(host), index.get(), resolver.get()};
    context = std::make_unique<guimodel::BayContext>(screens->bays().getAt(0));
    // The bay shows input 1: the fields without a strip of their own follow it.
    const zelk::GenericItem& input1 = channels->channels().find("1");
    context->selectedVirtualStrip().setValue(zelk::ItemReference(input1.getReference()));

    loader = std::make_unique<guiview::ControlLoader>(
        [this](std::int32_t, const std::wstring&, const std::wstring& text) { posted.push_back(text); });
    loader->init(program.mainDirectory(), L"Di6");
    for (int f = 0; f < kFields; ++f) {
      Shown& field = fields[f];
      auto* placed = new zelktest::screens::Control(kDefinitions[f]);
      placed->getAttributes().add("ControlName", plat::fromUtf8(kDefinitions[f]));
      placed->getAttributes().add("PositionAndSize", zelk::LongArray{0, 0, 100, 86});
      placed->getAttributes().add("PositionAndSizeTopOffset", zelk::LongArray{0});
      field.screen.controls().add(placed);
      field.window = std::make_unique<guiview::BayWindow>(nullptr, L"", draw::Rect{0, 0, 100, 86}, 0, publisher,
                                                          *loader, std::set<std::string>{}, nullptr);
      field.controls = std::make_unique<guimodel::ControlsImpl>(
          field.screen.controls(), guicontrols::findGuiControls(host)->controlTypes(), *context, field.window->hwnd(),
          services, guimodel::PhysicalDeskAccess(physicaldesk::findPhysicalDesk(host)));
      // Its first picture, the others' painted already.
      draw::TextRecording recording;
      settle();
      field.window->redrawControls();
      field.first = trimmed(recording.texts());
    }
  }
  void TearDown() override {
    for (Shown& field : fields) {
      field.controls.reset();
      field.window.reset();
    }
    settle();
    guimessage::discardPending();
    loader.reset();
    context.reset();
    resolver.reset();
    host.releaseAll();
  }

  static zelk::Plugin* module(const wchar_t* name) {
    return zelktest::moduleAt(zelktest::testPluginModule(name).c_str()).plugin();
  }
  zelk::Attribute& attribute(const char* path) {
    zelk::Attribute* found = host.getAttribute(path);
    if (found == nullptr) throw std::runtime_error(std::string("the tree has no ") + path);
    return *found;
  }
  // What the bindings sent since the last step reaches the windows, and each
  // window paints what changed: per field, the non-empty texts it drew
  // meanwhile, trimmed, in order.
  std::vector<Texts> step() {
    for (Shown& field : fields)
      field.controls->flush();
    plat::Msg msg;
    while (plat::peekMessage(msg, plat::PM_REMOVE))
      plat::dispatchMessage(msg);
    std::vector<Texts> texts(kFields);
    for (int f = 0; f < kFields; ++f) {
      draw::TextRecording recording;
      fields[f].window->redrawControls();
      texts[f] = trimmed(recording.texts());
    }
    gui::updateWindows();
    return texts;
  }
  static Texts trimmed(const std::vector<draw::DrawnText>& drawn) {
    Texts texts;
    for (const draw::DrawnText& text : drawn) {
      const std::size_t first = text.text.find_first_not_of(L' ');
      if (first != std::wstring::npos)
        texts.push_back(text.text.substr(first, text.text.find_last_not_of(L' ') - first + 1));
    }
    return texts;
  }
  static void settle() {
    plat::Msg msg;
    while (plat::peekMessage(msg, plat::PM_REMOVE))
      plat::dispatchMessage(msg);
    gui::updateWindows();
  }
  static bool has(const Texts& texts, const std::wstring& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
  }

  zelktest::ProgramFolder program;
  zelktest::TestHost host;
  std::unique_ptr<guimodel::ChannelIndex> index;
  std::unique_ptr<guimodel::AttributeResolver> resolver;
  guimodel::BindingServices services;
  std::unique_ptr<guimodel::BayContext> context;
  zelktest::RecordingPublisher publisher;
  Texts posted;
  std::unique_ptr<guiview::ControlLoader> loader;
  struct Shown {
    zelktest::screens::Screen screen{"Scratch"};
    std::unique_ptr<guiview::BayWindow> window;
    std::unique_ptr<guimodel::ControlsImpl> controls;
    Texts first;  // drawn when it was shown
  };
  Shown fields[kFields];
};

TEST_F(ShippedFields, TheTreesValuesDrawInTheFields) {
  EXPECT_EQ(posted, Texts{}) << "a control library did not load";
  for (int f = 0; f < kFields; ++f) {
    SCOPED_TRACE(kDefinitions[f]);
    ASSERT_EQ(fields[f].controls->size(), 1u) << "the shipped definition is missing";
    EXPECT_EQ(fields[f].window->controlCount(), 1u);
  }
  // Each field's description, from its definition's constants.
  for (const auto& [field, description] :
       {std::pair{kSelection, L"DELAY UNIT"}, std::pair{kValue, L"DELAY"}, std::pair{kText, L"ADDRESS"}})
    EXPECT_TRUE(has(fields[field].first, description)) << ::testing::PrintToString(fields[field].first);

  // Input 1's delay in ms (a double, to three digits), then in metres and in
  // feet by the console's delay unit.
  attribute(kUnit).setValue(std::int32_t{0});
  attribute(kDelay).setValue(10.0);
  Texts time = step()[kTime];
  EXPECT_EQ(time, (Texts{L"DELAY", L"10.0", L"ms"}));
  attribute(kUnit).setValue(std::int32_t{1});
  time = step()[kTime];
  EXPECT_EQ(time, (Texts{L"DELAY", L"3", L"m"}));
  attribute(kUnit).setValue(std::int32_t{2});
  time = step()[kTime];
  EXPECT_EQ(time, (Texts{L"DELAY", L"11'"}));

  // The channel label edited through the tree.
  attribute(kLabel).setValue(std::wstring(L"Kick In"));
  const Texts config = step()[kConfig];
  EXPECT_TRUE(has(config, L"Kick In") && has(config, L"LABEL")) << ::testing::PrintToString(config);

  // The lock picture while the configuration is locked: the opaque pixels of
  // the model's "INP Config Lock" (those it draws the same over black and
  // over white) at its place in the field.
  attribute(kLocked).setValue(std::int32_t{0});
  step();
  const draw::Surface unlocked = fields[kConfig].window->snapshot();
  attribute(kLocked).setValue(std::int32_t{1});
  step();
  const draw::Surface locked = fields[kConfig].window->snapshot();
  std::unique_ptr<zelktest::RecordingControlsLibrary> library = zelktest::RecordingControlsLibrary::ofModel(L"Di6");
  zelk::ImageList* lock = library->GetImageList(L"INP Config Lock");
  ASSERT_NE(lock, nullptr);
  const int width = lock->Width(), height = lock->Height();
  draw::Surface overBlack(width, height), overWhite(width, height);
  overBlack.fill(draw::rgb(0, 0, 0));
  overWhite.fill(draw::rgb(255, 255, 255));
  for (draw::Surface* surface : {&overBlack, &overWhite}) {
    draw::DrawContext dc(*surface);
    lock->Draw(dc, 0, {0, 0}, 0);
  }
  const draw::Point at{15, 70};
  int opaque = 0, differs = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const draw::Colour cell = overBlack.pixel(x, y) & 0xFFFFFF;
      if (cell != (overWhite.pixel(x, y) & 0xFFFFFF)) continue;
      ++opaque;
      EXPECT_EQ(locked.pixel(at.x + x, at.y + y) & 0xFFFFFF, cell) << "at (" << x << ", " << y << ")";
      differs += (unlocked.pixel(at.x + x, at.y + y) & 0xFFFFFF) != cell;
    }
  EXPECT_GT(opaque, width * height / 8) << "the lock picture is mostly transparent";
  EXPECT_GT(differs, 0) << "the unlocked field shows the lock already";
}

}  // namespace
