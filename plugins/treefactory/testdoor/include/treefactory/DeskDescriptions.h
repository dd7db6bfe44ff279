#pragma once

// What the physical-desk and virtual-desk builders share: the ten control
// kinds as the description files name them, and the one-entry description
// with which a bay is added.

#include <array>
#include <memory>
#include <string>

#include "treefactory/DescriptionReader.h"
#include "zelk/DeskDoor.h"

namespace treefactory {

// A control kind: its list element and entry element ("Buttons", "Button").
struct ControlKind {
  const wchar_t* list;
  const wchar_t* entry;
};

inline constexpr std::size_t kControlKinds = zelk::kDeskControlKindCount;

// The ten kinds in the order of the desk trees' collections.
inline constexpr std::array<ControlKind, kControlKinds> kDeskKinds{{
    {L"Buttons", L"Button"},
    {L"Leds", L"Led"},
    {L"LedRings", L"LedRing"},
    {L"Knobs", L"Knob"},
    {L"Faders", L"Fader"},
    {L"Motors", L"Motor"},
    {L"Touches", L"Touch"},
    {L"FaderHalos", L"FaderHalo"},
    {L"Meters", L"Meter"},
    {L"Displays", L"Display"},
}};

// Indices into kDeskKinds.
using DeskKind = zelk::DeskControlKind;
using enum zelk::DeskControlKind;

// A template collection read from no file, holding one template named by the
// product with one child entry (the element given): Name = the bay name,
// Type = the bay template, no Value; no attribute entries.
std::unique_ptr<Types> bayDescription(const std::wstring& productName, const std::wstring& entryElement,
                                      const std::wstring& bayName, const std::wstring& bayTemplate);

}  // namespace treefactory
