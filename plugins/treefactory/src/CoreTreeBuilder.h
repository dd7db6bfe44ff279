#pragma once

// Fills the tree of the plug-in "Core" with the DSP core's structure: boards,
// their processors and, on each processor, its channels, system modules, I/O
// interfaces, processor functions, buses and effects, down to every
// parameter, meter parameter and patch source with its attributes. It reads
// the twelve descriptions below "\system\Core\" into 25 template collections,
// then builds the one core configuration named by the core selection name in
// one creation walk and fourteen completion walks. Made, built once and
// deleted during the tree factory's start. Main thread only.
//
// A selection name the descriptions do not define builds nothing; an entry
// whose Type names no template of its target gives an item with nothing below
// it. Boards, buses, parameters and meter parameters take the descriptions'
// attribute values; every other item starts its attributes at their types'
// defaults.

#include <array>
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "core/Core.h"
#include "treefactory/DescriptionReader.h"

namespace treefactory {

class CoreTreeBuilder {
 public:
  static constexpr std::size_t kCollections = 25;

  // Reads the twelve files, each in one parse; raises DescriptionError for a
  // file that cannot be read, is not well formed or holds an unknown type word.
  CoreTreeBuilder(const std::wstring& programFolder, core::Core& root);
  CoreTreeBuilder(const CoreTreeBuilder&) = delete;
  CoreTreeBuilder& operator=(const CoreTreeBuilder&) = delete;

  // Runs the fifteen walks on the core root for that configuration. A walk
  // that does not find an item it descends through raises
  // zelk::NotFoundException (descriptions whose walks do not follow one
  // configuration).
  void build(const std::wstring& selectionName);

 private:
  Types& at(std::size_t number) { return *collections_.at(number - 1); }
  // For each (from, to): the child entries of collection `from` point at
  // collection `to`.
  void links(std::initializer_list<std::pair<std::size_t, std::size_t>> pairs) {
    for (const auto& [from, to] : pairs)
      at(from).retarget(&at(to));
  }

  core::Core& root_;
  std::array<std::unique_ptr<Types>, kCollections> collections_;
};

}  // namespace treefactory
