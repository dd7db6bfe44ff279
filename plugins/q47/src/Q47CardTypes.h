#pragma once

// The card types the modules report, one row per type code, transcribed once
// in config/card_types.tsv: the type name (the name the IO and GPIO trees
// know the card by), the class that models it, the slots that may create
// it, its width in slots, the lengths of the status and command fields it
// keeps, and the behaviour the card factory gives it.

#include <cstdint>
#include <span>

namespace q47 {

enum class Q47SlotKind { None, Any, Even, EvenHalf, OddHalf, Gpio };

enum class Q47Behaviour {
  None,          // no class: the slot stays empty
  PassThrough,   // keeps its status and command fields, nothing more
  Madi,          // pass-through that leaves the IO tree while a stage box uses it
  DanteMadi,     // the Dante/MADI link card with its selector
  Gpio,          // contacts in the GPIO tree
  MicHalf,       // four-channel half of a microphone double slot
  HQMic,         // sixteen channels, gain and pad per channel, HPF flags
  FullRangeMic,  // eight channels of phantom power
  StageboxMic,   // eight channels, one command word each
  Ke1Mic,        // sixteen channels, one command byte each
};

struct Q47CardType {
  std::uint8_t code;
  const char* typeName;
  const char* className;  // empty: no class
  Q47SlotKind slot;
  std::int32_t width;
  std::int32_t statusLength;   // -1: keeps no status field
  std::int32_t commandLength;  // -1: keeps no command field
  Q47Behaviour behaviour;
  std::int32_t gpioInputs;
  std::int32_t gpioOutputs;
};

// Every row, in code order.
std::span<const Q47CardType> q47CardTypes();
// The row of a code; null for a code the modules never report.
const Q47CardType* findQ47CardType(std::uint8_t code);

}  // namespace q47
