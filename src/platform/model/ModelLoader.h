#pragma once
// Reading models from JSON. Bad data never throws: it comes back as a DataError that names the
// file, the part or clip, and the field.
//
// The file: {"about": text, "palette": {name: colour}, "parts": [part...], "clips": [clip...]}.
// A part: {"name", "primitive": "box"|"sphere"|"capsule"|"cylinder"|"plane"|"none", "position",
// "rotation" (Euler degrees, z then x then y), "scale", "color" ([r,g,b] or [r,g,b,a] 0..1, or a
// palette name), "visible", "children": [part...]}; only "name" and "primitive" are required.
// A clip: {"name", "length" (seconds, > 0), "loop", "tracks": {part name: {"position": [[t, [x,y,z]]...],
// "rotation": [[t, [x,y,z]]...]}}}. Unknown keys are errors, so a misspelt field is never ignored.
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/Result.h"
#include "platform/model/Model.h"

namespace mc {

/// Reads the model in the file at `path`.
Result<Model> loadModel(const std::string& path);
/// Builds a model from parsed JSON; `file` names it in errors and in `Model::file`.
Result<Model> parseModel(const nlohmann::json& json, const std::string& file);

}  // namespace mc
