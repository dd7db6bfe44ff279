/*
 * Fills the library from the three XML files and answers look-ups by name. create empties the
 * containers, stores the folder and product the readers depend on, then runs the readers in order
 * until one fails. Each reader opens its file through EntryReader, walks the entries that pass the
 * product filter and stops at the first faulty one. Image entries go on through picturePath and
 * loadImageList, where an unusable picture becomes an empty list and not a failure.
 */
#include "controlslibrary/Library.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <cwchar>
#include <fstream>
#include <optional>

#include "platform/fs.h"
#include "platform/text.h"
#include "platform/xml.h"
#include "platform/xml_product.h"

namespace controlslibrary {

namespace draw = plat::draw;

namespace {

// A decimal integer with an optional sign, blanks around it allowed.
std::optional<std::int32_t> integer(const std::wstring& text) {
  const wchar_t* begin = text.c_str();
  wchar_t* end = nullptr;
  // wcstoll sets errno on overflow but does not reset it, so an old ERANGE would refuse a good
  // number.
  errno = 0;
  const long long value = std::wcstoll(begin, &end, 10);
  // No digit leaves end at begin, as for "lots"; the range test refuses what fits long long but
  // not 32 bits, such as 2147483648.
  if (end == begin || errno == ERANGE || value < INT32_MIN || value > INT32_MAX) return std::nullopt;
  while (*end == L' ' || *end == L'\t' || *end == L'\r' || *end == L'\n')
    ++end;
  // "12 " reads as 12, while "12px" stops at the p and is refused.
  if (*end != L'\0') return std::nullopt;
  return std::int32_t(value);
}

// One file's entries for the product; none when the file does not load.
class EntryReader {
 public:
  EntryReader(const std::wstring& folder, const wchar_t* file, const plat::XmlProductFilter& filter) : filter_(filter) {
    loaded_ = !document_.loadFile(folder + L"\\" + file, filter.elements()).has_value();
  }
  bool loaded() const { return loaded_; }
  std::vector<plat::XmlNode> entries(const wchar_t* path) const { return filter_.select(document_.node(), path); }

  // An entry's children that pass the filter, the first of each name: one
  // walk over the entry for all its look-ups.
  class Children {
   public:
    Children(const plat::XmlProductFilter& filter, const plat::XmlNode& entry) {
      for (plat::XmlNode& child : filter.select(entry, L"*")) {
        std::wstring name = child.name();
        // Children the filter drops never get here, so the first variant meant for this product
        // wins.
        if (!has(name)) children_.emplace_back(std::move(name), std::move(child));
      }
    }
    bool has(const std::wstring& name) const { return find(name) != nullptr; }
    std::optional<std::wstring> text(const wchar_t* name) const {
      if (const plat::XmlNode* found = find(name)) return found->text();
      return std::nullopt;
    }
    // An absent child and one that is no number both give nullopt; a caller that must tell them
    // apart asks has() first.
    std::optional<std::int32_t> number(const wchar_t* name) const {
      if (std::optional<std::wstring> found = text(name)) return integer(*found);
      return std::nullopt;
    }

   private:
    const plat::XmlNode* find(std::wstring_view name) const {
      for (const auto& [childName, child] : children_)
        if (childName == name) return &child;
      return nullptr;
    }
    std::vector<std::pair<std::wstring, plat::XmlNode>> children_;
  };
  Children children(const plat::XmlNode& entry) const { return Children(filter_, entry); }

