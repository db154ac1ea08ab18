#pragma once
// The privacy-consent dialog: asked until the player answers, the answer kept in the store, and
// the advertising service started with the consent the player gave.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace mc {
class Store;
}

namespace mc::game {

class ConsentScript : public Behaviour {
public:
    static void describe(ClassBuilder<ConsentScript>& c);

    /// The dialog; its buttons are bound to `Yes` and `openPrivacyPolicy`.
    Ref<Object> dialog;

    /// True while the stored "showConsent" is 0: the dialog is still to be shown.
    static bool showConsent(const Store& store);
    /// True once the stored "setConsent" is not 0: the player accepted.
    static bool getuserconsent(const Store& store);

    void onStart() override;
    /// The accept button.
    void Yes();
    /// The policy button: the dialog is not asked again on later runs, and the page opens.
    void openPrivacyPolicy();
    /// Shows the dialog again (the clock and the sound are left as they are).
    void ShowConsentDialog();
};

}  // namespace mc::game
