#pragma once
// Reads scene files (JSON under content/scenes) into staged objects.
//
// A scene file: {"objects": [OBJECT, ...]}. An OBJECT:
//   {"name": "Lion", "tag": "Player", "layer": 8, "active": true,
//    "position": [x, y, z], "rotation": [x, y, z] (Euler degrees), "scale": [x, y, z],
//    "components": [{"type": "Genral", "<field>": <value>, ...}, {"type": "Image", "enabled": false}],
//    "children": [OBJECT, ...]}
// or a placed piece, a shared part kept in content/scenes/pieces/<piece>.json as {"object": OBJECT}:
//   {"piece": "level_ui", "name": "UI", "position": [...], "active": true,
//    "override": [{"object": "Director", "component": "Genral", "fields": {...}},
//                 {"object": "Panels/Pause", "active": false},
//                 {"object": "Garage/Robots", "children": [OBJECT, ...]}],
//    "children": [OBJECT, ...]}
// or a generated city, expanded into ordinary objects when the scene loads (see CityGenerator.h):
//   {"generate": "city", "name": "City", "seed": 7, "time": "night", ...}
// References are object paths. In a scene file they start at the scene's roots ("Canvas/Pause");
// inside a piece they start at the piece's root ("." is the root itself), and a leading "/" reaches
// the scene's roots. Overrides, and the objects they add inside the piece, are written in the
// context of the file that places the piece.
#include <cstddef>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/ContentFile.h"
#include "platform/core/Result.h"
#include "platform/core/StagedScene.h"

namespace mc {

class Stage;

/// The deepest a piece may place pieces inside itself (a scene's own placements are level 1).
inline constexpr std::size_t kMaxPieceDepth = 32;
/// The deepest the objects of one scene may nest, pieces included.
inline constexpr std::size_t kMaxHierarchyDepth = 256;
/// The most objects one scene may make, pieces included.
inline constexpr std::size_t kMaxSceneObjects = 100000;

/// Builds staged scenes from files in a content folder.
class SceneLoader {
public:
    /// A loader reading from `contentDir` for objects of `world`.
    SceneLoader(Stage& world, std::string contentDir) : world_(world), contentDir_(std::move(contentDir)) {}

    /// The scene `name` (file content/scenes/<name>.json), staged; or what is wrong with it.
    Result<StagedScene> load(const std::string& name) const;
    /// A scene from parsed JSON; `file` names it in errors.
    Result<StagedScene> build(const nlohmann::json& scene, const std::string& file) const;

private:
    Stage& world_;
    std::string contentDir_;
};

}  // namespace mc
