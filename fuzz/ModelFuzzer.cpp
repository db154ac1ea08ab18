// The model loader on any text, read through the content reader as the game reads a model file.
#include "FuzzInput.h"
#include "platform/model/ModelLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string file = "models/fuzzed.json";
    const mc::fuzz::ServedAsContent served(data, size);
    auto model = mc::loadModel(file);
    if (!model) {
        mc::fuzz::require(model.error().file == file, "a model error names another file: " + model.error().describe());
        mc::fuzz::require(!model.error().message.empty(), "a model error says nothing");
    }
    return 0;
}
