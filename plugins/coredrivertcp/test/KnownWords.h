#pragma once

// The check that the core's layout of a model started on the shipped tree
// gives the words the drivers know.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>

#include "core/Core.h"
#include "coredriver/Words.h"
#include "zelkhost/InProcessHost.h"

namespace tcptest {

// The Di6's layout on the shipped tree, checked on its started host
// (link_netns_test.cpp): the words of its parameter image and its parameters.
constexpr std::int32_t kDi6Words = 15470;
constexpr std::size_t kDi6Parameters = 25751;

// On a model started on the shipped tree: the core's one layout gives the
// known number of words and of parameters (those the earlier, separate layout
// of the driver counted), the driver's table takes it as it is, every
// parameter's "Offset" is its word, no parameter is placed twice and no two
// fields overlap.
inline void expectTheCoresLayoutGivesTheKnownWords(zelkhost::InProcessHost& host, std::int32_t words,
                                                   std::size_t parameters) {
  core::Core* core = core::findCore(host.plugins());
  ASSERT_NE(core, nullptr);
  if (!core->isInitialised()) core->initialise(host.plugins());
  const core::WordLayout& layout = core->wordLayout();
  EXPECT_EQ(layout.wordCount, words);
  EXPECT_EQ(layout.parameters.size(), parameters);
  coredriver::CoreParameterTable table(layout, coredriver::CoreParameterTable::Ranges::none);
  EXPECT_EQ(table.wordCount(), words);
  ASSERT_EQ(table.parameters().size(), layout.parameters.size());
  std::map<std::int32_t, std::uint32_t> used;
  std::set<const zelk::GenericItem*> placed;
  for (const auto& parameter : table.parameters()) {
    const std::string& name = parameter.item().getName();
    const zelk::Attribute* offset = parameter.item().getAttributes().lookup("Offset");
    ASSERT_NE(offset, nullptr) << name;
    EXPECT_EQ(offset->getValueAsLong(), parameter.word()) << name;
    EXPECT_LT(parameter.word(), words) << name;
    EXPECT_TRUE(placed.insert(&parameter.item()).second) << name << " is placed twice";
    EXPECT_EQ(used[parameter.word()] & parameter.mask(), 0U) << name;
    used[parameter.word()] |= parameter.mask();
  }
}

}  // namespace tcptest
