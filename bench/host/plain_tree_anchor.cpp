// The floor of the start-up benchmark with the trees: loads the plug-in
// libraries of a program folder as load_only_anchor.cpp does
// (load_plugins.h), then builds the items and attributes a started model
// holds in plain objects (each item its name, its attributes and its
// children; each attribute its name, type and value) from the tree file the
// benchmark wrote (plain_tree_file.h), and reports that it has.

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "load_plugins.h"
#include "plain_tree_file.h"

namespace {

struct PlainAttribute {
  std::string name;
  std::int32_t type = 0;
  std::int32_t longValue = 0;
  double doubleValue = 0.0;
  std::wstring text;
};

struct PlainItem {
  std::string name;
  std::vector<PlainAttribute> attributes;
  std::vector<std::unique_ptr<PlainItem>> children;
};

std::unique_ptr<PlainItem> build(plaintree::Reader& in) {
  auto item = std::make_unique<PlainItem>();
  item->name = in.text();
  const std::uint32_t attributes = in.count();
  item->attributes.reserve(attributes);
  for (std::uint32_t a = 0; a < attributes && in.good(); ++a) {
    PlainAttribute& attribute = item->attributes.emplace_back();
    attribute.name = in.text();
    attribute.type = static_cast<std::int32_t>(in.count());
    switch (static_cast<plaintree::Value>(in.byte())) {
      case plaintree::Value::kLong:
        attribute.longValue = static_cast<std::int32_t>(in.count());
        break;
      case plaintree::Value::kDouble:
        attribute.doubleValue = in.real();
        break;
      case plaintree::Value::kText:
        attribute.text = in.wide();
        break;
      case plaintree::Value::kNone:
        break;
    }
  }
  const std::uint32_t children = in.count();
  item->children.reserve(children);
  for (std::uint32_t c = 0; c < children && in.good(); ++c)
    item->children.push_back(build(in));
  return item;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: plain_tree_anchor PLUGIN_FOLDER TREE_FILE\n", stderr);
    return 2;
  }
  if (hostbench::loadPlugins(argv[1]) == 0) {
    return 1;
  }
  plaintree::Reader in(argv[2]);
  std::vector<std::unique_ptr<PlainItem>> roots;
  const std::uint32_t count = in.count();
  for (std::uint32_t r = 0; r < count && in.good(); ++r)
    roots.push_back(build(in));
  if (!in.good()) {
    std::fprintf(stderr, "Tree file unreadable: %s\n", argv[2]);
    return 1;
  }
  std::fprintf(stderr, "Plain trees built: %zu roots\n", roots.size());
  return 0;
}
