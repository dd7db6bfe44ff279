/*
 * Connects the show menu's keys to the local and the external show list. Each handler is bound to
 * one attribute: the base class passes its changes to pressed, and those of other followed
 * attributes to otherChanged. Handlers that need a confirmation write a question to a shared
 * request attribute and act when the shared answer attribute brings a word they know. What a press
 * leaves for a later answer, timer or text entry is kept in the handler's own members.
 * ShowManagementImpl creates both lists first and the handlers after them, and destroys them in
 * the opposite order.
 */
#include <functional>
#include <string>
#include <utility>

#include "events/AutoScroll.h"
#include "events/Events.h"
#include "events/OneTimeTimerEvent.h"
#include "showmanagement/ShowManagementImpl.h"
#include "staticautomation/StaticAutomation.h"
#include "zelk/HandlerGuard.h"

namespace showmanagement {

// ---- The base ------------------------------------------------------------------

ButtonHandler::ButtonHandler(zelk::Attribute& bound) : bound_(bound) { bound_.addEventSink(this); }

// The handler is taken off every attribute it was added to, so none calls it once it is gone; the
// attributes must therefore outlive it.
ButtonHandler::~ButtonHandler() {
  for (zelk::Attribute* attribute : followed_)
    attribute->removeEventSink(this);
  bound_.removeEventSink(this);
}

// Called from the constructors of derived handlers; changes of these attributes arrive in
// otherChanged, never in pressed.
void ButtonHandler::follow(zelk::Attribute& attribute) {
  attribute.addEventSink(this);
  followed_.push_back(&attribute);
}

void ButtonHandler::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) {
  zelk::runGuarded(kModule, L"a show menu key was not followed", [&] {
    // A long of 1 as context marks a change made by typing. It is taken anew for each change and
    // before the dispatch, so that the handler called below sees the mark of its own change.
    typing_ = context.getType() == zelk::kTypeLong && context.getValueAsLong() == 1;
    // Attributes are told apart by address, not by name or value.
    if (&attribute == &bound_) {
      pressed(attribute);
    } else {
      otherChanged(attribute);
    }
  });
}

namespace {

// The control bay's question to the operator and the word of the answer.
struct Question {
  // Holds references, so each handler's copy of the question still speaks to the same two
  // attributes.
  zelk::Attribute& request;
  zelk::Attribute& answer;

  void ask(const wchar_t* text) const { request.setValue(std::wstring(text)); }
  bool answered(const zelk::Attribute& attribute) const { return &attribute == &answer; }
};

// A handler that asks: it follows the answers and acts on its own words.
class AskingHandler : public ButtonHandler {
 protected:
  // All asking handlers follow the same answer attribute, so each hears every answer, including
  // those to questions of others. The word alone decides who acts.
  AskingHandler(zelk::Attribute& bound, const Question& question) : ButtonHandler(bound), question_(question) {
    follow(question_.answer);
  }
  // A derived class that overrides this must hand on what it does not use itself, as SaveAsHandler
  // and ExportHandler do; otherwise its answers never arrive.
  void otherChanged(zelk::Attribute& attribute) override {
    if (question_.answered(attribute)) answered(attribute.getValueAsString());
  }
  virtual void answered(const std::wstring& word) = 0;
  void ask(const wchar_t* text) const { question_.ask(text); }

 private:
  Question question_;
};

// ---- Load and save ---------------------------------------------------------------

class LoadHandler final : public AskingHandler, private events::OneTimeTimerEventSink {
 public:
  LoadHandler(zelk::Attribute& key, const Question& question, LocalShowListMaintainer& local,
              staticautomation::StaticAutomation& shows, events::Events& events)
      : AskingHandler(key, question), local_(local), shows_(shows), events_(events) {
    // The timer is created once and used for every load; the events service keeps it until the
    // destructor removes it.
    timer_ = events_.oneTimeTimerEvents().create(this, true);
  }
  ~LoadHandler() override {
    // Removal goes by name, so the name is copied while the timer is still there.
    const std::string name = timer_->getName();
    timer_->stop();
    events_.oneTimeTimerEvents().remove(name);
  }

