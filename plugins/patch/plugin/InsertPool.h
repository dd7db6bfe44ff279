#pragma once

// The insert pool service: a numbered view of the pool "Insert Pool". Each
// entry is one insert found by its "InsertNumber" (external inserts, effect
// inserts "RVX n", dynamic-EQ inserts); entries pair up by number (1 with 2,
// 3 with 4, ...). The service keeps the "Used" marks, shares labels within
// linked pairs, keeps one external send from serving two inserts, tells its
// listener of label and patch changes, and switches the pad on and sets
// 18 dB on a local or stage-box microphone port that becomes an insert
// return.
//
// The fader-bank letter indication sets, per input channel, the bit of the
// fader bank that holds the channel in its strips' "Selected Input on Banks"
// while its "Input Same as Selected" is 1.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "patch/Patch.h"
#include "zelk/Attribute.h"

namespace mixer {
class Mixer;
}
namespace virtualdesk {
class VirtualDesk;
}

namespace patch {

class Insert;

// The listener of the insert pool: the channel insert configurations.
class InsertEventSinkA {
 public:
  virtual void insertLabelChanged(Insert& insert) = 0;
  virtual void insertPatchChanged(Insert& insert) = 0;

 protected:
  ~InsertEventSinkA() = default;
};

class InsertPoolService;

class Insert final : public zelk::AttributeEventSink {
 public:
  Insert(InsertPoolService& service, std::int32_t number, PatchPoolEntry& entry);
  ~Insert();
  Insert(const Insert&) = delete;
  Insert& operator=(const Insert&) = delete;

  std::int32_t number() const { return number_; }
  std::string label() const;
  std::string deviceName() const;
  bool isEffect() const { return text("Type") == "Effect"; }
  bool isDynamicEQ() const { return text("Type") == "DynamicEQ"; }
  bool isExternal() const { return !isEffect() && !isDynamicEQ(); }
  bool isLinked() const;
  bool isUsed() const;
  // The item references of the pool points; zelk::NotFoundException when the
  // entry has no such point.
  zelk::ItemReference sendPoint() const { return pointOf("Send"); }
  zelk::ItemReference returnPoint() const { return pointOf("Return"); }
  zelk::ItemReference inPoint(const std::string& leg) const { return pointOf("In " + leg); }
  zelk::ItemReference outPoint(const std::string& leg) const { return pointOf("Out " + leg); }
  // An effect counts its users; any other entry is used or not.
  void setUsed(bool used);
  // Writes without hearing its own write.
  void setLabel(const std::string& text);
  void clearSend();
  void disconnectEffectPoints();
  // A local or stage-box microphone port as the return: pad on and 18 dB;
  // without a pad, 0 dB.
  void applyReturnPortDefaults();
  PatchPoolEntry& entry() { return entry_; }

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

 private:
  std::string text(const char* name) const;
  zelk::ItemReference pointOf(const std::string& name) const;
  zelk::Attribute* pointAttribute(const std::string& name) const;

  std::int32_t number_;
  PatchPoolEntry& entry_;
  zelk::Attribute* label_ = nullptr;
  std::vector<zelk::Attribute*> points_;
  InsertPoolService& service_;
};

class InsertPoolService {
 public:
  // The entries of "Insert Pool" (none without it).
  explicit InsertPoolService(PatchPools& pools);

  void setListener(InsertEventSinkA* listener) { listener_ = listener; }
  Insert* find(std::int32_t number);
  bool contains(std::int32_t number) { return find(number) != nullptr; }
  // The pair partner: 7 for 8, 8 for 7.
  Insert* partnerOf(const Insert& insert);
  void updateUsage(std::int32_t oldNumber, std::int32_t newNumber);
  void labelChanged(Insert& insert);
  void patchChanged(Insert& insert);
  void releaseSharedSends(Insert& insert);
  void applyAllReturnPortDefaults();
  const std::vector<std::unique_ptr<Insert>>& inserts() const { return inserts_; }

 private:
  std::vector<std::unique_ptr<Insert>> inserts_;
  InsertEventSinkA* listener_ = nullptr;
};

class FaderBankLetterIndication final : public zelk::AttributeEventSink {
 public:
  FaderBankLetterIndication(mixer::Mixer& mixer, virtualdesk::VirtualDesk& desk, const std::string& model);
  ~FaderBankLetterIndication();
  FaderBankLetterIndication(const FaderBankLetterIndication&) = delete;
  FaderBankLetterIndication& operator=(const FaderBankLetterIndication&) = delete;

  // 16, 24 or 32 strips per fader bank.
  static std::int32_t bankSize(const std::string& model);
  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

 private:
  struct BankBit {
    std::int32_t bank = 0;
    std::vector<zelk::Attribute*> targets;
  };
  std::map<zelk::Attribute*, BankBit> bits_;
};

}  // namespace patch
