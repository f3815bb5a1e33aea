#pragma once
// Reflection: each component type declares, in one static Reflect function beside its class,
// its public fields and the operations reachable by name (messages, delayed calls, routines,
// button handlers, animation events). Cloning remaps references through the field table, and
// the console reads and writes fields and calls operations through it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/Handle.hpp"
#include "core/MessageName.hpp"
#include "core/Routine.hpp"
#include "core/StateHash.hpp"
#include "core/Value.hpp"

namespace sp {

class Component;
class GameObject;
class Transform;
struct TypeDesc;

// Maps an identity of a template tree to its copy; null when it is outside the tree.
using RefRemapper = std::function<Identity*(HandleKey)>;

// How a field's type is shaped.
enum class TypeKind { Scalar, Reference, List, Record };

// A named field: where it lives inside its owner and what type it has.
struct FieldInfo {
  std::string name;
  const TypeDesc* type = nullptr;
  std::function<void*(void*)> address;
};

// Describes one C++ type that fields can have.
struct TypeDesc {
  std::string name;
  TypeKind kind = TypeKind::Scalar;
  // Scalars and references: read as a value; write answers "" or an error message.
  std::function<Value(const void*)> get;
  std::function<std::string(void*, const Value&)> set;
  // Lists: size, element address (index checked by the caller), element type, growable.
  std::function<std::size_t(const void*)> size;
  std::function<void*(void*, std::size_t)> element;
  const TypeDesc* elementType = nullptr;
  // Records: the fields.
  std::vector<FieldInfo> fields;
  // Whether values of this type can hold references (cloning walks only those).
  bool holdsReferences = false;
  // References: point at the copy when the target lies inside the cloned tree.
  std::function<void(void*, const RefRemapper&)> remap;
  // Plain values (numbers, flags, vectors, enums, strings): feed the value to a state hash
  // without making a Value of it; null for other kinds.
  void (*hash)(const void*, StateHasher&) = nullptr;

