// The plug-in object of "Gui". Start, on the main thread: the message log,
// the resolver's host, the tables, the channel index and the control
// libraries; the settings, the bays' model and the help texts; then the GUI
// thread "ZelkGui", which makes the bay, emulation and help windows and runs
// the GUI's message loop. Start waits at most a minute for the thread to say
// its windows exist (or failed); then the shown screens' controls are built,
// emulation and cursor switched on in start mode 2, the settings attached
// and the emulation given the window lookup. Any failure of a step fails the
// start with its text (SYSERROR "Gui") and tears down what it made. Stop
// ends the thread (bounded; a thread that does not end keeps what it uses)
// and tears down in reverse.

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include "events/ZelkEvents.h"
#include "graphicalui/GraphicalUI.h"
#include "gui/ZelkGui.h"
#include "guicontrols/GuiControls.h"
#include "guimessage/Messages.h"
#include "guimodel/AttributeResolver.h"
#include "guimodel/Bays.h"
#include "guimodel/ChannelIndex.h"
#include "guimodel/Control.h"
#include "guimodel/ControlsImpl.h"
#include "guimodel/HelpTexts.h"
#include "guisettings/GuiSettings.h"
#include "guiview/BayWindows.h"
#include "guiview/ControlLoader.h"
#include "guiview/HelpWindow.h"
#include "guiview/StatusMouseEventPublisher.h"
#include "hashlookup/HashLookup.h"
#include "isolation/Isolation.h"
#include "messagelog/MessagePoster.h"
#include "mixer/Mixer.h"
#include "physicaldesk/PhysicalDesk.h"
#include "platform/event.h"
#include "platform/handle.h"
#include "platform/message_queue.h"
#include "platform/text.h"
#include "platform/thread.h"
#include "platform/window/display_provider.h"
#include "screenlogic/ScreenLogic.h"
#include "status/Status.h"
#include "striplogic/StripLogic.h"
#include "systeminformation/ZelkSystemInformation.h"
#include "tables/Tables.h"
#include "tactronixemulation/RegistryWindowAtPoint.h"
#include "tactronixemulation/ZelkTactronixEmulation.h"
#include "virtualdesk/VirtualDesk.h"
#include "xml/ZelkXml.h"
#include "zelk/ExceptionImpl.h"
#include "zelk/HandlerGuard.h"
#include "zelk/PluginObject.h"

namespace gui {

namespace {

constexpr std::uint32_t kWindowsTimeoutMs = 60000;  // displays may take 20 s to appear
constexpr std::uint32_t kStopTimeoutMs = 30000;

// The help box's place is left out of the partial repaints of every bay window.
class HelpExclusion final : public guiview::HelpWindowEventSink {
 public:
  HelpExclusion(guiview::BayWindows& windows, plat::Hwnd parent) : windows_(windows), parent_(parent) {}
  void helpShown(const plat::draw::Rect& rect) override {
    const auto origin = plat::gui::screenRect(parent_);
    if (!origin) return;
    exclude(rect.offset(origin->left, origin->top));
  }
  void helpHidden() override { exclude({}); }

 private:
  void exclude(const plat::draw::Rect& screen) {
    for (const auto& w : windows_.bayWindows())
      w->setExcludedRect(screen);
    windows_.emulationWindows().forEachGroupWindow([&](guiview::BayWindow& w) { w.setExcludedRect(screen); });
  }
  guiview::BayWindows& windows_;
  plat::Hwnd parent_;
};

}  // namespace

class ZelkGuiImpl final : public zelk::PluginWithoutTree<ZelkGuiImpl, ZelkGui> {
 public:
  PluginDependencies dependencies() override {
    PluginDependencies description = zelk::needsPlugins(
        {virtualdesk::ZelkVirtualDesk::pluginName, graphicalui::ZelkGraphicalUI::pluginName,
         guicontrols::ZelkGuiControls::pluginName, status::ZelkStatus::pluginName, mixer::ZelkMixer::pluginName,
         tables::ZelkTables::pluginName, screenlogic::ZelkScreenLogic::pluginName,
         striplogic::ZelkStripLogic::pluginName, events::ZelkEvents::pluginName,
         systeminformation::ZelkSystemInformation::pluginName, isolation::ZelkIsolation::pluginName,
         tactronixemulation::ZelkTactronixEmulation::pluginName, messagelog::ZelkMessageLog::pluginName,
         xml::ZelkXml::pluginName, physicaldesk::ZelkPhysicalDesk::pluginName});
    zelk::needsPluginsWeakly(description, {hashlookup::ZelkHashLookup::pluginName});
    return description;
  }

