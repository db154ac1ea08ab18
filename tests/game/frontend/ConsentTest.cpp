// The consent dialog across runs on one store file: asked on the first launch with the clock and
// the sound stopped, answered by Yes or left by the policy page, and the advertising service
// started with the consent the player actually gave.
#include <string>
#include <vector>

#include "game/frontend/FrontendFixture.h"
#include "game/frontend/ConsentScript.h"
#include "platform/audio/Audio.h"

namespace mc::test {
namespace {

// Expected log of a run in which Yes is pressed. The tests compare the whole list of log lines, so
// neither start line below may appear in a run that had to ask.
const std::string kYesLine = "Consent: Yes pressed Consent Given 1";
// Logged in a run that finds the question already dealt with. The last digit is the stored answer:
// 0 after the policy page alone, 1 after Yes.
const std::string kStartLine0 = "Consent: initialising the advertising service, consent 0";
const std::string kStartLine1 = "Consent: initialising the advertising service, consent 1";

class ConsentTest : public FrontendFixture {
protected:
    /// A new run of the game on the same store file, opening the main menu.
    void newRun() {
        // The store file is chosen before the load, so the menu's scripts read what the previous
        // run left. The recorded initialise calls are cleared so that a second run's expectations
        // count only its own.
        useStoreFile(dir / "store.json");
        ads.initialised.clear();
        load(build::Menu);
        frames(1);
    }
    // Log texts in the order they were traced. After a second newRun the tests expect that run's
    // lines alone.
    std::vector<std::string> logLines() const {
        std::vector<std::string> out;
        for (const auto& l : traced("log")) out.push_back(l["line"]);
        return out;
    }
    // Each store write as key=value, in order of writing. The value is dumped as JSON, so the
    // integer 1 reads as 1, while a string would keep its quotes.
    std::vector<std::string> storeWrites() const {
        std::vector<std::string> out;
        for (const auto& l : traced("store_written")) out.push_back(l["key"].get<std::string>() + "=" + l["value"].dump());
        return out;
    }
    // Lives as long as the test, so the second newRun finds the file written by the first.
    TempDir dir;
};

TEST_F(ConsentTest, TheFirstLaunchAsksWithTheClockAndSoundStoppedAndYesIsRememberedForTheNextRun) {
    newRun();
    EXPECT_TRUE(active(menu::Dialog));
    EXPECT_EQ(world().clock().timeScale(), 0.0f);
    EXPECT_TRUE(world().audio().paused());
    EXPECT_TRUE(ads.initialised.empty()) << "the service waits for the answer";

    click(menu::Yes);
    EXPECT_FALSE(active(menu::Dialog));
    EXPECT_EQ(world().clock().timeScale(), 1.0f);
    EXPECT_FALSE(world().audio().paused());
    // The list is compared in order: showConsent first, then setConsent. Together they let the
    // next run skip the question and still start the service with consent.
    EXPECT_EQ(storeWrites(), (std::vector<std::string>{"showConsent=1", "setConsent=1"}));
    EXPECT_EQ(logLines(), std::vector<std::string>{kYesLine});
    EXPECT_EQ(ads.initialised, std::vector<bool>{true});

    // The same file now holds 1/1: no dialog, a running clock, and the service started from the
    // stored answer without a click.
    newRun();
    EXPECT_FALSE(active(menu::Dialog));
    EXPECT_EQ(world().clock().timeScale(), 1.0f);
    EXPECT_EQ(logLines(), std::vector<std::string>{kStartLine1});
    EXPECT_EQ(ads.initialised, std::vector<bool>{true});
}

// Opening the policy page is no consent: the next run does not ask again and tells the service so.
TEST_F(ConsentTest, ThePolicyPageThenQuittingGivesNoConsentOnTheNextRun) {
    newRun();
    click(menu::Policy);
    EXPECT_EQ(host.opened, std::vector<std::string>{world().settings().privacyPolicyPage});
    EXPECT_TRUE(active(menu::Dialog)) << "only Yes closes it in this run";
    EXPECT_EQ(world().clock().timeScale(), 0.0f);
    // Only showConsent is stored at this point, so setConsent still reads as 0. The next run
    // therefore meets the 1/0 case: no question and no consent.
    EXPECT_EQ(storeWrites(), std::vector<std::string>{"showConsent=1"});
    EXPECT_TRUE(ads.initialised.empty());

    newRun();
    EXPECT_FALSE(active(menu::Dialog));
    EXPECT_EQ(world().clock().timeScale(), 1.0f);
    EXPECT_FALSE(world().audio().paused());
    EXPECT_EQ(ads.initialised, std::vector<bool>{false});
    EXPECT_EQ(logLines(), std::vector<std::string>{kStartLine0});
}

// The method is called by name on the script, since the dialog is closed and has to come back
// within the same run. The second Yes is not swallowed: it adds another true and another log line.
TEST_F(ConsentTest, EachYesIsOneMoreInitialiseAlsoAfterTheDialogWasShownAgain) {
    newRun();
    click(menu::Yes);
    press(menu::Script, "ConsentScript", "ShowConsentDialog");
    EXPECT_TRUE(active(menu::Dialog));
    EXPECT_EQ(world().clock().timeScale(), 1.0f) << "showing it again leaves the clock alone";
    click(menu::Yes);
    EXPECT_EQ(ads.initialised, (std::vector<bool>{true, true}));
    EXPECT_EQ(logLines(), (std::vector<std::string>{kYesLine, kYesLine}));
}

// The same point is tried twice. Finding Play there once the dialog is gone shows that the first
// null came from the dialog and not from a wrongly computed centre.
TEST_F(ConsentTest, AnOpenDialogTakesTheTapsMeantForTheMenuUnderIt) {
    newRun();
    const ScreenRect play = world().ui().rectOf(at(menu::Play));
    const Vec2 centre{play.x + play.w / 2, play.y + play.h / 2};
    EXPECT_EQ(world().ui().hit(centre), nullptr) << "the dialog takes the tap and nothing under it is pressed";
    click(menu::Yes);
    EXPECT_EQ(world().ui().hit(centre), &at(menu::Play));
}

// Only showConsent is set, so the result does not depend on which answer was given. Clock and
// sound are set between the load and the first frame, so that this frame has a stopped state to
// undo.
TEST_F(ConsentTest, AnAnsweredDialogStartsTheClockAndTheSoundWhateverWasSetBefore) {
    store.setInt(game::keys::showConsent, 1);
    load(build::Menu);
    world().clock().setTimeScale(0.0f);
    world().audio().setPaused(true);
    frames(1);
    EXPECT_EQ(world().clock().timeScale(), 1.0f);
    EXPECT_FALSE(world().audio().paused());
}

// The two keys are read independently: a showConsent of 0 means ask, a setConsent of 1 means
// consent. The pair 0/1 shows it, as the dialog is due although consent already reads true.
TEST_F(ConsentTest, TheAnswerIsReadFromTheStore) {
    const struct {
        int showConsent, setConsent;
        bool show, consent;
    } cases[] = {{0, 0, true, false}, {1, 0, false, false}, {1, 1, false, true}, {0, 1, true, true}};
    for (const auto& c : cases) {
        Store s = Store::inMemory();
        s.setInt(game::keys::showConsent, c.showConsent);
        s.setInt(game::keys::setConsent, c.setConsent);
        EXPECT_EQ(game::ConsentScript::showConsent(s), c.show) << c.showConsent << "/" << c.setConsent;
        EXPECT_EQ(game::ConsentScript::getuserconsent(s), c.consent) << c.showConsent << "/" << c.setConsent;
    }
}

}  // namespace
}  // namespace mc::test
