#pragma once
// Objects built off-stage: a scene being loaded or a template being copied. Nothing in it has been
// created or enabled yet; the world takes it in whole, or it is dropped without a trace.
#include <memory>
#include <vector>

#include "platform/core/Object.h"

namespace mc {

class Stage;

/// Objects not yet in the world, parents before children.
struct StagedScene {
    std::vector<std::unique_ptr<Object>> objects;  ///< every object, owned until the world adopts them
    std::vector<Object*> roots;                    ///< the top objects, in order

    /// A deep copy of `source` and its children with components and field values; references to
    /// objects inside `source` point to their copies.
    static StagedScene copyOf(const Object& source, Stage& stage);
    /// The root at `path` ("a/b/c"), or null.
    Object* findPath(std::string_view path) const;
};

}  // namespace mc
