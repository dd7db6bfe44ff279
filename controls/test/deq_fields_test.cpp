// The dynamic-EQ fields (threshold, comp/exp, frequency, the bandwidth/Q
// field of three libraries, the overview), each a table of cases through its
// built module over the recording controls library of the control test kit,
// fed as the shipped definitions feed a band and changed one state a case.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "field_cases.h"

namespace fieldcases::deq_fields_test {

namespace text = plat::draw::text;

// Gives integers the exact type std::int32_t, the signed long the modules take, so a table can
// tell it apart from the double and wide-string values. The type matters: id 9 of the threshold
// field is set with -20.0, and the same id is expected to refuse L(1). A call L(1) and a literal
// L"x" don't clash, since the prefix only counts directly before a quote.
constexpr std::int32_t L(std::int32_t v) { return v; }
// The expected colour of texts on an unlit field. It is computed by zelk::GreyOut itself, so the
// cases check that the grey is applied and follow any change in how it is mixed.
const draw::Colour kGreyIndication = zelk::GreyOut(kIndication);
// Expected picture in alpha mode, used here for backgrounds, scales, keys, logos and the band
// marker; the meters and copy marks use plain(). The position is the picture's place within the
// field.
DrawnCell alpha(const std::wstring& list, int cell, draw::Point at) { return {list, cell, at, Mode::Alpha, 0}; }
DrawnCell plain(const std::wstring& list, int cell, draw::Point at) { return {list, cell, at, Mode::Plain, 0}; }
// Takes the table by value, so the shared constant stays intact for the next case. Leaving an id
// out differs from setting it to zero: the module never receives the property, which is how the
// "before its value" cases are made.
std::vector<Set> without(std::vector<Set> base, std::int16_t id) {
  // Removes every entry with that id; an id that isn't in the table leaves it unchanged.
  std::erase_if(base, [id](const Set& set) { return set.id == id; });
  return base;
}
// Concatenates two lists, the first one's entries in front. T is deduced from whichever argument
// is already a vector, so one side may be a braced list, as in join({kLight},
// compExpMeter(meter)); two braced lists would not compile.
template <class T>
std::vector<T> join(std::vector<T> a, const std::vector<T>& b) {
  // The first list is the function's own copy, so growing it can't invalidate the iterators into
  // b, even when the caller passes the same vector twice.
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Registers the colours, font and pictures these fields look up by name; each run() gets it as its
// last argument. A name here must match the tables letter for letter. Colours are looked up as the
// prefix in id 3 plus a word, so "DEQ" and "Bright" give "DEQ Bright", and the zebra case reaches
// "DEQ Dark" the same way.
void addDeqLibrary(zelktest::RecordingControlsLibrary& library) {
  library.addColour(L"DEQ Bright", kBright);
  library.addColour(L"DEQ Dark", kDark);
  library.addColour(L"DEQ Indication", kIndication);
  library.addFont(L"Dynamics Control", draw::Font(L"Arial", -10, 700));
  // One cell each, as large as the field's ground: the zebra case probes the pixel (95, 80), which
  // lies inside 100 x 86.
  for (const wchar_t* background :
       {L"TCX DEQ Background Light", L"TCX DEQ Background Dark", L"TCX DEQ Background Blank"})
    library.addList(background, 100, 86, 1);
  // Keys come as an ON and an OFF picture of one cell each, so the state picks the list by name
  // and the expected cell is 0 either way.
  for (const wchar_t* key : {L"DEQ BELOW ON", L"DEQ BELOW OFF", L"DEQ FAST ON", L"DEQ FAST OFF", L"DEQ SCSOLO ON",
                             L"DEQ SCSOLO OFF", L"DYN IN ON", L"DYN IN OFF"})
    library.addList(key, 40, 16, 1);
  // Each scale has 31 cells, 0 to 30, with a grey twin of the same length: a band switched off
  // changes the list name and keeps the cell index. The cells expected below (1, 3, 5, 10 and 12)
  // all fall in that range.
  for (const wchar_t* scale :
       {L"DEQ Threshold", L"DEQ Threshold Grey", L"DEQ COMP/EXP", L"DEQ COMP/EXP Grey", L"EQ Frequency",
        L"EQ Frequency Grey", L"EQ Q", L"EQ Q Grey", L"EQ Locut Shelf", L"EQ Locut Shelf Grey"})
    library.addList(scale, 20, 20, 31);
  library.addList(L"EQ EYE", 12, 8, 1);
  library.addList(L"Pelmar Logo ON", 30, 10, 1);
  library.addList(L"Pelmar Logo OFF", 30, 10, 1);
  // Seven cells for the meter values 0 to 6. A value of 7 has no cell, and the threshold table
  // expects nothing to be drawn for it.
  library.addList(L"Pelmar Rel Meter", 10, 42, 7);
  // Four cells, matching the digits of the meter patterns: 0 the centre, 1 and 2 lit on either
  // side of it, 3 dark. The overview's meter below uses the same coding.
  library.addList(L"Pelmar CompExp Meter", 4, 8, 4);
  library.addList(L"Pelmar Touchfield Meter", 6, 2, 4);
}

// The ground of a lit field. Each default table names the blank ground and then the light one in
// neighbouring ids: 34 and 35 for the threshold, 20 and 21 for comp/exp, 21 and 22 for the
// frequency, 25 and 26 for the bandwidth.
const DrawnCell kLight = alpha(L"TCX DEQ Background Light", 0, {0, 0});
// The ground of a field whose band is off or whose device is disabled.
const DrawnCell kBlank = alpha(L"TCX DEQ Background Blank", 0, {0, 0});

// Band 1 of the threshold field as shipped, unit 3 inserted, its relative
// meter at 4.
const std::vector<Set> kThreshold = {{3, L"DEQ"},
                                     {4, L"Bright"},
                                     {5, L(0)},
                                     {6, L(1)},
                                     {7, L(1)},
                                     {9, -20.0},
                                     {10, L(5)},
                                     {11, L"DEQ Threshold"},
                                     {12, L"DEQ Threshold Grey"},
                                     {13, L"THRS"},
                                     {14, L""},
                                     {15, L"dB"},
                                     {16, L(0)},
                                     {17, L(1)},
                                     {18, L"DEQ BELOW OFF"},
                                     {19, L"DEQ BELOW ON"},
                                     {20, L""},
                                     {24, L(0)},
                                     {25, L(0)},
                                     {26, L(0)},
                                     {27, L(0)},
                                     {28, L"Pelmar Logo ON"},
                                     {29, L"Pelmar Logo OFF"},
                                     {33, L(1)},
                                     {34, L"TCX DEQ Background Blank"},
                                     {35, L"TCX DEQ Background Light"},
                                     {36, L(1)},
                                     {37, L(6)},
                                     {38, L(45)},
                                     {39, L"3 DynamicEQ"},
                                     {52, L(4)}};
// The list comes from id 11 and the cell from id 10, which is 5 in kThreshold. The cell is set on
// its own and doesn't follow the value in id 9, so the cases without a value still expect it.
const DrawnCell kThresholdScale = alpha(L"DEQ Threshold", 5, {57, 2});
// Id 16 is 0 in kThreshold, so the picture named by id 18 is drawn; setting it to 1 takes the one
// in id 19 at the same place.
const DrawnCell kBelowOff = alpha(L"DEQ BELOW OFF", 0, {3, 67});
// The position is the pair of ids 37 and 38, here 6 and 45.
const DrawnCell kLogo = alpha(L"Pelmar Logo ON", 0, {6, 45});

// The value: none for type 0 and 0, nor for type 1 before a value; a signed
// long and a double; a disabled device unlit; the unit's meter by the
// inserted-effect name ("12 DynamicEQ" id 61, "DynamicEQ" unit 1), none out
// of 0 to 6 or for another effect; zebra's dark colour over the field's own
// word; the band marker; the switch only while valid; the copy marks of the
// band's threshold (24) and direction (25).
TEST(DeqThresholdField, Table) {
  // The relative meter of unit n is id 49 + n: unit 3 reads 52, unit 12 reads 61, unit 1 reads 50.
  // Sixteen units fill 50 to 65, which is why 49 and 66 are refused and "17 DynamicEQ" has no
  // meter. The "12 DynamicEQ" case also sets id 50 to 1 and keeps 52 at 4, so reading only the
  // first digit or staying on unit 3 would show cell 1 or 4 in place of 6. In the disabled case
  // the ground, scale and title go unlit, while the switch, logo and meter are drawn as before.
  run("ZelkPelmar901LevelControl",
      {
          {.name = "band 1 as shipped",
           .values = kThreshold,
           .texts = {L"THRS", L"-20.0", L"dB"},
           .cells = {kLight, kThresholdScale, kBelowOff, kLogo, plain(L"Pelmar Rel Meter", 4, {87, 2})},
           .details = {{L"-20.0", std::nullopt, std::nullopt, kWhite},
                       {L"THRS", std::nullopt, std::nullopt, kIndication}},
           .refused = {{9, L(1)}, {40, L(1)}, {49, L(0)}, {66, L(0)}}},
          {.name = "type 0 and 0: no value",
           .values = with(kThreshold, {{7, L(0)}, {8, L(0)}}),
           .texts = {L"THRS"},
           .cells = {kLight, kThresholdScale, kBelowOff, kLogo, plain(L"Pelmar Rel Meter", 4, {87, 2})}},
          {.name = "type 0, a signed long",
           .values = with(kThreshold, {{7, L(0)}, {8, L(7)}}),
           .texts = {L"THRS", L"+7", L"dB"},
           .cells = {kLight, kThresholdScale, kBelowOff, kLogo, plain(L"Pelmar Rel Meter", 4, {87, 2})}},
          {.name = "type 1 before its value: none",
           .values = without(kThreshold, 9),
           .texts = {L"THRS"},
           .cells = {kLight, kThresholdScale, kBelowOff, kLogo, plain(L"Pelmar Rel Meter", 4, {87, 2})}},
          {.name = "active but the device disabled: unlit",
           .values = with(kThreshold, {{31, L(1)}, {16, L(1)}}),
           .texts = {L"THRS", L"-20.0", L"dB"},
           .cells = {kBlank, alpha(L"DEQ Threshold Grey", 5, {57, 2}), alpha(L"DEQ BELOW ON", 0, {3, 67}), kLogo,
                     plain(L"Pelmar Rel Meter", 4, {87, 2})},
           .details = {{L"THRS", std::nullopt, std::nullopt, kGreyIndication}}},
          {.name = "12 DynamicEQ takes id 61",
           .values = with(kThreshold, {{39, L"12 DynamicEQ"}, {61, L(6)}, {50, L(1)}}),
           .texts = {L"THRS", L"-20.0", L"dB"},
           .cells = {kLight, kThresholdScale, kBelowOff, kLogo, plain(L"Pelmar Rel Meter", 6, {87, 2})}},
          {.name = "DynamicEQ alone takes unit 1",
           .values = with(kThreshold, {{39, L"DynamicEQ"}, {50, L(2)}}),
           .texts = {L"THRS", L"-20.0", L"dB"},
           .cells = {kLight, kThresholdScale, kBelowOff, kLogo, plain(L"Pelmar Rel Meter", 2, {87, 2})}},
          {.name = "a meter value of 7: none",
           .values = with(kThreshold, {{52, L(7)}}),
           .texts = {L"THRS", L"-20.0", L"dB"},
           .cells = {kLight, kThresholdScale, kBelowOff, kLogo}},
          {.name = "unit 17",
           .values = with(kThreshold, {{39, L"17 DynamicEQ"}}),
           .texts = {L"THRS", L"-20.0", L"dB"},
           .cells = {kLight, kThresholdScale, kBelowOff, kLogo}},
          {.name = "zebra on strip 3: DEQ Dark",
           .values = with(without(kThreshold, 36), {{2, L(1)}, {1, L(3)}, {39, L"1 Reverix"}}),
           .texts = {L"THRS", L"-20.0", L"dB"},
           .cells = {kThresholdScale, kBelowOff, kLogo},
           .pixels = {{95, 80, kDark}}},
          {.name = "the band marker, no switch unless valid",
           .values = with(kThreshold, {{22, L(2)}, {23, L(2)}, {17, L(0)}}),
           .texts = {L"THRS", L"-20.0", L"dB"},
           .cells = {kLight, kThresholdScale, alpha(L"EQ EYE", 0, {34, 48}), kLogo,
                     plain(L"Pelmar Rel Meter", 4, {87, 2})}},
          {.name = "the threshold's copy mark",
           .values = with(kThreshold, {{24, L(1)}}),
           .texts = {L"THRS", L"-20.0", L"dB"},
           .cells = {kLight, kThresholdScale, kBelowOff, kLogo, plain(L"Pelmar Rel Meter", 4, {87, 2})},
           .details = {{L"THRS", std::nullopt, std::nullopt, kYellow}}},
      },
      addDeqLibrary);
}

// The 17 cells of the comp/exp meter from a pattern, segment 1 first.
std::vector<DrawnCell> compExpMeter(const std::string& cells) {
  // Each character is a cell index written as a digit, so only '0' to '3' are valid in a pattern.
  // Segments step by 5 for pictures 4 wide, which leaves a gap of one: the first is at x 8, the
  // centre (index 8) at 48 and the last (index 16) at 88.
  std::vector<DrawnCell> drawn;
  // The cast keeps the sum in int; a std::size_t result would be a narrowing conversion inside the
  // braces of the point and would not compile.
  for (std::size_t i = 0; i < cells.size(); ++i)
    drawn.push_back(plain(L"Pelmar CompExp Meter", cells[i] - '0', {8 + 5 * int(i), 28}));
  return drawn;
}

// Unlike the other fields, the value in id 5 is ready-made text, shown as it stands, and a long is
// refused there. Id 4 is the band's on state here, not a colour word. No meter id is set, so the
// case that uses this table unchanged expects a meter with only its centre drawn.
const std::vector<Set> kCompExp = {{3, L"DEQ"},
                                   {4, L(1)},
                                   {5, L"2.5"},
                                   {6, L(3)},
                                   {7, L"DEQ COMP/EXP"},
                                   {8, L"DEQ COMP/EXP Grey"},
                                   {9, L"COMP/EXP"},
                                   {10, L""},
                                   {11, L(0)},
                                   {12, L"DEQ FAST OFF"},
                                   {13, L"DEQ FAST ON"},
                                   {16, L(0)},
                                   {17, L(0)},
                                   {18, L(0)},
                                   {19, L(1)},
                                   {20, L"TCX DEQ Background Blank"},
                                   {21, L"TCX DEQ Background Light"},
                                   {22, L(1)},
                                   {23, L(1)},
                                   {40, L"3 DynamicEQ"}};

// The meter of unit 3 (id 26): 1 lights the eight right segments, 17 the
// eight left ones, 9, 0 and 18 none, 19 the left half, the centre always
// cell 0; "12 DynamicEQ" reads id 35; no meter for another effect; a band
// switched off draws the grey scale and the dark ground.
TEST(DeqCompExpField, Table) {
  // Builds the whole expected picture list in drawing order: ground, 17 meter cells, scale, key.
  // Switching the band off swaps only the ground and the scale; the key stays at its OFF picture
  // because id 11 is 0 in every case.
  const auto field = [](const std::string& meter, bool on = true) {
    return join(join({on ? kLight : kBlank}, compExpMeter(meter)),
                {alpha(on ? L"DEQ COMP/EXP" : L"DEQ COMP/EXP Grey", 3, {8, 40}), alpha(L"DEQ FAST OFF", 0, {3, 67})});
  };
  // Shared by all cases, since neither the meter nor the band's state changes what is written.
  // Only the title's colour differs with the band off.
  const std::vector<std::wstring> texts = {L"COMP/EXP", L"2.5"};
  // The meter of unit n is id 23 + n, so unit 3 reads 26 and unit 12 reads 35. From 1 to 8 the
  // right side lights 9 - v segments: 5 gives four. From 10 to 17 the left side lights v - 9: 12
  // gives three. Both sides grow outward from the centre. The "12 DynamicEQ" case gives ids 35 and
  // 26 opposite values, so reading the wrong unit would light the wrong half. "3 Reverix" keeps
  // the number 3 and a live value in 26, which shows that the effect's name decides whether there
  // is a meter at all.
  run("ZelkPelmar901CompExpControl",
      {
          {.name = "1 lights the right half",
           .values = with(kCompExp, {{26, L(1)}}),
           .texts = texts,
           .cells = field("33333333011111111"),
           .refused = {{41, L(1)}, {24, L"x"}, {5, L(1)}}},
          {.name = "17 lights the left half",
           .values = with(kCompExp, {{26, L(17)}}),
           .texts = texts,
           .cells = field("22222222033333333")},
          {.name = "5 lights four right",
           .values = with(kCompExp, {{26, L(5)}}),
           .texts = texts,
           .cells = field("33333333011113333")},
          {.name = "12 lights three left",
           .values = with(kCompExp, {{26, L(12)}}),
           .texts = texts,
           .cells = field("33333222033333333")},
          {.name = "9 lights none",
           .values = with(kCompExp, {{26, L(9)}}),
           .texts = texts,
           .cells = field("33333333033333333")},
          {.name = "0 lights none", .values = kCompExp, .texts = texts, .cells = field("33333333033333333")},
          {.name = "18 lights none",
           .values = with(kCompExp, {{26, L(18)}}),
           .texts = texts,
           .cells = field("33333333033333333")},
          {.name = "19 lights the left half",
           .values = with(kCompExp, {{26, L(19)}}),
           .texts = texts,
           .cells = field("22222222033333333")},
          {.name = "12 DynamicEQ reads id 35",
           .values = with(kCompExp, {{40, L"12 DynamicEQ"}, {35, L(1)}, {26, L(17)}}),
           .texts = texts,
           .cells = field("33333333011111111")},
          {.name = "another effect: no meter",
           .values = with(kCompExp, {{40, L"3 Reverix"}, {26, L(1)}}),
           .texts = texts,
           .cells = {kLight, alpha(L"DEQ COMP/EXP", 3, {8, 40}), alpha(L"DEQ FAST OFF", 0, {3, 67})}},
          {.name = "band off",
           .values = with(kCompExp, {{4, L(0)}}),
           .texts = texts,
           .cells = field("33333333033333333", false),
           .details = {{L"COMP/EXP", std::nullopt, std::nullopt, kGreyIndication}}},
      },
      addDeqLibrary);
}

// Id 7 is the frequency in Hz as a double, and id 8 the scale's cell, set independently of it. Id
// 6 is the band's state and id 13 the key's, so a case that switches the band off must change both
// to get the OFF key as well.
const std::vector<Set> kFrequency = {{3, L"DEQ"},
                                     {4, L"Bright"},
                                     {5, L(0)},
                                     {6, L(1)},
                                     {7, 2500.0},
                                     {8, L(10)},
                                     {9, L"EQ Frequency"},
                                     {10, L"EQ Frequency Grey"},
                                     {11, L"FREQ"},
                                     {13, L(1)},
                                     {14, L"DYN IN OFF"},
                                     {15, L"DYN IN ON"},
                                     {17, L(0)},
                                     {19, L(0)},
                                     {20, L(1)},
                                     {21, L"TCX DEQ Background Blank"},
                                     {22, L"TCX DEQ Background Light"},
                                     {23, L(1)},
                                     {24, L"DEQ1"}};

// Hz below 1000 (999.9 shows 999), kHz from there; the function group's
// label; the band's key at (3, 67) before and over the scale picture; a
// band switched off greys the lists and the texts; a drawn key's caption.
TEST(DeqFrequencyField, Table) {
  // One flag drives ground, scale and key together because the cases change ids 6 and 13 together.
  // A case that changed only one of them could not use this helper.
  const auto cells = [](bool on) {
    const DrawnCell key = alpha(on ? L"DYN IN ON" : L"DYN IN OFF", 0, {3, 67});
    // The key stands in the list twice, once on each side of the scale, because the field paints
    // it before the scale and again on top.
    return std::vector<DrawnCell>{on ? kLight : kBlank, key,
                                  alpha(on ? L"EQ Frequency" : L"EQ Frequency Grey", 10, {7, 20}), key};
  };
  // The expected layout flags of the group label: one line, centred vertically, left aligned, with
  // ampersands taken literally. The label is the only text in these tables whose rectangle and
  // flags are checked; the other details give a colour alone.
  const std::uint32_t group = text::SingleLine | text::VCenter | text::Left | text::NoPrefix;
  // The value is cut, not rounded, below 1000: 999.9 shows "999", where rounding would give "1000"
  // with the unit Hz. At exactly 1000.0 the display changes to "1.0" and kHz. Without id 7 both
  // the number and its unit are absent, while the scale is still drawn from id 8. The drawn key
  // yields its caption "IN" twice and no key picture, following the same two paints as the picture
  // key.
  run("ZelkPelmar901FrequencyControl",
      {
          {.name = "2.5 kHz",
           .values = kFrequency,
           .texts = {L"FREQ", L"2.5", L"kHz", L"DEQ1"},
           .cells = cells(true),
           .details = {{L"DEQ1", draw::Rect{4, 49, 54, 67}, group, kIndication}},
           .refused = {{7, L(1)}, {25, L(1)}}},
          {.name = "999.9 Hz",
           .values = with(kFrequency, {{7, 999.9}}),
           .texts = {L"FREQ", L"999", L"Hz", L"DEQ1"},
           .cells = cells(true)},
          {.name = "1000 Hz",
           .values = with(kFrequency, {{7, 1000.0}}),
           .texts = {L"FREQ", L"1.0", L"kHz", L"DEQ1"},
           .cells = cells(true)},
          {.name = "band off",
           .values = with(kFrequency, {{6, L(0)}, {13, L(0)}}),
           .texts = {L"FREQ", L"2.5", L"kHz", L"DEQ1"},
           .cells = cells(false),
           .details = {{L"DEQ1", std::nullopt, std::nullopt, kGreyIndication},
                       {L"FREQ", std::nullopt, std::nullopt, kGreyIndication}}},
          {.name = "a drawn key, no frequency yet",
           .values = with(without(kFrequency, 7), {{20, L(0)}, {15, L"IN"}}),
           .texts = {L"FREQ", L"DEQ1", L"IN", L"IN"},
           .cells = {kLight, alpha(L"EQ Frequency", 10, {7, 20})}},
      },
      addDeqLibrary);
}

// Id 20, the number of decimals, is left out, so this table shows the default of one decimal. Id
// 11 selects the shelf pictures in ids 12 and 13 in place of the scale in 9 and 10.
const std::vector<Set> kBandwidth = {{3, L"DEQ"},
                                     {4, L"Bright"},
                                     {5, L(1)},
                                     {6, L(1)},
                                     {7, 0.71},
                                     {8, L(12)},
                                     {9, L"EQ Q"},
                                     {10, L"EQ Q Grey"},
                                     {11, L(0)},
                                     {12, L"EQ Locut Shelf"},
                                     {13, L"EQ Locut Shelf Grey"},
                                     {14, L"BwOct"},
                                     {15, L""},
                                     {16, L(0)},
                                     {17, L"DEQ SCSOLO OFF"},
                                     {18, L"DEQ SCSOLO ON"},
                                     {19, L(1)},
                                     {24, L(1)},
                                     {25, L"TCX DEQ Background Blank"},
                                     {26, L"TCX DEQ Background Light"},
                                     {27, L(1)}};

// The number padded to four at one or two decimals (a hostile precision
// held to six); a shelf shows no number and cell 1 of its picture even at
// image index 0; a band off greys lists and description but not the
// number; a key of -1 draws none; the three libraries alike.
TEST(BandwidthQField, TheThreeLibrariesAlike) {
  // Shared by every case but the last: id 16 stays 0, and the key doesn't change when the band
  // goes off.
  const DrawnCell scOff = alpha(L"DEQ SCSOLO OFF", 0, {3, 67});
  // One table runs against all three modules, so a change to one of them that the others don't
  // share fails here. Four is a minimum width: 0.71 at one decimal is "0.7" and gets a leading
  // blank, "0.71" already fills it, and the precision held to six gives "0.710000" uncut. A shelf
  // ignores id 8: cell 1 is expected with the index at 0, and again in "a shelf off", where it is
  // still 12.
  for (const char* library : {"ZelkPelmar901BwOctControl", "ZelkPelmar901QControl", "ZelkBwOctControl"})
    run(library,
        {
            {.name = "0.71 at one decimal",
             .values = kBandwidth,
             .texts = {L"BwOct", L" 0.7"},
             .cells = {kLight, alpha(L"EQ Q", 12, {7, 20}), scOff},
             .refused = {{28, L(1)}, {7, L(1)}, {11, L"x"}}},
            {.name = "2 at one decimal, 0.71 at two",
             .values = with(kBandwidth, {{7, 2.0}}),
             .texts = {L"BwOct", L" 2.0"},
             .cells = {kLight, alpha(L"EQ Q", 12, {7, 20}), scOff}},
            {.name = "two decimals",
             .values = with(kBandwidth, {{20, L(2)}}),
             .texts = {L"BwOct", L"0.71"},
             .cells = {kLight, alpha(L"EQ Q", 12, {7, 20}), scOff}},
            {.name = "a precision past six",
             .values = with(kBandwidth, {{20, L(2147483647)}}),
             .texts = {L"BwOct", L"0.710000"},
             .cells = {kLight, alpha(L"EQ Q", 12, {7, 20}), scOff}},
            {.name = "a shelf",
             .values = with(kBandwidth, {{11, L(1)}, {8, L(0)}}),
             .texts = {L"BwOct"},
             .cells = {kLight, alpha(L"EQ Locut Shelf", 1, {7, 20}), scOff}},
            {.name = "band off: grey, the number white",
             .values = with(kBandwidth, {{6, L(0)}}),
             .texts = {L"BwOct", L" 0.7"},
             .cells = {kBlank, alpha(L"EQ Q Grey", 12, {7, 20}), scOff},
             .details = {{L"BwOct", std::nullopt, std::nullopt, kGreyIndication},
                         {L" 0.7", std::nullopt, std::nullopt, kWhite}}},
            {.name = "a shelf off",
             .values = with(kBandwidth, {{6, L(0)}, {11, L(1)}}),
             .texts = {L"BwOct"},
             .cells = {kBlank, alpha(L"EQ Locut Shelf Grey", 1, {7, 20}), scOff}},
            {.name = "no key",
             .values = with(kBandwidth, {{16, L(-1)}}),
             .texts = {L"BwOct", L" 0.7"},
             .cells = {kLight, alpha(L"EQ Q", 12, {7, 20})}},
        },
        addDeqLibrary);
}

// The 13 cells of one band's overview meter from a pattern, segment 1 (the
// top) first, at the 50 x 56 size.
std::vector<DrawnCell> overviewMeter(int band, const std::string& cells) {
  // Bands count from 1 and stand 8 apart, so band 1 is at x 10 and band 4 at 34. Rows step by 3
  // from y 9: the centre (index 6) is at 27 and the last (index 12) at 45. These positions hold
  // for the 50 x 56 size only, so a case that expects meters has to use that size.
  std::vector<DrawnCell> drawn;
  for (std::size_t s = 0; s < cells.size(); ++s)
    drawn.push_back(plain(L"Pelmar Touchfield Meter", cells[s] - '0', {10 + 8 * (band - 1), 9 + 3 * int(s)}));
  return drawn;
}

// Unit 3 inserted, its four bands on.
const std::vector<Set> kOverview = {{3, L"3 DynamicEQ"}, {108, L(1)}, {109, L(1)}, {110, L(1)}, {111, L(1)}};

// Meter value 1 lights the six above the centre, 13 the six below, 0 none;
// a band off is dark throughout; "DynamicEQ " draws the lit logo without
// marks or meters; another effect the unlit one; the unit's copy state
// marks; the channel's copy 2 fills yellow; the selections; the stored ids.
TEST(DeqOverviewField, Table) {
  // The larger bay is for the logo cases without meters, whose logo at (51, 32) or (60, 60) would
  // fall outside the 50 x 56 strip. The second place is where the logo goes when ids 36 and 37 are
  // not set.
  const draw::Size strip{50, 56}, bay{100, 75};
  // Band 1 has value 1 and lights the upper six, band 2 has 13 and lights the lower six. Band 3 is
  // on without a value, so only its centre shows. Band 4 is off, and its centre is dark too.
  const std::vector<DrawnCell> meters =
      join(join(overviewMeter(1, "1111110333333"), overviewMeter(2, "3333330222222")),
           join(overviewMeter(3, "3333330333333"), overviewMeter(4, "3333333333333")));
  // Each unit has four ids per group: unit n has its band states from 100 + 4(n - 1) and its
  // meters from 164 + 4(n - 1), so unit 3 starts at 108 and 172. Band 4 is switched off but given
  // the value 5, to show that the band's state wins over its meter.
  const std::vector<Set> metered = with(kOverview, {{172, L(1)}, {173, L(13)}, {111, L(0)}, {175, L(5)}});
  // Sixteen units end the meter ids at 227 and the unit copy states, 400 + (n - 1), at 415, so 228
  // and 416 are refused, as is 99 just before the first band. "DynamicEQ " with a trailing blank
  // is not unit 1: ids 100 and 400 are set and still draw nothing, while "DynamicEQ" without it
  // draws unit 1's meters, dark because no band is on. The copy mark comes before the meters in
  // drawing order. The pixel (2, 30) is probed in three states: black at rest, kCopyDirty for
  // channel copy 2 and kBorderActive when selected.
  run("ZelkPelmar901OverviewControl",
      {
          {.name = "meters of unit 3",
           .values = metered,
           .texts = {},
           .cells = meters,
           .pixels = {{2, 30, kBlack}, {20, 50, kBlack}},
           .refused = {{1, L(1)}, {99, L(1)}, {228, L(1)}, {316, L(1)}, {416, L(1)}, {3, L(3)}},
           .size = strip},
          {.name = "the stored ids draw nothing",
           .values = with(metered, {{2, L(1)}, {4, L(1)}, {5, L(1)}, {6, L(1)}, {7, L(1)}}),
           .texts = {},
           .cells = meters,
           .size = strip},
          {.name = "DynamicEQ and a blank: the logo, no marks or meters",
           .values = {{3, L"DynamicEQ "},
                      {28, L"Pelmar Logo ON"},
                      {29, L"Pelmar Logo OFF"},
                      {36, L(51)},
                      {37, L(32)},
                      {400, L(1)},
                      {100, L(1)}},
           .texts = {},
           .cells = {alpha(L"Pelmar Logo ON", 0, {51, 32})},
           .size = bay},
          {.name = "unit 17: the logo, no marks or meters",
           .values = {{3, L"17 DynamicEQ"}, {28, L"Pelmar Logo ON"}, {29, L"Pelmar Logo OFF"}},
           .texts = {},
           .cells = {alpha(L"Pelmar Logo ON", 0, {60, 60})},
           .size = bay},
          {.name = "DynamicEQ without a number: unit 1's meters, the unlit logo",
           .values = {{3, L"DynamicEQ"}, {29, L"Pelmar Logo OFF"}, {36, L(10)}, {37, L(32)}, {164, L(13)}},
           .texts = {},
           .cells = join({alpha(L"Pelmar Logo OFF", 0, {10, 32})},
                         join(join(overviewMeter(1, "3333333333333"), overviewMeter(2, "3333333333333")),
                              join(overviewMeter(3, "3333333333333"), overviewMeter(4, "3333333333333")))),
           .size = strip},
          {.name = "another effect: the unlit logo",
           .values = {{3, L"2 Reverix"}, {29, L"Pelmar Logo OFF"}, {36, L(10)}, {37, L(32)}},
           .texts = {},
           .cells = {alpha(L"Pelmar Logo OFF", 0, {10, 32})},
           .size = strip},
          {.name = "unit copy 2: the mark of frame state 2",
           .values = with(metered, {{402, L(2)}}),
           .texts = {},
           .cells = join({plain(L"Iso Trim Copy", 1, {8, 0})}, meters),
           .size = strip},
          {.name = "channel copy 1 and unit copy 1: frame state 2's mark",
           .values = with(metered, {{42, L(1)}, {402, L(1)}}),
           .texts = {},
           .cells = join({plain(L"Iso Trim Copy", 0, {8, 0})}, meters),
           .size = strip},
          {.name = "channel copy 2: yellow",
           .values = with(metered, {{42, L(2)}}),
           .texts = {},
           .cells = meters,
           .pixels = {{2, 30, kCopyDirty}},
           .size = strip},
          {.name = "strip and dynamic EQ selected",
           .values = with(metered, {{40, L(1)}, {41, L(1)}}),
           .texts = {},
           .cells = meters,
           .pixels = {{2, 30, kBorderActive}, {8, 30, kIndication}, {42, 30, kIndication}},
           .size = strip},
      },
      addDeqLibrary);
}

}  // namespace fieldcases::deq_fields_test
