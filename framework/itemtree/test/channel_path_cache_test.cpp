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

TEST_F(ChannelPathCacheTest, EntriesUnderOneNumberKeepTheirOwnAttributes) {
  // Every entry filed under the same number, as two texts whose hashes meet
  // would be: each text still finds only its own attribute.
  zelk::ChannelPathCache shared([](std::string_view, std::string_view) { return std::uint64_t{7}; });
  zelk::Attribute& level = attributes.add("level", std::int32_t{0});
  zelk::Attribute& mute = attributes.add("mute", std::int32_t{0});
  shared.store("1", "Mixer\\Channels\\%channel%\\Attributes\\Level", level);
  shared.store("1", "Mixer\\Channels\\%channel%\\Attributes\\Mute", mute);
  shared.store("2", "Mixer\\Channels\\%channel%\\Attributes\\Level", mute);
  EXPECT_EQ(shared.find("1", "Mixer\\Channels\\%channel%\\Attributes\\Level"), &level);
  EXPECT_EQ(shared.find("1", "Mixer\\Channels\\%channel%\\Attributes\\Mute"), &mute);
  EXPECT_EQ(shared.find("2", "Mixer\\Channels\\%channel%\\Attributes\\Level"), &mute);
  EXPECT_EQ(shared.find("2", "Mixer\\Channels\\%channel%\\Attributes\\Mute"), nullptr);
  EXPECT_EQ(shared.size(), 3u);
  shared.clear();
  EXPECT_EQ(shared.find("1", "Mixer\\Channels\\%channel%\\Attributes\\Level"), nullptr);
}

}  // namespace
