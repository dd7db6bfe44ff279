/*
 * Turns a list of equaliser bands into dB curves over a logarithmic frequency axis. RebuildBands
 * makes the list and passes old settings on by position; the caller then sets the on switches and
 * any new values. ComputeCurves takes one linear factor per band from linearGain, hands it to
 * responseDb at every sample and adds the result to the active or the bypassed sum. No state here
 * tells whether a curve is stale, so the owner must call ComputeCurves again after changing a
 * band.
 */
#include "eqcurve/EQResponse.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace eqcurve {

namespace {

double sign(double gain) { return gain >= 0 ? 1.0 : -1.0; }

// s 10 log10((a^2 + c^2) / (c^2 + 1)): both shelves, c running from 0 at the
// flat end to infinity at the full-gain end.
double shelf(double gain, double a, double c) {
  // c = 0 gives 20 log10(a), the whole gain, and a large c tends to 0 dB. At +6 dB a^2 is about
  // 3.98, so c = 1 gives 10 log10(4.98 / 2), about 4 dB.
  return sign(gain) * 10.0 * std::log10((a * a + c * c) / (c * c + 1.0));
}

}  // namespace

void EQFilter::setParameters(const double& gain, const double& frequency, const double& q) {
  gain_ = gain;
  frequency_ = frequency;
  q_ = q;
}

void EQFilter::getParameters(double& gain, double& frequency, double& q) const {
  gain = gain_;
  frequency = frequency_;
  q = q_;
}

double EQFilter::linearGain() const { return std::pow(10.0, std::fabs(gain_) / 20.0); }

double BellFilterConstQ::responseDb(const double& f, const double& a) const {
  if (!(frequency_ > 0) || !(q_ > 0)) return 0;
  const double w = f / frequency_;
  const double x = f / (q_ * frequency_);
  // At the centre u is 0 and the ratio below is a^2, the full gain; far from it u^2 dominates both
  // sums and the ratio tends to 1.
  const double u = 1.0 - w * w;
  const double ax = a * x;
  return sign(gain_) * 10.0 * std::log10((ax * ax + u * u) / (x * x + u * u));
}

LowShelfFilterConstQ::LowShelfFilterConstQ(double scaleRange) : k_(std::pow(10.0, scaleRange / 20.0)) {}

double LowShelfFilterConstQ::responseDb(const double& f, const double& a) const {
  if (!(frequency_ > 0)) return 0;
  // With a scale range of 15, k is about 5.62. At the corner a +15 dB band gives 10 log10((31.6 +
  // 21.4) / 22.4), about 3.7 dB; the full 15 is approached as f nears 0.
  return shelf(gain_, a, (k_ - 1.0) * f / frequency_);
}

HiShelfFilterConstQ::HiShelfFilterConstQ(double scaleRange) : k_(std::pow(10.0, scaleRange / 20.0)) {}

double HiShelfFilterConstQ::responseDb(const double& f, const double& a) const {
  if (!(frequency_ > 0) || !(f > 0)) return 0;
  return shelf(gain_, a, (k_ - 1.0) * frequency_ / f);
}

BandList RebuildBands(bool lowShelf, bool highShelf, int middleBands, double scaleRange, double topFrequency,
                      BandList old) {
  const int m = std::clamp(middleBands, 0, kMaxMiddleBands);
  const std::size_t count = std::size_t(m) + 2;
  BandList bands;
  bands.reserve(count);
  // Position p of the new list takes the old entry p (when the old list
  // reaches it by the rule of each step).
  const auto carry = [&](std::size_t p) {
    double gain = 0, frequency = 0, q = 0;
    // p must lie inside both lists, so the calls below test old.size() first and come after the
    // last push_back.
    old[p]->getParameters(gain, frequency, q);
    bands[p]->setParameters(gain, frequency, q);
  };
  if (lowShelf) {
    bands.push_back(std::make_unique<LowShelfFilterConstQ>(scaleRange));
  } else {
    bands.push_back(std::make_unique<BellFilterConstQ>());
  }
  for (int b = 0; b < m; ++b)
    bands.push_back(std::make_unique<BellFilterConstQ>());
  if (highShelf) {
    bands.push_back(std::make_unique<HiShelfFilterConstQ>(scaleRange));
  } else {
    bands.push_back(std::make_unique<BellFilterConstQ>());
  }
  const double decades = topFrequency > 0 ? std::floor(std::log10(topFrequency)) : 0;
  // A top of 22000 gives 4 decades: four bands start at 100, 1000, 10000 and 100000 Hz, five at
  // 100, 316, 1000, 3162 and 10000.
  const double step = double(count) <= decades ? 1.0 : 0.5;
  for (std::size_t i = 0; i < count; ++i)
    bands[i]->setParameters(0.0, std::pow(10.0, 2.0 + double(i) * step), 1.0);
  // The low band when the old list holds at least one; a middle band b when
  // the old one holds more than the b + 2 bands the new one has after it; the
  // high band when the old one holds at least m + 2.
  if (!old.empty()) carry(0);
  for (std::size_t b = 0; b < std::size_t(m); ++b)
    if (old.size() > b + 2) carry(b + 1);
  // Position decides, not role: going from six bands to four, the high band takes old entry 3,
  // which was a middle band.
  if (old.size() >= count) carry(count - 1);
  return bands;
}

double SampleFrequency(const double& bottomFrequency, const double& topFrequency, int samples, int i) {
  const double l0 = std::log10(bottomFrequency);
  const double step = (std::log10(topFrequency) - l0) / double(std::max(samples, 1));
  return std::pow(10.0, l0 + double(i) * step);
}

void EQCurves::resize(int samples) {
  const std::size_t n = std::size_t(std::max(samples, 1));
  active.assign(n, 0.0);
  bypassed.assign(n, 0.0);
  for (std::vector<double>& band : bands)
    band.assign(n, 0.0);
}

void ComputeCurves(const BandList& bands, const double& bottomFrequency, const double& topFrequency, int samples,
                   bool eqOn, EQCurves& curves) {
  const int n = std::max(samples, 1);
  const std::size_t count = std::min(bands.size(), std::size_t(kMaxBands));
  // resize() gives all the curves one length, so testing the active one is enough as long as
  // nothing resizes a single vector.
  if (curves.active.size() != std::size_t(n)) curves.resize(n);
  curves.linear.assign(count, 1.0);
  // Cleared even when the size is unchanged, so that the early return below and the bands past
  // count leave flat curves.
  std::fill(curves.active.begin(), curves.active.end(), 0.0);
  std::fill(curves.bypassed.begin(), curves.bypassed.end(), 0.0);
  for (std::vector<double>& band : curves.bands)
    std::fill(band.begin(), band.end(), 0.0);
  if (!(bottomFrequency > 0) || !(topFrequency > 0)) return;
  const double l0 = std::log10(bottomFrequency);
  const double step = (std::log10(topFrequency) - l0) / double(n);
  for (std::size_t j = 0; j < count; ++j)
    curves.linear[j] = bands[j]->linearGain();
  for (int i = 0; i < n; ++i) {
    const double f = std::pow(10.0, l0 + double(i) * step);
    double active = 0, bypassed = 0;
    for (std::size_t j = 0; j < count; ++j) {
      const double r = bands[j]->responseDb(f, curves.linear[j]);
      if (eqOn && bands[j]->on) {
        active += r;
      } else {
        bypassed += r;
      }
      curves.bands[j][std::size_t(i)] = r;
    }
    curves.active[std::size_t(i)] = active;
    curves.bypassed[std::size_t(i)] = bypassed;
  }
}

}  // namespace eqcurve
