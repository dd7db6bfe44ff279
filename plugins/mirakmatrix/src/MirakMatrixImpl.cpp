/*
 * Runs a pool of matrix channels that buses borrow and give back. Starting finds the mixer, patch,
 * status and desk trees, builds the bus, matrix and bay objects, then patches the default sources.
 * The objects call back through the mediator methods, which search the matrix list and rewire
 * patch points. Status changes arrive at one sink that either settles buses after a show load or
 * republishes the soloed bus's matrix. Which matrix is lent is not stored here: it is read from
 * each matrix's assigned bus every time.
 */
#include "MirakMatrixImpl.h"

#include <cctype>

#include "platform/text.h"
#include "zelk/HandlerGuard.h"
#include "zelk/ItemReference.h"

namespace mirakmatrix {

namespace {

// Walks category, parameter, attribute and yields null at the first missing step, so callers have
// one null check for the whole path.
zelk::Attribute* statusAttribute(status::Status& status, const char* category, const char* parameter,
                                 const char* attribute) {
  status::Category* found = status.categories().lookup(category);
  status::Parameter* owner = found != nullptr ? found->parameters().lookup(parameter) : nullptr;
  return owner != nullptr ? owner->getAttributes().lookup(attribute) : nullptr;
}

zelk::Attribute* soloValue(status::Status& status, const char* parameter) {
  return statusAttribute(status, "Solo", parameter, "Value");
}

// The type is compared by exact text. A channel whose "Type" is missing or not a string counts as
// no match, so build passes over it.
bool isType(const mixer::Channel& channel, const wchar_t* type) {
  const zelk::Attribute* found = channel.getAttributes().lookup("Type");
  return found != nullptr && found->getType() == zelk::kTypeString && found->getValueAsString() == type;
}

// A status attribute that was not found at build stays null, and writes to it are dropped. The
// solo publishing can therefore run with only some of its targets present.
void setIfBound(zelk::Attribute* attribute, std::int32_t value) {
  if (attribute != nullptr) attribute->setValue(value);
}
void setIfBound(zelk::Attribute* attribute, const std::wstring& value) {
  if (attribute != nullptr) attribute->setValue(value);
}

zelk::ItemReference referenceOf(const patch::PatchPoint& point) {
  return static_cast<const zelk::GenericItem&>(point).getReference();
}

}  // namespace

// The whole name has to match, so "Ke1k" yields 8 sources and "Ke1" yields 16 with internal bus
// outputs. An unknown name yields zeros: the loops over numbered sources then run no pass, and
// showMatrixSend leaves every bus numbered 1 or above as it is.
ModelNumbers modelNumbers(const std::wstring& productName) {
  for (const wchar_t* model : {L"Ta2", L"Ru2r", L"Di6", L"Ta6r", L"Ke7k"})
    if (productName == model) return {32, 32, false};
  for (const wchar_t* model : {L"Zo4", L"Ze4v", L"Ke5k"})
    if (productName == model) return {24, 32, false};
  if (productName == L"Ke3k") return {24, 24, false};
  if (productName == L"De2d") return {16, 24, false};
  if (productName == L"Ke1k") return {8, 24, false};
  if (productName == L"Ke1") return {16, 24, true};
  return {};
}

// The watched attributes hold a pointer to this object, so the sinks have to come off before it
// goes.
MirakMatrixImpl::~MirakMatrixImpl() { stop(); }

// Stopping first makes a second start a rebuild, without doubled sinks or objects. All four trees
// are checked before build, so a false return leaves no objects and no sinks behind.
bool MirakMatrixImpl::start(zelk::Plugins& host) {
  stop();
  numbers_ = modelNumbers(host.getSystemInformation().productName);
  mixer::Mixer* mixer = mixer::findMixer(host);
  patch::Patch* patch = patch::findPatch(host);
  status::Status* status = status::findStatus(host);
  virtualdesk::VirtualDesk* desk = virtualdesk::findVirtualDesk(host);
  if (mixer == nullptr || patch == nullptr || status == nullptr || desk == nullptr) return false;
  build(*mixer, *patch, *status, *desk);
  return true;
}

void MirakMatrixImpl::build(mixer::Mixer& mixer, patch::Patch& patch, status::Status& status,
                            virtualdesk::VirtualDesk& desk) {
  recalling_ = statusAttribute(status, "Snapshot", "Snapshot Being Recalled", "Value");
  activeOutputSolo_ = soloValue(status, "Active Output Solo");
  activeOutputSoloType_ = soloValue(status, "Active Output Solo Type");
  changingMatrixMode_ = soloValue(status, "Changing Matrix Mode");
  activeMatrixSolo_ = soloValue(status, "Active Matrix Solo");
  activeMatrixLabel_ = soloValue(status, "Active Matrix Label");
  activeMatrixColour_ = soloValue(status, "Active Matrix Label Background Colour");
  isLoading_ = statusAttribute(status, "Show", "Current Show", "IsLoading");
  // Only these three trigger work here. The recall flag is read when needed, and the other solo
  // attributes are only written or compared.
  for (zelk::Attribute* watched : {activeOutputSolo_, activeOutputSoloType_, isLoading_})
    if (watched != nullptr) watched->addEventSink(this);
  zelk::Attribute* expandedMode = statusAttribute(status, "System Information", "Core", "Expanded Stereo Busses Mode");

  // The pool first: the buses' start reads which matrices are free.
  mixer::Channels& channels = mixer.channels();
  // The patch point types are still null during this loop, so point finds nothing and a patch
  // request from an object under construction changes nothing.
  for (std::size_t i = 0; i < channels.getCount(); ++i) {
    mixer::Channel& channel = channels.getAt(i);
    if (isType(channel, L"Bus"))
      buses_.push_back(std::make_unique<BusImpl>(channel, *this, expandedMode));
    else if (isType(channel, L"Matrix"))
      matrices_.push_back(std::make_unique<MatrixImpl>(channel, channels, *this));
  }

  // Has to be set before the lookups below, because type dereferences it unchecked.
  patch_ = &patch;
  busInputs_ = type("Bus Input");
  busOutputs_ = type("Bus Out (INT)");
  // Stays null on the other models, where routeBusInputs returns before using it.
  if (numbers_.internalBusOutputs) busRightOutputs_ = type("Bus Out R (INT)");
  busMatrixSends_ = type("Bus Matrix Send");
  matrixInputs_ = type("Matrix Input");
  // This patch model keeps the oscillator and talkback outputs under types
  // of their own.
  oscillator_ = point(type("Generator Output"), "Generator L");
  talkback_ = point(type("Talkback Output"), "Talkback Out");

  virtualdesk::Bays& bays = desk.bays();
  for (std::size_t i = 0; i < bays.getCount(); ++i)
    if (Bay::isFaderBay(bays.getAt(i))) bays_.push_back(std::make_unique<Bay>(bays.getAt(i), channels, *this));

  // Comes last because it needs the matrix list, the source count and the patch points found
  // above.
  patchDefaultSources();
}

// Can be called repeatedly or before any start: the watched pointers are nulled once their sinks
// are removed, and clearing empty lists does nothing.
void MirakMatrixImpl::stop() {
  for (zelk::Attribute* watched : {activeOutputSolo_, activeOutputSoloType_, isLoading_})
    if (watched != nullptr) watched->removeEventSink(this);
  activeOutputSolo_ = activeOutputSoloType_ = isLoading_ = nullptr;
  bays_.clear();
  matrices_.clear();
  buses_.clear();
  patch_ = nullptr;
  busInputs_ = busOutputs_ = busRightOutputs_ = busMatrixSends_ = matrixInputs_ = nullptr;
  oscillator_ = talkback_ = nullptr;
}

patch::PatchPointType* MirakMatrixImpl::type(const char* name) const {
  patch::PatchPointTypes& types = patch_->patchPointTypes();
  return types.contains(name) ? &types.get(name) : nullptr;
}

// Accepts a null type, so a type the model lacks and a name the type lacks both end as null for
// the caller.
patch::PatchPoint* MirakMatrixImpl::point(patch::PatchPointType* type, const std::string& name) const {
  if (type == nullptr || !type->patchPoints().contains(name)) return nullptr;
  return &type->patchPoints().get(name);
}

// Source k of each matrix takes the send named "k Bus": with 16 sources, "Source 3" takes "3 Bus"
// and "Source 16" takes "16 Bus". A pair with either end missing is left alone.
void MirakMatrixImpl::patchDefaultSources() {
  for (const std::unique_ptr<MatrixImpl>& matrix : matrices_) {
    const std::string name = matrix->channel().getName();
    for (std::int32_t k = 1; k <= numbers_.sourcesPerMatrix; ++k) {
      patch::PatchPoint* input = point(matrixInputs_, name + " Source " + std::to_string(k));
      patch::PatchPoint* send = point(busMatrixSends_, std::to_string(k) + " Bus");
      if (input != nullptr && send != nullptr) input->connect(referenceOf(*send));
    }
    // Outside the numbered loop, so it does not depend on the model's source count.
    if (patch::PatchPoint* input = point(matrixInputs_, name + " Oscillator Source"); input != nullptr && oscillator_)
      input->connect(referenceOf(*oscillator_));
    if (patch::PatchPoint* input = point(matrixInputs_, name + " Talkback Source"); input != nullptr && talkback_)
      input->connect(referenceOf(*talkback_));
  }
}

bool MirakMatrixImpl::isSnapshotBeingRecalled() const {
  return recalling_ != nullptr && recalling_->getValueAsLong() == 1;
}

bool MirakMatrixImpl::assignMatrix(BusImpl& bus, bool byContext) {
  const bool recalled = isSnapshotBeingRecalled() || byContext;
  MatrixImpl* free = nullptr;
  for (const std::unique_ptr<MatrixImpl>& matrix : matrices_)
    if (matrix->isFree()) {
      free = matrix.get();
      break;
    }
  // Refusing before the send is hidden keeps a failed request free of side effects. In a recall
  // the lack of a free matrix is no obstacle, as none is picked here.
  if (!recalled && free == nullptr) return false;
  hideMatrixSend(bus);
  if (recalled) return true;
  // Not null here: the null case either returned false above or was a recall, which has already
  // returned.
  free->assign(&bus.channel());
  return true;
}

// The send is shown in every case, even in a recall. Only the freeing is left to the recalled
// assignments.
void MirakMatrixImpl::releaseMatrix(BusImpl& bus, bool byContext) {
  showMatrixSend(bus);
  if (isSnapshotBeingRecalled() || byContext) return;
  for (const std::unique_ptr<MatrixImpl>& matrix : matrices_)
    if (matrix->assignedBus() == &bus.channel()) {
      matrix->assign(nullptr);
      return;
    }
}

void MirakMatrixImpl::hideMatrixSend(BusImpl& bus) {
  patch::PatchPoint* send = point(busMatrixSends_, bus.channel().getName());
  if (send == nullptr) return;
  const zelk::ItemReference sendReference = referenceOf(*send);
  for (const std::unique_ptr<MatrixImpl>& matrix : matrices_) {
    const std::string name = matrix->channel().getName();
    // Each numbered source is checked, not just the bus's default one, because "3 Bus" may have
    // been patched to "Source 7" as well. Oscillator and talkback sources are not touched.
    for (std::int32_t k = 1; k <= numbers_.sourcesPerMatrix; ++k) {
      patch::PatchPoint* input = point(matrixInputs_, name + " Source " + std::to_string(k));
      if (input == nullptr) continue;
      const zelk::Attribute* connect = input->getAttributes().lookup("Connect");
      if (connect != nullptr && connect->getValueAsItemReference() == sendReference)
        input->connect(zelk::ItemReference());
    }
  }
  send->setHidden(true);
}

void MirakMatrixImpl::showMatrixSend(BusImpl& bus) {
  const std::string& name = bus.channel().getName();
  std::size_t digits = 0;
  while (digits < name.size() && std::isdigit(static_cast<unsigned char>(name[digits])) != 0)
    ++digits;
  // The bus number is the run of digits that opens the name. With a limit of 24, "24 Bus" is shown
  // and "27 Bus" is left as it is. A name without leading digits has no limit applied. Parsing
  // stops at nine digits, so the value fits even a 32-bit long.
  if (digits > 0 && digits < 10 && std::stol(name.substr(0, digits)) > numbers_.highestBusWithMatrixSend) return;
  if (patch::PatchPoint* send = point(busMatrixSends_, name)) send->setHidden(false);
}

void MirakMatrixImpl::routeBusInputs(mixer::Channel& source, mixer::Channel& bus) {
  if (!numbers_.internalBusOutputs) return;
  patch::PatchPoint* input = point(busInputs_, bus.getName());
  patch::PatchPoint* output = point(busOutputs_, source.getName());
  if (input != nullptr && output != nullptr) input->connect(referenceOf(*output));
  // Only a matrix source goes on to the second channel; for any other source the bus's own input
  // is all that changes.
  if (!isType(source, L"Matrix") || busRightOutputs_ == nullptr) return;
  const zelk::Attribute* next = bus.getAttributes().lookup("Next Attached Channel");
  // An empty reference, or one to something other than a channel, gives a null partner and ends
  // the routing with the first input done.
  auto* partner = next != nullptr && next->getType() == zelk::kTypeItemReference
                      ? dynamic_cast<mixer::Channel*>(next->getValueAsItemReference().getItem())
                      : nullptr;
  if (partner == nullptr) return;
  patch::PatchPoint* partnerInput = point(busInputs_, partner->getName());
  patch::PatchPoint* right = point(busRightOutputs_, source.getName());
  if (partnerInput != nullptr && right != nullptr) partnerInput->connect(referenceOf(*right));
}

patch::PatchPoint* MirakMatrixImpl::findMatrixInput(const std::string& name) { return point(matrixInputs_, name); }

void MirakMatrixImpl::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  // The sink sits on three attributes, so whatever is not the loading flag is the soloed output or
  // its type. Of the loading flag only the return to 0 counts.
  zelk::runGuarded(L"MirakMatrix", L"the matrix pool did not follow a status change", [&] {
    if (&attribute == isLoading_) {
      if (attribute.getValueAsLong() == 0) showLoaded();
    } else {
      activeOutputSoloChanged();
    }
  });
}