  // The field of a record by name, or null.
  [[nodiscard]] const FieldInfo* FindField(std::string_view n) const;
  // Point every reference inside the value at *p into the copy.
  void Remap(void* p, const RefRemapper& map) const;
};

// Parameter conversions used by named operations: a real to a whole number truncates toward
// zero, a whole number to a real widens. Answers "" or an error message.
namespace convert {
std::string To(const Value& v, int& out);
std::string To(const Value& v, std::int64_t& out);
std::string To(const Value& v, float& out);
std::string To(const Value& v, double& out);
std::string To(const Value& v, bool& out);
std::string To(const Value& v, std::string& out);
std::string To(const Value& v, glm::vec3& out);
std::string To(const Value& v, glm::vec2& out);
std::string To(const Value& v, glm::vec4& out);
} // namespace convert

// Helpers implemented beside GameObject so this header needs no complete scene types.
namespace refs {
GameObject* ObjectOf(const ObjectRef& r);
Transform* TransformOf(GameObject* o);
Component* ComponentOf(const ObjectRef& r);
// The first component of the object for which the predicate holds.
Component* FindComponent(GameObject* o, const std::function<bool(Component*)>& pred);
ObjectRef RefTo(GameObject* o);
ObjectRef RefTo(Component* c);
} // namespace refs

template <class T>
const TypeDesc& TypeOf();

namespace detail {
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {
  using Elem = T;
};
template <class T>
struct IsStdArray : std::false_type {};
template <class T, std::size_t N>
struct IsStdArray<std::array<T, N>> : std::true_type {
  using Elem = T;
};
template <class T>
struct IsHandle : std::false_type {};
template <class T>
struct IsHandle<Handle<T>> : std::true_type {
  using Target = T;
};

template <class T>
void ConvertInto(void* p, const Value& v, std::string& err) {
  T tmp{};
  err = convert::To(v, tmp);
  if (err.empty()) *static_cast<T*>(p) = tmp;
}

template <class T>
TypeDesc MakeScalar(const char* name) {
  TypeDesc d;
  d.name = name;
  d.kind = TypeKind::Scalar;
  d.hash = [](const void* p, StateHasher& h) { h.Add(*static_cast<const T*>(p)); };
  d.get = [](const void* p) { return Value(*static_cast<const T*>(p)); };
  d.set = [](void* p, const Value& v) {
    // A field takes a whole number only as one; truncation is for message arguments.
    if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>)
      if (v.IsReal()) return std::string("expected a whole number, got a real number");
    std::string err;
    ConvertInto<T>(p, v, err);
    return err;
  };
  return d;
}

// 2- and 4-component vectors read as lists of numbers ([x,y], [r,g,b,a]).
template <class V>
TypeDesc MakeVector(const char* name) {
  TypeDesc d;
  d.name = name;
  d.hash = [](const void* p, StateHasher& h) {
    const V& v = *static_cast<const V*>(p);
    for (int i = 0; i < V::length(); ++i) h.Add(v[i]);
  };
  d.get = [](const void* p) {
    const V& v = *static_cast<const V*>(p);
    ValueList list;
    for (int i = 0; i < V::length(); ++i) list.emplace_back(v[i]);
    return Value(std::move(list));
  };
  d.set = [](void* p, const Value& v) {
    std::string err;
    ConvertInto<V>(p, v, err);
    return err;
  };
  return d;
}

template <class E>
TypeDesc MakeEnum() {
  TypeDesc d;
  d.name = "enum";
  d.hash = [](const void* p, StateHasher& h) { h.Add(static_cast<std::int64_t>(*static_cast<const E*>(p))); };
  d.get = [](const void* p) { return Value(static_cast<std::int64_t>(*static_cast<const E*>(p))); };
  d.set = [](void* p, const Value& v) -> std::string {
    if (!v.IsInt()) return std::string("expected a whole number, got a ") + v.KindName();
    *static_cast<E*>(p) = static_cast<E>(v.AsInt());
    return {};
  };
  return d;
}

template <class T>
TypeDesc MakeHandle() {
  TypeDesc d;
  d.name = "reference";
  d.kind = TypeKind::Reference;
  d.holdsReferences = true;
  d.get = [](const void* p) -> Value {
    T* target = static_cast<const Handle<T>*>(p)->Get();
    if (!target) return {};
    if constexpr (std::is_same_v<T, GameObject>) return refs::RefTo(target);
    else return refs::RefTo(static_cast<Component*>(target));
  };
  d.set = [](void* p, const Value& v) -> std::string {
    auto& h = *static_cast<Handle<T>*>(p);
    if (v.IsNull()) {
      h.Reset();
      return {};
    }
    if (!v.IsRef()) return std::string("expected an object, got a ") + v.KindName();
    GameObject* obj = refs::ObjectOf(v.AsRef());
    if (!obj) return "the object is gone";
    if constexpr (std::is_same_v<T, GameObject>) {
      h.Reset(obj);
    } else if constexpr (std::is_same_v<T, Transform>) {
      h.Reset(refs::TransformOf(obj));
    } else {
      T* found = dynamic_cast<T*>(refs::ComponentOf(v.AsRef()));
      if (!found)
        found = dynamic_cast<T*>(refs::FindComponent(obj, [](Component* c) { return dynamic_cast<T*>(c) != nullptr; }));
      if (!found) return "the object carries no component of the field's type";
      h.Reset(found);
    }
    return {};
  };
  d.remap = [](void* p, const RefRemapper& map) {
    auto& h = *static_cast<Handle<T>*>(p);
    if (Identity* copy = map(h.Key())) h.Reset(static_cast<T*>(copy));
  };
  return d;
}

template <class Elem, class C>
TypeDesc MakeList(const char* name, bool) {
  TypeDesc d;
  d.name = name;
  d.kind = TypeKind::List;
  d.elementType = &TypeOf<Elem>();
  d.holdsReferences = d.elementType->holdsReferences;
  d.size = [](const void* p) { return std::size(*static_cast<const C*>(p)); };
  d.element = [](void* p, std::size_t i) -> void* { return &(*static_cast<C*>(p))[i]; };
  return d;
}
} // namespace detail

