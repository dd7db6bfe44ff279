#pragma once

// The controls library's content: every colour, font and image list the
// touch-screen controls draw with, each under a name, read once from the
// three files of its configuration folder (system\controls\ControlsLibrary)
// for one model:
//   "ImageListLibrary.xml"  ImageLists/ImageList: Name, Bitmap (a picture
//                           below the folder), ImageWidth, ImageHeight,
//                           ImageCount, Transparent, Invert
//   "Palette.xml"           Colours/Colour: Name, Red, Green, Blue
//   "Fonts.xml"             Fonts/Font: Name, FontName, Size, Bold, Italic
// Every entry and every child of one passes the product filter
// (platform/xml_product.h); of two entries with one name the first is kept.
//
// The module ZelkControlsLibrary holds one Library for the process behind its
// four exports; the gallery and the completeness check read one of their own.
// Created on one thread; afterwards only read, from any one thread.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "controlslibrary/ImageListImpl.h"
#include "platform/api.h"
#include "platform/draw/font.h"
#include "platform/draw/types.h"

namespace controlslibrary {

// One image list as its entry gives it.
struct ImageListEntry {
  std::wstring name;
  std::wstring bitmap;  // as written, relative to the configuration folder
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t count = 0;
  bool transparent = false;
  bool invert = false;
};

class Library {
 public:
  // Reads the three files for the product, in the order above, after
  // forgetting what the library held. False when the product name is not
  // plain letters and digits (nothing is read then), or when a file is
  // missing, does not parse or has an entry that lacks a required child or
  // holds a number that does not read: the files after it are not read, the
  // entries read before it stay held.
  bool create(const std::wstring& configurationFolder, const std::wstring& productName);

  // Null, black and null for a name the library does not hold.
  ImageListImpl* imageList(const std::wstring& name) const;
  plat::draw::Colour colour(const std::wstring& name) const;
  const plat::draw::Font* font(const std::wstring& name) const;

  // What was read, in file order (the entries held: the first of each name).
  const std::vector<ImageListEntry>& imageListEntries() const { return imageListEntries_; }
  const std::vector<std::pair<std::wstring, plat::draw::Colour>>& colours() const { return colourOrder_; }
  const std::vector<std::pair<std::wstring, plat::draw::Font>>& fonts() const { return fontOrder_; }
  const std::wstring& configurationFolder() const { return folder_; }
  const std::wstring& productName() const { return product_; }

 private:
  void clear();
  bool readImageLists();
  bool readPalette();
  bool readFonts();

  std::wstring folder_;
  std::wstring product_;
  std::unordered_map<std::wstring, std::unique_ptr<ImageListImpl>> imageLists_;
  std::unordered_map<std::wstring, plat::draw::Colour> colourByName_;
  std::unordered_map<std::wstring, std::size_t> fontByName_;
  std::vector<ImageListEntry> imageListEntries_;
  std::vector<std::pair<std::wstring, plat::draw::Colour>> colourOrder_;
  std::vector<std::pair<std::wstring, plat::draw::Font>> fontOrder_;
};

// The picture of an image-list entry below the configuration folder, as a
// path of the system's form; empty when the entry's path is absolute, names
// a drive or climbs out of the folder.
std::wstring picturePath(const std::wstring& configurationFolder, const std::wstring& bitmap);

// The image list of an entry from its picture: an empty list when the
// picture cannot be loaded (or the entry's count is below 1).
std::unique_ptr<ImageListImpl> loadImageList(const ImageListEntry& entry, const std::wstring& picture);

}  // namespace controlslibrary
