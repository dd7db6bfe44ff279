/*
 * Reads the core descriptions into 25 numbered template collections and fills the core tree from
 * them in 15 walks. The constructor creates the collections from one table, feeds them file by
 * file from another and checks them; only build() touches the tree. Before a walk, links()
 * connects the collections that walk descends through, and the links persist, so the order of the
 * walks matters. The first walk creates the boards, processors and channels, and the later ones go
 * down through existing items to add one further kind of content. The levels in a chain must
 * follow the same path as the links.
 */
#include "CoreTreeBuilder.h"

#include <initializer_list>
#include <utility>
#include <vector>

#include "treefactory/Instantiation.h"
#include "treefactory/MixerDescription.h"

namespace treefactory {

namespace {

// Describes one template collection with a single kind of child. An element with several kinds of
// children therefore has several rows: Channel stands in 6 for its patch sources and in 8 for its
// functions, and Processor has the six rows 16 to 21.
struct Collection {
  const wchar_t* collection;
  const wchar_t* templateElement;
  const wchar_t* childList;  // null: no child entries
  // Read only when childList is set, so the two are given or left null together. It also separates
  // rows that share a list: 3 takes the Parameter entries of a function's Parameters, 5 the
  // MeterParameter entries.
  const wchar_t* childEntry;
};

// The 25 collections in field order; the walks name them by number.
constexpr Collection kCollectionTable[CoreTreeBuilder::kCollections] = {
    {L"Parameters", L"Parameter", nullptr, nullptr},                       // 1
    {L"PatchSources", L"PatchSource", nullptr, nullptr},                   // 2
    {L"Functions", L"Function", L"Parameters", L"Parameter"},              // 3
    {L"EffectEngines", L"EffectEngine", L"Parameters", L"Parameter"},      // 4
    {L"Functions", L"Function", L"Parameters", L"MeterParameter"},         // 5
    {L"Channels", L"Channel", L"PatchSources", L"PatchSource"},            // 6
    {L"Effects", L"Effect", L"PatchSources", L"PatchSource"},              // 7
    {L"Channels", L"Channel", L"Functions", L"Function"},                  // 8
    {L"Effects", L"Effect", L"EffectEngines", L"EffectEngine"},            // 9
    {L"Effects", L"Effect", L"Functions", L"Function"},                    // 10
    {L"SystemModules", L"SystemModule", L"Parameters", L"Parameter"},      // 11
    {L"SystemModules", L"SystemModule", L"PatchSources", L"PatchSource"},  // 12
    {L"IOInterfaces", L"IOInterface", L"Parameters", L"Parameter"},        // 13
    {L"IOInterfaces", L"IOInterface", L"Parameters", L"MeterParameter"},   // 14
    {L"IOInterfaces", L"IOInterface", L"PatchSources", L"PatchSource"},    // 15
    {L"Processors", L"Processor", L"Channels", L"Channel"},                // 16
    {L"Processors", L"Processor", L"Effects", L"Effect"},                  // 17
    {L"Processors", L"Processor", L"SystemModules", L"SystemModule"},      // 18
    {L"Processors", L"Processor", L"IOInterfaces", L"IOInterface"},        // 19
    {L"Processors", L"Processor", L"Functions", L"Function"},              // 20
    {L"Processors", L"Processor", L"Buses", L"Bus"},                       // 21
    {L"Buses", L"Bus", L"Parameters", L"Parameter"},                       // 22
    {L"Boards", L"Board", L"Processors", L"Processor"},                    // 23
    {L"CoreConfigs", L"CoreConfig", L"Boards", L"Board"},                  // 24
    {L"Buses", L"Bus", L"PatchSources", L"PatchSource"},                   // 25
};

// Each file with the collections it feeds, registered in this order.
struct File {
  // Starts with a backslash, as it is relative to the program folder.
  const wchar_t* path;
  // An initializer_list does not own its elements. The arrays behind this table live as long as
  // the table because it is at namespace scope; a File copied out of a local one would point at a
  // dead array.
  std::initializer_list<std::size_t> collections;
};

// Each number from 1 to 25 stands in exactly one row. A collection left out here would be created
// but never read, and a new one needs a place both here and in the table above.
const File kFiles[] = {
    {L"\\system\\Core\\Parameters.xml", {1}},
    {L"\\system\\Core\\PatchSources.xml", {2}},
    {L"\\system\\Core\\Functions.xml", {3, 5}},
    {L"\\system\\Core\\EffectEngines.xml", {4}},
    {L"\\system\\core\\Effects.xml", {9, 7, 10}},
    {L"\\system\\Core\\Channels.xml", {8, 6}},
    {L"\\system\\Core\\Buses.xml", {22, 25}},
    {L"\\system\\Core\\SystemModules.xml", {11, 12}},
    {L"\\system\\Core\\IOInterfaces.xml", {13, 14, 15}},
    {L"\\system\\Core\\Processors.xml", {16, 18, 19, 20, 21, 17}},
    {L"\\system\\Core\\Boards.xml", {23}},
    {L"\\system\\Core\\DspCore.xml", {24}},
};

// The item levels of the core tree. A level is an item kind together with
// the child collection a walk fills or descends through; its rule is that
// kind's attribute rule.
struct CoreLevels {
  // The members are initialised from top to bottom and each level is given its child level, so
  // leaves come first and the root last. Moving a level above its child would use the child before
  // it is initialised.
  Level parameter = leafLevel(AttributeRule::Values);
  Level meterParameter = leafLevel(AttributeRule::Values);
  Level patchSource = leafLevel(AttributeRule::Defaults);