  bool start(zelk::Plugins& host) override {
    post_ = messagelog::posterFor(host);
    bool started = false;
    try {
      started = startSteps(host);
    } catch (const zelk::Exception& e) {
      report(e.getMessage());
    } catch (const std::exception& e) {
      report(plat::fromUtf8(e.what()));
    }
    // A failed start ends its thread and what it made at once: the host may
    // unload the module of a plug-in that did not start.
    if (!started) stop();
    return started;
  }

  void stop() override {
    if (emulation_ != nullptr) emulation_->setWindowAtPoint(nullptr);
    emulation_ = nullptr;
    if (helpTexts_) helpTexts_->setTargetWindow(0);
    if (thread_) {
      stopping_->set();
      plat::postThreadMessage(thread_->id(), plat::WM_QUIT, 0, 0);
      if (!thread_->join(kStopTimeoutMs)) {
        report(L"The GUI thread did not end.");
        // What the thread still uses stays as it is, and so do the factory
        // and the channel index the kept bays still build controls with (the
        // thread holds its own share of its events).
        (void)thread_.release();
        (void)bays_.release();
        (void)settings_.release();
        (void)helpTexts_.release();
        (void)publisher_.release();
        (void)loader_.release();
        (void)factory_.release();
        (void)channels_.release();
      } else {
        // What still waited for the ended thread's full queue has no one to
        // go to.
        guimessage::discardPending();
      }
      thread_.reset();
    }
    helpTexts_.reset();
    bays_.reset();
    settings_.reset();
    factory_.reset();
    publisher_.reset();
    // Every control was released with the GUI thread's windows.
    if (loader_) {
      loader_->takeOver();
      loader_->unload();
    }
    loader_.reset();
    channels_.reset();
    // What it found belongs to the trees of this start's host.
    resolver_.reset();
    created_.reset();
    failed_.reset();
    stopping_.reset();
  }

 private:
  friend class zelk::PluginSingleton<ZelkGuiImpl>;
  ZelkGuiImpl() = default;
  ~ZelkGuiImpl() override = default;

  void report(const std::wstring& text) const {
    if (post_) post_(messagelog::kSysError, pluginName, text);
  }

  template <class T>
  static T& required(T* found, const wchar_t* name) {
    if (found == nullptr) throw ExceptionImpl<zelk::Exception>(std::wstring(L"The plug-in ") + name + L" is missing.");
    return *found;
  }

  bool startSteps(zelk::Plugins& host) {
    host_ = &host;
    resolver_ = std::make_unique<guimodel::AttributeResolver>(host);
    mixer::Mixer& mixer = required(mixer::findMixer(host), mixer::ZelkMixer::pluginName);
    status::Status& status = required(status::findStatus(host), status::ZelkStatus::pluginName);
    graphicalui::GraphicalUI& screens =
        required(graphicalui::findGraphicalUI(host), graphicalui::ZelkGraphicalUI::pluginName);
    physicaldesk::PhysicalDesk& desk =
        required(physicaldesk::findPhysicalDesk(host), physicaldesk::ZelkPhysicalDesk::pluginName);
    channels_ = std::make_unique<guimodel::ChannelIndex>(mixer);
    factory_ = std::make_unique<guimodel::ControlsImplFactory>(
        guimodel::BindingServices{tables::findTables(host), channels_.get(), resolver_.get()}, &desk);
    // A controls library that cannot be loaded is only reported there.
    loader_ = std::make_unique<guiview::ControlLoader>(post_);
    loader_->init(host.getValue(L"MainDirectory"), host.getSystemInformation().productName);

    settings_ = std::make_unique<guisettings::GuiSettings>(status);
    bays_ = std::make_unique<guimodel::Bays>(*factory_);
    if (!bays_->create(host, *settings_)) {
      report(L"Creating bays failed.");
      return false;
    }
    helpTexts_ = std::make_unique<guimodel::HelpTexts>(status);
    publisher_ = std::make_unique<guiview::StatusMouseEventPublisher>(status, guiview::makeLongPressTimers());

    // What the GUI thread needs of the main thread's trees, read here.
    const guiview::PanelSizes sizes = guiview::loadPanelSizes(host);
    std::vector<guiview::EmulatedBay> emulated;
    for (std::size_t i = 0; i < bays_->bays().size(); ++i) {
      zelk::Attributes& attributes = screens.bays().getAt(i).getAttributes();
      emulated.push_back({bays_->bays()[i].get(), bays_->bays()[i]->bayType(), attributes.lookup("Window Handles"),
                          attributes.lookup("Toggle Redraw")});
    }
    zelk::Attribute* powerDown = &statusValue(status, "Gui", "ActivatePowerDown", "Value");
    zelk::Attribute* mainWindowActive = &statusValue(status, "Offline Editor", "Gui", "MainWindowActive");

    created_ = plat::Event::create(plat::Event::Reset::automatic, false);
    failed_ = plat::Event::create(plat::Event::Reset::automatic, false);
    stopping_ = plat::Event::create(plat::Event::Reset::manual, false);
    thread_ = plat::Thread::start(L"ZelkGui", [this, sizes, emulated, powerDown, mainWindowActive] {
      return guiThreadMain(sizes, emulated, powerDown, mainWindowActive);
    });
    statusValue(status, "Gui", "Thread ID", "Value").setValue(std::int32_t(thread_->id()));

    plat::Waitable* handshake[] = {created_.get(), failed_.get()};
    const std::uint32_t woke = plat::waitForMultipleObjects(handshake, kWindowsTimeoutMs);
    if (woke != plat::WAIT_OBJECT_0) {
      report(L"Creating bay windows failed.");
      return false;
    }

    bays_->buildScreens();
    if (host.getSystemInformation().startMode == 2) {
      statusValue(status, "Gui", "DisplayMode", "EmulationEnabled").setValue(std::int32_t{1});
      statusValue(status, "Gui", "CursorVisible", "Value").setValue(std::int32_t{1});
    }
    settings_->attach(thread_->id());
    emulation_ = zelk::findPlugin<tactronixemulation::ZelkTactronixEmulation>(host);
    if (emulation_ != nullptr) emulation_->setWindowAtPoint(&windowAtPoint_);
    return true;
  }

