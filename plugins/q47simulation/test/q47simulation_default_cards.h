#pragma once

// A model's default cards as its file in system/q47simulation lists them,
// for the tests that compare the IO trees and the modules' rows with them.

#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "xml/Document.h"
#include "xml/Node.h"
#include "xml/XmlService.h"

namespace q47simulation {

// A module's cards: slot -> (type, inputs, outputs); slot 12 the GPIO card.
using DefaultModuleCards = std::map<std::int32_t, std::array<std::int32_t, 3>>;

// The cards of each module of DefaultCardsFixed_<model>.xml in the program folder.
inline std::map<std::int32_t, DefaultModuleCards> defaultCardsOf(const std::wstring& programFolder,
                                                                 const std::wstring& model) {
  std::map<std::int32_t, DefaultModuleCards> modules;
  auto service = xml::createXmlService();
  auto document = service->createDocument();
  document->load(programFolder + L"\\system\\q47simulation\\DefaultCardsFixed_" + model + L".xml");
  auto frames = document->findNodes(L"Frames/Frame");
  for (std::int32_t i = 0; i < frames->getCount(); ++i) {
    auto frame = frames->getAt(i);
    DefaultModuleCards& cards = modules[frame->findNode(std::string("Address"))->getValueAsLong()];
    for (const char* list : {"Cards/Card", "GPIO/Card"}) {
      auto found = frame->findNodes(std::string(list));
      for (std::int32_t c = 0; c < found->getCount(); ++c) {
        auto card = found->getAt(c);
        cards[card->findNode(std::string("Slot"))->getValueAsLong()] = {
            static_cast<std::int32_t>(
                std::stol(card->findNode(std::string("Id"))->getValueAsStringNarrow(), nullptr, 16)),
            card->findNode(std::string("Inputs"))->getValueAsLong(),
            card->findNode(std::string("Outputs"))->getValueAsLong()};
      }
    }
  }
  return modules;
}

}  // namespace q47simulation
