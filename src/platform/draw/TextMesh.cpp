/*
 * Binds the four fields of a world text to their names for reflection.
 */
#include "platform/draw/TextMesh.h"

namespace mc {

void TextMesh::describe(ClassBuilder<TextMesh>& c) {
    c.field("text", &TextMesh::text)
        .field("size", &TextMesh::size)
        .field("color", &TextMesh::color)
        .field("alignment", &TextMesh::alignment);
}

}  // namespace mc
