/*
 * Builds the assign parameters from two XML files and passes bus format changes on to the
 * channels. initialise finds the services, reads the table of assignable buses and hands it to
 * build, which creates the parameters, then the channel objects, and last reports each bus's
 * present format once. From then on a BusImpl calls busFormatChanged when its bus changes; that
 * updates the solo types and informs the other channels. Parameters have to exist before the
 * channel objects, and these before the first report.
 */
#include "BusAssignModel.h"

#include "status/Status.h"
#include "treefactory/TreeFactory.h"
#include "xml/Document.h"
#include "xml/ZelkXml.h"
#include "zelk/Exception.h"

namespace busassign {

namespace {

std::wstring text(const xml::Node& node, const std::wstring& path) { return node.findNode(path)->getText(); }

}  // namespace

// The first entry of a kind wins and later ones of the same name are skipped whole. A kind without
// parameters stays in the table with an empty list.
AssignableBusTable readAssignableBusses(const xml::Node& root) {
  AssignableBusTable table;
  std::unique_ptr<xml::Nodes> busses = root.findNodes(std::wstring(L"AssignableBus"));
  for (std::int32_t i = 0; i < busses->getCount(); ++i) {
    std::unique_ptr<xml::Node> bus = busses->getAt(i);
    const std::wstring kind = text(*bus, L"Name");
    if (table.contains(kind)) continue;
    std::vector<AssignParameter>& parameters = table[kind];
    std::unique_ptr<xml::Nodes> nodes = bus->findNodes(std::wstring(L"AssignParameters/AssignParameter"));
    for (std::int32_t j = 0; j < nodes->getCount(); ++j) {
      std::unique_ptr<xml::Node> node = nodes->getAt(j);
      parameters.push_back({node->findNode(std::wstring(L"Name"))->getTextNarrow(), text(*node, L"Type")});
    }
  }
  return table;
}

// The channel objects go first, in the order they were made, and take their sinks off the
// attributes; only then is the indicator they read cleared.
BusAssignModel::~BusAssignModel() {
  while (!channels_.empty())
    channels_.erase(channels_.begin());
  setRecallIndicator(nullptr);
}

bool BusAssignModel::initialise(zelk::Plugins& host) {
  xml::Xml* xml = xml::findXml(host);
  mixer::Mixer* mixer = mixer::findMixer(host);
  auto* factory = dynamic_cast<treefactory::ZelkTreeFactory*>(host.getPlugin(treefactory::ZelkTreeFactory::pluginName));
  status::Status* status = status::findStatus(host);
  // Checked before anything is set or read, so a false return leaves the model untouched.
  if (xml == nullptr || mixer == nullptr || factory == nullptr || status == nullptr) return false;

  // Set ahead of build, whose first format reports already run the BusOnOff handlers that read it.
  setRecallIndicator(&status->categories()
                          .find("Snapshot")
                          .parameters()
                          .find("Snapshot Being Recalled")
                          .getAttributes()
                          .find("Value"));
  factory_ = &factory->treeFactory();

  const std::wstring folder = host.getValue(L"MainDirectory") + L"\\system\\busassign";
  std::unique_ptr<xml::Document> assignable = xml->createDocument();
  assignable->load(folder + L"\\AssignableBusses.xml");
  const AssignableBusTable busses = readAssignableBusses(*assignable->findNode(std::wstring(L"AssignableBusses")));

  std::unique_ptr<xml::Document> console = xml->createDocument();
  console->load(folder + L"\\BusAssign.xml");
  build(*mixer, *factory_, busses, *console->findNode(std::wstring(L"Console")));
  return true;
}

// A mixer channel with its "Type" (null when it has none), looked up once for
// the build: the channels are walked for every kind of channel node and, for
// each channel that has assign parameters, for every kind of bus it assigns to.
struct BusAssignModel::TypedChannel {
  mixer::Channel* channel;
  const zelk::Attribute* type;

