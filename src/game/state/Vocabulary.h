#pragma once
// The game's shared words: tags compared by contacts, persistent keys, build indices, clip names.
// Behaviours use these constants, never the bare strings.
#include <string>
#include <string_view>

namespace mc::game {

/// Tags carried by colliders; compared by exact, case-sensitive equality.
namespace tags {
inline constexpr std::string_view Player = "Player";
inline constexpr std::string_view Fire = "Fire";
inline constexpr std::string_view Cool = "Cool";
inline constexpr std::string_view playerpunch = "playerpunch";
inline constexpr std::string_view Bullet = "Bullet";
inline constexpr std::string_view EnemyBullet = "EnemyBullet";
inline constexpr std::string_view enemypunch = "enemypunch";
inline constexpr std::string_view ChaseCar = "ChaseCar";
inline constexpr std::string_view Robber = "Robber";
inline constexpr std::string_view car = "car";
inline constexpr std::string_view enemy = "enemy";
inline constexpr std::string_view Grass = "Grass";
}  // namespace tags

/// Keys of the persistent store.
namespace keys {
inline constexpr std::string_view Level = "Level";
inline constexpr std::string_view LionControllerTip = "LionControllerTip";
inline constexpr std::string_view RobotControllerTip = "RobotControllerTip";
inline constexpr std::string_view CarControllerTip = "CarControllerTip";
inline constexpr std::string_view swipeControl = "swipeControl";
inline constexpr std::string_view showConsent = "showConsent";
inline constexpr std::string_view setConsent = "setConsent";
inline constexpr std::string_view score = "score";
inline constexpr std::string_view car2 = "car2";
/// 1 while the player has switched all sound off (the pause panel's switch); absent or 0: sound on.
inline constexpr std::string_view SoundOff = "SoundOff";
/// "selectedlevel1" to "selectedlevel9".
inline constexpr std::string_view selectedlevelPrefix = "selectedlevel";
}  // namespace keys

/// Build indices the code loads.
namespace scenes {
inline constexpr int Start = 0;             ///< the scene the game starts with
inline constexpr int MainMenu = 1;          ///< loaded by the director's main-menu button
inline constexpr int FirstLevel = 2;        ///< first gameplay level
inline constexpr int LastLevel = 11;        ///< last level with a row in the mission-complete table
}  // namespace scenes

/// The form number: an index into every per-form list.
namespace forms {
inline constexpr int Lion = 0;
inline constexpr int Robot = 1;
inline constexpr int Car = 2;
}  // namespace forms

/// Clip names shared between behaviours, by the model that plays them.
namespace clips {
// Lion form (and its flying mode).
inline constexpr std::string_view Attack01 = "Attack01";
inline constexpr std::string_view Attack02 = "Attack02";
inline constexpr std::string_view idle = "idle";
inline constexpr std::string_view run2 = "run2";
inline constexpr std::string_view walk = "walk";
inline constexpr std::string_view run = "run";
inline constexpr std::string_view Jump = "Jump";
inline constexpr std::string_view wingswalk = "wingswalk";
/// The flying body's clip of the climb and descend buttons.
inline constexpr std::string_view fly = "fly";
// Robot form.
inline constexpr std::string_view stunt = "stunt";
inline constexpr std::string_view jumpup = "jumpup";
inline constexpr std::string_view jumpdown = "jumpdown";
inline constexpr std::string_view kick = "kick";
inline constexpr std::string_view grabthrow = "grabthrow";
inline constexpr std::string_view shootidle = "shootidle";
inline constexpr std::string_view shootwalk = "shootwalk";
inline constexpr std::string_view shoteer = "shoteer";
inline constexpr std::string_view Punch = "Punch";
inline constexpr std::string_view Kick = "Kick";
inline constexpr std::string_view death = "death";
inline constexpr std::string_view eat = "eat";
// Enemies and civilians.
inline constexpr std::string_view shoott = "shoott";
inline constexpr std::string_view die = "die";
}  // namespace clips

/// Animator parameters.
namespace params {
inline constexpr std::string_view death = "death";
inline constexpr std::string_view idle = "idle";
}  // namespace params

/// Objects looked up by name.
namespace names {
inline constexpr std::string_view EnemyBullet = "EnemyBullet";
inline constexpr std::string_view BulletsPrefabs = "BulletsPrefabs";
}  // namespace names

/// The level number of a gameplay scene: the decimal number its name starts with. A name that
/// starts with anything else gives that character's code minus the code of '0' ("L" gives 28).
int levelNumber(std::string_view sceneName);

/// A number in the number format "0": rounded to a whole number (halves away from zero), no
/// decimals; "0" for anything that rounds to zero, never "-0".
std::string wholeNumber(float value);

}  // namespace mc::game
