/*
 * Looks up parts and clips by a linear search on their names, and climbs the part hierarchy
 * through parent indices.
 */
#include "platform/model/Model.h"

namespace mc {

int Model::findPart(std::string_view name) const {
    for (std::size_t i = 0; i < parts.size(); ++i)
        if (parts[i].name == name) return static_cast<int>(i);
    return -1;
}

const Clip* Model::findClip(std::string_view name) const {
    for (const Clip& c : clips)
        if (c.name == name) return &c;
    return nullptr;
}

float Model::clipLength(std::string_view name) const {
    const Clip* c = findClip(name);
    return c ? c->length : 0.0f;
}

// Climbs from `part` to its root: with parents {-1, 0, 1}, part 2 visits 2, 1 and 0.
bool Model::isBelow(int part, int ancestor) const {
    for (int p = part; p >= 0; p = parts[static_cast<std::size_t>(p)].parent)
        if (p == ancestor) return true;
    return false;
}

}  // namespace mc
