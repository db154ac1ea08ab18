/*
 * Holds back the advertising service until two stored integers say whether to ask and whether
 * consent was given. On start it either freezes the clock and sound behind the dialog, or starts
 * the service with the stored answer. Yes stores both values, lifts the freeze and starts the
 * service in the same run.
 */
#include "game/frontend/ConsentScript.h"

#include <string>

#include "game/state/Vocabulary.h"
#include "platform/audio/Audio.h"
#include "platform/core/Clock.h"
#include "platform/world/World.h"
#include "platform/store/Store.h"

namespace mc::game {

void ConsentScript::describe(ClassBuilder<ConsentScript>& c) {
    c.field("dialog", &ConsentScript::dialog);
    c.method("Yes", &ConsentScript::Yes)
        .method("openPrivacyPolicy", &ConsentScript::openPrivacyPolicy)
        .method("ShowConsentDialog", &ConsentScript::ShowConsentDialog);
}

bool ConsentScript::showConsent(const Store& store) { return store.getInt(keys::showConsent) == 0; }

bool ConsentScript::getuserconsent(const Store& store) { return store.getInt(keys::setConsent) != 0; }

void ConsentScript::onStart() {
    const bool ask = showConsent(world().store());
    need(dialog).setActive(ask);
    if (ask) {
        world().audio().setPaused(true);
        clock().setTimeScale(0.0f);
        return;
    }
    // Only the consent actually given reaches the service: opening the policy page is no answer.
    const bool consent = getuserconsent(world().store());
    world().adsInitialise(consent);
    world().log("Consent: initialising the advertising service, consent " + std::to_string(consent ? 1 : 0));
    world().audio().setPaused(false);
    clock().setTimeScale(1.0f);
}

void ConsentScript::Yes() {
    clock().setTimeScale(1.0f);
    world().audio().setPaused(false);
    need(dialog).setActive(false);
    Store& store = world().store();
    store.setInt(keys::showConsent, 1);
    store.setInt(keys::setConsent, 1);
    world().log("Consent: Yes pressed Consent Given " + std::to_string(store.getInt(keys::setConsent)));
    // Reads the consent back from the store, so both writes above must come first.
    world().adsInitialise(getuserconsent(store));
}

void ConsentScript::openPrivacyPolicy() {
    // Only the asking flag changes: with setConsent still 0, the next onStart skips the dialog and
    // initialises with consent 0. The dialog and the freeze stay as they are.
    world().store().setInt(keys::showConsent, 1);
    world().openAddress(Address::PrivacyPolicyPage);
}

void ConsentScript::ShowConsentDialog() { need(dialog).setActive(true); }

}  // namespace mc::game