 private:
  void pressed(zelk::Attribute& key) override {
    if (!down(key)) return;
    // A show that is already current is only reported, not loaded again. A read-only current show
    // is left without a question, since saving it is not offered; in the remaining case the
    // operator first chooses whether to save.
    if (local_.isSelectedShowCurrent()) {
      ask(L"Show Already Loaded");
    } else if (local_.isCurrentShowReadOnly()) {
      load();
    } else {
      ask(L"Show Load Save");
    }
  }
  void answered(const std::wstring& word) override {
    if (word == L"LoadSaveShow") {
      // The save is requested before the wait for the load begins, while the old show is still
      // current.
      shows_.saveCurrentShow();
      load();
    } else if (word == L"LoadShow") {
      load();
    }
  }
  // The show chosen now is loaded once the wait is over; the main thread
  // goes on meanwhile.
  void load() {
    // The path is taken now, so moving the selection during the wait does not change what is
    // loaded. A further load before the timeout replaces it.
    pending_ = local_.selectedShowPath();
    timer_->start(ShowManagementImpl::kLoadDelayMs);
  }
  void onTimeout(events::OneTimeTimerEvent*) override {
    zelk::runGuarded(kModule, L"a show was not loaded", [this] {
      timer_->stop();
      std::wstring path;
      // The swap leaves pending_ empty, so another timeout without a new load does nothing.
      path.swap(pending_);
      if (!path.empty()) local_.selectShow(path);
    });
  }

  LocalShowListMaintainer& local_;
  staticautomation::StaticAutomation& shows_;
  events::Events& events_;
  events::OneTimeTimerEvent* timer_ = nullptr;
  std::wstring pending_;
};

class SaveHandler final : public AskingHandler {
 public:
  SaveHandler(zelk::Attribute& key, const Question& question, LocalShowListMaintainer& local,
              staticautomation::StaticAutomation& shows)
      : AskingHandler(key, question), local_(local), shows_(shows) {}

 private:
  void pressed(zelk::Attribute& key) override {
    // Nothing is saved on the press itself. A read-only show gets "Show Default" in place of the
    // save question.
    if (down(key)) ask(local_.isCurrentShowReadOnly() ? L"Show Default" : L"Show Save");
  }
  void answered(const std::wstring& word) override {
    if (word == L"SaveShow") shows_.saveCurrentShow();
  }

  LocalShowListMaintainer& local_;
  staticautomation::StaticAutomation& shows_;
};

// The name comes from the keyboard screen through "SaveAsString"; its enter
// key ("KeyboardInd_28") ends the entry.
class SaveAsHandler final : public AskingHandler {
 public:
  SaveAsHandler(zelk::Attribute& key, const Question& question, LocalShowListMaintainer& local,
                staticautomation::StaticAutomation& shows, zelk::Attribute& saveAsString, zelk::Attribute& enter)
      : AskingHandler(key, question), local_(local), shows_(shows), saveAsString_(saveAsString), enter_(enter) {
    // The enter key is followed by the rename handlers as well; pending_ tells whether the entry
    // being ended belongs to this one.
    follow(saveAsString_);
    follow(enter_);
  }

