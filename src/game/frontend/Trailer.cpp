/*
 * Two independent counts run side by side: `onUpdate` counts frames on the bar and decides when to
 * leave, while the sequence counts seconds and changes only the text. At 60 frames per second the
 * bar fills after about 5.6 s, whereas the lines need 0.5 + 13 = 13.5 s, so the later lines go
 * unseen.
 */
#include "game/frontend/Trailer.h"

#include "game/frontend/ConsentScript.h"
#include "game/state/Vocabulary.h"
#include "platform/world/World.h"
#include "platform/scene/SceneManager.h"

namespace mc::game {

void Trailer::describe(ClassBuilder<Trailer>& c) {
    c.field("MainText", &Trailer::MainText).field("slid", &Trailer::slid);
    c.sequence("traileroff", &Trailer::traileroff);
}

void Trailer::onStart() {
    // The service gets the consent the player gave on an earlier run; on a first launch none yet.
    world().adsInitialise(ConsentScript::getuserconsent(world().store()));
    world().analyticsInitialise();
    startSequence("traileroff");
    world().setKeepScreenOn(true);
    // The fill is counted from here; a higher value left in the scene's slider would otherwise
    // shorten the screen.
    need(slid).setValue(0.0f);
}

void Trailer::onUpdate() {
    Slider& bar = need(slid);
    bar.setValue(bar.value() + kStepPerFrame);
    if (bar.value() >= 1.0f) world().scenes().load(scenes::MainMenu);
}

Task Trailer::traileroff() {
    struct Step {
        const char* line;
        float wait;
    };
    static constexpr Step kSteps[] = {
        {"SYNCHING EFFECTS...", 1.0f},      {"GETTING FEATURES READY...", 2.0f}, {"ALIGNING IMAGES...", 2.0f},
        {"LOADING MUSIC...", 1.5f},         {"SYNCHING MISSIONS...", 1.0f},     {"PREPARING WEAPONS...", 1.5f},
        {"PREPARING REWARDS...", 1.5f},     {"LOADING NECESSARY FILES...", 1.5f}, {"ALINGING CHAPTERS...", 1.0f},
    };
    co_await Wait{0.5f};
    // `step` refers into static storage, so it stays valid across each suspension.
    for (const Step& step : kSteps) {
        need(MainText).text = step.line;
        co_await Wait{step.wait};
    }
    need(MainText).text = "LOADING...";
    stopSequences("traileroff");
}

}  // namespace mc::game
