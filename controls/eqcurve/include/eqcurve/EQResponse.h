#pragma once

// The magnitude response of a channel's parametric equaliser as the EQ curve
// field draws it: one class per band type giving the band's contribution in
// dB at a frequency, the band list the shelf switches make, and the summed
// response sampled on a logarithmic frequency axis. Plain arithmetic, no
// drawing; the field owns its list and its curves (GUI thread).

#include <array>
#include <memory>
#include <vector>

namespace eqcurve {

// The band list holds at most this many bands: a low band, at most four
// middle bands and a high band, one sampled curve each.
inline constexpr int kMaxBands = 6;
inline constexpr int kMaxMiddleBands = kMaxBands - 2;

// One band: its gain in dB, its centre or corner frequency in Hz, its Q (the
// bell's only) and its own on switch (off when made).
class EQFilter {
 public:
  virtual ~EQFilter() = default;
  virtual void setParameters(const double& gain, const double& frequency, const double& q);
  virtual void getParameters(double& gain, double& frequency, double& q) const;
  // The band's contribution in dB at f, given its linear factor a. A band
  // whose frequency (or, for the bell, Q) is 0 or less contributes 0, as does
  // a gain of 0 (a = 1) at every frequency. A cut is the boost mirrored.
  virtual double responseDb(const double& f, const double& a) const = 0;
  // a = 10^(|gain| / 20).
  virtual double linearGain() const;

  bool on = false;

 protected:
  double gain_ = 0;
  double frequency_ = 0;
  double q_ = 0;
};

// A constant-Q peaking band.
class BellFilterConstQ final : public EQFilter {
 public:
  double responseDb(const double& f, const double& a) const override;
};

// The shelving bands: k = 10^(r / 20) of the scale range r they are made
// with sets how far the transition lies from the corner; the Q is not used.
class LowShelfFilterConstQ final : public EQFilter {
 public:
  explicit LowShelfFilterConstQ(double scaleRange);
  double responseDb(const double& f, const double& a) const override;
  double k() const { return k_; }

 private:
  double k_;
};

class HiShelfFilterConstQ final : public EQFilter {
 public:
  explicit HiShelfFilterConstQ(double scaleRange);
  double responseDb(const double& f, const double& a) const override;
  double k() const { return k_; }

 private:
  double k_;
};

using BandList = std::vector<std::unique_ptr<EQFilter>>;

// The new band list: the low band (a low shelf when lowShelf, else a bell),
// middleBands bells (clamped to 0 to 4) and the high band (a high shelf when
// highShelf, else a bell). Every band starts with gain 0, Q 1 and frequency
// 10^(2 + i s), s = 1 while the band count is at most the integer part of
// log10(topFrequency), else 0.5; then the old list's gain, frequency and Q
// are copied position by position where it reaches (with an unchanged count,
// all of them). On switches start off. The old list is consumed.
BandList RebuildBands(bool lowShelf, bool highShelf, int middleBands, double scaleRange, double topFrequency,
                      BandList old);

// The sampled response: N samples each, the active curve (the bands that are
// on while the EQ is on), the bypassed curve (every other band), one curve per
// band (at most six) and each band's linear factor.
struct EQCurves {
  std::vector<double> active;
  std::vector<double> bypassed;
  std::array<std::vector<double>, kMaxBands> bands;
  std::vector<double> linear;

  // Every curve N samples of 0.
  void resize(int samples);
};

// The frequency of sample i of N between the bottom and the top frequency:
// 10^(log10(fmin) + i (log10(fmax) - log10(fmin)) / N).
double SampleFrequency(const double& bottomFrequency, const double& topFrequency, int samples, int i);

// Sample i lies at 10^(log10(fmin) + i (log10(fmax) - log10(fmin)) / N): the
// first at fmin, the last one step below fmax. With the EQ off every band
// goes to the bypassed curve. A bottom or top frequency of 0 or less gives
// flat curves. The curves are resized to N (at least 1).
void ComputeCurves(const BandList& bands, const double& bottomFrequency, const double& topFrequency, int samples,
                   bool eqOn, EQCurves& curves);

}  // namespace eqcurve
