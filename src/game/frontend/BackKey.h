#pragma once
// The back key (Android back, Escape on a desktop): on each screen it does what the open panel
// expects, such as closing it, resuming a paused level or asking before the game quits.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace mc::game {

/// What the back key does while a panel is open (scene data).
struct BackStep {
    Ref<Object> open;         ///< the panel
    std::vector<Call> calls;  ///< run when the key goes down while it is open; none: the key does nothing
};

class BackKey : public Behaviour {
public:
    static void describe(ClassBuilder<BackKey>& c);

    /// Checked in order; the first whose panel is open takes the key.
    std::vector<BackStep> steps;
    /// Run when no panel of `steps` is open.
    std::vector<Call> otherwise;

    void onUpdate() override;

    // Operations for the bindings above and for buttons.
    /// Shows `o`.
    void Show(Object* o);
    /// Hides `o`.
    void Hide(Object* o);
    /// Quits the game.
    void Quit();
};

}  // namespace mc::game

namespace mc {

/// A `BackStep` in a scene: {"open": "path", "calls": [CALL, ...]}.
template <>
struct FieldCodec<game::BackStep> {
    static constexpr const char* kName = "BackStep";
    static std::optional<std::string> read(game::BackStep& out, const nlohmann::json& v, const PathResolver& resolve) {
        if (!v.is_object()) return detail::jsonTypeError(v, "an object with \"open\" and \"calls\"");
        for (auto it = v.begin(); it != v.end(); ++it) {
            if (it.key() == "open") {
                if (auto err = FieldCodec<Ref<Object>>::read(out.open, it.value(), resolve)) return "open: " + *err;
            } else if (it.key() == "calls") {
                if (auto err = FieldCodec<std::vector<Call>>::read(out.calls, it.value(), resolve))
                    return "calls: " + *err;
            } else {
                return "unknown key '" + it.key() + "' (a back step has \"open\" and \"calls\")";
            }
        }
        return std::nullopt;
    }
    static nlohmann::json write(const game::BackStep& v) {
        return {{"open", FieldCodec<Ref<Object>>::write(v.open)}, {"calls", FieldCodec<std::vector<Call>>::write(v.calls)}};
    }
    static void copy(game::BackStep& d, const game::BackStep& s, const RefRemap& remap) {
        FieldCodec<Ref<Object>>::copy(d.open, s.open, remap);
        FieldCodec<std::vector<Call>>::copy(d.calls, s.calls, remap);
    }
};

}  // namespace mc
