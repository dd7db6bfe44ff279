#pragma once

// Attribute implementations. AttributeBaseImpl holds the name, the sinks and
// the asynchronous relay and throws BadType for every typed operation; the
// typed classes Attribute<Type>Impl<N> hold one value and override only the
// operations of their type. N is the change policy: 1 ignores a set of an
// equal value (a compare and nothing else), 0 stores and notifies every set.
//
// The set path allocates nothing for a long or double context: the empty
// context is shared, a context attribute lives on the stack for the set, and
// the sinks are walked by the rules of the listener list, so that a sink may
// add or remove sinks (or set the attribute again) safely.
//
// An attribute is kept small, as a tree holds hundreds of thousands: its
// shared name and its listeners take one word together (a long or a double
// attribute is 24 bytes), and the attribute store holds it without a header of
// its own. Most attributes of a tree are never listened to, so the word holds
// the name until the first subscription, which makes a block of the listener
// list, the relay and the name, and puts it in the word with a tag.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "zelk/AsyncAttributes.h"
#include "zelk/Attribute.h"
#include "zelk/AttributeStore.h"
#include "zelk/AttributeTraits.h"
#include "zelk/ExceptionImpl.h"
#include "zelk/ListenerList.h"
#include "zelk/NumberText.h"
#include "zelk/Search.h"
#include "zelk/SharedName.h"

class AttributeBaseImpl : public zelk::Attribute {
 public:
  explicit AttributeBaseImpl(std::string_view name)
      : word_(reinterpret_cast<std::uintptr_t>(zelk::detail::SharedName(name).take())) {}
  // Named by a name the caller holds: shared, not looked up.
  explicit AttributeBaseImpl(const zelk::detail::SharedName& name)
      : word_(reinterpret_cast<std::uintptr_t>(name.share())) {}
  AttributeBaseImpl(const AttributeBaseImpl&) = delete;
  AttributeBaseImpl& operator=(const AttributeBaseImpl&) = delete;

