// The list screens with a show's worth of data, over the Di6's controls
// library loaded as the GUI loads it:
//   Deliver/CueList  the cue list's thirty per-cue lists of 1,000 cues handed
//                    to the cue list page through the typed setters, as the
//                    GUI delivers a cue edit (every list replaced)
//   Paint/CueList    one Paint of the page around cue 500 of 1,000, time
//                    codes on, every event set on some cue
//   Paint/ShowList   one Paint of the show page over 300 shows and a stick
//   Floor/Copy       copying the same thirty lists into plain vectors
//   Floor/Rows       one MemoryDC of the page filled, with seven rows each
//                    filled and written: what any list page's paint costs
//   Deliver+Paint/Messages  the message log's 10,000 lines handed to the
//                    messages page (the log writes the whole list at each
//                    new line) and one Paint of it following the newest
//   Floor/CopyMessages  copying the same 10,000 lines into a plain vector
//   Deliver+Paint/ChannelScopeKe7k  the channel scope page of a Ke7k (five
//                    bays, the selected bay's 64 channels over its four
//                    banks, pairs among them, and its bus row) handed the
//                    bay's lists, as a change of bay replaces them, and
//                    painted
// Targets: Deliver under 1 ms, Paint/CueList under 1.5 ms, Paint/ShowList
// under 1 ms, Deliver+Paint/Messages under 3 ms, Deliver+Paint/
// ChannelScopeKe7k under 1.5 ms; Deliver within twice its floor, each paint
// within twice the rows' floor; the messages' ratio to their copy is
// reported (a paint beside a copy of 10,000 lines), the channel scope
// page's within four times the rows (a page of forty keys beside seven
// rows).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "platform/draw/context.h"
#include "platform/draw/surface.h"
#include "zelkbench/BuiltControl.h"
#include "zelkbench/Ratios.h"

