/*
 * Turns parsed scene JSON into a tree of staged objects in two passes. The first walks the JSON,
 * makes objects and components, and expands placed pieces and generated cities through the same
 * recursive path, while component fields are only noted down as pointers into the JSON. The second
 * pass writes those fields once every object exists, so a reference may name an object that
 * appears later. The JSON therefore has to stay in place until the second pass ends. The first
 * error stops the whole build.
 */
#include "platform/scene/SceneLoader.h"

#include <algorithm>
#include <list>
#include <map>
#include <set>
#include <sstream>
#include <unordered_map>

#include "platform/core/ContentFile.h"
#include "platform/core/Reflection.h"
#include "platform/scene/CityGenerator.h"

namespace mc {

namespace {

// A layer of field values for one component, read in the context of one file.
struct FieldLayer {
    // Not owned: it points into the scene's JSON, a cached piece file or a generated city, and is
    // read only in resolve().
    const nlohmann::json* fields;
    // Null has a second, temporary meaning while a piece is being built: its root is not made yet,
    // and piece() fills it in afterwards.
    Object* base;  // relative paths start here; null: at the scene's roots
    std::string file;
    std::string objectPath;  // for errors, relative to the file
};

// Layers are applied from first to last, so a later layer wins for the fields it names and leaves
// the others as they were. The first holds the component's own JSON; overrides are appended behind
// it.
struct PendingComponent {
    Component* component;
    std::vector<FieldLayer> layers;
};

struct Builder {
    Stage& world;
    const std::string& contentDir;
    StagedScene& out;
    std::vector<PendingComponent> pending;
    // Holds an index rather than a pointer because `pending` may reallocate as it grows.
    std::unordered_map<const Component*, std::size_t> pendingOf;  // index into `pending`
    // Callers raise it before reading children and lower it afterwards. An error return may leave
    // it raised, which does no harm because the build ends there.
    std::size_t depth = 0;  // of the object being read, in the scene's hierarchy
    std::vector<std::string> pieceStack;  // guards against a piece placing itself
    // A map keeps its entries at fixed addresses, so a nested piece inserted during the walk does
    // not disturb references into the ones already read.
    std::map<std::string, nlohmann::json> pieceFiles;  // read once; pending layers point into them
    std::list<nlohmann::json> generatedObjects;         // kept, for the same reason

    std::optional<DataError> object(const nlohmann::json& j, Object* parent, Object* base, const std::string& file,
                                    const std::string& relPath, Object** made);
    std::optional<DataError> piece(const nlohmann::json& j, Object* parent, Object* base, const std::string& file,
                                   const std::string& relPath, Object** made);
    std::optional<DataError> generated(const nlohmann::json& j, Object* parent, Object* base, const std::string& file,
                                       const std::string& relPath, Object** made);
    std::optional<DataError> resolve();
};

// A missing key is no error and leaves `out` as it was. The value is read into a temporary first,
// so a failed read leaves `out` untouched too.
std::optional<DataError> readVec3(const nlohmann::json& j, const char* key, Vec3& out, const std::string& file,
                                  const std::string& path) {
    if (!j.contains(key)) return std::nullopt;
    Vec3 v{0.0f};
    if (auto err = FieldCodec<Vec3>::read(v, j[key], {})) return DataError{file, path, key, *err};
    out = v;
    return std::nullopt;
}

// Changes only what the JSON names, which lets it serve new objects, the root of a placed piece
// and override targets alike. With {"position": [1, 2, 3]} on a piece's root, the tag, layer,
// rotation and scale from the piece's file stay.
std::optional<DataError> applyObjectProps(const nlohmann::json& j, Object& o, const std::string& file,
                                          const std::string& path) {
    if (j.contains("tag")) {
        if (!j["tag"].is_string()) return DataError{file, path, "tag", "must be a string"};
        o.setTag(j["tag"].get<std::string>());
    }
    if (j.contains("layer")) {
        const auto layer = wholeNumber(j["layer"], 0, 31);
        if (!layer) return DataError{file, path, "layer", "must be a whole number from 0 to 31"};
        o.setLayer(static_cast<int>(*layer));
    }
    if (j.contains("active")) {
        if (!j["active"].is_boolean()) return DataError{file, path, "active", "must be true or false"};
        o.setActive(j["active"].get<bool>());
    }
    Vec3 p = o.localPosition(), r = o.localEulerAngles(), s = o.localScale();
    if (auto e = readVec3(j, "position", p, file, path)) return e;
    if (auto e = readVec3(j, "scale", s, file, path)) return e;
    // Rotation is written back only when given; position and scale are set again to their present
    // values when their keys are absent.
    if (j.contains("rotation")) {
        if (auto e = readVec3(j, "rotation", r, file, path)) return e;
        o.setLocalEulerAngles(r);
    }
    o.setLocalPosition(p);
    o.setLocalScale(s);
    return std::nullopt;
}

// The empty case keeps root paths free of a leading slash: "" and "City" give "City", while "City"
// and "Edge" give "City/Edge".
std::string joinPath(const std::string& a, const std::string& b) { return a.empty() ? b : a + "/" + b; }

// Makes one object and then its children, depth first. `base` is passed down unchanged, so
// references in a child start at the scene's roots or the piece's root, not at the child's parent.
// `relPath` serves error messages only.
std::optional<DataError> Builder::object(const nlohmann::json& j, Object* parent, Object* base, const std::string& file,
                                         const std::string& relPath, Object** made) {
    if (!j.is_object()) return DataError{file, relPath, "", "an object must be a JSON object"};
    // These two forms have their own key lists, so they branch off before the name and key checks
    // below. An object with both keys is taken as a piece, and piece() then rejects "generate" as
    // unknown.
    if (j.contains("piece")) return piece(j, parent, base, file, relPath, made);
    if (j.contains("generate")) return generated(j, parent, base, file, relPath, made);
    if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty() ||
        j["name"].get<std::string>().find('/') != std::string::npos)
        return DataError{file, relPath, "name", "every object needs a name without '/'"};
    const std::string name = j["name"].get<std::string>();
    const std::string path = joinPath(relPath, name);
    static const std::set<std::string> known{"name",     "tag",   "layer",      "active",  "position",
                                             "rotation", "scale", "components", "children"};
    for (auto& [k, v] : j.items())
        if (!known.count(k)) return DataError{file, path, k, "unknown key"};