  // Shared by the functions of channels, processors and effects, so a change here affects walks 1,
  // 9 and 13.
  Level functionParameters = collectionLevel<core::Function>(
      AttributeRule::Defaults, parameter, [](core::Function& f) -> core::Parameters& { return f.parameters(); });
  // No other level has this one as its child; it is reached only by being named last in a chain,
  // as walks 2 and 14 do.
  Level functionMeters =
      collectionLevel<core::Function>(AttributeRule::Defaults, meterParameter,
                                      [](core::Function& f) -> core::MeterParameters& { return f.meterParameters(); });
  Level engineParameters = collectionLevel<core::EffectEngine>(
      AttributeRule::Defaults, parameter, [](core::EffectEngine& e) -> core::Parameters& { return e.parameters(); });

  Level channelFunctions = collectionLevel<core::Channel>(
      AttributeRule::Defaults, functionParameters, [](core::Channel& c) -> core::Functions& { return c.functions(); });
  Level channelPatchSources = collectionLevel<core::Channel>(
      AttributeRule::Defaults, patchSource, [](core::Channel& c) -> core::PatchSources& { return c.patchSources(); });
  Level moduleParameters = collectionLevel<core::SystemModule>(
      AttributeRule::Defaults, parameter, [](core::SystemModule& m) -> core::Parameters& { return m.parameters(); });
  Level modulePatchSources = collectionLevel<core::SystemModule>(
      AttributeRule::Defaults, patchSource,
      [](core::SystemModule& m) -> core::PatchSources& { return m.patchSources(); });
  Level ioParameters = collectionLevel<core::IOInterface>(
      AttributeRule::Defaults, parameter, [](core::IOInterface& i) -> core::Parameters& { return i.parameters(); });
  Level ioMeters = collectionLevel<core::IOInterface>(
      AttributeRule::Defaults, meterParameter,
      [](core::IOInterface& i) -> core::MeterParameters& { return i.meterParameters(); });
  Level ioPatchSources =
      collectionLevel<core::IOInterface>(AttributeRule::Defaults, patchSource,
                                         [](core::IOInterface& i) -> core::PatchSources& { return i.patchSources(); });
  // Both bus levels use Values, unlike the other children of a processor. The rule belongs to the
  // item kind, so this one and busPatchSources have to change together.
  Level busParameters = collectionLevel<core::Bus>(AttributeRule::Values, parameter,
                                                   [](core::Bus& b) -> core::Parameters& { return b.parameters(); });
  Level busPatchSources = collectionLevel<core::Bus>(
      AttributeRule::Values, patchSource, [](core::Bus& b) -> core::PatchSources& { return b.patchSources(); });
  Level effectEngines =
      collectionLevel<core::Effect>(AttributeRule::Defaults, engineParameters,
                                    [](core::Effect& e) -> core::EffectEngines& { return e.effectEngines(); });
  Level effectFunctions = collectionLevel<core::Effect>(
      AttributeRule::Defaults, functionParameters, [](core::Effect& e) -> core::Functions& { return e.functions(); });
  Level effectPatchSources = collectionLevel<core::Effect>(
      AttributeRule::Defaults, patchSource, [](core::Effect& e) -> core::PatchSources& { return e.patchSources(); });

