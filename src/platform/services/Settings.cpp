/*
 * Reads the settings from a JSON file, checking each value, and maps an Address to its stored
 * string. The values collect in a local Settings that is returned only once all checks pass, so a
 * caller gets a complete object or an error, never a half-filled one.
 */
#include "platform/services/Settings.h"

#include <nlohmann/json.hpp>

#include "platform/core/ContentFile.h"

namespace mc {

const std::string& Settings::address(Address a) const {
    switch (a) {
        case Address::GameStorePage: return gameStorePage;
        case Address::DeveloperStorePage: return developerStorePage;
        case Address::PrivacyPolicyPage: return privacyPolicyPage;
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return gameStorePage;
}

Result<Settings> Settings::load(const std::filesystem::path& file) {
    auto parsed = readJsonFile(file.string());
    if (!parsed) return parsed.error();
    const nlohmann::json& j = parsed.value();
    if (!j.is_object()) return DataError{file.string(), "", "", "is not a JSON object"};
    Settings s;
    const std::pair<const char*, std::string*> keys[] = {{"gameStorePage", &s.gameStorePage},
                                                         {"developerStorePage", &s.developerStorePage},
                                                         {"privacyPolicyPage", &s.privacyPolicyPage}};
    for (auto [key, dst] : keys) {
        if (!j.contains(key) || !j[key].is_string()) return DataError{file.string(), "", key, "must be a string"};
        *dst = j[key].get<std::string>();
        // Searching backwards from position 0 can match only at the start, so this is a
        // case-sensitive prefix test.
        if (dst->rfind("https://", 0) != 0) return DataError{file.string(), "", key, "must be an https:// address"};
    }
    // A missing key keeps the default of true, but a null is present and not a boolean, so it is
    // an error.
    if (j.contains("rewardedVideoAvailable")) {
        if (!j["rewardedVideoAvailable"].is_boolean())
            return DataError{file.string(), "", "rewardedVideoAvailable", "must be true or false"};
        s.rewardedVideoAvailable = j["rewardedVideoAvailable"].get<bool>();
    }
    return s;
}

}  // namespace mc