  static zelk::Attribute& statusValue(status::Status& status, const char* category, const char* parameter,
                                      const char* attribute) {
    return status.categories().find(category).parameters().find(parameter).getAttributes().find(attribute);
  }

  // The GUI thread: its windows, then the message loop until the quit message.
  std::uint32_t guiThreadMain(const guiview::PanelSizes& sizes, const std::vector<guiview::EmulatedBay>& bays,
                              zelk::Attribute* powerDown, zelk::Attribute* mainWindowActive) {
    std::optional<guiview::BayWindows> windows;
    std::optional<HelpExclusion> exclusion;
    std::optional<guiview::HelpWindow> help;
    loader_->takeOver();
    const bool made = zelk::runGuarded(L"Gui", L"the bay windows were not created", [&] {
      plat::ensureMessageQueue();
      auto displays = plat::gui::systemDisplayProvider();
      std::shared_ptr<plat::Event> stopping = stopping_;
      guiview::GuiThreadServices services{
          *publisher_, *loader_, *displays,
          [post = post_](std::int32_t type, const std::wstring& category, const std::wstring& text) {
            if (post) post(type, category, text);
          },
          [stopping](std::chrono::milliseconds wait) {
            plat::waitForSingleObject(*stopping, std::uint32_t(wait.count()));
          }};
      displays_ = std::move(displays);
      windows.emplace(*host_, plat::currentThreadId(), services, sizes);
      if (!windows->createBayWindows(bays, powerDown, mainWindowActive))
        throw ExceptionImpl<zelk::Exception>(L"creating Bay Windows failed.");
      const plat::Hwnd main = windows->emulationWindows().mainWindow().hwnd();
      exclusion.emplace(*windows, main);
      guiview::StatusMouseEventPublisher* publisher = publisher_.get();
      help.emplace(main, *exclusion, [publisher] { return publisher->lastPosition(); });
      helpTexts_->setTargetWindow(help->hwnd());
    });
    if (!made) {
      failed_->set();
      return 0;
    }
    created_->set();
    windows->runMessageLoop(stopping_.get());
    help.reset();
    windows.reset();
    displays_.reset();
    return 0;
  }

  zelk::Plugins* host_ = nullptr;
  messagelog::MessagePoster post_;
  std::unique_ptr<guimodel::AttributeResolver> resolver_;
  std::unique_ptr<guimodel::ChannelIndex> channels_;
  std::unique_ptr<guimodel::ControlsImplFactory> factory_;
  std::unique_ptr<guiview::ControlLoader> loader_;
  std::unique_ptr<guisettings::GuiSettings> settings_;
  std::unique_ptr<guimodel::Bays> bays_;
  std::unique_ptr<guimodel::HelpTexts> helpTexts_;
  std::unique_ptr<guiview::StatusMouseEventPublisher> publisher_;
  std::unique_ptr<plat::gui::DisplayProvider> displays_;
  std::shared_ptr<plat::Event> created_, failed_, stopping_;
  std::unique_ptr<plat::Thread> thread_;
  tactronixemulation::RegistryWindowAtPoint windowAtPoint_;
  tactronixemulation::ZelkTactronixEmulation* emulation_ = nullptr;
};

}  // namespace gui

ZELK_EXPORT_PLUGIN(gui::ZelkGuiImpl)