void MirakMatrixImpl::showLoaded() {
  for (const std::unique_ptr<BusImpl>& bus : buses_) {
    // Buses of width 0 are skipped and keep type 2 even when no matrix is assigned to them.
    if (bus->type() != BusImpl::kHoldsMatrix || bus->width() == 0) continue;
    bool held = false;
    for (const std::unique_ptr<MatrixImpl>& matrix : matrices_)
      held = held || matrix->assignedBus() == &bus->channel();
    if (!held) bus->setType(1);
  }
}

void MirakMatrixImpl::activeOutputSoloChanged() {
  const std::wstring soloed = activeOutputSolo_ != nullptr ? activeOutputSolo_->getValueAsString() : std::wstring();
  if (soloed.empty()) {
    // With nothing published there is nothing to clear, so the mode flag is not pulsed for a solo
    // that was already off.
    if (activeMatrixSolo_ != nullptr && !activeMatrixSolo_->getValueAsString().empty()) resetActiveMatrix();
    return;
  }
  // The solo status holds wide text while channel names are UTF-8, so the name is converted once
  // before the search.
  const std::string busName = plat::toUtf8(soloed);
  for (const std::unique_ptr<MatrixImpl>& matrix : matrices_) {
    mixer::Channel* bus = matrix->assignedBus();
    if (bus == nullptr || bus->getName() != busName) continue;
    setIfBound(changingMatrixMode_, 1);
    setIfBound(activeMatrixSolo_, plat::fromUtf8(matrix->channel().getName()));
    // Without the labels, or one of the two, the label writes stop there.
    mixer::Function* labels = bus->functions().lookup("Labels");
    mixer::Parameter* user = labels != nullptr ? labels->parameters().lookup("User") : nullptr;
    zelk::Attribute* text = user != nullptr ? user->getAttributes().lookup("Text") : nullptr;
    if (text != nullptr) {
      setIfBound(activeMatrixLabel_, text->getValueAsString());
      mixer::Parameter* colour = labels->parameters().lookup("Background Colour");
      zelk::Attribute* colourText = colour != nullptr ? colour->getAttributes().lookup("Text") : nullptr;
      if (colourText != nullptr) setIfBound(activeMatrixColour_, colourText->getValueAsString());
    }
    // Falls only after the name and labels are written, so whoever waits for the 0 reads a
    // complete set.
    setIfBound(changingMatrixMode_, 0);
    return;
  }
  // Reached when the soloed output holds no matrix, so the previously published one does not
  // linger.
  resetActiveMatrix();
}

void MirakMatrixImpl::resetActiveMatrix() {
  setIfBound(changingMatrixMode_, 1);
  setIfBound(activeMatrixSolo_, std::wstring());
  setIfBound(activeMatrixLabel_, std::wstring());
  setIfBound(activeMatrixColour_, std::wstring(L"0"));
  setIfBound(changingMatrixMode_, 0);
}

}  // namespace mirakmatrix