namespace {

namespace draw = plat::draw;
constexpr int kCues = 1000;
constexpr int kShows = 300;
constexpr int kMessages = 10000;

using Longs = std::vector<std::int32_t>;
using Doubles = std::vector<double>;
using Strings = std::vector<std::wstring>;
struct Delivered {
  std::int16_t id;
  std::variant<Longs, Doubles, Strings> value;
};

// The cue list's per-cue lists of a show of kCues cues (ids of the page).
std::vector<Delivered> cueLists() {
  Strings names, comments, snapshots, codes, lumnet;
  Doubles numbers;
  for (int i = 0; i < kCues; ++i) {
    names.push_back(L"Cue " + std::to_wstring(i + 1) + L" of the second act");
    comments.push_back(i % 3 == 0 ? L"please enter comments here" : L"Check the radio mics");
    snapshots.push_back(i % 5 == 0 ? L"notAvailable" : L"Snapshot " + std::to_wstring(i));
    codes.push_back(L"01:" + std::to_wstring(10 + i % 50) + L":20:05");
    lumnet.push_back(L"");
    numbers.push_back(1.0 + i * 0.5);
  }
  const auto flags = [](int every) {
    Longs v(kCues);
    for (int i = 0; i < kCues; ++i)
      v[std::size_t(i)] = i % every == 0 ? 1 : 0;
    return v;
  };
  std::vector<Delivered> lists = {{1, names},      {2, numbers},    {3, snapshots},  {12, lumnet},   {14, comments},
                                  {31, codes},     {15, flags(50)}, {23, flags(1)},  {24, flags(7)}, {25, flags(11)},
                                  {26, flags(13)}, {27, flags(17)}, {28, flags(19)}, {29, flags(1)}, {33, flags(3)},
                                  {34, flags(4)},  {37, flags(2)},  {38, flags(2)},  {39, flags(9)}, {40, flags(8)}};
  // The rest of the thirty the cue list writes per edit: the snapshot list and its lists the page stores.
  for (std::int16_t id : {5, 9})
    lists.push_back({id, snapshots});
  for (std::int16_t id : {8, 10})
    lists.push_back({id, id == 8 ? Longs{75, 140, 74, 38, 70} : Longs{215, 74, 38, 70}});
  while (lists.size() < 30)
    lists.push_back({15, flags(50)});
  return lists;
}

void deliver(zelk::Control& control, const std::vector<Delivered>& lists) {
  for (const Delivered& list : lists)
    std::visit([&](const auto& value) { control.SetAttribute(list.id, value); }, list.value);
}

zelkbench::BuiltControl& cueListPage() {
  static zelkbench::BuiltControl built("ZelkCueListScreenControl", L"cue 10 of 12, time codes on, 9 last recalled",
                                       L"Di6");
  return built;
}

void DeliverCueList(benchmark::State& state) {
  const zelkbench::ControlPtr control = cueListPage().made();
  const std::vector<Delivered> lists = cueLists();
  for (auto _ : state)
    deliver(*control, lists);
}
BENCHMARK(DeliverCueList)->Name("Deliver/CueList")->Unit(benchmark::kMicrosecond);

void FloorCopy(benchmark::State& state) {
  const std::vector<Delivered> lists = cueLists();
  std::vector<Delivered> copies = lists;
  for (auto _ : state) {
    for (std::size_t k = 0; k < lists.size(); ++k)
      copies[k].value = lists[k].value;
    benchmark::DoNotOptimize(copies.data());
  }
}
BENCHMARK(FloorCopy)->Name("Floor/Copy")->Unit(benchmark::kMicrosecond);

void PaintCueList(benchmark::State& state) {
  const zelkbench::ControlPtr control = cueListPage().made();
  deliver(*control, cueLists());
  control->SetAttribute(4, std::int32_t(500));
  control->SetAttribute(30, std::int32_t(499));
  draw::Surface surface(525, 300);
  draw::DrawContext dc(surface);
  for (auto _ : state)
    control->Paint(dc, 525, 300, false);
}
BENCHMARK(PaintCueList)->Name("Paint/CueList")->Unit(benchmark::kMicrosecond);

void PaintShowList(benchmark::State& state) {
  static zelkbench::BuiltControl built("ZelkShowOverviewControl", L"defaults in italics, Main loaded, EXT 1 lit",
                                       L"Di6");
  const zelkbench::ControlPtr control = built.made();
  Strings shows;
  for (int i = 0; i < kShows; ++i)
    shows.push_back(L"%nam%Show " + std::to_wstring(i) + L" of the tour%tim%30/12/2026 7:56 PM%");
  control->SetAttribute(2, shows);
  control->SetAttribute(3, std::int32_t(150));
  draw::Surface surface(800, 245);
  draw::DrawContext dc(surface);
  for (auto _ : state)
    control->Paint(dc, 800, 245, false);
}
BENCHMARK(PaintShowList)->Name("Paint/ShowList")->Unit(benchmark::kMicrosecond);

void FloorRows(benchmark::State& state) {
  draw::Surface surface(800, 300);
  draw::DrawContext dc(surface);
  const draw::Rect page{0, 0, 800, 300};
  const std::wstring row = L"Cue 500 of the second act";
  for (auto _ : state) {
    draw::MemoryDC memory(dc, page);
    memory.dc().fillRect(page, draw::rgb(46, 46, 46));
    for (int r = 0; r < 7; ++r) {
      draw::Rect box{80, 23 + 25 * r, 470, 47 + 25 * r};
      memory.dc().fillRect(box, draw::rgb(61, 61, 61));
      memory.dc().drawText(row, box, plat::draw::text::SingleLine | plat::draw::text::VCenter);
    }
  }
}
BENCHMARK(FloorRows)->Name("Floor/Rows")->Unit(benchmark::kMicrosecond);

// The message log's lines as the log writes them.
Strings messageLines() {
  Strings lines;
  for (int i = 0; i < kMessages; ++i)
    lines.push_back(L"%tim%30.12.2026 22:" + std::to_wstring(10 + i % 50) + L":05%cat%System%typ%" +
                    (i % 7 == 0 ? L"SYSERROR" : L"INFO") + L"%msg%Stage box " + std::to_wstring(1 + i % 6) +
                    L" answered on port " + std::to_wstring(1 + i % 4) + L" after " + std::to_wstring(i) + L" ms");
  return lines;
}

void DeliverPaintMessages(benchmark::State& state) {
  static zelkbench::BuiltControl built("ZelkMessagesScreenControl",
                                       L"twenty messages following the newest (12 to 19, no frame)", L"Di6");
  const zelkbench::ControlPtr control = built.made();
  const Strings lines = messageLines();
  draw::Surface surface(800, 245);
  draw::DrawContext dc(surface);
  for (auto _ : state) {
    control->SetAttribute(5, lines);
    control->Paint(dc, 800, 245, false);
  }
}
BENCHMARK(DeliverPaintMessages)->Name("Deliver+Paint/Messages")->Unit(benchmark::kMicrosecond);

void FloorCopyMessages(benchmark::State& state) {
  const Strings lines = messageLines();
  Strings copy;
  for (auto _ : state) {
    copy = lines;
    benchmark::DoNotOptimize(copy.data());
  }
}
BENCHMARK(FloorCopyMessages)->Name("Floor/CopyMessages")->Unit(benchmark::kMicrosecond);

// The lists of a Ke7k's fader bay of 64 channels (every fourth pair side by side, every seventh one above the
// other) with its eight buses, as the channel scope model publishes them for the selected bay.
std::vector<Delivered> channelScopeLists() {
  constexpr int kChannels = 64;
  Strings names, buses{L"AUX1", L"AUX2", L"AUX3", L"AUX4", L"GRP1", L"GRP2", L"MTX1", L"MTX2"};
  Longs links, selected;
  for (int c = 0; c < kChannels; ++c) {
    names.push_back(L"CH " + std::to_wstring(c + 1));
    selected.push_back(c % 3 == 0 ? 1 : 0);
  }
  for (int c = 0; c < kChannels; ++c) {
    if (c % 8 == 0 && c + 1 < kChannels) {
      links.insert(links.end(), {2, 0});
      ++c;
    } else {
      links.push_back(1);
    }
  }
  return {{1, Longs{4}},
          {2, names},
          {3, buses},
          {4, links},
          {5, Longs{1, 2, 0, 1, 1, 1, 2, 0}},
          {6, Longs{5}},
          {7, Strings{L"A", L"B", L"C", L"D"}},
          {9, Strings{L"Dazedazo"}},
          {10, selected},
          {11, Longs{0, 1, 0, 1, 0, 0, 1, 0}},
          {13, Longs{0, 0, 0, 0, 1, 1, 2, 2}},
          {16, Longs{4, 3, 2, 4, 1}}};
}

void DeliverPaintChannelScope(benchmark::State& state) {
  static zelkbench::BuiltControl built("ZelkChannelScopeConfigScreenControl", L"Ke7k bay 4, the largest bank count",
                                       L"Ke7k");
  const zelkbench::ControlPtr control = built.made();
  std::vector<Delivered> lists = channelScopeLists();
  // The single values go through their own setters (a long, a string), as the GUI hands them.
  draw::Surface surface(800, 300);
  draw::DrawContext dc(surface);
  for (auto _ : state) {
    for (const Delivered& list : lists) {
      if (list.id == 1 || list.id == 6) {
        control->SetAttribute(list.id, std::get<Longs>(list.value).front());
      } else if (list.id == 9) {
        control->SetAttribute(list.id, std::get<Strings>(list.value).front());
      } else {
        std::visit([&](const auto& value) { control->SetAttribute(list.id, value); }, list.value);
      }
    }
    control->Paint(dc, 800, 300, false);
  }
}
BENCHMARK(DeliverPaintChannelScope)->Name("Deliver+Paint/ChannelScopeKe7k")->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return zelkbench::runWithRatios(argc, argv,
                                  {{"Deliver/CueList", "Floor/Copy", 2.0},
                                   {"Paint/CueList", "Floor/Rows", 2.0},
                                   {"Paint/ShowList", "Floor/Rows", 2.0},
                                   {"Deliver+Paint/Messages", "Floor/CopyMessages", 4.0},
                                   {"Deliver+Paint/ChannelScopeKe7k", "Floor/Rows", 4.0}},
                                  zelkbench::Clock::kReal, zelkbench::Pick::kMedian,
                                  {{"Deliver/CueList", 1e-3},
                                   {"Paint/CueList", 1.5e-3},
                                   {"Paint/ShowList", 1e-3},
                                   {"Deliver+Paint/Messages", 3e-3},
                                   {"Deliver+Paint/ChannelScopeKe7k", 1.5e-3}});
}
