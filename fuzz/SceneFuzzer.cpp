// The scene loader on any text: a scene file is either staged or refused with an error that names
// the file; pieces it places are read from the game's own content folder.
#include <memory>
#include <unordered_set>

#include "FuzzInput.h"
#include "FuzzWorld.h"
#include "platform/core/ContentFile.h"
#include "platform/scene/SceneLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    mc::Engine& e = mc::fuzz::gameEngine();
    const std::string file = "scenes/fuzzed.json";
    auto parsed = mc::parseJson(mc::fuzz::text(data, size), file);
    if (!parsed) {
        mc::fuzz::require(parsed.error().file == file, "a JSON error names another file: " + parsed.error().describe());
        return 0;
    }
    const mc::SceneLoader loader(e.world(), MC_CONTENT_DIR);
    auto staged = loader.build(parsed.value(), file);
    if (!staged) {
        mc::fuzz::require(!staged.error().file.empty(), "a scene error names no file");
        mc::fuzz::require(!staged.error().message.empty(), "a scene error says nothing");
        return 0;
    }
    // The world adopts the objects in order: a parent comes before its children.
    std::unordered_set<const mc::Object*> seen;
    for (const auto& object : staged->objects) {
        mc::fuzz::require(object != nullptr, "a staged object is null");
        mc::fuzz::require(!object->parent() || seen.count(object->parent()), "a child is staged before its parent");
        seen.insert(object.get());
    }
    return 0;
}