 private:
  void pressed(zelk::Attribute& key) override {
    if (!down(key)) return;
    starting_ = local_.currentShowName();
    // Both names are set before the text is written, so this handler's own write is not mistaken
    // for a new entry.
    entered_ = starting_;
    saveAsString_.setValue(starting_);
    ask(L"Show SaveAs");
    pending_ = true;
    // Counts as taken until a changed name has been looked up, so no save can rest on the result
    // of an earlier entry.
    exists_ = true;
  }
  void otherChanged(zelk::Attribute& attribute) override {
    if (&attribute == &saveAsString_) {
      const std::wstring& name = attribute.getValueAsString();
      // The text can arrive letter by letter; each new text is looked up at once, so the result is
      // ready when enter comes.
      if (pending_ && name != entered_) {
        entered_ = name;
        exists_ = local_.showExists(name);
      }
    } else if (&attribute == &enter_) {
      if (down(attribute) && pending_) entered();
    } else {
      AskingHandler::otherChanged(attribute);
    }
  }
  void entered() {
    // Cleared first: a second enter does nothing until "ReturnToShowSaveAs" opens the entry again.
    pending_ = false;
    // Starting from "Gig", entering "Gig2" saves at once if no such show exists, and otherwise
    // asks about overwriting it. Entering "Gig" unchanged asks about overwriting the loaded show.
    // A read-only show at either name gets "Show Default" instead.
    if (entered_ != starting_ && !exists_) {
      local_.saveCurrentShowAs(entered_);
      exists_ = true;
    } else if (entered_ != starting_) {
      ask(local_.isShowReadOnly(entered_) ? L"Show Default" : L"Show Overwrite");
    } else {
      ask(local_.isCurrentShowReadOnly() ? L"Show Default" : L"Show Overwrite Loaded");
    }
  }
  void answered(const std::wstring& word) override {
    if (word == L"ShowOverwrite") {
      // entered_ still holds the name the question was about, because texts arriving while
      // pending_ is false are ignored.
      local_.saveCurrentShowAs(entered_);
    } else if (word == L"ShowOverwriteLoaded") {
      shows_.saveCurrentShow();
    } else if (word == L"ReturnToShowSaveAs") {
      // The entry goes on with the text as it stands; the names from the press are kept.
      pending_ = true;
    }
  }

  LocalShowListMaintainer& local_;
  staticautomation::StaticAutomation& shows_;
  zelk::Attribute& saveAsString_;
  zelk::Attribute& enter_;
  std::wstring entered_;
  std::wstring starting_;
  bool pending_ = false;
  bool exists_ = false;
};

// ---- Rename and delete -----------------------------------------------------------

// The new name comes from the keyboard screen through "RenameString": the
// text written there at once (a remote, or the keyboard in its manual mode on
// its enter key), or, while the keyboard writes every letter as it is typed,
// the text standing there when its enter key ("KeyboardInd_28") goes down.
// A letter typed is not yet a name: "G" of "Gig" renames nothing.
template <class Keeper>
class RenameHandler final : public ButtonHandler {
 public:
  RenameHandler(zelk::Attribute& key, zelk::Attribute& request, zelk::Attribute& renameString, zelk::Attribute& enter,
                Keeper& keeper, const wchar_t* requestText, std::function<bool()> isDefault)
      : ButtonHandler(key),
        request_(request),
        renameString_(renameString),
        enter_(enter),
        keeper_(keeper),
        requestText_(requestText),
        isDefault_(std::move(isDefault)) {
    // The local and the external rename handler follow the same text and enter key. Only the one
    // whose key was pressed has pending_ set and reacts.
    follow(renameString_);
    follow(enter_);
  }

 private:
  void pressed(zelk::Attribute& key) override {
    if (!down(key)) return;
    // A default show gets a notice and no entry is opened, so pending_ stays as it was.
    if (isDefault_()) {
      request_.setValue(std::wstring(L"Show Default"));
      return;
    }
    const std::wstring selected = keeper_.selectedShowName();
    if (selected.empty()) return;
    renameString_.setValue(selected);
    // Kept so that enter can tell an unchanged text from a new name.
    starting_ = selected;
    pending_ = true;
    request_.setValue(std::wstring(requestText_));
  }
  void otherChanged(zelk::Attribute& attribute) override {
    if (&attribute == &enter_) {
      // The keyboard's enter writes an unchanged text silently; a text still
      // the old name may yet come (the keyboard's manual mode writes it now).
      if (!down(attribute) || !pending_ || renameString_.getValueAsString() == starting_) return;
    } else if (&attribute != &renameString_ || fromTyping()) {
      return;
    }
    // The handler's own write of the old name comes before the flag is set.
    const bool pending = std::exchange(pending_, false);
    // The exchange closes the entry before anything else happens. When a text write and an enter
    // both arrive for one name, the second finds the flag cleared and does not rename again.
    if (!pending) return;
    // Read from the text attribute because the change may have come from the enter key.
    const std::wstring name = renameString_.getValueAsString();
    if (keeper_.showExists(name)) {
      // A taken name ends this attempt: the entry is closed already, so another name needs a new
      // press of the rename key.
      request_.setValue(std::wstring(L"Show Rename"));
    } else {
      keeper_.renameSelectedShow(name);
    }
  }

