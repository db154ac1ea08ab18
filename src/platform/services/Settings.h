#pragma once
// The game's settings: the three web addresses it may open, and what the local stand-ins offer.
#include <filesystem>
#include <string>

#include "platform/core/Result.h"

namespace mc {

/// The addresses the game opens in the system browser; nothing else is ever opened.
enum class Address { GameStorePage, DeveloperStorePage, PrivacyPolicyPage };

/// Settings read from `content/settings.json`.
struct Settings {
    std::string gameStorePage;       ///< the game's page in the store
    std::string developerStorePage;  ///< the developer's page in the store
    std::string privacyPolicyPage;   ///< the privacy policy
    /// The local advertising stand-in has a rewarded video to show ("rewardedVideoAvailable",
    /// optional, default true).
    bool rewardedVideoAvailable = true;

    /// The address of `a`.
    const std::string& address(Address a) const;
    /// Reads the settings file; every address must be an https:// address.
    static Result<Settings> load(const std::filesystem::path& file);
};

}  // namespace mc
