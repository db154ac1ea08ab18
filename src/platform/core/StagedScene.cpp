/*
 * Deep-copies an object tree in two passes and finds staged objects by path. The first pass builds
 * every object and component and records which copy stands for which source object; the second
 * copies field values, translating object references through that record. The passes stay separate
 * because a field may refer to an object that comes later in the tree.
 */
#include "platform/core/StagedScene.h"

#include <map>

#include "platform/core/Reflection.h"

namespace mc {

namespace {

Object* copyTree(const Object& src, Object* parent, Stage& world, StagedScene& out,
                 std::map<const Object*, Object*>& map) {
    auto o = std::make_unique<Object>(world, src.name());
    Object* copy = o.get();
    out.objects.push_back(std::move(o));
    map[&src] = copy;
    copy->setTag(src.tag());
    copy->setLayer(src.layer());
    copy->setActive(src.activeSelf());
    copy->setLocalPosition(src.localPosition());
    copy->setLocalRotation(src.localRotation());
    copy->setLocalScale(src.localScale());
    if (parent) copy->setParent(parent, false);
    for (const auto& c : src.components()) {
        // `copyFields` pairs source and copied components by index, so they are added in source
        // order.
        Component* nc = copy->addByName(c->typeName());
        nc->setEnabled(c->enabled());
    }
    for (Object* child : src.children()) copyTree(*child, copy, world, out, map);
    return copy;
}

void copyFields(const Object& src, std::map<const Object*, Object*>& map, const RefRemap& remap) {
    Object* dst = map.at(&src);
    for (std::size_t i = 0; i < src.components().size(); ++i) {
        const Component& from = *src.components()[i];
        Component& to = *dst->components()[i];
        for (const auto& f : from.typeInfo().fields) f.copy(to, from, remap);
    }
    for (Object* child : src.children()) copyFields(*child, map, remap);
}

}  // namespace

StagedScene StagedScene::copyOf(const Object& source, Stage& world) {
    StagedScene out;
    std::map<const Object*, Object*> map;
    Object* root = copyTree(source, nullptr, world, out, map);
    out.roots.push_back(root);
    const RefRemap remap = [&map](Object* o) {
        auto it = map.find(o);
        // An object outside the source tree has no entry and is returned unchanged, so the copy
        // shares it.
        return it == map.end() ? o : it->second;
    };
    copyFields(source, map, remap);
    return out;
}

Object* StagedScene::findPath(std::string_view path) const {
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    const auto slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (Object* r : roots) {
        if (r->name() != head) continue;
        if (slash == std::string_view::npos) return r;
        // Roots may share a name: when the rest of the path fails under one, the next is tried.
        if (Object* f = r->find(path.substr(slash + 1))) return f;
    }
    return nullptr;
}

}  // namespace mc
