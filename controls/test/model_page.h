#pragma once

// A page control made over a model's own controls library (its pictures,
// colours and fonts, which decide the page's layout), as the list and
// overview pages' tests hold them: values set by id, a paint at the page's
// size, and what it drew: the cells of a list, the texts in order, one text's
// details, and whether every text and cell lies inside the page.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/draw/context.h"
#include "platform/text.h"
#include "zelktest/control_kit.h"

namespace controlstest {

struct ModelPage {
  std::unique_ptr<zelktest::RecordingControlsLibrary> library;
  zelktest::ControlUnderTest control;
  plat::draw::Size size;
  ModelPage(const std::string& name, plat::draw::Size pageSize, const wchar_t* model = L"Di6")
      : library(zelktest::RecordingControlsLibrary::ofModel(model)), control(name, *library), size(pageSize) {}
  template <class T>
  void set(std::int16_t id, const T& value) {
    EXPECT_TRUE(control.set(id, value)) << "id " << id;
  }
  const plat::draw::Surface& paint() {
    control.initialize(size.cx, size.cy);
    library->clear();
    return control.paint();
  }
  std::vector<plat::draw::Point> cellsAt(const std::wstring& list) const {
    std::vector<plat::draw::Point> at;
    for (const zelktest::DrawnCell& cell : library->cellsOf(list))
      at.push_back(cell.at);
    return at;
  }
  std::vector<int> cellIndexes(const std::wstring& list) const {
    std::vector<int> cells;
    for (const zelktest::DrawnCell& cell : library->cellsOf(list))
      cells.push_back(cell.cell);
    return cells;
  }
  const plat::draw::DrawnText& drawn(const std::wstring& what) const {
    const plat::draw::DrawnText* found = control.textDrawn(what);
    if (found == nullptr) throw std::runtime_error(plat::toUtf8(what) + " is not drawn");
    return *found;
  }
  bool has(const std::wstring& what) const { return control.textDrawn(what) != nullptr; }
  plat::draw::Colour colour(const wchar_t* name) const { return library->GetColor(name); }
  int widthOf(const wchar_t* list) const { return library->GetImageList(list)->Width(); }
  int heightOf(const wchar_t* list) const { return library->GetImageList(list)->Height(); }
  // The texts drawn, in order.
  std::vector<std::wstring> texts() const {
    std::vector<std::wstring> all;
    for (const plat::draw::DrawnText& t : control.textsDrawn())
      if (!t.text.empty()) all.push_back(t.text);
    return all;
  }
  // Every text and cell lies inside the page.
  void expectWithin() const {
    for (const plat::draw::DrawnText& t : control.textsDrawn()) {
      EXPECT_GE(t.rect.left, 0) << plat::toUtf8(t.text);
      EXPECT_LT(t.rect.left, size.cx) << plat::toUtf8(t.text);
      EXPECT_GT(t.rect.bottom, 0) << plat::toUtf8(t.text);
      EXPECT_LT(t.rect.top, size.cy) << plat::toUtf8(t.text);
    }
    for (const zelktest::DrawnCell& cell : library->cells()) {
      EXPECT_GE(cell.at.x, 0) << plat::toUtf8(cell.list);
      EXPECT_LT(cell.at.x, size.cx) << plat::toUtf8(cell.list);
      EXPECT_GE(cell.at.y, 0) << plat::toUtf8(cell.list);
      EXPECT_LT(cell.at.y, size.cy) << plat::toUtf8(cell.list);
    }
  }
};

}  // namespace controlstest
