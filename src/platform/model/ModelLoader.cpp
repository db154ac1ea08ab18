/*
 * Turns JSON into a `Model`, stopping at the first error, which travels up through the optional
 * that each step returns; an empty one means carry on. `parseModel` checks the palette, then the
 * part tree, then the clips, and that order matters: parts take colours from the palette, and clip
 * tracks look parts up by name. `Reader` carries what the steps share. The model is handed over
 * only after the last clip has been accepted, so a caller never sees a half-built one.
 */
#include "platform/model/ModelLoader.h"

#include <initializer_list>
#include <optional>
#include <unordered_map>

#include "platform/core/ContentFile.h"

namespace mc {
namespace {

using Json = nlohmann::json;

// Where in the file a value sits, for errors.
struct Where {
    // Borrowed, so the file name must outlive every `Where` built on it; `fail` copies it into the
    // error.
    const std::string& file;
    std::string object;
};

DataError fail(const Where& w, const std::string& field, const std::string& message) {
    return DataError{w.file, w.object, field, message};
}

// Reports the first key outside `allowed`. Callers make sure beforehand that `j` is an object.
std::optional<DataError> onlyKeys(const Json& j, const Where& w, std::initializer_list<const char*> allowed) {
    for (const auto& [key, value] : j.items()) {
        bool known = false;
        for (const char* a : allowed) known = known || key == a;
        if (!known) return fail(w, key, "is not a known field");
    }
    return std::nullopt;
}

// A number that a float holds without overflowing.
bool isFiniteNumber(const Json& j) { return floatNumber(j).has_value(); }

// Writes `out` element by element, so after an error it may be partly filled; callers then drop
// the value it belongs to.
std::optional<DataError> readVec3(const Json& j, const Where& w, const std::string& field, Vec3& out) {
    if (!j.is_array() || j.size() != 3) return fail(w, field, "must be an array of 3 numbers");
    for (std::size_t i = 0; i < 3; ++i) {
        if (!isFiniteNumber(j[i])) return fail(w, field, "must be an array of 3 numbers");
        out[static_cast<int>(i)] = j[i].get<float>();
    }
    return std::nullopt;
}

// Accepts an array of channels or, when `palette` is given, the name of an entry in it. With a
// null `palette` every string is refused.
std::optional<DataError> readColor(const Json& j, const Json* palette, const Where& w, Color& out) {
    const Json* c = &j;
    if (j.is_string()) {
        const std::string name = j.get<std::string>();
        // The `contains` test has to come first, because indexing a const JSON object by a missing
        // key is undefined.
        if (!palette || !palette->contains(name))
            return fail(w, "color", "'" + name + "' is not in the palette");
        c = &(*palette)[name];
    }
    if (!c->is_array() || (c->size() != 3 && c->size() != 4))
        return fail(w, "color", "must be [r, g, b], [r, g, b, a] or a palette name");
    // Starting from all ones gives a colour of three channels full opacity: [1, 0, 0] becomes (1,
    // 0, 0, 1).
    out = Color{1.0f};
    for (std::size_t i = 0; i < c->size(); ++i) {
        const Json& v = (*c)[i];
        if (!isFiniteNumber(v) || v.get<double>() < 0.0 || v.get<double>() > 1.0)
            return fail(w, "color", "each channel must be a number from 0 to 1");
        out[static_cast<int>(i)] = v.get<float>();
    }
    return std::nullopt;
}

// An empty result stands both for "none" and for an unknown word; `known` tells them apart, so the
// caller must look at it before using the result.
std::optional<Primitive> primitiveNamed(const std::string& s, bool& known) {
    known = true;
    if (s == "box") return Primitive::Box;
    if (s == "sphere") return Primitive::Sphere;
    if (s == "capsule") return Primitive::Capsule;
    if (s == "cylinder") return Primitive::Cylinder;
    if (s == "plane") return Primitive::Plane;
    known = s == "none";
    return std::nullopt;
}

// The state of one `parseModel` call. `file` and `palette` are borrowed from the caller's
// arguments and must outlive it.
struct Reader {
    const std::string& file;
    const Json* palette = nullptr;
    Model model;
    std::unordered_map<std::string, int> partIndex;  // by name: big models read in linear time

    // Reads one list of siblings and recurses through `part` for their children. An empty
    // `parentPath` marks the top level.
    std::optional<DataError> parts(const Json& list, int parent, const std::string& parentPath) {
        const Where here{file, parentPath};
        if (!list.is_array())
            return fail(here, parentPath.empty() ? "parts" : "children", "must be an array of parts");
        for (std::size_t i = 0; i < list.size(); ++i) {
            // The position in the list names a part until its own name is known, as in "parts[0]"
            // or "Body/children[1]".
            const std::string slot =
                (parentPath.empty() ? "parts" : parentPath + "/children") + "[" + std::to_string(i) + "]";
            if (auto e = part(list[i], parent, parentPath, slot)) return e;
        }
        return std::nullopt;
    }

