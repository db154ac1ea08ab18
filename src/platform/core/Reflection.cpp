/*
 * Looks up the registered component classes and their members by name, and turns object references
 * and bound calls into JSON and back. Reading goes from a JSON path through the caller's resolver
 * to a live object, and a failure comes back as a message, not an exception. A bound call is also
 * checked against the registry, so the class and its method must be registered before it is read.
 * The remap helpers serve the field codecs when a template is copied.
 */
#include "platform/core/Reflection.h"

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace mc {

// Linear search in registration order, so the first of two equal names wins. The result points
// into the `fields` vector and would dangle if the table grew later.
const FieldInfo* TypeInfo::field(std::string_view n) const {
    for (const auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::method(std::string_view n) const {
    for (const auto& m : methods)
        if (m.name == n) return &m;
    return nullptr;
}

const SequenceInfo* TypeInfo::sequence(std::string_view n) const {
    for (const auto& s : sequences)
        if (s.name == n) return &s;
    return nullptr;
}

TypeRegistry& TypeRegistry::global() {
    static TypeRegistry registry;
    return registry;
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::find(std::type_index t) const {
    auto it = byType_.find(t);
    return it == byType_.end() ? nullptr : it->second;
}

// JSON null is a valid value and clears the handle, while a path that resolves to nothing is an
// error and leaves `out` as it was.
std::optional<std::string> FieldCodec<Ref<Object>>::read(Ref<Object>& out, const nlohmann::json& v,
                                                         const PathResolver& resolve) {
    if (v.is_null()) {
        out = nullptr;
        return std::nullopt;
    }
    if (!v.is_string()) return detail::jsonTypeError(v, "an object path");
    Object* o = resolve(v.get<std::string>());
    if (!o) return "no object at path '" + v.get<std::string>() + "'";
    out = o;
    return std::nullopt;
}

// A handle whose target was destroyed tests false, so it is written as null, just like an empty
// one.
nlohmann::json FieldCodec<Ref<Object>>::write(const Ref<Object>& v) {
    return v ? nlohmann::json(v->path()) : nlohmann::json(nullptr);
}

namespace detail {

std::string jsonTypeError(const nlohmann::json& v, std::string_view expected) {
    return "expected " + std::string(expected) + ", found " + v.dump();
}

Object* remapObject(Object* o, const RefRemap& remap) { return o && remap ? remap(o) : o; }

// Finds the counterpart by position: if `c` is entry 2 of its object's components, the result is
// entry 2 of the mapped object. `FieldCodec<Ref<C>>::copy` casts that result without a check, so a
// copy must keep its components in the template's order.
Component* remapComponent(Component* c, const RefRemap& remap) {
    if (!c || !remap) return c;
    Object* from = &c->object();
    Object* to = remap(from);
    // An object outside the template maps to itself, so its component is kept without a search.
    if (to == from) return c;
    const auto& src = from->components();
    for (std::size_t i = 0; i < src.size(); ++i)
        if (src[i].get() == c && i < to->components().size()) return to->components()[i].get();
    return nullptr;
}

// Walks up to the root and puts each parent in front: `c` under `b` under `a` gives "a/b/c".
std::string objectPath(const Object* o) {
    std::string p = o->name();
    for (const Object* x = o->parent(); x; x = x->parent()) p = x->name() + "/" + p;
    return p;
}

std::optional<std::string> readCall(Call& out, const nlohmann::json& v, const PathResolver& resolve) {
    // {"target": "path", "component": "Genral", "method": "Pausee", "arg": 3}
    if (!v.is_object()) return jsonTypeError(v, "a call {target, component, method}");
    for (const char* k : {"target", "component", "method"})
        if (!v.contains(k) || !v[k].is_string()) return std::string("a call needs a string '") + k + "'";
    Object* target = resolve(v["target"].get<std::string>());
    if (!target) return "no object at path '" + v["target"].get<std::string>() + "'";
    const std::string comp = v["component"].get<std::string>();
    const std::string method = v["method"].get<std::string>();
    const TypeInfo* info = TypeRegistry::global().find(comp);
    if (!info) return "unknown component class '" + comp + "'";
    if (!target->getByName(comp)) return "object '" + v["target"].get<std::string>() + "' has no " + comp;
    const MethodInfo* m = info->method(method);
    if (!m) return comp + " has no operation '" + method + "'";
    // The target, class and method are known to fit together before `out` is touched. A bad
    // argument can still fail below, after these fields are set.
    out.target = target;
    out.component = comp;
    out.method = method;
    // Drops an argument left from an earlier value. A call without "arg" is accepted even if the
    // method takes one; the `ClassBuilder` wrappers then pass 0 or null.
    out.arg = std::monostate{};
    if (v.contains("arg")) {
        const auto& a = v["arg"];
        // The registered parameter kind decides the conversion, not the JSON type: 3 is stored as
        // an int for an Int method and as a float for a Float one.
        switch (m->arg) {
            case MethodInfo::Arg::Int: {
                const auto i = intNumber(a);
                if (!i) return jsonTypeError(a, "a whole number from -2147483648 to 2147483647 for " + method);
                out.arg = *i;
                break;
            }
            case MethodInfo::Arg::Float: {
                const auto f = floatNumber(a);
                if (!f) return jsonTypeError(a, "a number a float holds for " + method);
                out.arg = *f;
                break;
            }
            case MethodInfo::Arg::String:
                if (!a.is_string()) return jsonTypeError(a, "a string for " + method);
                out.arg = a.get<std::string>();
                break;
            case MethodInfo::Arg::Object: {
                if (!a.is_string()) return jsonTypeError(a, "an object path for " + method);
                Object* o = resolve(a.get<std::string>());
                if (!o) return "no object at path '" + a.get<std::string>() + "'";
                out.arg = Ref<Object>(o);
                break;
            }
            case MethodInfo::Arg::None: return method + " takes no argument";
        }
    }
    return std::nullopt;
}

nlohmann::json writeCall(const Call& c) {
    nlohmann::json j{{"target", c.target ? nlohmann::json(c.target->path()) : nlohmann::json(nullptr)},
                     {"component", c.component},
                     {"method", c.method}};
    // At most one of these tests matches. With no argument held, "arg" is left out, which
    // `readCall` accepts.
    if (auto* i = std::get_if<int>(&c.arg)) j["arg"] = *i;
    if (auto* f = std::get_if<float>(&c.arg)) j["arg"] = *f;
    if (auto* s = std::get_if<std::string>(&c.arg)) j["arg"] = *s;
    if (auto* o = std::get_if<Ref<Object>>(&c.arg)) j["arg"] = *o ? nlohmann::json((*o)->path()) : nullptr;
    return j;
}

}  // namespace detail
}  // namespace mc
