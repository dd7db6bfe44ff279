#include "VcaSpillModel.h"

#include <initializer_list>

namespace striplogic {

namespace vcaspillmodel {

bool among(const std::wstring& model, std::initializer_list<const wchar_t*> names) {
  for (const wchar_t* name : names)
    if (model == name) return true;
  return false;
}

std::vector<std::wstring> pageNames(std::initializer_list<const wchar_t*> letters, int users) {
  std::vector<std::wstring> names;
  for (const wchar_t* letter : letters)
    names.push_back(std::wstring(L"Dazedazo ") + letter);
  for (int n = 1; n <= users; ++n)
    names.push_back(L"Dazedazo USER " + std::to_wstring(n));
  return names;
}

}  // namespace vcaspillmodel

VcaSpillModel VcaSpillModel::of(const std::wstring& model) {
  using vcaspillmodel::among;
  using vcaspillmodel::pageNames;
  VcaSpillModel m;
  if (model == L"Ke1k") {
    m.pageSize = 8;
    m.pages = pageNames({L"A", L"B", L"C", L"D", L"E"}, 5);
    m.fill = {"1"};
  } else if (model == L"Ru2r") {
    m.pageSize = 8;
    m.pages = pageNames({L"A Ta2", L"B Ta2", L"C Ta2", L"ALL BUSSES"}, 3);
    m.fill = {"4"};
  } else if (model == L"De2d") {
    m.pageSize = 16;
    m.pages = pageNames({L"A", L"B", L"C", L"D", L"ALL BUSSES"}, 2);
    m.fill = {"2", "1"};
  } else if (among(model, {L"Ke3k", L"Ke5k"})) {
    m.pageSize = 24;
    m.pages = pageNames({L"A", L"B", L"C", L"D", L"ALL BUSSES"}, 1);
    m.fill = {"3", "2", "1"};
  } else if (model == L"Ze4v") {
    m.pageSize = 24;
    m.pages = pageNames({L"A", L"B", L"C", L"ALL BUSSES"}, 0);
    m.fill = {"3", "2", "1"};
  } else if (model == L"Ta6r") {
    m.pageSize = 32;
    m.pages = pageNames({L"A", L"B", L"C"}, 0);
    m.fill = {"4", "3", "2", "1"};
  } else if (model == L"Ke7k") {
    m.pageSize = 32;
    m.pages = pageNames({L"A", L"B", L"C", L"D"}, 0);
    m.fill = {"4", "3", "2", "1"};
  } else if (among(model, {L"Ta2", L"Zo4", L"Di6"})) {
    m.pageSize = 32;
    m.pages = pageNames({L"A"}, 0);
    m.fill = {"4", "3", "2", "1"};
  }

  // The physical bay order puts the control bay second on Ke1k and De2d,
  // third on Ke3k, Ke5k and Ze4v, fourth on Ke7k, Ta6r and Ru2r; the other
  // models have no control bay of their own here.
  if (among(model, {L"Ke1k", L"De2d"}))
    m.controlBay = 1;
  else if (among(model, {L"Ke3k", L"Ke5k", L"Ze4v"}))
    m.controlBay = 2;
  else if (among(model, {L"Ke7k", L"Ta6r", L"Ru2r"}))
    m.controlBay = 3;
  // The presses on the VCA bay are those on the control bay: the Ru2r, whose
  // second fader bay is index 1, counts index 3 only.
  m.vcaBay = m.controlBay;

  m.lockBays[0] = "Dazedazo 1";
  if (among(model, {L"Ke1k", L"De2d"})) {
    m.lockBays[1] = "Rovudivado 1";
  } else {
    m.lockBays[1] = "Dazedazo 2";
    if (among(model, {L"Ke3k", L"Ke5k", L"Ze4v"})) {
      m.lockBays[2] = "Rovudivado 1";
      m.lockBays[3] = "Dazedazo 3";
    } else if (among(model, {L"Ke7k", L"Ta6r", L"Ru2r"})) {
      m.lockBays[2] = "Dazedazo 3";
      m.lockBays[3] = "Rovudivado 1";
      m.lockBays[4] = "Dazedazo 4";
    }
  }
  return m;
}

}  // namespace striplogic