    // Checks one part completely before adding it to the model, then descends into its children.
    // Fields left out keep the defaults of `ModelPart`.
    std::optional<DataError> part(const Json& j, int parent, const std::string& parentPath,
                                  const std::string& slot) {
        if (!j.is_object()) return fail({file, slot}, "", "a part must be an object");
        if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty())
            return fail({file, slot}, "name", "every part needs a name");
        ModelPart p;
        p.name = j["name"].get<std::string>();
        // From here on errors name the part by its path, such as "Body/Arm".
        const Where w{file, parentPath.empty() ? p.name : parentPath + "/" + p.name};
        // A slash in a name would make those paths ambiguous.
        if (p.name.find('/') != std::string::npos) return fail(w, "name", "must not contain '/'");
        // Names must be unique in the whole model, not just among siblings, because clip tracks
        // refer to a part by its bare name.
        if (partIndex.count(p.name)) return fail(w, "name", "another part has this name");
        if (auto e = onlyKeys(
                j, w, {"name", "primitive", "position", "rotation", "scale", "color", "visible", "children"}))
            return e;

        if (!j.contains("primitive") || !j["primitive"].is_string())
            return fail(w, "primitive", "must be box, sphere, capsule, cylinder, plane or none");
        bool known = false;
        p.primitive = primitiveNamed(j["primitive"].get<std::string>(), known);
        // Tested through `known`, since "none" leaves `p.primitive` empty as well and is valid.
        if (!known)
            return fail(w, "primitive",
                        "'" + j["primitive"].get<std::string>() +
                            "' is not box, sphere, capsule, cylinder, plane or none");
        if (j.contains("position"))
            if (auto e = readVec3(j["position"], w, "position", p.position)) return e;
        if (j.contains("rotation")) {
            Vec3 euler{0.0f};
            if (auto e = readVec3(j["rotation"], w, "rotation", euler)) return e;
            p.rotation = eulerToQuat(euler);
        }
        if (j.contains("scale")) {
            if (auto e = readVec3(j["scale"], w, "scale", p.scale)) return e;
            if (p.scale.x <= 0.0f || p.scale.y <= 0.0f || p.scale.z <= 0.0f)
                return fail(w, "scale", "every size must be greater than 0");
        }
        if (j.contains("color"))
            if (auto e = readColor(j["color"], palette, w, p.color)) return e;
        if (j.contains("visible")) {
            if (!j["visible"].is_boolean()) return fail(w, "visible", "must be true or false");
            p.visible = j["visible"].get<bool>();
        }
        p.parent = parent;
        // The part's index is the count before it is added. It goes to the children as a number,
        // because their own additions may reallocate `parts` and would leave a reference dangling.
        const int index = static_cast<int>(model.parts.size());
        // Must come before the move below, which takes the name out of `p`.
        partIndex.emplace(p.name, index);
        model.parts.push_back(std::move(p));
        // Children are read after their parent is stored, so a parent's index is always lower than
        // its children's. `poseMatrices` depends on this when it takes the parent's matrix in a
        // single pass.
        if (j.contains("children"))
            if (auto e = parts(j["children"], index, w.object)) return e;
        return std::nullopt;
    }

    // Shared by both channels of a track: `convert` passes positions through and turns Euler
    // degrees into a quaternion for rotations. The list must not be empty, since a channel without
    // keys means one left at rest.
    template <class Key, class Convert>
    std::optional<DataError> keys(const Json& list, const Where& w, const std::string& field, float length,
                                  std::vector<Key>& out, Convert convert) {
        if (!list.is_array() || list.empty())
            return fail(w, field, "must be a non-empty array of [time, [x, y, z]]");
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string at = field + "[" + std::to_string(i) + "]";
            const Json& k = list[i];
            if (!k.is_array() || k.size() != 2 || !isFiniteNumber(k[0]))
                return fail(w, at, "must be [time, [x, y, z]]");
            Key key;
            key.time = k[0].get<float>();
            if (key.time < 0.0f || key.time > length)
                return fail(w, at, "time " + k[0].dump() + " lies outside the clip's length");
            // Equal times are refused too, because `bracket` divides by the gap between two
            // neighbouring keys. With times 0, 0.5 and 0.5 the third key fails, reported as "[2]"
            // after the field. The comparison is between floats, so two times that round to the
            // same float also count as equal.
            if (!out.empty() && key.time <= out.back().time)
                return fail(w, at, "times must increase from key to key");
            Vec3 v{0.0f};
            if (auto e = readVec3(k[1], w, at, v)) return e;
            key.value = convert(v);
            out.push_back(key);
        }
        return std::nullopt;
    }