// Builds the field table of a record (a plain struct held by value in a component).
template <class S>
class RecordBuilder {
public:
  explicit RecordBuilder(std::vector<FieldInfo>& fields) : fields_(fields) {}
  // Declare a public field under its design name.
  template <class F>
  RecordBuilder& Field(std::string name, F S::*member) {
    fields_.push_back(
        {std::move(name), &TypeOf<F>(), [member](void* o) -> void* { return &(static_cast<S*>(o)->*member); }});
    return *this;
  }

private:
  std::vector<FieldInfo>& fields_;
};

template <class T>
concept ReflectedRecord = requires(RecordBuilder<T>& b) {
  T::Reflect(b);
};

// The descriptor of a field type; built once per type.
template <class T>
const TypeDesc& TypeOf() {
  static const TypeDesc desc = [] {
    if constexpr (std::is_same_v<T, bool>) return detail::MakeScalar<bool>("bool");
    else if constexpr (std::is_same_v<T, int>) return detail::MakeScalar<int>("int");
    else if constexpr (std::is_same_v<T, std::int64_t>) return detail::MakeScalar<std::int64_t>("long");
    else if constexpr (std::is_same_v<T, float>) return detail::MakeScalar<float>("float");
    else if constexpr (std::is_same_v<T, double>) return detail::MakeScalar<double>("double");
    else if constexpr (std::is_same_v<T, std::string>) return detail::MakeScalar<std::string>("string");
    else if constexpr (std::is_same_v<T, glm::vec3>) return detail::MakeScalar<glm::vec3>("vector");
    else if constexpr (std::is_same_v<T, glm::vec2>) return detail::MakeVector<glm::vec2>("vector2");
    else if constexpr (std::is_same_v<T, glm::vec4>) return detail::MakeVector<glm::vec4>("vector4");
    else if constexpr (std::is_enum_v<T>) return detail::MakeEnum<T>();
    else if constexpr (detail::IsHandle<T>::value) return detail::MakeHandle<typename detail::IsHandle<T>::Target>();
    else if constexpr (detail::IsVector<T>::value)
      return detail::MakeList<typename detail::IsVector<T>::Elem, T>("list", true);
    else if constexpr (detail::IsStdArray<T>::value)
      return detail::MakeList<typename detail::IsStdArray<T>::Elem, T>("array", false);
    else if constexpr (std::is_array_v<T>) return detail::MakeList<std::remove_extent_t<T>, T>("array", false);
    else if constexpr (ReflectedRecord<T>) {
      TypeDesc d;
      d.name = "record";
      d.kind = TypeKind::Record;
      RecordBuilder<T> b(d.fields);
      T::Reflect(b);
      for (const auto& f : d.fields) d.holdsReferences = d.holdsReferences || f.type->holdsReferences;
      return d;
    } else {
      static_assert(sizeof(T) == 0, "this field type cannot be reflected");
    }
  }();
  return desc;
}

// The result of calling an operation by name.
struct CallResult {
  std::string error; // empty when the call happened
  Routine routine;   // set when the operation is a routine that the caller must start
};

// A named operation of a component type.
struct OpInfo {
  std::string name;
  std::size_t arity = 0;
  bool isRoutine = false;
  // Calls the operation on the component; arguments are converted with the message rules.
  std::function<CallResult(Component&, const ValueList&)> invoke;
};

// Everything reflection knows about one component type.
class TypeInfo {
public:
  std::string name;
  const TypeInfo* base = nullptr;
  std::vector<FieldInfo> fields;
  std::vector<OpInfo> ops;
  // The type's shared instance, for types that keep one; null otherwise.
  std::function<Component*()> instance;
  bool holdsReferences = false;

