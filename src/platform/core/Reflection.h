#pragma once
// Field, method and sequence tables of component classes. Each class fills its table once, in its
// static `describe`, and the scene loader, template copies, button bindings and the trace all use it.
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/ContentFile.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/core/Task.h"

namespace mc {

class Object;
class Component;
class Behaviour;

/// The argument a button or an input line passes to an operation.
using CallArg = std::variant<std::monostate, int, float, std::string, Ref<Object>>;

/// One operation bound to a button or event in a scene: `component.method(arg)` on `target`.
struct Call {
    Ref<Object> target;      ///< the object whose component is called
    std::string component;   ///< the component's type name
    std::string method;      ///< a registered method of that type
    CallArg arg;             ///< the argument, when the method takes one
};

/// Finds the object at a scene path while a scene is being read; null when there is none.
using PathResolver = std::function<Object*(const std::string& path)>;
/// Maps an object of a template to its copy (identity for objects outside the template).
using RefRemap = std::function<Object*(Object*)>;

/// One public field: its scene name and how to read, write and copy it.
struct FieldInfo {
    std::string name;
    std::string typeName;
    std::function<std::optional<std::string>(Component&, const nlohmann::json&, const PathResolver&)> read;
    std::function<nlohmann::json(const Component&)> write;
    std::function<void(Component&, const Component&, const RefRemap&)> copy;
};

/// One public operation that buttons, input lines and repeating calls can call by name.
struct MethodInfo {
    enum class Arg { None, Int, Float, String, Object };
    std::string name;
    Arg arg = Arg::None;
    std::function<void(Component&, const CallArg&)> call;
};

/// One timed sequence that can be started and stopped by name.
struct SequenceInfo {
    std::string name;
    std::function<Task(Component&)> make;
};

/// Which per-frame moments a behaviour class overrides; the world calls only those.
struct Moments {
    bool update = true;       ///< `onUpdate`
    bool fixedUpdate = true;  ///< `onFixedUpdate`
    bool lateUpdate = true;   ///< `onLateUpdate`
    bool triggerStay = true;  ///< `onTriggerStay`
};

/// Everything the engine knows about one component class.
struct TypeInfo {
    std::string name;
    std::type_index type{typeid(void)};
    std::function<std::unique_ptr<Component>()> create;
    /// Ends a component of this class and makes a new one in its memory, for the world's pooled
    /// template copies (the caller attaches it to its object again).
    void (*renew)(Component&) = nullptr;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    std::vector<SequenceInfo> sequences;
    Moments moments;
    bool behaviour = false;  ///< the class is a `Behaviour`

    /// The field called `n`, or null.
    const FieldInfo* field(std::string_view n) const;
    /// The method called `n`, or null.
    const MethodInfo* method(std::string_view n) const;
    /// The sequence called `n`, or null.
    const SequenceInfo* sequence(std::string_view n) const;
};

/// Every component class the engine can create by name. Process-wide; filled at start-up.
class TypeRegistry {
public:
    /// The one registry of the process.
    static TypeRegistry& global();