    // Pieces placed inside pieces could otherwise nest and multiply without bound.
    if (depth >= kMaxHierarchyDepth)
        return DataError{file, path, "", "objects nest deeper than " + std::to_string(kMaxHierarchyDepth) + " levels"};
    // Tested before the object is made, so the 100000th object passes and the next one fails. The
    // depth test works the same way: a root has depth 0, so depths 0 to 255 are allowed.
    if (out.objects.size() >= kMaxSceneObjects)
        return DataError{file, path, "", "the scene makes more than " + std::to_string(kMaxSceneObjects) + " objects"};
    auto owned = std::make_unique<Object>(world, name);
    Object* o = owned.get();
    // `out` takes ownership here, before anything else can fail; `o` is a plain pointer from now
    // on.
    out.objects.push_back(std::move(owned));
    if (parent) o->setParent(parent, false);
    if (made) *made = o;
    if (auto e = applyObjectProps(j, *o, file, path)) return e;

    if (j.contains("components")) {
        if (!j["components"].is_array()) return DataError{file, path, "components", "must be an array"};
        for (const auto& c : j["components"]) {
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
                return DataError{file, path, "components", "each component needs a \"type\""};
            const std::string type = c["type"].get<std::string>();
            Component* comp = o->addByName(type);
            if (!comp) return DataError{file, path, type, "unknown component class"};
            // Has to come before the push_back, since the size at this moment is the index the new
            // entry will get.
            pendingOf.emplace(comp, pending.size());
            // The whole component object serves as the first layer, including its "type" key,
            // which resolve() skips.
            pending.push_back({comp, {{&c, base, file, path}}});
        }
    }
    if (j.contains("children")) {
        if (!j["children"].is_array()) return DataError{file, path, "children", "must be an array"};
        ++depth;
        for (const auto& c : j["children"])
            if (auto e = object(c, o, base, file, path, nullptr)) return e;
        --depth;
    }
    return std::nullopt;
}

// Builds the piece's object under `parent`, then applies the placement on top in order: name,
// object properties, overrides, extra children. `base` and `file` describe the placing file and
// are used for overrides and added children, never for the piece's own content.
std::optional<DataError> Builder::piece(const nlohmann::json& j, Object* parent, Object* base, const std::string& file,
                                        const std::string& relPath, Object** made) {
    // Errors of the placement name the placed object (or, unnamed, the object that holds it).
    const std::string where =
        j.contains("name") && j["name"].is_string() ? joinPath(relPath, j["name"].get<std::string>()) : relPath;
    static const std::set<std::string> known{"piece", "name",  "tag",      "layer",   "active",
                                             "position", "rotation", "scale", "override", "children"};
    for (auto& [k, v] : j.items())
        if (!known.count(k)) return DataError{file, where, k, "unknown key"};
    if (!j["piece"].is_string()) return DataError{file, where, "piece", "must be a piece name"};
    const std::string name = j["piece"].get<std::string>();
    if (!isPlainFileName(name)) return DataError{file, where, "piece", "'" + name + "' is not a piece name"};
    // The stack holds the pieces now being built, not all those used so far, so placing one piece
    // twice side by side is fine, while A placing B placing A is refused.
    for (const auto& p : pieceStack)
        if (p == name) return DataError{file, where, "piece", "piece '" + name + "' places itself"};
    if (pieceStack.size() >= kMaxPieceDepth)
        return DataError{file, where, "piece",
                         "pieces placed inside pieces nest deeper than " + std::to_string(kMaxPieceDepth) + " levels"};
    const std::string pieceFile = contentDir + "/scenes/pieces/" + name + ".json";
    auto cached = pieceFiles.find(name);
    // Only the parsed JSON is shared between placements; each placement makes its own objects and
    // components from it.
    if (cached == pieceFiles.end()) {
        // A missing piece is the placing file's fault; a broken piece file is its own.
        auto text = readContentFile(pieceFile);
        if (!text) return DataError{file, where, "piece", "there is no piece '" + name + "' (" + pieceFile + ")"};
        auto parsed = parseJson(text.value(), pieceFile);
        if (!parsed) return parsed.error();
        cached = pieceFiles.emplace(name, std::move(parsed.value())).first;
    }
    const nlohmann::json& pj = cached->second;
    if (!pj.is_object() || !pj.contains("object")) return DataError{pieceFile, "", "object", "a piece needs one \"object\""};

    pieceStack.push_back(name);
    Object* root = nullptr;
    // The piece's own file: its paths start at its root, which does not exist yet; the root is
    // patched in as the base below once it is made.
    const std::size_t firstPending = pending.size();
    if (auto e = object(pj["object"], parent, nullptr, pieceFile, "", &root)) {
        pieceStack.pop_back();
        return e;
    }
    pieceStack.pop_back();
    // Only layers written in this piece's file get this root. A nested piece's own layers were
    // given their root by the inner call, but overrides this file made on that nested piece still
    // have a null base and are patched here. The placing file's overrides are added later, so they
    // are not touched by this loop.
    for (std::size_t i = firstPending; i < pending.size(); ++i)
        for (auto& layer : pending[i].layers)
            if (layer.file == pieceFile && layer.base == nullptr) layer.base = root;
    if (made) *made = root;

    const std::string placedName = j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : root->name();
    if (placedName.empty() || placedName.find('/') != std::string::npos)
        return DataError{file, relPath, "name", "every object needs a name without '/'"};
    // Comes after the build because the default name is the one the piece's root was made with.
    root->setName(placedName);
    const std::string path = joinPath(relPath, placedName);
    if (auto e = applyObjectProps(j, *root, file, path)) return e;

    if (j.contains("override")) {
        if (!j["override"].is_array()) return DataError{file, path, "override", "must be an array"};
        for (const auto& ov : j["override"]) {
            if (!ov.is_object() || !ov.contains("object") || !ov["object"].is_string())
                return DataError{file, path, "override", "each override needs an \"object\" path inside the piece"};
            const std::string target = ov["object"].get<std::string>();
            Object* t = root->find(target);
            if (!t) return DataError{file, path, "override", "the piece has no object '" + target + "'"};
            const std::string tpath = joinPath(path, target);
            static const std::set<std::string> knownInOverride{"object",   "component", "fields", "tag",
                                                               "layer",    "active",    "position", "rotation",
                                                               "scale",    "children"};
            for (auto& [k, v] : ov.items())
                if (!knownInOverride.count(k)) return DataError{file, tpath, k, "unknown key"};
            nlohmann::json props = ov;
            props.erase("object");
            props.erase("component");
            props.erase("fields");
            props.erase("children");
            if (auto e = applyObjectProps(props, *t, file, tpath)) return e;
            if (ov.contains("component")) {
                if (!ov["component"].is_string() || !ov.contains("fields") || !ov["fields"].is_object())
                    return DataError{file, tpath, "override", "a component override needs \"component\" and \"fields\""};
                const std::string type = ov["component"].get<std::string>();
                // When the object lacks the component, a null lookup result ends in the same
                // error, because null is never stored as a key.
                const auto it = pendingOf.find(t->getByName(type));
                if (it == pendingOf.end())
                    return DataError{file, tpath, type, "the object has no such component to override"};
                // Points into `ov`, not into the local copy `props`, which is gone by the time
                // resolve() reads it. When pieces nest, the inner placement adds its layer first,
                // so the outermost override has the last word.
                pending[it->second].layers.push_back({&ov["fields"], base, file, tpath});
            }
            // Objects added inside the piece belong to the placing file, as the override does.
            if (ov.contains("children")) {
                if (!ov["children"].is_array()) return DataError{file, tpath, "children", "must be an array"};
                // Gives the depth of the new children relative to the piece's root. For
                // "Garage/Robots" there is one slash, so 3: Garage is one level below the root,
                // Robots two, and the added objects three.
                const std::size_t below = 2 + static_cast<std::size_t>(std::count(target.begin(), target.end(), '/'));
                depth += below;
                for (const auto& c : ov["children"])
                    if (auto e = object(c, t, base, file, tpath, nullptr)) return e;
                depth -= below;
            }
        }
    }
    if (j.contains("children")) {
        if (!j["children"].is_array()) return DataError{file, path, "children", "must be an array"};
        ++depth;
        for (const auto& c : j["children"])
            if (auto e = object(c, root, base, file, path, nullptr)) return e;
        --depth;
    }
    return std::nullopt;
}

// Expands the description to plain scene JSON and hands it to object(), so a city passes the same
// key checks and counts towards the same depth and object limits as hand-written content.
std::optional<DataError> Builder::generated(const nlohmann::json& j, Object* parent, Object* base,
                                            const std::string& file, const std::string& relPath, Object** made) {
    if (!j["generate"].is_string() || j["generate"].get<std::string>() != "city")
        return DataError{file, relPath, "generate", "the one generator is \"city\""};
    auto city = generateCity(j, file, relPath);
    if (!city) return city.error();
    // Stored before the walk, since pending layers will point into it. A list never moves its
    // elements, so a second city leaves the first one's addresses valid.
    generatedObjects.push_back(std::move(city.value()));
    return object(generatedObjects.back(), parent, base, file, relPath, made);
}

// Runs once, after all objects are made and the scene's roots are recorded. It writes fields
// straight into the components, layer by layer.
std::optional<DataError> Builder::resolve() {
    for (auto& p : pending) {
        const TypeInfo& info = p.component->typeInfo();
        for (const auto& layer : p.layers) {
            const PathResolver resolver = [&](const std::string& path) -> Object* {
                // The leading slash is tested first so that content inside a piece can reach out
                // of it; without one, a layer with a base searches from there only.
                if (!path.empty() && path.front() == '/') return out.findPath(path);
                if (layer.base) return layer.base->find(path);
                return out.findPath(path);
            };
            // The JSON library keeps object keys sorted by default, so fields are applied in
            // alphabetical order, not in the order of the file.
            for (auto& [key, value] : layer.fields->items()) {
                if (key == "type") continue;
                // Handled before the reflected fields, so "enabled" works for each component type
                // without being declared as a field.
                if (key == "enabled") {
                    if (!value.is_boolean())
                        return DataError{layer.file, layer.objectPath, info.name + ".enabled", "must be true or false"};
                    p.component->setEnabled(value.get<bool>());
                    continue;
                }
                const FieldInfo* f = info.field(key);
                if (!f) return DataError{layer.file, layer.objectPath, info.name + "." + key, "unknown field"};
                if (auto err = f->read(*p.component, value, resolver))
                    return DataError{layer.file, layer.objectPath, info.name + "." + key, *err};
            }
        }
    }
    return std::nullopt;
}

}  // namespace