  zelk::Attribute& request_;
  zelk::Attribute& renameString_;
  zelk::Attribute& enter_;
  Keeper& keeper_;
  const wchar_t* requestText_;
  std::function<bool()> isDefault_;
  std::wstring starting_;
  bool pending_ = false;
};

template <class Keeper>
class DeleteHandler final : public AskingHandler {
 public:
  // The local and the external handler differ in their request text and action word, which keeps
  // the answer meant for one list from deleting in the other.
  DeleteHandler(zelk::Attribute& key, const Question& question, Keeper& keeper, const wchar_t* requestText,
                const wchar_t* actionWord, std::function<bool()> isDefault, std::function<bool()> isLoaded)
      : AskingHandler(key, question),
        keeper_(keeper),
        requestText_(requestText),
        actionWord_(actionWord),
        isDefault_(std::move(isDefault)),
        isLoaded_(std::move(isLoaded)) {}

 private:
  void pressed(zelk::Attribute& key) override {
    if (!down(key)) return;
    if (isDefault_()) {
      ask(L"Show Default");
    } else if (isLoaded_()) {
      // The loaded show gets a notice instead of the delete question. With nothing selected the
      // press has no effect.
      ask(L"Show Delete Loaded");
    } else if (!keeper_.selectedShowName().empty()) {
      ask(requestText_);
    }
  }
  void answered(const std::wstring& word) override {
    // The loaded show is never deleted, whatever came between question and answer.
    if (word == actionWord_ && !isDefault_() && !isLoaded_()) keeper_.deleteSelectedShow();
  }

  Keeper& keeper_;
  const wchar_t* requestText_;
  const wchar_t* actionWord_;
  std::function<bool()> isDefault_;
  std::function<bool()> isLoaded_;
};

// ---- Import and export -----------------------------------------------------------

// A copy asked for with a save waits until the save's files are written.
class SaveThenCopy {
 public:
  SaveThenCopy(staticautomation::StaticAutomation& shows, zelk::Attribute& saveInProgress)
      : shows_(shows), saveInProgress_(saveInProgress) {}

  void save() { shows_.saveCurrentShow(); }
  void copy(std::function<void()> copy) {
    // Whether to wait is decided at this moment: the copy is held back only if the progress
    // attribute is already non-zero when save() has returned.
    if (saveInProgress_.getValueAsLong() != 0) {
      // There is one place to wait, so a later request replaces an earlier one.
      waiting_ = std::move(copy);
    } else {
      copy();
    }
  }
  bool isSaveProgress(const zelk::Attribute& attribute) const { return &attribute == &saveInProgress_; }
  void saveProgressChanged() {
    // Runs on each change of the progress attribute; only a return to 0 with a copy waiting goes
    // further.
    if (saveInProgress_.getValueAsLong() != 0 || !waiting_) return;
    std::function<void()> copy = std::move(waiting_);
    // A moved-from std::function may still hold something, so it is emptied explicitly. Doing this
    // before the call keeps a progress change during the copy from starting it twice.
    waiting_ = nullptr;
    copy();
  }

 private:
  staticautomation::StaticAutomation& shows_;
  zelk::Attribute& saveInProgress_;
  std::function<void()> waiting_;
};

class ImportHandler final : public AskingHandler {
 public:
  ImportHandler(zelk::Attribute& key, const Question& question, LocalShowListMaintainer& local,
                ExtShowListMaintainer& external)
      : AskingHandler(key, question), local_(local), external_(external) {}