  // A channel without "Type" matches no kind and is passed over.
  bool is(const std::wstring& kind) const { return type != nullptr && type->getValueAsString() == kind; }
};

std::vector<BusAssignModel::TypedChannel> BusAssignModel::typedChannels(mixer::Mixer& mixer) {
  mixer::Channels& all = mixer.channels();
  std::vector<TypedChannel> typed;
  typed.reserve(all.getCount());
  for (std::size_t c = 0; c < all.getCount(); ++c) {
    mixer::Channel& channel = all.getAt(c);
    typed.push_back({&channel, channel.getAttributes().lookup("Type")});
  }
  return typed;
}

// What the assign parameters of the channels of one channel node are made
// from: its bus kinds that the assignable busses define, each with its
// parameters and its busses in mixer order. Read at the node's first channel
// that has assign parameters, and kept for the node's other channels.
struct BusAssignModel::AssignKinds {
  struct Kind {
    // Points into the table given to build, which therefore has to outlive this object.
    const std::vector<AssignParameter>* parameters;
    std::vector<mixer::Channel*> busses;
  };
  bool read = false;
  std::vector<Kind> kinds;
};

void BusAssignModel::build(mixer::Mixer& mixer, treefactory::TreeFactory& factory, const AssignableBusTable& busses,
                           const xml::Node& console) {
  factory_ = &factory;
  mixer::Parameters& monitoring =
      mixer.channels().find("Monitor").functions().find("Monitor Control").parameters();
  zelk::LongArray soloTypes;
  std::size_t masters = 0;
  // The list is taken once, in mixer order. That order also fixes the order of the buses within a
  // kind.
  const std::vector<TypedChannel> typed = typedChannels(mixer);

  std::unique_ptr<xml::Nodes> channelNodes = console.findNodes(std::wstring(L"Channels/Channel"));
  for (std::int32_t i = 0; i < channelNodes->getCount(); ++i) {
    std::unique_ptr<xml::Node> node = channelNodes->getAt(i);
    const std::wstring type = text(*node, L"Type");
    // Fresh for each channel node, because the kinds it caches come from that node's own list of
    // assignable buses.
    AssignKinds kinds;
    for (const TypedChannel& candidate : typed) {
      if (!candidate.is(type)) continue;
      mixer::Channel& channel = *candidate.channel;
      // Has to precede the channel object: the VCAChannelImpl constructor switches on parameters
      // created here.
      createAssignParameters(channel, busses, *node, typed, kinds);
      if (type == L"Input") {
        channels_.push_back(std::make_unique<ChannelImpl>(channel));
      } else if (type == L"VCA") {
        channels_.push_back(std::make_unique<VCAChannelImpl>(channel));
      } else if (type == L"Bus") {
        channels_.push_back(std::make_unique<BusImpl>(*this, channel));
        // The size before the push is the bus's position in the solo types. The 0 pushed below
        // only holds the place until the final loop reports the real type.
        busIndex_[&channel] = soloTypes.size();
        busOrder_.push_back(&channel);
        soloTypes.push_back(0);
        factory.createParameter(channel.getName() + " Solo Trim", L"LevelDouble", monitoring);
      } else if (type == L"Master") {
        ++masters;
      }
    }
  }
  // Masters follow the buses with a fixed 3. Two buses and one master give 0, 0, 3 at first, and
  // the final loop then replaces the two zeros.
  soloTypes.insert(soloTypes.end(), masters, 3);

  // Without "Output Solo Types" the bus types are kept nowhere; the rest
  // works as before.
  if (mixer::Parameter* parameter = monitoring.lookup("Output Solo Types")) {
    soloTypes_ = &parameter->getAttributes().find("AudioValue");
    soloTypes_->setValue(soloTypes);
  }

  // Runs once the channel list is complete, so a bus created early also reaches channels created
  // after it.
  for (mixer::Channel* bus : busOrder_) {
    busFormatChanged(*bus, busParameterValue(*bus, "Type").getValueAsLong(),
                     bus->getAttributes().find("Width").getValueAsLong(),
                     busParameterValue(*bus, "Follow Channel Pan").getValueAsLong());
  }
}

void BusAssignModel::createAssignParameters(mixer::Channel& channel, const AssignableBusTable& busses,
                                            const xml::Node& channelNode, const std::vector<TypedChannel>& typed,
                                            AssignKinds& kinds) {
  mixer::Function* assign = channel.functions().lookup("Assign");
  if (assign == nullptr) return;
  // Read only once a channel with an "Assign" function turns up, so a node whose channels have
  // none costs no XML search.
  if (!kinds.read) {
    std::unique_ptr<xml::Nodes> nodes = channelNode.findNodes(std::wstring(L"AssignableBusses/AssignableBus"));
    for (std::int32_t k = 0; k < nodes->getCount(); ++k) {
      const std::wstring kind = text(*nodes->getAt(k), L"Type");
      const auto found = busses.find(kind);
      // A kind the assignable busses do not define adds nothing.
      if (found == busses.end()) continue;
      AssignKinds::Kind& entry = kinds.kinds.emplace_back(AssignKinds::Kind{&found->second, {}});
      for (const TypedChannel& bus : typed) {
        if (bus.is(kind)) entry.busses.push_back(bus.channel);
      }
    }
    kinds.read = true;
  }
  mixer::Parameters& parameters = assign->parameters();
  // Counted beforehand so that room is reserved in one go: a kind with 4 buses and 3 parameters
  // adds 12.
  std::size_t count = 0;
  for (const AssignKinds::Kind& kind : kinds.kinds)
    count += kind.busses.size() * kind.parameters->size();
  parameters.reserveMore(count);
  std::string name;
  for (const AssignKinds::Kind& kind : kinds.kinds) {
    for (mixer::Channel* bus : kind.busses) {
      for (const AssignParameter& parameter : *kind.parameters) {
        // Bus "1 Bus" and suffix "Send Level" give "1 Bus Send Level". AssignLink and BusOnOff
        // look the parameters up by names composed in this way, so the two have to agree.
        name.assign(bus->getName()).append(" ").append(parameter.suffix);
        factory_->createParameter(name, parameter.type, parameters);
      }
    }
  }
}

void BusAssignModel::busFormatChanged(mixer::Channel& bus, std::int32_t type, std::int32_t width,
                                      std::int32_t follow) {
  const auto index = busIndex_.find(&bus);
  // A report may come while soloTypes_ is still null, and it stays null without "Output Solo
  // Types"; the channels are informed all the same.
  if (soloTypes_ != nullptr && index != busIndex_.end() &&
      index->second < soloTypes_->getValueAsLongArray().size()) {
    soloTypes_->setValueAt(index->second, type);
  }
  for (const std::unique_ptr<AssignableChannel>& channel : channels_) {
    // The changed bus itself is skipped, as it is not assigned to itself. If the third bus turns
    // to type 1, for example, entry 2 of the solo types becomes 1, and an input with sends to it
    // loses Send Level and Pan and couples On/Off with Group.
    if (channel->isNot(bus)) channel->busChanged(bus, type, width, follow);
  }
}

}  // namespace busassign
