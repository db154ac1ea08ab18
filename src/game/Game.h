#pragma once
// The game as a whole: its component classes and its shared values.
#include <string>

#include <nlohmann/json.hpp>

namespace mc::game {

/// Registers the engine's and the game's component classes (once; again is harmless).
void registerGameComponents();
/// Each folder's behaviours (called by registerGameComponents).
void registerDirector();
void registerFrontend();
void registerActors();
void registerWeapons();
void registerControl();

/// Every shared value that outlives scenes, by its qualified name ("Genral.Enemycounter").
nlohmann::json sharedStatics();
/// Sets one shared value by qualified name; false (and `error` set) for an unknown name or type.
bool setSharedStatic(const std::string& name, const nlohmann::json& value, std::string& error);
/// Puts every shared value back to its start value (a new game; tests).
void resetSharedStatics();

}  // namespace mc::game
