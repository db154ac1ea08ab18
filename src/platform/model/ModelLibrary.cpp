/*
 * Loads models on first request and answers later requests from the map, failures included, so a
 * broken file is read and reported once.
 */
#include "platform/model/ModelLibrary.h"

#include <algorithm>

#include "platform/model/ModelLoader.h"

namespace mc {
namespace {

// Names come from scenes; keeping them to plain file names keeps them inside models/.
bool isPlainName(std::string_view name) {
    // The empty check is needed because `all_of` holds for an empty range; "../car" fails on its
    // dots and slash.
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
}

}  // namespace

ModelLibrary::ModelLibrary(std::string contentDir) : contentDir_(std::move(contentDir)) {}

std::string ModelLibrary::pathOf(std::string_view name) const {
    return contentDir_ + "/models/" + std::string(name) + ".json";
}

const Result<Model>& ModelLibrary::get(std::string_view name) {
    if (auto it = models_.find(name); it != models_.end()) return it->second;
    Result<Model> r = isPlainName(name)
                          ? loadModel(pathOf(name))
                          : Result<Model>(DataError{std::string(name), "", "",
                                                    "a model name is lower case letters, digits and '_'"});
    // A map never moves its elements on insertion, so references handed out earlier survive this.
    return models_.emplace(std::string(name), std::move(r)).first->second;
}

}  // namespace mc