// The parsed JSON lives only in this function. That is enough, because build() has resolved all
// fields before it returns.
Result<StagedScene> SceneLoader::load(const std::string& name) const {
    if (!isPlainFileName(name))
        return DataError{name, "", "", "is not a scene name: a scene is a file of the scenes folder"};
    const std::string file = contentDir_ + "/scenes/" + name + ".json";
    auto parsed = readJsonFile(file);
    if (!parsed) return parsed.error();
    return build(parsed.value(), file);
}

Result<StagedScene> SceneLoader::build(const nlohmann::json& scene, const std::string& file) const {
    StagedScene out;
    if (!scene.is_object() || !scene.contains("objects") || !scene["objects"].is_array())
        return DataError{file, "", "objects", "a scene needs an \"objects\" array"};
    // The values are matched to the members by position, so a member added to or moved within
    // Builder needs the same change here.
    Builder b{world_, contentDir_, out, {}, {}, 0, {}, {}, {}};
    for (const auto& j : scene["objects"]) {
        Object* made = nullptr;
        if (auto e = b.object(j, nullptr, nullptr, file, "", &made)) return *e;
        // Roots are recorded in file order, and only once the object and all below it were built
        // without error.
        out.roots.push_back(made);
    }
    // Has to wait until the loop is done: a field in the first root may refer to an object under
    // the last one.
    if (auto e = b.resolve()) return *e;
    return out;
}

}  // namespace mc