 private:
  void pressed(zelk::Attribute& key) override {
    if (!down(key)) return;
    const std::wstring name = external_.selectedShowName();
    if (external_.root().empty() || name.empty()) return;
    const std::wstring source = external_.selectedShowPath();
    // The whole source must fit into the space free now; what an overwritten show would release is
    // not counted.
    if (!local_.hasRoomFor(source)) {
      ask(L"Show Diskspace");
    } else if (local_.currentShowName() == name) {
      // The loaded show is refused with a notice; an answer from another question cannot import
      // over it either, since answered checks again.
      ask(L"Show Import Loaded");
    } else if (local_.showExists(name)) {
      ask(L"Show Import Overwrite");
    } else {
      // With a free name nothing can be lost, so the copy starts without a question.
      local_.copyShowIn(source, name);
    }
  }
  void answered(const std::wstring& word) override {
    if (word != L"ShowImportOverwrite") return;
    // The selection is read again here, so the show imported is the one selected when the answer
    // arrives, not when the key was pressed.
    const std::wstring name = external_.selectedShowName();
    // The loaded show is not replaced under the console's feet.
    if (name.empty() || local_.currentShowName() == name) return;
    local_.overwriteShowIn(external_.selectedShowPath(), name);
  }

  LocalShowListMaintainer& local_;
  ExtShowListMaintainer& external_;
};

class ExportHandler final : public AskingHandler {
 public:
  ExportHandler(zelk::Attribute& key, const Question& question, LocalShowListMaintainer& local,
                ExtShowListMaintainer& external, staticautomation::StaticAutomation& shows,
                zelk::Attribute& saveInProgress)
      : AskingHandler(key, question), local_(local), external_(external), saving_(shows, saveInProgress) {
    // Followed so that a copy waiting for a save is started when the save ends.
    follow(saveInProgress);
  }

 private:
  void pressed(zelk::Attribute& key) override {
    if (!down(key)) return;
    // Name and source are kept from the press, and the answers use these, so a selection moved
    // while the question stands does not change which show is exported.
    name_ = local_.selectedShowName();
    source_ = local_.selectedShowPath();
    if (external_.root().empty() || name_.empty()) return;
    // A loaded show gets the questions that include a save, because the export copies files and
    // would otherwise miss unsaved changes. Another show is asked about only if its name is taken
    // on the external side.
    const bool loaded = local_.isSelectedShowCurrent();
    if (!external_.hasRoomFor(source_)) {
      ask(L"Show Diskspace");
    } else if (loaded && external_.showExists(name_)) {
      ask(L"Show Export Save Overwrite");
    } else if (loaded) {
      ask(L"Show Export Save");
    } else if (external_.showExists(name_)) {
      ask(L"Show Export Overwrite");
    } else {
      external_.copyShowIn(source_, name_);
    }
  }
  void otherChanged(zelk::Attribute& attribute) override {
    if (saving_.isSaveProgress(attribute)) {
      saving_.saveProgressChanged();
    } else {
      AskingHandler::otherChanged(attribute);
    }
  }
  void answered(const std::wstring& word) override {
    // No show was chosen by a press, so the answer has nothing to export.
    if (name_.empty()) return;
    if (word == L"ShowExportSaveOverwrite") {
      // The overwrite question follows; its answer copies.
      saving_.save();
    } else if (word == L"ShowExportSave") {
      // The order matters: copy() looks at the progress of the save that was just requested.
      saving_.save();
      copy();
    } else if (word == L"ShowExportOverwrite" || word == L"ShowExport") {
      copy();
    }
  }
  void copy() {
    // The lambda holds its own copies of the two strings, because it may run only after the save,
    // when another press has already changed the members.
    saving_.copy([this, source = source_, name = name_] { external_.overwriteShowIn(source, name); });
  }

  LocalShowListMaintainer& local_;
  ExtShowListMaintainer& external_;
  SaveThenCopy saving_;
  std::wstring source_;
  std::wstring name_;
};

// ---- Scrolling --------------------------------------------------------------------

// Value 1 moves one show, 2 keeps moving faster while it stays, any other stops.
template <class Keeper>
class ScrollHandler final : public ButtonHandler, private util::AutoScroll {
 public:
  // The base class AutoScroll does the timing; this class only turns its calls into steps of the
  // selection.
  ScrollHandler(zelk::Attribute& key, Keeper& keeper, events::Events& events, Direction direction)
      : ButtonHandler(key), AutoScroll(events), keeper_(keeper), direction_(direction) {}

