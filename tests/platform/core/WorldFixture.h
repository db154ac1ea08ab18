#pragma once
// A world on the test content folder (tests/data), with the engine's and the test behaviours'
// classes registered, the journal cleared and the trace collected.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Journal.h"
#include "platform/core/Recorder.h"
#include "platform/engine/Engine.h"
#include "platform/ui/UiSystem.h"
#include "platform/world/World.h"

namespace mc::test {

/// The folder of test-only content: scenes, pieces and settings.
inline std::string testDataDir() {
    return (std::filesystem::path(MC_CONTENT_DIR).parent_path() / "tests" / "data").string();
}

/// Settings for an engine that reads the test content folder.
inline EngineSettings testEngineSettings() {
    EngineSettings s;
    s.contentDir = testDataDir();
    return s;
}

/// A fresh world for each test.
class WorldFixture : public ::testing::Test {
protected:
    WorldFixture() : engine(prepare()), world(engine.world()) {
        world.trace().setSink([this](const nlohmann::json& line) { trace.push_back(line); });
    }

    /// Runs `frames` frames of `dt` real seconds each.
    void run(int frames, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < frames; ++i) world.frame(dt);
    }
    /// A new object called `name` carrying a Recorder (which writes under the object's name).
    Recorder& recorder(const std::string& name, Object* parent = nullptr) {
        return world.createObject(name, parent).add<Recorder>();
    }
    /// The trace lines of `event`, in order.
    std::vector<nlohmann::json> traced(const std::string& event) const {
        std::vector<nlohmann::json> out;
        for (const auto& l : trace)
            if (l["event"] == event) out.push_back(l);
        return out;
    }

    Engine engine;
    World& world;
    std::vector<nlohmann::json> trace;

private:
    static EngineSettings prepare() {
        registerEngineComponents();
        TypeRegistry::global().add<Recorder>("Recorder");
        Journal::clear();
        return testEngineSettings();
    }
};

}  // namespace mc::test