  // The text stays where it is when a subscription moves the name into the
  // listener block, so the reference holds for the attribute's life.
  const std::string& getName() const final {
    const std::uintptr_t word = word_.load(std::memory_order_acquire);
    if (const Listeners* listeners = blockOf(word)) {
      return listeners->name.str();
    }
    return zelk::detail::SharedName::textOf(nameEntry(word));
  }
  // Whether the attribute is named by the name held there, by its entry in
  // the name table: no text is compared.
  bool isNamed(const zelk::detail::SharedName& name) const {
    const std::uintptr_t word = word_.load(std::memory_order_acquire);
    if (const Listeners* listeners = blockOf(word)) {
      return listeners->name.entry() == name.entry();
    }
    return nameEntry(word) == name.entry();
  }
  zelk::AttributeReference getReference() const override { return zelk::AttributeReference(this); }

#define ZELK_THROWING_ACCESS(Type, Name, Code, Param)                                      \
  ZELK_GETTER_RESULT(Name) getValueAs##Name() const override { zelk::detail::throwBadType(); } \
  void setValue(Param, Value) override { zelk::detail::throwBadType(); }                   \
  void setValue(Param) override { zelk::detail::throwBadType(); }                          \
  void setValueAsync(Param value, Value context) override { zelk::SetAsync##Name(this, value, context); } \
  void setValueAsync(Param value) override { zelk::SetAsync##Name(this, value); }
  ZELK_FOR_EACH_ATTRIBUTE_TYPE(ZELK_THROWING_ACCESS)
#undef ZELK_THROWING_ACCESS

  void reservedTextOperation1() override { zelk::detail::throwBadType(); }
  void setValueFromText(const std::wstring&) override { zelk::detail::throwBadType(); }
  void reservedTextOperation2() override { zelk::detail::throwBadType(); }
  void setValueAt(std::size_t, const std::wstring&) override { zelk::detail::throwBadType(); }
  void setValueAt(std::size_t, const double&) override { zelk::detail::throwBadType(); }
  void setValueAt(std::size_t, std::int32_t) override { zelk::detail::throwBadType(); }
  void popFront() override { zelk::detail::throwBadType(); }
  void popBack() override { zelk::detail::throwBadType(); }
  void clear() override { zelk::detail::throwBadType(); }
  void pushFront(const std::wstring&, bool) override { zelk::detail::throwBadType(); }
  void pushFront(const double&, bool) override { zelk::detail::throwBadType(); }
  void pushFront(std::int32_t, bool) override { zelk::detail::throwBadType(); }
  void pushBack(const std::wstring&, bool) override { zelk::detail::throwBadType(); }
  void pushBack(const double&, bool) override { zelk::detail::throwBadType(); }
  void pushBack(std::int32_t, bool) override { zelk::detail::throwBadType(); }

  // An attribute listened to before takes the sink into its block without
  // the call that makes one.
  void addEventSink(zelk::AttributeEventSink* sink) override {
    if (sink == nullptr) {
      return;
    }
    Listeners* listeners = listenersIfAny();
    (listeners != nullptr ? *listeners : this->listeners()).sinks.add(sink);
  }
  void removeEventSink(zelk::AttributeEventSink* sink) override {
    if (Listeners* listeners = listenersIfAny()) {
      listeners->sinks.remove(sink);
    }
  }
  void sendValueAsync(zelk::AttributeEventSinkAsync*) override { zelk::detail::throwBadType(); }
  void setValueAsyncFromText(const std::wstring&) override { zelk::detail::throwBadType(); }
  void addEventSinkAsync(zelk::AttributeEventSinkAsync* sink) override;
  void removeEventSinkAsync(zelk::AttributeEventSinkAsync* sink) override;
  zelk::Attribute& assign(const zelk::Attribute&) override { zelk::detail::throwBadType(); }
  zelk::AttributeType getType() const override { return zelk::kTypeNone; }
  void search(zelk::ConstSearch& search) const override;
  void search(zelk::Search& search) override;
  bool isEqual(const zelk::Attribute& other) const override {
    return other.getType() == getType() && valueEquals(other);
  }
  void setBreakOnChange(bool) override {}

  // A lasting attribute is retired from the crossings by its typed class's
  // destructor; a context attribute of one set was never named by a message
  // and gives back only a relay it was given.
  // What the word holds is given back out of line, which keeps the
  // destructor small wherever it is inlined; an empty word (no name, nobody
  // listening) has nothing to give back.
  virtual ~AttributeBaseImpl() {
    const std::uintptr_t word = word_.load(std::memory_order_acquire);
    if (word != 0) {
      releaseWord(word);
    }
  }

  // Attributes live in the item-tree library's attribute store, which any
  // module may free into (an attribute made in one module can be destroyed
  // in another).
  static void* operator new(std::size_t size) { return zelk::detail::allocateAttribute(size); }
  static void operator delete(void* block) noexcept { zelk::detail::freeAttribute(block); }
  static void operator delete(void* block, std::size_t) noexcept { zelk::detail::freeAttribute(block); }
  static void* operator new(std::size_t, void* where) noexcept { return where; }
  static void operator delete(void*, void*) noexcept {}
  // Whether the search's condition holds for this value. Only long, double
  // and string attributes can match a condition value; an empty condition
  // value (a path ending in "name=") matches an attribute of any type.
  virtual bool matchesCondition(const zelk::ConstSearch& search) const { return search.getConditionValue().empty(); }
  virtual bool matchesCondition(const zelk::Search& search) const { return search.getConditionValue().empty(); }
  // Called only for an attribute of the same type code.
  virtual bool valueEquals(const zelk::Attribute&) const { return true; }

  // The shared context of every change made without one: type 0, empty name.
  static const AttributeBaseImpl& emptyContext() {
    static const AttributeBaseImpl empty{std::string_view()};
    return empty;
  }

 protected:
  // Tells the sinks (context null means the empty context), then the relay.
  template <class T>
  void notifyChange(const T& stored, const zelk::Attribute* context) {
    // The tag alone tells, so an attribute nobody listens to costs one test.
    Listeners* listeners = listenersIfAny();
    if (listeners == nullptr) {
      return;
    }
    if (!listeners->sinks.empty()) {
      callSinks(*listeners, context != nullptr ? *context : emptyContext());
    }
    if (zelk::AsyncAttribute* relay = listeners->async.load(std::memory_order_acquire)) {
      relay->notify(stored);
    }
  }

  // Drops the sets still on their way here, and the relay.
  void retire();
  bool hasRelay() const {
    const Listeners* listeners = listenersIfAny();
    return listeners != nullptr && listeners->async.load(std::memory_order_acquire) != nullptr;
  }
  // Neither named nor listened to: its end has nothing to do.
  bool holdsNothing() const { return word_.load(std::memory_order_acquire) == 0; }

 private:
  // The synchronous sinks, the relay of the asynchronous ones and the name.
  // Made by the first subscription of either kind, which may come from any
  // thread, and kept until the attribute goes; it lives in the attribute
  // store.
  struct Listeners {
    explicit Listeners(const zelk::detail::SharedName::Entry* entry) noexcept
        : name(zelk::detail::SharedName::Adopted{}, entry) {}
    static void* operator new(std::size_t size) { return zelk::detail::allocateAttribute(size); }
    static void operator delete(void* block) noexcept { zelk::detail::freeAttribute(block); }

    zelk::detail::SharedName name;
    std::atomic<zelk::AsyncAttribute*> async{nullptr};
    zelk::detail::ListenerList<zelk::AttributeEventSink> sinks;
  };

  // The word holds the name's entry (null for the empty name), or, with this
  // bit set, the listener block; entries and blocks are aligned past it.
  static constexpr std::uintptr_t kListenersTag = 1;
  static_assert(alignof(zelk::detail::SharedName::Entry) > kListenersTag && alignof(Listeners) > kListenersTag);

  static const zelk::detail::SharedName::Entry* nameEntry(std::uintptr_t word) {
    return reinterpret_cast<const zelk::detail::SharedName::Entry*>(word);
  }
  // The listener block the word holds, or null while it holds the name.
  static Listeners* blockOf(std::uintptr_t word) {
    return (word & kListenersTag) != 0 ? reinterpret_cast<Listeners*>(word - kListenersTag) : nullptr;
  }
  Listeners* listenersIfAny() const { return blockOf(word_.load(std::memory_order_acquire)); }
  Listeners& listeners();
  void callSinks(Listeners& listeners, const zelk::Attribute& context);
  // Deletes the listener block the word holds, or lets its name go.
  static void releaseWord(std::uintptr_t word) noexcept;

  std::atomic<std::uintptr_t> word_;
};

namespace zelk::detail {
// Runs f with the context attribute a Value stands for (null when its tag has
// no context form). The attribute lives on the stack for the call.
template <class F>
void withContextAttribute(const Attribute::Value& context, F&& f);
template <class T, class F>
void runWithContext(const T& value, F&& f);
}  // namespace zelk::detail

namespace zelk::detail {

// Whether attributes of the value type hold it in a shared block: every type
// but the two whose value is a word, and the array of item references,
// whose elements' destructors are virtual: an array made by one module and
// destroyed by another after the first went would call into it.
template <class T>
inline constexpr bool kSharesValue =
    !std::is_same_v<T, std::int32_t> && !std::is_same_v<T, double> && !std::is_same_v<T, ItemReferenceArray>;

// A value of a string, item-reference, array or list attribute, held in one
// word. A builder makes many attributes of the same text from one entry of
// its descriptions ("Target 12" in every control that maps it, "Gain" under
// every parameter): it makes the value once to be shared, and an attribute
// made as a copy of an attribute holding such a value holds the same block,
// counted by its holders. The first set or edit of an attribute whose block
// is shared gives it a block of its own (its holders' values stay as they
// were); a block held alone is changed in place, keeping its memory for the
// next set. The empty value (an empty text or container, a null reference)
// takes no block.
//
// An attribute's own value is never shared, so its block is the value alone,
// without a count; a value made to be shared is followed by its count, and
// the word says which with a tag bit. A copy shares only a value made to be
// shared; any other it copies. Both kinds live in the process's store, which
// outlives every module: the holders of a shared value are in other modules'
// trees (a builder's source, its copies in a plug-in's tree), and any of them
// may go last.
//
// The counts are atomic, as attributes are made and destroyed on any thread;
// the values themselves follow the attributes' thread rule.
template <class T>
class SharedValue {
 public:
  struct ForSharing {};

  explicit SharedValue(const T& value) : word_(isEmpty(value) ? 0 : makeOwn(value)) {}
  SharedValue(const T& value, ForSharing) : word_(isEmpty(value) ? 0 : makeCounted(value)) {}
  // Holds the other's block when its value was made to be shared, else a
  // copy of the value.
  SharedValue(const SharedValue& other) : word_(other.word_) {
    if (Counted* counted = countedOf(word_)) {
      counted->users.fetch_add(1, std::memory_order_relaxed);
    } else if (word_ != 0) {
      word_ = makeOwn(other.get());
    }
  }
  SharedValue& operator=(const SharedValue&) = delete;
  ~SharedValue() { release(word_); }

  // Valid until the next set or edit of this holder, or its end.
  const T& get() const {
    if (word_ == 0) {
      return emptyValue();
    }
    const Counted* counted = countedOf(word_);
    return counted != nullptr ? counted->value : *ownOf(word_);
  }

  // Whether a copy would hold this value's block (see above).
  bool shareable() const { return word_ == 0 || countedOf(word_) != nullptr; }

  // The new block is made before the old one goes: the value may be the old
  // block's own.
  void set(const T& value) {
    if (T* alone = heldAlone()) {
      *alone = value;
      return;
    }
    const std::uintptr_t old = word_;
    word_ = isEmpty(value) ? 0 : makeOwn(value);
    release(old);
  }

  // The value to change in place, in a block of this holder's own.
  T& edit() {
    if (T* alone = heldAlone()) {
      return *alone;
    }
    const std::uintptr_t old = word_;
    word_ = old == 0 ? makeOwn(T()) : makeOwn(get());
    release(old);
    return *ownOf(word_);
  }

  // Whether both hold the same block (for tests).
  bool sharesWith(const SharedValue& other) const { return word_ != 0 && word_ == other.word_; }

 private:
  struct Counted {
    explicit Counted(const T& v) : value(v) {}

    T value;
    std::atomic<std::uint32_t> users{1};
  };

  // Set in the word of a counted block; blocks are aligned past it.
  static constexpr std::uintptr_t kCountedTag = 1;
  static_assert(alignof(T) > kCountedTag && alignof(Counted) > kCountedTag);

  static T* ownOf(std::uintptr_t word) { return reinterpret_cast<T*>(word); }
  static Counted* countedOf(std::uintptr_t word) {
    return (word & kCountedTag) != 0 ? reinterpret_cast<Counted*>(word - kCountedTag) : nullptr;
  }

  template <class B>
  static B* make(const T& value) {
    void* const memory = allocateItem(sizeof(B));
    try {
      return new (memory) B(value);
    } catch (...) {
      freeItem(memory, sizeof(B));
      throw;
    }
  }
  static std::uintptr_t makeOwn(const T& value) { return reinterpret_cast<std::uintptr_t>(make<T>(value)); }
  static std::uintptr_t makeCounted(const T& value) {
    return reinterpret_cast<std::uintptr_t>(make<Counted>(value)) + kCountedTag;
  }
  static void release(std::uintptr_t word) noexcept {
    if (Counted* counted = countedOf(word)) {
      if (counted->users.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        counted->~Counted();
        freeItem(counted, sizeof(Counted));
      }
    } else if (word != 0) {
      ownOf(word)->~T();
      freeItem(ownOf(word), sizeof(T));
    }
  }
  static bool isEmpty(const T& value) {
    if constexpr (std::is_same_v<T, ItemReference>) {
      return value.isNull();
    } else {
      return value.empty();
    }
  }
  // Never destroyed, so that an attribute read after the module's statics
  // went still finds it.
  static const T& emptyValue() {
    alignas(T) static unsigned char storage[sizeof(T)];
    static const T* const empty = new (storage) T();
    return *empty;
  }
  // The value when nobody else holds its block; null for no block or a
  // shared one.
  T* heldAlone() const {
    if (Counted* counted = countedOf(word_)) {
      return counted->users.load(std::memory_order_acquire) == 1 ? &counted->value : nullptr;
    }
    return ownOf(word_);
  }

  std::uintptr_t word_;
};

}  // namespace zelk::detail

// The value, the set algorithm and the type-independent typed operations.
template <class T, int N>
class TypedAttributeCore : public AttributeBaseImpl {
  static_assert(N == 0 || N == 1, "change policy is 0 or 1");

 public:
  // What the attribute keeps: the value itself, or its shared block.
  using Stored = std::conditional_t<zelk::detail::kSharesValue<T>, zelk::detail::SharedValue<T>, T>;

  TypedAttributeCore(std::string_view name, const T& value) : AttributeBaseImpl(name), value_(value) {}
  TypedAttributeCore(const zelk::detail::SharedName& name, const T& value) : AttributeBaseImpl(name), value_(value) {}
  // Holds the block another attribute of the type holds, without a copy.
  template <class S, class = std::enable_if_t<std::is_same_v<S, zelk::detail::SharedValue<T>>>>
  TypedAttributeCore(std::string_view name, const S& shared) : AttributeBaseImpl(name), value_(shared) {}
  template <class S, class = std::enable_if_t<std::is_same_v<S, zelk::detail::SharedValue<T>>>>
  TypedAttributeCore(const zelk::detail::SharedName& name, const S& shared) : AttributeBaseImpl(name), value_(shared) {}
  ~TypedAttributeCore() override { retire(); }

  const Stored& stored() const { return value_; }

  zelk::AttributeType getType() const override { return zelk::detail::AttributeTraits<T>::code; }
  zelk::Attribute& assign(const zelk::Attribute& other) override {
    set(zelk::detail::AttributeTraits<T>::get(other));
    return *this;
  }
  void sendValueAsync(zelk::AttributeEventSinkAsync* sink) override {
    zelk::detail::AttributeTraits<T>::send(sink, value());
  }
  bool valueEquals(const zelk::Attribute& other) const override {
    return value() == zelk::detail::AttributeTraits<T>::get(other);
  }
  bool matchesCondition(const zelk::ConstSearch& search) const override { return matchesIn(search); }
  bool matchesCondition(const zelk::Search& search) const override { return matchesIn(search); }

  void setValueFromText(const std::wstring& text) override {
    if constexpr (std::is_same_v<T, std::int32_t>) {
      set(zelk::detail::readLeadingLong(text).value_or(0));
    } else if constexpr (std::is_same_v<T, double>) {
      set(zelk::detail::readLeadingDouble(text).value_or(0.0));
    } else if constexpr (std::is_same_v<T, std::wstring>) {
      set(text);
    } else {
      zelk::detail::throwBadType();
    }
  }
  void setValueAsyncFromText(const std::wstring& text) override {
    if constexpr (std::is_same_v<T, std::int32_t>) {
      setValueAsync(zelk::detail::readLeadingLong(text).value_or(0));
    } else if constexpr (std::is_same_v<T, double>) {
      setValueAsync(zelk::detail::readLeadingDouble(text).value_or(0.0));
    } else if constexpr (std::is_same_v<T, std::wstring>) {
      setValueAsync(text);
    } else {
      zelk::detail::throwBadType();
    }
  }

 protected:
  const T& value() const {
    if constexpr (zelk::detail::kSharesValue<T>) {
      return value_.get();
    } else {
      return value_;
    }
  }
  // The value to change in place (no longer shared with anyone).
  T& editValue() {
    if constexpr (zelk::detail::kSharesValue<T>) {
      return value_.edit();
    } else {
      return value_;
    }
  }

  void set(const T& value) {
    if constexpr (N == 1) {
      if (this->value() == value) {
        return;
      }
    }
    store(value);
    notifyChange(this->value(), nullptr);
  }
  void set(const T& value, zelk::Attribute::Value context) {
    if constexpr (N == 1) {
      if (this->value() == value) {
        return;
      }
    }
    store(value);
    zelk::detail::withContextAttribute(context, [this](const zelk::Attribute* c) { notifyChange(this->value(), c); });
  }

 private:
  void store(const T& value) {
    if constexpr (zelk::detail::kSharesValue<T>) {
      value_.set(value);
    } else {
      value_ = value;
    }
  }

  template <class S>
  bool matchesIn(const S& search) const {
    if constexpr (std::is_same_v<T, std::int32_t> || std::is_same_v<T, double> ||
                  std::is_same_v<T, std::wstring>) {
      return search.matches(value());
    } else {
      return AttributeBaseImpl::matchesCondition(search);
    }
  }

  Stored value_;
};

// The getter and the two sets of one type; everything else stays BadType.
template <class T, int N>
class AttributeTypedOps;

#define ZELK_TYPED_OPERATIONS(Type, Name, Code, Param)                                                 \
  template <int N>                                                                                     \
  class AttributeTypedOps<Type, N> : public TypedAttributeCore<Type, N> {                              \
   public:                                                                                             \
    using TypedAttributeCore<Type, N>::TypedAttributeCore;                                             \
    using AttributeBaseImpl::setValue;                                                                 \
    ZELK_GETTER_RESULT(Name) getValueAs##Name() const override { return this->value(); }               \
    void setValue(Param value, zelk::Attribute::Value context) override { this->set(value, context); } \
    void setValue(Param value) override { this->set(value); }                                          \
  };
ZELK_FOR_EACH_ATTRIBUTE_TYPE(ZELK_TYPED_OPERATIONS)
#undef ZELK_TYPED_OPERATIONS

template <int N>
class AttributeLongImpl : public AttributeTypedOps<std::int32_t, N> {
 public:
  using AttributeTypedOps<std::int32_t, N>::AttributeTypedOps;
};

template <int N>
class AttributeDoubleImpl : public AttributeTypedOps<double, N> {
 public:
  using AttributeTypedOps<double, N>::AttributeTypedOps;
};

template <int N>
class AttributeStringImpl : public AttributeTypedOps<std::wstring, N> {
 public:
  using AttributeTypedOps<std::wstring, N>::AttributeTypedOps;
};

template <int N>
class AttributeItemReferenceImpl : public AttributeTypedOps<zelk::ItemReference, N> {
 public:
  using AttributeTypedOps<zelk::ItemReference, N>::AttributeTypedOps;
};

// Container edits shared by arrays and lists: each one that changes the
// container notifies with the empty context, whatever the policy.
template <class C, int N>
class AttributeContainerImpl : public AttributeTypedOps<C, N> {
 public:
  using Element = typename C::value_type;
  using AttributeTypedOps<C, N>::AttributeTypedOps;
  explicit AttributeContainerImpl(std::string_view name) : AttributeTypedOps<C, N>(name, C()) {}

  void popBack() override {
    if (!this->value().empty()) {
      this->editValue().pop_back();
      edited();
    }
  }
  void clear() override {
    if (!this->value().empty()) {
      this->editValue().clear();
    }
    edited();
  }
  void pushBack(const std::wstring& value, bool dropFirst) override { pushBackIf(value, dropFirst); }
  void pushBack(const double& value, bool dropFirst) override { pushBackIf(value, dropFirst); }
  void pushBack(std::int32_t value, bool dropFirst) override { pushBackIf(value, dropFirst); }

  virtual const C& getContainer() const { return this->value(); }
  virtual C& getContainer() { return this->editValue(); }

 protected:
  void edited() { this->notifyChange(this->value(), nullptr); }

  // Arrays ignore the flag; lists drop their first element first.
  void appendElement(const Element& value, bool dropFirst) {
    C& container = this->editValue();
    if constexpr (!std::is_same_v<C, std::vector<Element>>) {
      if (dropFirst && !container.empty()) {
        container.pop_front();
      }
    }
    container.push_back(value);
    edited();
  }

 private:
  template <class V>
  void pushBackIf(const V& value, bool dropFirst) {
    if constexpr (std::is_same_v<V, Element>) {
      appendElement(value, dropFirst);
    } else {
      zelk::detail::throwBadType();
    }
  }
};

template <class C, int N>
class AttributeArrayImpl : public AttributeContainerImpl<C, N> {
 public:
  using Element = typename C::value_type;
  using AttributeContainerImpl<C, N>::AttributeContainerImpl;

  void setValueAt(std::size_t index, const std::wstring& value) override { setAtIf(index, value); }
  void setValueAt(std::size_t index, const double& value) override { setAtIf(index, value); }
  void setValueAt(std::size_t index, std::int32_t value) override { setAtIf(index, value); }

 protected:
  // The sinks get a long context attribute holding the index. An index
  // outside the array is refused before anything changes.
  void setElement(std::size_t index, const Element& value) {
    if (index >= this->value().size()) {
      zelk::detail::throwInvalidIndex();
    }
    if constexpr (N == 1) {
      if (this->value()[index] == value) {
        return;
      }
    }
    this->editValue()[index] = value;
    zelk::detail::runWithContext(static_cast<std::int32_t>(index), [this](const zelk::Attribute* context) {
      this->notifyChange(this->value(), context);
    });
  }

 private:
  template <class V>
  void setAtIf(std::size_t index, const V& value) {
    if constexpr (std::is_same_v<V, Element>) {
      setElement(index, value);
    } else {
      zelk::detail::throwBadType();
    }
  }
};

template <class C, int N>
class AttributeListImpl : public AttributeContainerImpl<C, N> {
 public:
  using Element = typename C::value_type;
  using AttributeContainerImpl<C, N>::AttributeContainerImpl;

  void popFront() override {
    if (!this->value().empty()) {
      this->editValue().pop_front();
      this->edited();
    }
  }
  void pushFront(const std::wstring& value, bool dropLast) override { pushFrontIf(value, dropLast); }
  void pushFront(const double& value, bool dropLast) override { pushFrontIf(value, dropLast); }
  void pushFront(std::int32_t value, bool dropLast) override { pushFrontIf(value, dropLast); }

 private:
  template <class V>
  void pushFrontIf(const V& value, bool dropLast) {
    if constexpr (std::is_same_v<V, Element>) {
      C& container = this->editValue();
      if (dropLast && !container.empty()) {
        container.pop_back();
      }
      container.push_front(value);
      this->edited();
    } else {
      zelk::detail::throwBadType();
    }
  }
};

template <int N>
class AttributeLongArrayImpl : public AttributeArrayImpl<zelk::LongArray, N> {
 public:
  using AttributeArrayImpl<zelk::LongArray, N>::AttributeArrayImpl;
};

template <int N>
class AttributeDoubleArrayImpl : public AttributeArrayImpl<zelk::DoubleArray, N> {
 public:
  using AttributeArrayImpl<zelk::DoubleArray, N>::AttributeArrayImpl;
};

template <int N>
class AttributeStringArrayImpl : public AttributeArrayImpl<zelk::StringArray, N> {
 public:
  using AttributeArrayImpl<zelk::StringArray, N>::AttributeArrayImpl;
};

// The interface has no item-reference element operations; this class adds them.
template <int N>
class AttributeItemReferenceArrayImpl : public AttributeArrayImpl<zelk::ItemReferenceArray, N> {
 public:
  using AttributeArrayImpl<zelk::ItemReferenceArray, N>::AttributeArrayImpl;
  using AttributeArrayImpl<zelk::ItemReferenceArray, N>::setValueAt;
  using AttributeArrayImpl<zelk::ItemReferenceArray, N>::pushBack;

  virtual void setValueAt(std::size_t index, const zelk::ItemReference& value) { this->setElement(index, value); }
  virtual void pushBack(const zelk::ItemReference& value) { this->appendElement(value, false); }
};

template <int N>
class AttributeLongListImpl : public AttributeListImpl<zelk::LongList, N> {
 public:
  using AttributeListImpl<zelk::LongList, N>::AttributeListImpl;
};

template <int N>
class AttributeDoubleListImpl : public AttributeListImpl<zelk::DoubleList, N> {
 public:
  using AttributeListImpl<zelk::DoubleList, N>::AttributeListImpl;
};

template <int N>
class AttributeStringListImpl : public AttributeListImpl<zelk::StringList, N> {
 public:
  using AttributeListImpl<zelk::StringList, N>::AttributeListImpl;
};

// The context attribute of one set: a view of the caller's value, which
// outlives the call, so that a set with a context copies nothing. It lives on
// the stack for the call and reaches the sinks as a constant attribute; its
// value cannot change and it takes no asynchronous set, so no message ever
// names it and it need not be retired from the crossings.
template <class T>
class ContextAttributeImpl final : public AttributeBaseImpl {
 public:
  explicit ContextAttributeImpl(const T& value) : AttributeBaseImpl(std::string_view()), value_(value) {}
  using AttributeBaseImpl::holdsNothing;
  ~ContextAttributeImpl() override {
    if (hasRelay()) {
      retire();
    }
  }

  zelk::AttributeType getType() const override { return zelk::detail::AttributeTraits<T>::code; }
  void sendValueAsync(zelk::AttributeEventSinkAsync* sink) override {
    zelk::detail::AttributeTraits<T>::send(sink, value_);
  }
  bool valueEquals(const zelk::Attribute& other) const override {
    return value_ == zelk::detail::AttributeTraits<T>::get(other);
  }
  bool matchesCondition(const zelk::ConstSearch& search) const override { return matchesIn(search); }
  bool matchesCondition(const zelk::Search& search) const override { return matchesIn(search); }

#define ZELK_CONTEXT_ACCESS(Type, Name, Code, Param)                                   \
  ZELK_GETTER_RESULT(Name) getValueAs##Name() const override {                         \
    if constexpr (std::is_same_v<T, Type>) {                                           \
      return value_;                                                                   \
    } else {                                                                           \
      zelk::detail::throwBadType();                                                    \
    }                                                                                  \
  }                                                                                    \
  void setValueAsync(Param, Value) override { zelk::detail::throwBadType(); }          \
  void setValueAsync(Param) override { zelk::detail::throwBadType(); }
  ZELK_FOR_EACH_ATTRIBUTE_TYPE(ZELK_CONTEXT_ACCESS)
#undef ZELK_CONTEXT_ACCESS

 private:
  template <class S>
  bool matchesIn(const S& search) const {
    if constexpr (std::is_same_v<T, std::int32_t> || std::is_same_v<T, double> ||
                  std::is_same_v<T, std::wstring>) {
      return search.matches(value_);
    } else {
      return AttributeBaseImpl::matchesCondition(search);
    }
  }

  const T& value_;
};

namespace zelk::detail {

template <class T>
const T& contextObject(const Attribute::Value& context) {
  return *static_cast<const T*>(context.payload.pointer);
}

// The attribute of a set's context lives for the call. It has no name, and
// no listener unless a sink subscribed to the context it was given; while it
// holds nothing its destructor would do nothing, so it is not called, and a
// set with a context pays one test for its attribute's end.
template <class T, class F>
void runWithContext(const T& value, F&& f) {
  alignas(ContextAttributeImpl<T>) unsigned char storage[sizeof(ContextAttributeImpl<T>)];
  const ContextAttributeImpl<T>* const attribute = ::new (static_cast<void*>(storage)) ContextAttributeImpl<T>(value);
  struct End {
    const ContextAttributeImpl<T>* attribute;
    ~End() {
      if (!attribute->holdsNothing()) [[unlikely]] {
        attribute->~ContextAttributeImpl<T>();
      }
    }
  } end{attribute};
  f(attribute);
}

template <class F>
void withContextAttribute(const Attribute::Value& context, F&& f) {
  // A long is the context of most sets (an index, a source's number).
  if (context.tag == 0) [[likely]] {
    return runWithContext(context.payload.longValue, f);
  }
  switch (context.tag) {
    case 1:
      return runWithContext(context.payload.doubleValue, f);
    case 2:
      return runWithContext(contextObject<std::wstring>(context), f);
    case 3:
      return runWithContext(contextObject<LongArray>(context), f);
    case 4:
      return runWithContext(contextObject<DoubleArray>(context), f);
    case 5:
      return runWithContext(contextObject<StringArray>(context), f);
    case 8:
      return runWithContext(contextObject<StringList>(context), f);
    default:
      f(nullptr);
  }
}

}  // namespace zelk::detail

// Every typed attribute class is instantiated once, in the item-tree library
// (src/AttributeInstances.cpp), instead of again in every file that makes an
// attribute: Extern is "extern" here and empty there.
#define ZELK_ATTRIBUTE_CLASSES_OF(Extern, Type, Name, N)  \
  Extern template class TypedAttributeCore<Type, N>;     \
  Extern template class AttributeTypedOps<Type, N>;
namespace zelk::detail {

// An attribute of no name whose text or list is made to be shared: every
// attribute added as its copy (zelk::Attributes::add(name, holder)) holds its
// block instead of a copy of its own, until that attribute is set. A builder
// that gives thousands of attributes one value holds it so, once. Null for
// the types whose values are words or always empty (a copy of those is as
// cheap).
template <class Holder, class T>
std::unique_ptr<AttributeBaseImpl> holdingForSharing(const T& value) {
  return std::make_unique<Holder>(std::string_view(), SharedValue<T>(value, typename SharedValue<T>::ForSharing{}));
}

template <class T>
std::unique_ptr<AttributeBaseImpl> valueForSharing(const T& value) {
  if constexpr (std::is_same_v<T, std::wstring>) {
    return holdingForSharing<AttributeStringImpl<1>>(value);
  } else if constexpr (std::is_same_v<T, zelk::StringArray>) {
    return holdingForSharing<AttributeStringArrayImpl<1>>(value);
  } else if constexpr (std::is_same_v<T, zelk::LongArray>) {
    return holdingForSharing<AttributeLongArrayImpl<1>>(value);
  } else if constexpr (std::is_same_v<T, zelk::DoubleArray>) {
    return holdingForSharing<AttributeDoubleArrayImpl<1>>(value);
  } else {
    return nullptr;
  }
}

}  // namespace zelk::detail

#define ZELK_ATTRIBUTE_CLASSES(Extern, N)                                          \
  ZELK_ATTRIBUTE_CLASSES_OF(Extern, std::int32_t, Long, N)                         \
  ZELK_ATTRIBUTE_CLASSES_OF(Extern, double, Double, N)                             \
  ZELK_ATTRIBUTE_CLASSES_OF(Extern, std::wstring, String, N)                       \
  ZELK_ATTRIBUTE_CLASSES_OF(Extern, zelk::ItemReference, ItemReference, N)         \
  ZELK_ATTRIBUTE_CLASSES_OF(Extern, zelk::LongArray, LongArray, N)                 \
  ZELK_ATTRIBUTE_CLASSES_OF(Extern, zelk::DoubleArray, DoubleArray, N)             \
  ZELK_ATTRIBUTE_CLASSES_OF(Extern, zelk::StringArray, StringArray, N)             \
  ZELK_ATTRIBUTE_CLASSES_OF(Extern, zelk::ItemReferenceArray, ItemReferenceArray, N) \
  ZELK_ATTRIBUTE_CLASSES_OF(Extern, zelk::LongList, LongList, N)                   \
  ZELK_ATTRIBUTE_CLASSES_OF(Extern, zelk::DoubleList, DoubleList, N)               \
  ZELK_ATTRIBUTE_CLASSES_OF(Extern, zelk::StringList, StringList, N)               \
  Extern template class AttributeContainerImpl<zelk::LongArray, N>;                \
  Extern template class AttributeContainerImpl<zelk::DoubleArray, N>;              \
  Extern template class AttributeContainerImpl<zelk::StringArray, N>;              \
  Extern template class AttributeContainerImpl<zelk::ItemReferenceArray, N>;       \
  Extern template class AttributeContainerImpl<zelk::LongList, N>;                 \
  Extern template class AttributeContainerImpl<zelk::DoubleList, N>;               \
  Extern template class AttributeContainerImpl<zelk::StringList, N>;               \
  Extern template class AttributeArrayImpl<zelk::LongArray, N>;                    \
  Extern template class AttributeArrayImpl<zelk::DoubleArray, N>;                  \
  Extern template class AttributeArrayImpl<zelk::StringArray, N>;                  \
  Extern template class AttributeArrayImpl<zelk::ItemReferenceArray, N>;           \
  Extern template class AttributeListImpl<zelk::LongList, N>;                      \
  Extern template class AttributeListImpl<zelk::DoubleList, N>;                    \
  Extern template class AttributeListImpl<zelk::StringList, N>;                    \
  Extern template class AttributeLongImpl<N>;                                      \
  Extern template class AttributeDoubleImpl<N>;                                    \
  Extern template class AttributeStringImpl<N>;                                    \
  Extern template class AttributeItemReferenceImpl<N>;                             \
  Extern template class AttributeLongArrayImpl<N>;                                 \
  Extern template class AttributeDoubleArrayImpl<N>;                               \
  Extern template class AttributeStringArrayImpl<N>;                               \
  Extern template class AttributeItemReferenceArrayImpl<N>;                        \
  Extern template class AttributeLongListImpl<N>;                                  \
  Extern template class AttributeDoubleListImpl<N>;                                \
  Extern template class AttributeStringListImpl<N>;
#define ZELK_CONTEXT_ATTRIBUTE_CLASSES(Extern)                 \
  Extern template class ContextAttributeImpl<std::int32_t>;   \
  Extern template class ContextAttributeImpl<double>;         \
  Extern template class ContextAttributeImpl<std::wstring>;   \
  Extern template class ContextAttributeImpl<zelk::LongArray>;   \
  Extern template class ContextAttributeImpl<zelk::DoubleArray>; \
  Extern template class ContextAttributeImpl<zelk::StringArray>; \
  Extern template class ContextAttributeImpl<zelk::StringList>;

#ifndef ZELK_ATTRIBUTE_INSTANCES
ZELK_ATTRIBUTE_CLASSES(extern, 0)
ZELK_ATTRIBUTE_CLASSES(extern, 1)
ZELK_CONTEXT_ATTRIBUTE_CLASSES(extern)
#endif