 private:
  // Held by reference: the filter must outlive the reader, so the callers declare it first.
  const plat::XmlProductFilter& filter_;
  plat::XmlDocument document_;
  bool loaded_ = false;
};

// Whether a PNG file's pictures have an alpha channel (a colour type with
// alpha, or transparency given by a tRNS chunk before the picture data);
// any other file has none.
bool pngHasAlphaChannel(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  unsigned char header[8];
  if (!in.read(reinterpret_cast<char*>(header), 8) || header[0] != 0x89 || header[1] != 'P') return false;
  // The limit bounds the walk through a file of many small chunks; past it the answer is no alpha.
  for (int chunks = 0; chunks < 64; ++chunks) {
    unsigned char head[8];
    if (!in.read(reinterpret_cast<char*>(head), 8)) return false;
    // PNG lengths are big-endian: the bytes 0, 0, 0, 13 give 13.
    const std::uint32_t length =
        std::uint32_t(head[0]) << 24 | std::uint32_t(head[1]) << 16 | std::uint32_t(head[2]) << 8 | head[3];
    const std::string type(reinterpret_cast<char*>(head + 4), 4);
    if (type == "IHDR") {
      unsigned char data[13];
      if (length != 13 || !in.read(reinterpret_cast<char*>(data), 13)) return false;
      // Byte 9 is the colour type, after width, height (4 bytes each) and bit depth; 4 is grey
      // with alpha, 6 is RGB with alpha.
      if (data[9] == 4 || data[9] == 6) return true;
      in.seekg(4, std::ios::cur);
      continue;
    }
    if (type == "tRNS") return true;
    if (type == "IDAT" || type == "IEND") return false;
    // Skips the chunk's data and its 4-byte CRC: a length of 9 moves 13 bytes on.
    in.seekg(std::streamoff(length) + 4, std::ios::cur);
  }
  return false;
}

}  // namespace

std::wstring picturePath(const std::wstring& configurationFolder, const std::wstring& bitmap) {
  if (bitmap.empty() || bitmap.front() == L'\\' || bitmap.front() == L'/' || bitmap.find(L':') != std::wstring::npos ||
      bitmap.find(L'\0') != std::wstring::npos)
    return {};
  // No component may climb: a name of dots alone is refused.
  std::size_t start = 0;
  // Without a further separator end is the size, so start passes it and the loop ends: "a\b" gives
  // the parts at 0 and 2, then start is 4. Whole parts are compared, so "a..b" passes.
  while (start <= bitmap.size()) {
    const std::size_t end = std::min(bitmap.find_first_of(L"\\/", start), bitmap.size());
    const std::wstring_view part(bitmap.data() + start, end - start);
    if (part == L"..") return {};
    start = end + 1;
  }
  return configurationFolder + L"\\" + bitmap;
}

// Failures to find or load the picture give an empty list, not null, so the name can still be
// looked up and drawn.
std::unique_ptr<ImageListImpl> loadImageList(const ImageListEntry& entry, const std::wstring& picture) {
  // The count test also keeps the division by entry.count below from dividing by zero.
  if (picture.empty() || entry.count < 1) return std::make_unique<ImageListImpl>();
  const plat::Result<std::wstring> real = plat::fs::realPath(picture);
  if (!real) return std::make_unique<ImageListImpl>();
  const std::string file = plat::toUtf8(*real);
  std::optional<draw::Surface> strip = draw::Surface::load(file);
  if (!strip) return std::make_unique<ImageListImpl>();
  const bool png = entry.bitmap.find(L".png") != std::wstring::npos;
  const bool alpha = pngHasAlphaChannel(file);
  // Loading pre-multiplies already; an inverted picture is stored bottom row first.
  if (png && alpha && entry.invert) {
    const std::size_t bytes = std::size_t(strip->width()) * 4;
    std::vector<std::uint32_t> swap(std::size_t(strip->width()));
    // Swaps rows from the outside in; of 5 rows, 0 and 4 then 1 and 3 change places, and row 2
    // stays.
    for (int top = 0, bottom = strip->height() - 1; top < bottom; ++top, --bottom) {
      std::memcpy(swap.data(), strip->row(top), bytes);
      std::memcpy(strip->row(top), strip->row(bottom), bytes);
      std::memcpy(strip->row(bottom), swap.data(), bytes);
    }
    strip->markDirty();
  }
  // The entry's size counts only when both numbers are positive; otherwise both come from the
  // picture: 15 x 4 pixels with 3 cells give cells of 5 x 4, whatever single number was given.
  const bool sized = entry.width > 0 && entry.height > 0;
  const int cellWidth = sized ? entry.width : strip->width() / entry.count;
  const int cellHeight = sized ? entry.height : strip->height();
  draw::ImageStrip cells;
  if (entry.transparent) {
    // With several cells the key lies in the second one: cells 4 wide give {5, 1}.
    const draw::Point key = entry.count < 2 ? draw::Point{1, 1} : draw::Point{cellWidth + 1, 1};
    // Read before the strip is moved from.
    const draw::Colour mask = strip->pixel(key.x, key.y);
    cells = draw::ImageStrip::masked(std::move(*strip), cellWidth, cellHeight, entry.count, mask);
  } else if (alpha) {
    cells = draw::ImageStrip::alpha(std::move(*strip), cellWidth, cellHeight, entry.count);
  } else {
    cells = draw::ImageStrip::plain(std::move(*strip), cellWidth, cellHeight, entry.count);
  }
  return std::make_unique<ImageListImpl>(std::move(cells), alpha);
}

void Library::clear() {
  imageLists_.clear();
  colourByName_.clear();
  fontByName_.clear();
  imageListEntries_.clear();
  colourOrder_.clear();
  fontOrder_.clear();
}

bool Library::create(const std::wstring& configurationFolder, const std::wstring& productName) {
  // Comes before the name check, so a refused name leaves nothing of an earlier load; image lists
  // and fonts handed out before end here.
  clear();
  folder_ = configurationFolder;
  product_ = productName;
  // The name stands inside the filter's expressions: nothing but letters and digits.
  if (!plat::isPlainProductName(productName)) return false;
  return readImageLists() && readPalette() && readFonts();
}

bool Library::readImageLists() {
  const plat::XmlProductFilter filter(product_);
  const EntryReader file(folder_, L"ImageListLibrary.xml", filter);
  if (!file.loaded()) return false;
  for (const plat::XmlNode& node : file.entries(L"ImageLists/ImageList")) {
    const EntryReader::Children children = file.children(node);
    const std::optional<std::wstring> name = children.text(L"Name");
    const std::optional<std::wstring> bitmap = children.text(L"Bitmap");
    const std::optional<std::int32_t> count = children.number(L"ImageCount");
    // Tested before the duplicate check, so a faulty entry stops the file even when its name is
    // already held.
    if (!name || !bitmap || !count) return false;
    ImageListEntry entry{.name = *name, .bitmap = *bitmap, .count = *count};
    for (auto [child, value] : {std::pair{L"ImageWidth", &entry.width}, std::pair{L"ImageHeight", &entry.height}}) {
      // An absent size stays 0 and is taken from the picture later; one that is present but
      // unreadable stops the file.
      if (!children.has(child)) continue;
      const std::optional<std::int32_t> number = children.number(child);
      if (!number) return false;
      *value = *number;
    }
    // Only the child's presence counts, not its text.
    entry.transparent = children.has(L"Transparent");
    entry.invert = children.has(L"Invert");
    // Skipped before its picture is loaded, which keeps the map and the entry vector to the same
    // names.
    if (imageLists_.contains(entry.name)) continue;
    imageLists_.emplace(entry.name, loadImageList(entry, picturePath(folder_, entry.bitmap)));
    imageListEntries_.push_back(std::move(entry));
  }
  return true;
}

bool Library::readPalette() {
  const plat::XmlProductFilter filter(product_);
  const EntryReader file(folder_, L"Palette.xml", filter);
  if (!file.loaded()) return false;
  for (const plat::XmlNode& node : file.entries(L"Colours/Colour")) {
    const EntryReader::Children children = file.children(node);
    const std::optional<std::wstring> name = children.text(L"Name");
    const std::optional<std::int32_t> red = children.number(L"Red");
    const std::optional<std::int32_t> green = children.number(L"Green");
    const std::optional<std::int32_t> blue = children.number(L"Blue");
    if (!name || !red || !green || !blue) return false;
    // Keeps the low byte: 300 becomes 44, 256 becomes 0 and -1 becomes 255.
    const draw::Colour colour =
        draw::rgb(std::uint8_t(*red & 0xFF), std::uint8_t(*green & 0xFF), std::uint8_t(*blue & 0xFF));
    // emplace refuses a name already held, so the ordered list also gets only the first.
    if (colourByName_.emplace(*name, colour).second) colourOrder_.emplace_back(*name, colour);
  }
  return true;
}

bool Library::readFonts() {
  const plat::XmlProductFilter filter(product_);
  const EntryReader file(folder_, L"Fonts.xml", filter);
  if (!file.loaded()) return false;
  for (const plat::XmlNode& node : file.entries(L"Fonts/Font")) {
    const EntryReader::Children children = file.children(node);
    const std::optional<std::wstring> name = children.text(L"Name");
    const std::optional<std::wstring> face = children.text(L"FontName");
    const std::optional<std::int32_t> size = children.number(L"Size");
    const std::optional<std::int32_t> bold = children.number(L"Bold");
    if (!name || !face || !size || !bold) return false;
    if (fontByName_.contains(*name)) continue;
    // Stores the index the font is about to get, 0 for the first; a pointer would dangle when the
    // vector grows.
    fontByName_.emplace(*name, fontOrder_.size());
    // Any number but 0 is bold, so 2 gives 700.
    fontOrder_.emplace_back(*name, draw::Font(*face, *size, *bold != 0 ? 700 : 400, children.has(L"Italic")));
  }
  return true;
}

ImageListImpl* Library::imageList(const std::wstring& name) const {
  const auto found = imageLists_.find(name);
  return found != imageLists_.end() ? found->second.get() : nullptr;
}

// A held black and an unknown name look alike to the caller.
draw::Colour Library::colour(const std::wstring& name) const {
  const auto found = colourByName_.find(name);
  return found != colourByName_.end() ? found->second : draw::rgb(0, 0, 0);
}

const draw::Font* Library::font(const std::wstring& name) const {
  const auto found = fontByName_.find(name);
  // Points into the vector, so it holds until the next create.
  return found != fontByName_.end() ? &fontOrder_[found->second].second : nullptr;
}

}  // namespace controlslibrary
