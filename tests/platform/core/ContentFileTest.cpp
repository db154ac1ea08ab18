#include "platform/core/ContentFile.h"

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/scene/SceneManager.h"

namespace mc {
namespace {

// A phone build reads its scenes from packed assets: every content read goes through one reader.
TEST(ContentFileTest, ScenesComeThroughTheSwappedReader) {
    registerEngineComponents();
    std::vector<std::string> asked;
    setContentReader([&asked](const std::string& path) -> Result<std::string> {
        asked.push_back(path);
        if (path.size() >= 15 && path.compare(path.size() - 15, 15, "scenes/one.json") == 0)
            return std::string(R"({"objects": [{"name": "FromTheReader"}]})");
        return DataError{path, "", "", "not packed"};
    });
    {
        Engine engine(EngineSettings{"/packed"});
        World& world = engine.world();
        world.scenes().setList({"one"});
        ASSERT_TRUE(world.scenes().loadNow(0).ok());
        EXPECT_NE(world.findPath("FromTheReader"), nullptr);
    }
    setContentReader({});
    EXPECT_NE(std::find(asked.begin(), asked.end(), "/packed/settings.json"), asked.end());
    EXPECT_NE(std::find(asked.begin(), asked.end(), "/packed/scenes/one.json"), asked.end());
}

TEST(ContentFileTest, AMissingFileIsAnErrorNamingIt) {
    auto r = readContentFile("/nonexistent/scene.json");
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().file, "/nonexistent/scene.json");
}

}  // namespace
}  // namespace mc