  Level processorChannels = collectionLevel<core::Processor>(
      AttributeRule::Defaults, channelFunctions, [](core::Processor& p) -> core::Channels& { return p.channels(); });
  Level processorModules =
      collectionLevel<core::Processor>(AttributeRule::Defaults, moduleParameters,
                                       [](core::Processor& p) -> core::SystemModules& { return p.systemModules(); });
  Level processorIOInterfaces =
      collectionLevel<core::Processor>(AttributeRule::Defaults, ioParameters,
                                       [](core::Processor& p) -> core::IOInterfaces& { return p.ioInterfaces(); });
  Level processorFunctions =
      collectionLevel<core::Processor>(AttributeRule::Defaults, functionParameters,
                                       [](core::Processor& p) -> core::Functions& { return p.functions(); });
  Level processorBuses = collectionLevel<core::Processor>(AttributeRule::Defaults, busParameters,
                                                          [](core::Processor& p) -> core::Buses& { return p.buses(); });
  Level processorEffects = collectionLevel<core::Processor>(
      AttributeRule::Defaults, effectEngines, [](core::Processor& p) -> core::Effects& { return p.effects(); });

  // The child given here is processorChannels, which makes channels the default way down for walk
  // 1. The other contents of a processor are reached by naming their level after this one in a
  // chain.
  Level boardProcessors = collectionLevel<core::Board>(
      AttributeRule::Values, processorChannels, [](core::Board& b) -> core::Processors& { return b.processors(); });
  Level coreBoards = collectionLevel<core::Core>(AttributeRule::Defaults, boardProcessors,
                                                 [](core::Core& c) -> core::Boards& { return c.boards(); });
};

// The single instance is built on first use and never destroyed before the program ends, so chains
// may hold plain pointers to its levels.
const CoreLevels& coreLevels() {
  static const CoreLevels instance;
  return instance;
}

}  // namespace

// Keeps a reference to the tree, which must outlive the builder, and does not change it. A
// DescriptionError from a file or a check ends construction, so build() cannot run on templates
// that were read only in part.
CoreTreeBuilder::CoreTreeBuilder(const std::wstring& programFolder, core::Core& root) : root_(root) {
  for (std::size_t i = 0; i < kCollections; ++i) {
    const Collection& c = kCollectionTable[i];
    // Index i holds collection number i + 1: collections_[0] is Parameters, number 1, and
    // collections_[23] is CoreConfigs, number 24. Inserting a row in the middle would shift the
    // numbers used by kFiles and by every links() call.
    collections_[i] = c.childList != nullptr
                          ? std::make_unique<Types>(c.collection, c.templateElement, c.childList, c.childEntry)
                          : std::make_unique<Types>(c.collection, c.templateElement);
  }
  {
    // One reader serves all the files. Its scope ends before the checks, since it works with plain
    // pointers to collections the builder owns.
    XMLFileRead reader;
    for (const File& file : kFiles) {
      // A new list for each file, so that a file feeds only the collections of its own row. For
      // Functions.xml it holds collections 3 and 5, and one read fills both.
      std::vector<XMLElement*> readers;
      for (std::size_t number : file.collections)
        readers.push_back(&at(number));
      reader.setReaders(readers);
      reader.read(descriptionPath(programFolder, file.path));
    }
  }
  // Runs after the last file, so every collection has its content by then.
  for (const auto& types : collections_)
    types->checkTypeWords();
}

// Expects to run the walks in the order written. Each links() call takes effect at once and must
// stand directly before its walk, because the next one may point the same collections elsewhere.
void CoreTreeBuilder::build(const std::wstring& selectionName) {
  const CoreLevels& l = coreLevels();
  // Number 24 is CoreConfigs, where selectionName is looked up as a template.
  const Types* top = &at(24);
  // Every walk starts at the core root with the configuration's template;
  // the links a walk does not set stay as the walks before left them.
  auto walk = [&](std::vector<const Level*> chain) { complete(chain, root_, selectionName, top); };

  // 1: boards, processors, channels, channel functions and their parameters.
  links({{3, 1}, {8, 3}, {16, 8}, {23, 16}, {24, 23}});
  // Creates items by following the child levels alone: coreBoards, boardProcessors,
  // processorChannels, channelFunctions, functionParameters, parameter. The five links above run
  // the same way from 24 through 23, 16, 8 and 3 to 1.
  instantiate(l.coreBoards, root_, selectionName, top);
  // 2: meter parameters of channel functions.
  links({{5, 1}, {8, 5}, {16, 8}, {23, 16}, {24, 23}});
  // Collection 8 now leads to 5 instead of 3, so the same channel functions yield their meter
  // entries. Those entries find their templates in collection 1, like ordinary parameters.
  walk({&l.coreBoards, &l.boardProcessors, &l.processorChannels, &l.channelFunctions, &l.functionMeters});
  // 3: channel patch sources.
  links({{6, 2}, {16, 6}, {23, 16}, {24, 23}});
  walk({&l.coreBoards, &l.boardProcessors, &l.processorChannels, &l.channelPatchSources});
  // 4: system modules with their parameters.
  links({{11, 1}, {18, 11}, {23, 18}});
  // The chain ends at processorModules, whose own child level, moduleParameters, brings in the
  // parameters. The link from 24 to 23 is still in place from walk 3.
  walk({&l.coreBoards, &l.boardProcessors, &l.processorModules});
  // 5: system-module patch sources.
  links({{12, 2}, {18, 12}, {23, 18}});
  walk({&l.coreBoards, &l.boardProcessors, &l.processorModules, &l.modulePatchSources});
  // 6: I/O interfaces with their parameters.
  links({{13, 1}, {19, 13}, {23, 19}});
  walk({&l.coreBoards, &l.boardProcessors, &l.processorIOInterfaces});
  // 7: I/O-interface meter parameters.
  links({{14, 1}, {19, 14}});
  // Only the links below the processor were moved; 23 still leads to 19 from walk 6, as it also
  // does for walk 8.
  walk({&l.coreBoards, &l.boardProcessors, &l.processorIOInterfaces, &l.ioMeters});
  // 8: I/O-interface patch sources.
  links({{15, 2}, {19, 15}});
  walk({&l.coreBoards, &l.boardProcessors, &l.processorIOInterfaces, &l.ioPatchSources});
  // 9: processor functions with their parameters.
  links({{20, 3}, {23, 20}, {24, 23}});
  // The functions' parameters come through the link from 3 to 1, which walk 1 set and no walk
  // since has changed.
  walk({&l.coreBoards, &l.boardProcessors, &l.processorFunctions});
  // 10: buses with their parameters and attributes; each bus is added by
  // name, so the core gives it the kind its name calls for.
  links({{22, 1}, {21, 22}, {23, 21}});
  walk({&l.coreBoards, &l.boardProcessors, &l.processorBuses});
  // 11: bus patch sources.
  links({{25, 2}, {21, 25}, {23, 21}});
  // The buses must exist from walk 10; this walk moves 21 from 22 to 25 to reach their other kind
  // of child.
  walk({&l.coreBoards, &l.boardProcessors, &l.processorBuses, &l.busPatchSources});
  // 12: effects with their engines and the engines' parameters.
  links({{4, 1}, {9, 4}, {17, 9}, {23, 17}});
  // Goes two levels below the last one named: processorEffects leads to effectEngines and that to
  // engineParameters, matching the links from 17 to 9, 4 and 1.
  walk({&l.coreBoards, &l.boardProcessors, &l.processorEffects});
  // 13: effect functions with their parameters.
  links({{3, 1}, {10, 3}, {17, 10}, {23, 17}});
  // Moves 17 from 9 to 10, so the effects added by walk 12 are now seen through their functions.
  walk({&l.coreBoards, &l.boardProcessors, &l.processorEffects, &l.effectFunctions});
  // 14: meter parameters of effect functions.
  links({{5, 1}, {10, 5}, {17, 10}, {23, 17}});
  // Needs the functions from walk 13. Collection 10 now leads to 5 rather than 3, the same switch
  // walk 2 makes for channels.
  walk({&l.coreBoards, &l.boardProcessors, &l.processorEffects, &l.effectFunctions, &l.functionMeters});
  // 15: effect patch sources.
  links({{7, 2}, {17, 7}, {23, 17}});
  // Leaves the collections linked for effect patch sources. A further walk added after this one
  // must set every link on its path that differs, starting with the one from 23, which still leads
  // to 17.
  walk({&l.coreBoards, &l.boardProcessors, &l.processorEffects, &l.effectPatchSources});
}

}  // namespace treefactory
