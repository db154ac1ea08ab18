/*
 * Keeps a model renderer's part overrides and remembers, per clip player, the last clip seen
 * playing so that its final pose can hold.
 */
#include "platform/draw/ModelRenderer.h"

#include <algorithm>

namespace mc {

void ModelRenderer::describe(ClassBuilder<ModelRenderer>& c) {
    c.field("model", &ModelRenderer::model)
        .field("hidden", &ModelRenderer::hidden)
        .field("shownParts", &ModelRenderer::shownParts)
        .field("hiddenParts", &ModelRenderer::hiddenParts)
        .field("shadow", &ModelRenderer::shadow)
        .field("shadowScale", &ModelRenderer::shadowScale);
}

void ModelRenderer::setPartVisible(std::string_view name, bool on) {
    auto drop = [name](std::vector<std::string>& list) {
        list.erase(std::remove(list.begin(), list.end(), name), list.end());
    };
    // The name leaves both lists first, so the latest call wins and repeated calls add no
    // duplicates.
    drop(shownParts);
    drop(hiddenParts);
    (on ? shownParts : hiddenParts).emplace_back(name);
}

// The returned reference may point into `held_`, so use it before the next call, which can add or
// erase entries.
const std::string& ModelRenderer::shownClip(const ClipPlayer& player, float& time) {
    static const std::string kNone;
    time = player.time();
    auto it =
        std::find_if(held_.begin(), held_.end(), [&](const Held& h) { return h.player.get() == &player; });
    if (!player.current().empty()) {
        if (it == held_.end()) {
            held_.push_back({Ref<const ClipPlayer>(&player), player.current()});
            return held_.back().clip;
        }
        it->clip = player.current();
        return it->clip;
    }
    // An ended clip leaves its time at its length; a stopped one at 0 (the rest pose).
    if (it != held_.end() && time > 0.0f) return it->clip;
    // Back at rest, the player's entry is forgotten, and so are entries whose player reference has
    // become empty.
    if (it != held_.end()) held_.erase(it);
    std::erase_if(held_, [](const Held& h) { return !h.player; });
    return kNone;
}

}  // namespace mc