    // Reads one clip, which is added to the model only once all its tracks have passed. The parts
    // must already be complete, as `partIndex` is searched here.
    std::optional<DataError> clip(const Json& j, std::size_t index) {
        const std::string slot = "clips[" + std::to_string(index) + "]";
        if (!j.is_object()) return fail({file, slot}, "", "a clip must be an object");
        if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty())
            return fail({file, slot}, "name", "every clip needs a name");
        Clip c;
        c.name = j["name"].get<std::string>();
        const Where w{file, "clips/" + c.name};
        if (model.findClip(c.name)) return fail(w, "name", "another clip has this name");
        if (auto e = onlyKeys(j, w, {"name", "length", "loop", "tracks"})) return e;
        if (!j.contains("length") || !isFiniteNumber(j["length"]))
            return fail(w, "length", "must be a number of seconds");
        c.length = j["length"].get<float>();
        // `clipTime` takes the remainder by the length of a looping clip, which has no meaning for
        // 0. The test follows the conversion to float, so a value that rounds to 0 is refused as
        // well.
        if (c.length <= 0.0f) return fail(w, "length", "must be greater than 0 seconds");
        if (j.contains("loop")) {
            if (!j["loop"].is_boolean()) return fail(w, "loop", "must be true or false");
            c.loop = j["loop"].get<bool>();
        }
        if (!j.contains("tracks") || !j["tracks"].is_object())
            return fail(w, "tracks", "must be an object of part name to track");
        // Keys of a JSON object are unique and so are part names, which leaves at most one track
        // per part.
        for (const auto& [partName, t] : j["tracks"].items()) {
            const std::string field = "tracks." + partName;
            PartTrack track;
            const auto found = partIndex.find(partName);
            if (found == partIndex.end()) return fail(w, field, "there is no part named '" + partName + "'");
            track.part = found->second;
            if (!t.is_object())
                return fail(w, field, "must be an object with \"position\" and/or \"rotation\"");
            // The error from `onlyKeys` holds just the bare key, so it is rebuilt with the track
            // in front: "scale" under part "Arm" becomes "tracks.Arm.scale".
            if (auto e = onlyKeys(t, {file, w.object}, {"position", "rotation"}))
                return fail(w, field + "." + e->field, e->message);
            // A track with neither channel would animate nothing, so it counts as an error rather
            // than being dropped.
            if (!t.contains("position") && !t.contains("rotation"))
                return fail(w, field, "needs \"position\" or \"rotation\" keys");
            if (t.contains("position"))
                if (auto e = keys(t["position"], w, field + ".position", c.length, track.position,
                                  [](Vec3 v) { return v; }))
                    return e;
            if (t.contains("rotation"))
                if (auto e = keys(t["rotation"], w, field + ".rotation", c.length, track.rotation,
                                  [](Vec3 v) { return eulerToQuat(v); }))
                    return e;
            c.tracks.push_back(std::move(track));
        }
        model.clips.push_back(std::move(c));
        return std::nullopt;
    }
};

}  // namespace

Result<Model> parseModel(const Json& json, const std::string& file) {
    const Where top{file, ""};
    if (!json.is_object()) return fail(top, "", "a model must be a JSON object");
    // "about" is accepted here but not read any further, so it can hold any JSON value.
    if (auto e = onlyKeys(json, top, {"about", "palette", "parts", "clips"})) return *e;
    Reader r{file, nullptr, {}, {}};
    r.model.file = file;
    if (json.contains("palette")) {
        if (!json["palette"].is_object()) return fail(top, "palette", "must be an object of name to colour");
        r.palette = &json["palette"];
        // Every entry is checked up front, so a bad colour is reported even if no part uses it.
        // The null palette keeps an entry from naming another entry.
        for (const auto& [name, colour] : r.palette->items()) {
            Color unused{1.0f};
            if (auto e = readColor(colour, nullptr, top, unused))
                return fail(top, "palette." + name, e->message);
        }
    }
    if (!json.contains("parts") || !json["parts"].is_array() || json["parts"].empty())
        return fail(top, "parts", "a model needs a non-empty array of parts");
    // The -1 makes the outermost parts roots, and the empty path lets theirs begin with the part's
    // own name.
    if (auto e = r.parts(json["parts"], -1, "")) return *e;
    if (json.contains("clips")) {
        if (!json["clips"].is_array()) return fail(top, "clips", "must be an array of clips");
        for (std::size_t i = 0; i < json["clips"].size(); ++i)
            if (auto e = r.clip(json["clips"][i], i)) return *e;
    }
    // A member of a local is not moved implicitly on return, so without `std::move` the whole
    // model would be copied.
    return std::move(r.model);
}

// An error from reading the file is passed on as it is; otherwise `path` becomes both the name in
// errors and `Model::file`.
Result<Model> loadModel(const std::string& path) {
    auto json = readJsonFile(path);
    if (!json) return json.error();
    return parseModel(json.value(), path);
}

}  // namespace mc
