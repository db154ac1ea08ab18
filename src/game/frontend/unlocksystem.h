#pragma once
// The level selection's entries: every entry after the first has its lock taken off, so all
// levels are open.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace mc::game {

/// One entry of the level selection (scene data).
struct levels {
    Ref<Object> locks;  ///< the lock shown over the entry's button
    int levelnum = 0;   ///< the entry's level number; no operation reads it
};

class unlocksystem : public Behaviour {
public:
    static void describe(ClassBuilder<unlocksystem>& c);

    Ref<Object> ButtonSoundd;  ///< the click sound
    std::vector<levels> level;  ///< the entries, in list order

    void onStart() override;
    void BtnSound();
};

}  // namespace mc::game

namespace mc {

/// A `levels` entry in a scene: {"locks": "path", "levelnum": 3}; both keys may be left out.
template <>
struct FieldCodec<game::levels> {
    static constexpr const char* kName = "levels";
    static std::optional<std::string> read(game::levels& out, const nlohmann::json& v, const PathResolver& resolve) {
        if (!v.is_object()) return detail::jsonTypeError(v, "an object with \"locks\" and \"levelnum\"");
        for (auto it = v.begin(); it != v.end(); ++it) {
            if (it.key() == "locks") {
                if (auto err = FieldCodec<Ref<Object>>::read(out.locks, it.value(), resolve)) return "locks: " + *err;
            } else if (it.key() == "levelnum") {
                if (auto err = FieldCodec<int>::read(out.levelnum, it.value(), resolve)) return "levelnum: " + *err;
            } else {
                return "unknown key '" + it.key() + "' (a levels entry has \"locks\" and \"levelnum\")";
            }
        }
        return std::nullopt;
    }
    static nlohmann::json write(const game::levels& v) {
        return {{"locks", FieldCodec<Ref<Object>>::write(v.locks)}, {"levelnum", v.levelnum}};
    }
    static void copy(game::levels& d, const game::levels& s, const RefRemap& remap) {
        FieldCodec<Ref<Object>>::copy(d.locks, s.locks, remap);
        d.levelnum = s.levelnum;
    }
};

}  // namespace mc