  // A field declared by this type or a base, or null.
  [[nodiscard]] const FieldInfo* FindField(std::string_view n) const;
  // An operation declared by this type or a base, or null.
  [[nodiscard]] const OpInfo* FindOp(std::string_view n) const;
  // Whether this is the type or derives from it.
  [[nodiscard]] bool Is(const TypeInfo& other) const;
  // Point references of a copied component at the copy's tree (bases included).
  void Remap(Component& c, const RefRemapper& map) const;
  // Build the name indexes once the tables are filled.
  void Index();

private:
  std::unordered_map<std::string, std::size_t> opIndex_;
  std::unordered_map<std::string, std::size_t> fieldIndex_;
};

// All component types by name; a type registers itself when its code is linked in.
class TypeRegistry {
public:
  static void Add(const TypeInfo* info);
  [[nodiscard]] static const TypeInfo* Find(std::string_view name);
  [[nodiscard]] static std::vector<const TypeInfo*> All();
};

namespace detail {
template <class P>
using Param = std::remove_cvref_t<P>;

template <class P>
std::string ConvertArg(const Value& v, Param<P>& out) {
  if constexpr (std::is_same_v<Param<P>, std::string_view>) {
    static_assert(sizeof(P) == 0, "take a const std::string& instead of a string_view");
  } else {
    return convert::To(v, out);
  }
}

template <class C, class R, class... P, std::size_t... I>
CallResult CallWith(C& self, R (C::*fn)(P...), const ValueList& args, std::index_sequence<I...>) {
  std::tuple<Param<P>...> converted;
  std::string err;
  ((err.empty() ? (err = ConvertArg<P>(args[I], std::get<I>(converted)), 0) : 0), ...);
  if (!err.empty()) return {err, {}};
  CallResult result;
  if constexpr (std::is_same_v<R, Routine>) result.routine = (self.*fn)(std::get<I>(converted)...);
  else (self.*fn)(std::get<I>(converted)...);
  return result;
}
} // namespace detail

// Builds the table of one component type inside its static Reflect function.
template <class T>
class TypeBuilder {
public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  // Declare a public field under its design name.
  template <class F, class C>
  requires std::is_base_of_v<C, T> TypeBuilder& Field(std::string name, F C::*member) {
    info_.fields.push_back({std::move(name), &TypeOf<F>(), [member](void* o) -> void* {
                              return &(static_cast<C*>(static_cast<T*>(static_cast<Component*>(o)))->*member);
                            }});
    return *this;
  }

  // Declare an operation reachable by name; a member returning Routine is a routine.
  template <class C, class R, class... P>
  requires std::is_base_of_v<C, T> TypeBuilder& Op(std::string name, R (C::*fn)(P...)) {
    OpInfo op;
    op.name = std::move(name);
    op.arity = sizeof...(P);
    op.isRoutine = std::is_same_v<R, Routine>;
    op.invoke = [fn, opName = op.name](Component& c, const ValueList& args) -> CallResult {
      if (args.size() != sizeof...(P))
        return {opName + " takes " + std::to_string(sizeof...(P)) + " argument(s), got " + std::to_string(args.size()),
                {}};
      return detail::CallWith<C>(static_cast<C&>(static_cast<T&>(c)), fn, args, std::index_sequence_for<P...>{});
    };
    info_.ops.push_back(std::move(op));
    return *this;
  }

  // Declare an operation under a declared message name: the operation must take the message's
  // argument (or nothing, for a message without one).
  template <class A, class C, class R, class... P>
  requires std::is_base_of_v<C, T> TypeBuilder& Op(const Message<A>& message, R (C::*fn)(P...)) {
    if constexpr (std::is_void_v<A>) static_assert(sizeof...(P) == 0, "this message carries no argument");
    else
      static_assert(sizeof...(P) == 1 && (std::is_convertible_v<A, std::decay_t<P>> && ...),
                    "the operation's parameter does not take the message's argument");
    return Op(std::string(message.name), fn);
  }

  // Declare the static field that holds the type's shared instance.
  template <class H>
  TypeBuilder& Instance(H* sharedInstance) {
    info_.instance = [sharedInstance]() -> Component* { return sharedInstance->Get(); };
    return *this;
  }

private:
  TypeInfo& info_;
};

} // namespace sp
