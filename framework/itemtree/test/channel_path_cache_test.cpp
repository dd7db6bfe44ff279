// The cache of channel-path attributes: kept by channel and path template,
// resolved once, never mixed up by a shared hash.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zelk/ChannelPathCache.h"
#include "zelk/CollectionImpl.h"

namespace {

class ChannelPathCacheTest : public testing::Test {
 protected:
  zelk::Attribute* resolveFull(const std::string& path) {
    resolved.push_back(path);
    const zelk::Attribute* found = attributes.lookup(path);
    return const_cast<zelk::Attribute*>(found);
  }

  AttributesImpl<0> attributes;
  std::vector<std::string> resolved;
  zelk::ChannelPathCache cache;
};

TEST_F(ChannelPathCacheTest, ResolvesOnceByChannelAndPathAndKeepsOnlyWhatItFound) {
  zelk::Attribute& visible3 = attributes.add("Mixer\\Channels\\3 Bus\\Attributes\\Visible", std::int32_t{0});
  zelk::Attribute& visible4 = attributes.add("Mixer\\Channels\\4 Bus\\Attributes\\Visible", std::int32_t{1});
  const std::string path = "Mixer\\Channels\\%channel%\\Attributes\\Visible";
  auto resolve = [&](const std::string& channel) {
    return cache.resolve(channel, path, [&](const std::string& full) { return resolveFull(full); });
  };

  EXPECT_EQ(resolve("3 Bus"), &visible3);
  EXPECT_EQ(resolve("4 Bus"), &visible4);
  EXPECT_EQ(resolve("3 Bus"), &visible3);
  EXPECT_EQ(resolved, (std::vector<std::string>{"Mixer\\Channels\\3 Bus\\Attributes\\Visible",
                                                "Mixer\\Channels\\4 Bus\\Attributes\\Visible"}));
  EXPECT_EQ(cache.find("3 Bus", path), &visible3);
  EXPECT_EQ(cache.find("3 Bus", "Mixer\\Channels\\%channel%\\Attributes\\Hidden"), nullptr);

  // A path that finds nothing is not kept: asked again, it is resolved again.
  EXPECT_EQ(resolve("9 Bus"), nullptr);
  EXPECT_EQ(resolve("9 Bus"), nullptr);
  EXPECT_EQ(resolved.size(), 4u);
  EXPECT_EQ(cache.size(), 2u);

  // Only the first "%channel%" is replaced.
  resolved.clear();
  cache.resolve("1", "Mixer\\Channels\\%channel%\\%channel%",
                [&](const std::string& full) { return resolveFull(full); });
  EXPECT_EQ(resolved, (std::vector<std::string>{"Mixer\\Channels\\1\\%channel%"}));
}

TEST_F(ChannelPathCacheTest, ChannelAndPathAreComparedNotOnlyHashed) {
  zelk::Attribute& a = attributes.add("a", std::int32_t{0});
  zelk::Attribute& b = attributes.add("b", std::int32_t{0});
  // The same concatenated text split differently is another entry.
  cache.store("Input 1", "0\\Mixer\\C", a);
  cache.store("Input 10", "\\Mixer\\C", b);
  EXPECT_EQ(cache.find("Input 1", "0\\Mixer\\C"), &a);
  EXPECT_EQ(cache.find("Input 10", "\\Mixer\\C"), &b);
  // Storing again replaces.
  cache.store("Input 1", "0\\Mixer\\C", b);
  EXPECT_EQ(cache.find("Input 1", "0\\Mixer\\C"), &b);
  EXPECT_EQ(cache.size(), 2u);

  EXPECT_TRUE(zelk::ChannelPathCache::isChannelPath("Mixer\\Channels\\%channel%\\Attributes\\Visible"));
  EXPECT_FALSE(zelk::ChannelPathCache::isChannelPath("VirtualDesk\\Strips\\%channel%\\Attributes\\ShowFXField"));
}

}  // namespace
