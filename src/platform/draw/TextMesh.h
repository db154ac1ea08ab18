#pragma once
// Text standing in the world (labels over things, signs).
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"

namespace mc {

/// Text laid along its object's right axis with its up axis up, read by a camera turned as the
/// object is (looking along the object's forward axis). Drawn while enabled.
class TextMesh : public Component {
  public:
    static void describe(ClassBuilder<TextMesh>& c);

    std::string text;                     ///< UTF-8; '\n' starts a new line
    float size = 1.0f;                    ///< line height in world units before the object's scale
    Color color{1.0f, 1.0f, 1.0f, 1.0f};  ///< unlit
    int alignment = 1;                    ///< 0: the object is at the left edge, 1 centre, 2 right edge
};

}  // namespace mc