    /// Registers `T` under `name` (again: no change) and returns its table.
    template <class T>
    const TypeInfo& add(std::string name);
    /// The class called `name`, or null.
    const TypeInfo* find(std::string_view name) const;
    /// The class of C++ type `t`, or null when it was never registered.
    const TypeInfo* find(std::type_index t) const;
    /// The class of `T`; asserts that it is registered.
    template <class T>
    const TypeInfo& of() const;

private:
    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName_;
    std::map<std::type_index, TypeInfo*> byType_;
};

namespace detail {
/// The class that declares the member a pointer to member points at.
template <class M>
struct DeclaringClass;
template <class R, class C, class... A>
struct DeclaringClass<R (C::*)(A...)> {
    using type = C;
};
/// True when the member behind a pointer to member is the behaviour base's own.
template <class M>
constexpr bool kBehaviourOwn = std::is_same_v<typename DeclaringClass<M>::type, Behaviour>;
// Whether `T` overrides a moment; one that cannot be named from here counts as overridden.
template <class T>
constexpr bool overridesUpdate() {
    if constexpr (requires { &T::onUpdate; }) return !kBehaviourOwn<decltype(&T::onUpdate)>;
    return true;
}
template <class T>
constexpr bool overridesFixedUpdate() {
    if constexpr (requires { &T::onFixedUpdate; }) return !kBehaviourOwn<decltype(&T::onFixedUpdate)>;
    return true;
}
template <class T>
constexpr bool overridesLateUpdate() {
    if constexpr (requires { &T::onLateUpdate; }) return !kBehaviourOwn<decltype(&T::onLateUpdate)>;
    return true;
}
template <class T>
constexpr bool overridesTriggerStay() {
    if constexpr (requires { &T::onTriggerStay; }) return !kBehaviourOwn<decltype(&T::onTriggerStay)>;
    return true;
}
std::string jsonTypeError(const nlohmann::json& v, std::string_view expected);
Object* remapObject(Object* o, const RefRemap& remap);
template <class C, class O>
C* firstComponent(O* o) {
    return o->template get<C>();
}
Component* remapComponent(Component* c, const RefRemap& remap);
std::string objectPath(const Object* o);
std::optional<std::string> readCall(Call& out, const nlohmann::json& v, const PathResolver& resolve);
nlohmann::json writeCall(const Call& c);
}  // namespace detail

/// How one field type is read from a scene, written to a trace and copied into a template copy.
template <class M, class Enable = void>
struct FieldCodec;

template <>
struct FieldCodec<int> {
    static constexpr const char* kName = "int";
    static std::optional<std::string> read(int& out, const nlohmann::json& v, const PathResolver&) {
        const auto i = intNumber(v);
        if (!i) return detail::jsonTypeError(v, "a whole number from -2147483648 to 2147483647");
        out = *i;
        return std::nullopt;
    }
    static nlohmann::json write(const int& v) { return v; }
    static void copy(int& d, const int& s, const RefRemap&) { d = s; }
};

template <>
struct FieldCodec<float> {
    static constexpr const char* kName = "float";
    static std::optional<std::string> read(float& out, const nlohmann::json& v, const PathResolver&) {
        const auto f = floatNumber(v);
        if (!f) return detail::jsonTypeError(v, "a number a float holds");
        out = *f;
        return std::nullopt;
    }
    static nlohmann::json write(const float& v) { return v; }
    static void copy(float& d, const float& s, const RefRemap&) { d = s; }
};

template <>
struct FieldCodec<bool> {
    static constexpr const char* kName = "bool";
    static std::optional<std::string> read(bool& out, const nlohmann::json& v, const PathResolver&) {
        if (!v.is_boolean()) return detail::jsonTypeError(v, "true or false");
        out = v.get<bool>();
        return std::nullopt;
    }
    static nlohmann::json write(const bool& v) { return v; }
    static void copy(bool& d, const bool& s, const RefRemap&) { d = s; }
};

template <>
struct FieldCodec<std::string> {
    static constexpr const char* kName = "string";
    static std::optional<std::string> read(std::string& out, const nlohmann::json& v, const PathResolver&) {
        if (!v.is_string()) return detail::jsonTypeError(v, "a string");
        out = v.get<std::string>();
        return std::nullopt;
    }
    static nlohmann::json write(const std::string& v) { return v; }
    static void copy(std::string& d, const std::string& s, const RefRemap&) { d = s; }
};

template <int N>
struct VecCodec {
    using V = glm::vec<N, float, glm::defaultp>;
    static std::optional<std::string> read(V& out, const nlohmann::json& v, const PathResolver&) {
        if (!v.is_array() || v.size() != N) return detail::jsonTypeError(v, "an array of " + std::to_string(N) + " numbers");
        for (int i = 0; i < N; ++i) {
            const auto f = floatNumber(v[i]);
            if (!f) return detail::jsonTypeError(v, "an array of " + std::to_string(N) + " numbers");
            out[i] = *f;
        }
        return std::nullopt;
    }
    static nlohmann::json write(const V& v) {
        nlohmann::json a = nlohmann::json::array();
        for (int i = 0; i < N; ++i) a.push_back(v[i]);
        return a;
    }
    static void copy(V& d, const V& s, const RefRemap&) { d = s; }
};
template <>
struct FieldCodec<Vec2> : VecCodec<2> {
    static constexpr const char* kName = "vec2";
};
template <>
struct FieldCodec<Vec3> : VecCodec<3> {
    static constexpr const char* kName = "vec3";
};
template <>
struct FieldCodec<Vec4> : VecCodec<4> {
    static constexpr const char* kName = "color";
};

template <>
struct FieldCodec<Ref<Object>> {
    static constexpr const char* kName = "object";
    static std::optional<std::string> read(Ref<Object>& out, const nlohmann::json& v, const PathResolver& resolve);
    static nlohmann::json write(const Ref<Object>& v);
    static void copy(Ref<Object>& d, const Ref<Object>& s, const RefRemap& remap) {
        d = detail::remapObject(s.get(), remap);
    }
};

/// A reference to the component of type C on the object at a scene path.
template <class C>
struct FieldCodec<Ref<C>, std::enable_if_t<std::is_base_of_v<Component, C> && !std::is_same_v<C, Object>>> {
    static constexpr const char* kName = "component";
    static std::optional<std::string> read(Ref<C>& out, const nlohmann::json& v, const PathResolver& resolve) {
        Ref<Object> o;
        if (auto err = FieldCodec<Ref<Object>>::read(o, v, resolve)) return err;
        if (!o) {
            out = nullptr;
            return std::nullopt;
        }
        C* c = detail::firstComponent<C>(o.get());
        if (!c) return "object '" + v.get<std::string>() + "' has no " + TypeRegistry::global().of<C>().name;
        out = c;
        return std::nullopt;
    }
    static nlohmann::json write(const Ref<C>& v);
    static void copy(Ref<C>& d, const Ref<C>& s, const RefRemap& remap) {
        d = static_cast<C*>(detail::remapComponent(s.get(), remap));
    }
};

template <>
struct FieldCodec<Call> {
    static constexpr const char* kName = "call";
    static std::optional<std::string> read(Call& out, const nlohmann::json& v, const PathResolver& resolve) {
        return detail::readCall(out, v, resolve);
    }
    static nlohmann::json write(const Call& c) { return detail::writeCall(c); }
    static void copy(Call& d, const Call& s, const RefRemap& remap) {
        d = s;
        d.target = detail::remapObject(s.target.get(), remap);
        if (auto* o = std::get_if<Ref<Object>>(&s.arg)) d.arg = Ref<Object>(detail::remapObject(o->get(), remap));
    }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static constexpr const char* kName = "int";
    static std::optional<std::string> read(E& out, const nlohmann::json& v, const PathResolver& r) {
        int i = 0;
        if (auto err = FieldCodec<int>::read(i, v, r)) return err;
        out = static_cast<E>(i);
        return std::nullopt;
    }
    static nlohmann::json write(const E& v) { return static_cast<int>(v); }
    static void copy(E& d, const E& s, const RefRemap&) { d = s; }
};

template <class X>
struct FieldCodec<std::vector<X>> {
    static constexpr const char* kName = "array";
    static std::optional<std::string> read(std::vector<X>& out, const nlohmann::json& v, const PathResolver& r) {
        if (!v.is_array()) return detail::jsonTypeError(v, "an array");
        std::vector<X> items(v.size());
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (auto err = FieldCodec<X>::read(items[i], v[i], r)) return "entry " + std::to_string(i) + ": " + *err;
        }
        out = std::move(items);
        return std::nullopt;
    }
    static nlohmann::json write(const std::vector<X>& v) {
        nlohmann::json a = nlohmann::json::array();
        for (const auto& x : v) a.push_back(FieldCodec<X>::write(x));
        return a;
    }
    static void copy(std::vector<X>& d, const std::vector<X>& s, const RefRemap& remap) {
        d.resize(s.size());
        for (std::size_t i = 0; i < s.size(); ++i) FieldCodec<X>::copy(d[i], s[i], remap);
    }
};