 private:
  // The value is passed on as it is, without asking down(), because 1, 2 and the rest each mean
  // something different.
  void pressed(zelk::Attribute& key) override { scrollKeyChanged(direction_, key.getValueAsLong()); }
  void scrollUp() override {
    // Each instance serves one direction and ignores the other call. moveSelection stops at the
    // ends, so a key held there does no harm.
    if (direction_ == Direction::up) keeper_.moveSelection(-1);
  }
  void scrollDown() override {
    if (direction_ == Direction::down) keeper_.moveSelection(1);
  }

  Keeper& keeper_;
  Direction direction_;
};

// ---- The other keys -----------------------------------------------------------------

// A key whose press calls one operation.
class KeyHandler final : public ButtonHandler {
 public:
  KeyHandler(zelk::Attribute& key, std::function<void()> action) : ButtonHandler(key), action_(std::move(action)) {}

 private:
  void pressed(zelk::Attribute& key) override {
    // An empty action is allowed and makes the key do nothing.
    if (action_ && down(key)) action_();
  }

  std::function<void()> action_;
};

// The show menu shown: the local list listed again and the USB drives
// polled; left: the polling stops.
class InitializeHandler final : public ButtonHandler {
 public:
  InitializeHandler(zelk::Attribute& menuScreen, LocalShowListMaintainer& local, ExtShowListMaintainer& external)
      : ButtonHandler(menuScreen), local_(local), external_(external) {}
  ~InitializeHandler() override {
    // If the handler goes while the menu is shown, the polling it started is stopped here. The
    // external list must therefore still exist at this point.
    if (active_) external_.stopPolling();
  }

 private:
  void pressed(zelk::Attribute& menuScreen) override {
    const std::wstring& page = menuScreen.getValueAsString();
    // Both pages count as the show menu: changing from one to the other neither lists the shows
    // again nor restarts the polling.
    const bool showMenu = page == L"MainMenu_Show" || page == L"MainMenu_ShowExternal";
    if (showMenu && !active_) {
      active_ = true;
      local_.refreshList();
      external_.startPolling();
    } else if (!showMenu && active_) {
      external_.stopPolling();
      active_ = false;
    }
  }

  LocalShowListMaintainer& local_;
  ExtShowListMaintainer& external_;
  bool active_ = false;
};

// Whoever made a show current, the list's selection follows it; a show that
// is gone makes the default show current.
class LoadedShowHandler final : public ButtonHandler {
 public:
  // The bound attribute is a value, not a key, so pressed runs for each change of it and down() is
  // not asked.
  LoadedShowHandler(zelk::Attribute& currentShow, LocalShowListMaintainer& local)
      : ButtonHandler(currentShow), local_(local) {}

 private:
  void pressed(zelk::Attribute& currentShow) override {
    // An empty value (a configuration without a show) brings the default show.
    local_.selectShow(currentShow.getValueAsString());
  }

  LocalShowListMaintainer& local_;
};

}  // namespace

// ---- The service object ---------------------------------------------------------------

