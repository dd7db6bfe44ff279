#pragma once

// Keeps two attributes of the same value type equal both ways. Made, the link
// copies once (second takes first's value, or first takes second's with
// copyToFirst) and then subscribes to both, so it does not hear its own first
// copy. Afterwards a change of first is copied into second and a change of
// second into first, except while the lock attribute (a long, optional, not
// watched) reads 1: then first wins and a change of second is answered by
// copying first back. A further sink, when given, is told of every change the
// link handles, after the link has done its part.
//
// The gain link adds a marker, a long value context: a change of first made
// with the marker is not copied into second, and a change of second made with
// the marker reaches a double first still carrying the marker, so the two
// sides of a gain do not echo a marked change back and forth.
//
// The link owns none of the attributes; its creator destroys it before any of
// them goes. Main thread only, as the attributes are. Equal-value sets end the
// exchange (change policy 1): an attribute of policy 0 on either side would
// loop. A failing copy (attributes of different types) is traced and ends the
// exchange; it never reaches whoever set the attribute.

#include <cstdint>

#include "zelk/Attribute.h"
#include "zelk/UnidirectionalAttributeLink.h"

namespace zelk {

class BidirectionalAttributeLink : public AttributeEventSink, public AttributeLink {
 public:
  BidirectionalAttributeLink(Attribute& first, Attribute& second, Attribute* lock, bool copyToFirst,
                             AttributeEventSink* further);
  BidirectionalAttributeLink(Attribute& first, Attribute& second, bool copyToFirst, AttributeEventSink* further)
      : BidirectionalAttributeLink(first, second, nullptr, copyToFirst, further) {}
  BidirectionalAttributeLink(const BidirectionalAttributeLink&) = delete;
  BidirectionalAttributeLink& operator=(const BidirectionalAttributeLink&) = delete;
  virtual ~BidirectionalAttributeLink();

  void attributeChanged(Attribute& changed, const Attribute& context) override;

  Attribute& first() const { return first_; }
  Attribute& second() const { return second_; }
  Attribute* lock() const { return lock_; }

 protected:
  // Whether the lock is there and reads 1.
  bool locked() const;
  // What the link does for one change, without the further sink.
  virtual void copyChange(Attribute& changed, const Attribute& context);
  void tellFurther(Attribute& changed, const Attribute& context);

  Attribute& first_;
  Attribute& second_;
  Attribute* lock_;
  AttributeEventSink* further_;
};

class BidirectionalGainAttributeLink : public BidirectionalAttributeLink {
 public:
  BidirectionalGainAttributeLink(Attribute& first, Attribute& second, std::int32_t marker, Attribute* lock,
                                 bool copyToFirst, AttributeEventSink* further)
      : BidirectionalAttributeLink(first, second, lock, copyToFirst, further), marker_(marker) {}
  BidirectionalGainAttributeLink(Attribute& first, Attribute& second, std::int32_t marker, bool copyToFirst,
                                 AttributeEventSink* further)
      : BidirectionalGainAttributeLink(first, second, marker, nullptr, copyToFirst, further) {}

  std::int32_t marker() const { return marker_; }

 protected:
  void copyChange(Attribute& changed, const Attribute& context) override;

 private:
  bool isMarked(const Attribute& context) const;

  std::int32_t marker_;
};

}  // namespace zelk