/// Fills the table of class `T` inside its static `describe(ClassBuilder<T>&)`.
template <class T>
class ClassBuilder {
public:
    explicit ClassBuilder(TypeInfo& info) : info_(info) {}

    /// A public field that scenes set by `name`.
    template <class M>
    ClassBuilder& field(std::string name, M T::*member) {
        FieldInfo f;
        f.name = name;
        f.typeName = FieldCodec<M>::kName;
        f.read = [member](Component& c, const nlohmann::json& v, const PathResolver& r) {
            return FieldCodec<M>::read(static_cast<T&>(c).*member, v, r);
        };
        f.write = [member](const Component& c) { return FieldCodec<M>::write(static_cast<const T&>(c).*member); };
        f.copy = [member](Component& d, const Component& s, const RefRemap& remap) {
            FieldCodec<M>::copy(static_cast<T&>(d).*member, static_cast<const T&>(s).*member, remap);
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    /// A public value read and written through accessors (for example one clamped on write).
    template <class M>
    ClassBuilder& property(std::string name, M (T::*getter)() const, void (T::*setter)(M)) {
        FieldInfo f;
        f.name = name;
        f.typeName = FieldCodec<M>::kName;
        f.read = [setter](Component& c, const nlohmann::json& v, const PathResolver& r) -> std::optional<std::string> {
            M value{};
            if (auto err = FieldCodec<M>::read(value, v, r)) return err;
            (static_cast<T&>(c).*setter)(value);
            return std::nullopt;
        };
        f.write = [getter](const Component& c) { return FieldCodec<M>::write((static_cast<const T&>(c).*getter)()); };
        f.copy = [getter, setter](Component& d, const Component& s, const RefRemap&) {
            (static_cast<T&>(d).*setter)((static_cast<const T&>(s).*getter)());
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    /// An operation without argument.
    ClassBuilder& method(std::string name, void (T::*fn)()) {
        info_.methods.push_back({name, MethodInfo::Arg::None, [fn](Component& c, const CallArg&) { (static_cast<T&>(c).*fn)(); }});
        return *this;
    }
    /// An operation taking a whole number (for example a build index).
    ClassBuilder& method(std::string name, void (T::*fn)(int)) {
        info_.methods.push_back({name, MethodInfo::Arg::Int, [fn](Component& c, const CallArg& a) {
                                     const int* i = std::get_if<int>(&a);
                                     (static_cast<T&>(c).*fn)(i ? *i : 0);
                                 }});
        return *this;
    }
    /// An operation taking a number.
    ClassBuilder& method(std::string name, void (T::*fn)(float)) {
        info_.methods.push_back({name, MethodInfo::Arg::Float, [fn](Component& c, const CallArg& a) {
                                     float x = 0.0f;
                                     if (auto* f = std::get_if<float>(&a)) x = *f;
                                     if (auto* i = std::get_if<int>(&a)) x = static_cast<float>(*i);
                                     (static_cast<T&>(c).*fn)(x);
                                 }});
        return *this;
    }
    /// An operation taking an object (for example the pressing object); null when none is given.
    ClassBuilder& method(std::string name, void (T::*fn)(Object*)) {
        info_.methods.push_back({name, MethodInfo::Arg::Object, [fn](Component& c, const CallArg& a) {
                                     const Ref<Object>* o = std::get_if<Ref<Object>>(&a);
                                     (static_cast<T&>(c).*fn)(o ? o->get() : nullptr);
                                 }});
        return *this;
    }
    /// A timed sequence started and stopped by `name`.
    ClassBuilder& sequence(std::string name, Task (T::*fn)()) {
        info_.sequences.push_back({name, [fn](Component& c) { return (static_cast<T&>(c).*fn)(); }});
        return *this;
    }

private:
    TypeInfo& info_;
};

template <class T>
const TypeInfo& TypeRegistry::add(std::string name) {
    if (auto it = byName_.find(name); it != byName_.end()) return *it->second;
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->type = typeid(T);
    info->create = [] { return std::make_unique<T>(); };
    info->renew = [](Component& c) {
        T& old = static_cast<T&>(c);
        old.~T();
        ::new (static_cast<void*>(&old)) T();
    };
    info->moments = {detail::overridesUpdate<T>(), detail::overridesFixedUpdate<T>(),
                     detail::overridesLateUpdate<T>(), detail::overridesTriggerStay<T>()};
    info->behaviour = std::is_base_of_v<Behaviour, T>;
    ClassBuilder<T> builder(*info);
    T::describe(builder);
    TypeInfo& ref = *info;
    byType_[typeid(T)] = info.get();
    byName_.emplace(std::move(name), std::move(info));
    return ref;
}

template <class T>
const TypeInfo& TypeRegistry::of() const {
    const TypeInfo* t = find(typeid(T));
    if (!t) std::abort();  // a component class used before it was registered
    return *t;
}

template <class C>
nlohmann::json FieldCodec<Ref<C>, std::enable_if_t<std::is_base_of_v<Component, C> && !std::is_same_v<C, Object>>>::write(
    const Ref<C>& v) {
    return FieldCodec<Ref<Object>>::write(v ? Ref<Object>(&v->object()) : Ref<Object>());
}

}  // namespace mc