ShowManagementImpl::ShowManagementImpl(ShowListNeighbours& n, xml::Xml& xml, staticautomation::StaticAutomation& shows)
    : local_(std::make_unique<LocalShowListMaintainer>(n, xml, shows)),
      external_(std::make_unique<ExtShowListMaintainer>(n)) {
  // The lambdas below capture these references and so refer to the lists themselves, not to
  // anything local to the constructor. They stay usable after it returns, as long as the lists
  // exist.
  LocalShowListMaintainer& local = *local_;
  ExtShowListMaintainer& external = *external_;
  const Question question{n.controlBayAttribute("ConfirmationRequest"), n.controlBayAttribute("ConfirmedAction")};
  zelk::Attribute& renameString = n.statusAttribute("Show", "RenameString");
  zelk::Attribute& saveInProgress = n.statusAttribute("Show", "Show Save In Progress");
  const auto add = [this](ButtonHandler* handler) { handlers_.emplace_back(handler); };
  // For external shows the questions "is it the default" and "is it loaded" are always answered
  // with no, so rename and delete there are never turned down on these grounds.
  const auto never = [] { return false; };
  using Direction = util::AutoScroll::Direction;

  add(new LoadHandler(n.button("Show Local Load"), question, local, shows, n.events));
  // For the local list a read-only show is what counts as a default show, here and in the delete
  // handler.
  add(new RenameHandler<LocalShowListMaintainer>(n.button("Show Local Rename"), question.request, renameString,
                                                 n.button("KeyboardInd_28"), local, L"Show Rename Local",
                                                 [&local] { return local.isSelectedShowReadOnly(); }));
  add(new DeleteHandler<LocalShowListMaintainer>(
      n.button("Show Local Delete"), question, local, L"Show Delete Local", L"DeleteShowLocal",
      [&local] { return local.isSelectedShowReadOnly(); }, [&local] { return local.isSelectedShowCurrent(); }));
  add(new SaveAsHandler(n.button("Show Save As"), question, local, shows, n.statusAttribute("Show", "SaveAsString"),
                        n.button("KeyboardInd_28")));
  add(new SaveHandler(n.button("Show Save"), question, local, shows));
  add(new ScrollHandler<LocalShowListMaintainer>(n.button("Show Local Scroll Up"), local, n.events, Direction::up));
  add(new ScrollHandler<LocalShowListMaintainer>(n.button("Show Local Scroll Down"), local, n.events, Direction::down));
  // The key's value is read and dropped.
  add(new KeyHandler(n.button("Show External Storage"), nullptr));
  add(new KeyHandler(n.button("Show Display Defaults"), [&local] { local.toggleDefaults(); }));
  add(new ImportHandler(n.button("Show Import"), question, local, external));
  add(new ExportHandler(n.button("Show Export"), question, local, external, shows, saveInProgress));
  add(new DeleteHandler<ExtShowListMaintainer>(n.button("Show External Delete"), question, external,
                                               L"Show Delete External", L"DeleteShowExternal", never, never));
  add(new ScrollHandler<ExtShowListMaintainer>(n.button("Show External Scroll Up"), external, n.events, Direction::up));
  add(new ScrollHandler<ExtShowListMaintainer>(n.button("Show External Scroll Down"), external, n.events,
                                               Direction::down));
  add(new RenameHandler<ExtShowListMaintainer>(n.button("Show External Rename"), question.request, renameString,
                                               n.button("KeyboardInd_28"), external, L"Show Rename External", never));
  const char* usbKeys[] = {"Show Usb1", "Show Usb2", "Show Usb3"};
  for (std::int32_t index = 0; index < 3; ++index) {
    // The index is captured by value because the loop changes it; each key keeps its own number, 0
    // for "Show Usb1" up to 2 for "Show Usb3".
    add(new KeyHandler(n.button(usbKeys[index]), [&external, index] { external.chooseVolume(index); }));
  }
  add(new KeyHandler(n.button("Show Export Exceptions"), [&external] { external.exportExceptionFiles(); }));
  add(new KeyHandler(n.button("Show Export Channel Labels"), [&external] { external.exportChannelLabels(); }));
  add(new KeyHandler(n.button("Show Import Channel Labels"), [&external] { external.importChannelLabels(); }));
  add(new InitializeHandler(n.controlBayAttribute("VirtualStripTouchMappingMode_MenuScreen"), local, external));
  add(new LoadedShowHandler(n.statusAttribute("Show", "Current Show"), local));
}

ShowManagementImpl::~ShowManagementImpl() {
  // The handlers go first: they hold references to both lists, and the destructor of
  // InitializeHandler may still call the external one to stop its polling.
  handlers_.clear();
  external_.reset();
  local_.reset();
}

void ShowManagementImpl::resumed() { local_->hideDefaults(); }

void ShowManagementImpl::prepare(std::int32_t phase) { local_->prepareHibernate(phase); }

}  // namespace showmanagement
