// The settings reader on any text: either three https:// addresses or an error naming the file.
#include "FuzzInput.h"
#include "platform/services/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string file = "settings.json";
    const mc::fuzz::ServedAsContent served(data, size);
    auto settings = mc::Settings::load(file);
    if (!settings) {
        mc::fuzz::require(settings.error().file == file, "a settings error names another file");
        return 0;
    }
    for (mc::Address a : {mc::Address::GameStorePage, mc::Address::DeveloperStorePage, mc::Address::PrivacyPolicyPage})
        mc::fuzz::require(settings->address(a).rfind("https://", 0) == 0, "an address that is not https:// passed");
    return 0;
}
