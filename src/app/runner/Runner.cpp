#include "app/runner/Runner.h"

#include <cstdio>
#include <filesystem>
#include <iostream>

#include "game/Game.h"
#include "platform/core/ContentFile.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Ui.h"

namespace mc::app {

std::unique_ptr<Runner> Runner::create(const RunOptions& options, std::string& error, AppHost* host) {
    std::unique_ptr<Runner> r(new Runner());
    r->options_ = options;
    game::registerGameComponents();
    // A run is a start of the game: the shared values begin at their start values, also when one
    // process runs the game more than once (the same input must give the same trace).
    game::resetSharedStatics();

    if (!options.input.empty()) {
        auto script = InputScript::load(options.input);
        if (!script) {
            error = script.error().describe();
            return nullptr;
        }
        r->input_ = std::move(script.value());
    }
    if (!options.trace.empty()) {
        if (options.trace == "-") {
            r->trace_ = &std::cout;
        } else {
            r->traceFile_.open(options.trace, std::ios::trunc);
            if (!r->traceFile_) {
                error = "cannot write the trace file " + options.trace;
                return nullptr;
            }
            r->trace_ = &r->traceFile_;
        }
    }
    const std::string storePath = options.store.empty() ? userDataDir() + "/store.json" : options.store;
    r->store_ = std::make_unique<Store>(Store::open(storePath));
    // The analytics events go beside the store: the per-user data folder, or a test's own folder.
    r->analytics_ = std::make_unique<LocalAnalytics>(
        (std::filesystem::path(storePath).parent_path() / "analytics.jsonl").string());

    EngineSettings ws;
    ws.contentDir = options.content;
    ws.store = r->store_.get();
    ws.host = host;
    ws.analytics = r->analytics_.get();
    ws.seed = options.seed;
    ws.screenWidth = options.width;
    ws.screenHeight = options.height;
    r->engine_ = std::make_unique<Engine>(ws);
    if (r->trace_) {
        std::ostream* out = r->trace_;
        r->world().trace().setSink([out](const nlohmann::json& line) { *out << toJsonText(line) << '\n'; });
        r->copies_ = std::make_unique<CopyTrace>(r->world().trace());
        r->world().setObjectObserver(r->copies_.get());
    }

    SceneManager& scenes = r->world().scenes();
    if (auto list = scenes.loadList(); !list) {
        error = list.error().describe();
        return nullptr;
    }
    long long index = -1;
    try {
        std::size_t used = 0;
        index = std::stoll(options.scene, &used);
        if (used != options.scene.size()) index = -1;
    } catch (...) {
        index = -1;
    }
    // A scene named like a number ("7") is found by its name first, then as a build index.
    const bool byIndex = index >= 0 && !scenes.indexOf(options.scene);
    Result<void> loaded = byIndex ? scenes.loadNow(static_cast<int>(index)) : scenes.loadNow(options.scene);
    if (!loaded) {
        error = loaded.error().describe();
        return nullptr;
    }
    return r;
}

Runner::~Runner() {
    // The world's own removals at its end are no part of the run.
    if (engine_) world().setObjectObserver(nullptr);
    if (trace_) trace_->flush();
}

void CopyTrace::copied(Object& copy, const Object& source) { made_.push_back({&copy, source.path()}); }

void CopyTrace::frameEnding() {
    for (const Made& m : made_) {
        Object* o = m.copy.get();
        if (!o) continue;
        live_.insert(o->id());
        trace_.emit("created", {{"path", o->path()}, {"tag", o->tag()}, {"template", m.source}, {"id", o->id()}});
    }
    made_.clear();
}

void CopyTrace::removing(Object& object) {
    // A copy removed before its frame ended (a scene change between frames) is traced as made first.
    if (!made_.empty()) frameEnding();
    if (live_.erase(object.id()) == 0) return;
    trace_.emit("destroyed", {{"path", object.path()}, {"tag", object.tag()}, {"id", object.id()}});
}

InputScript& Runner::script() {
    if (!input_) input_ = InputScript::fed("autoplay");
    return *input_;
}

void Runner::step(long long frame, float dt) {
    if (input_) input_->apply(frame, world());
    world().frame(dt);
    if (input_) input_->afterFrame(world());
}

int Runner::runAll() {
    for (long long f = 1; f <= options_.frames && !world().quitRequested(); ++f) step(f, options_.dt);
    finish();
    return 0;
}

void Runner::finish() {
    if (!trace_) return;
    World& w = world();
    nlohmann::json fin{{"frame", w.clock().frameCount()},
                       {"time", std::round(w.clock().time() * 1e6) / 1e6},
                       {"event", "final"},
                       {"index", w.scenes().loadedIndex()},
                       {"name", w.scenes().activeName()},
                       {"scale", w.clock().timeScale()}};
    const nlohmann::json statics = game::sharedStatics();
    for (auto it = statics.begin(); it != statics.end(); ++it) fin[it.key()] = it.value();
    fin["store"] = store_->toJson();
    if (!options_.watch.empty()) {
        nlohmann::json watch = nlohmann::json::object();
        for (const auto& path : options_.watch) {
            // A path from a root first; a bare name is also the first active object of that name.
            Object* o = w.findPath(path);
            if (!o && path.find('/') == std::string::npos) o = w.findObject(path);
            if (!o) {
                watch[path] = nullptr;
                continue;
            }
            const Vec3 p = o->position();
            const Vec3 e = o->eulerAngles();
            auto r3 = [](float x) { return std::round(static_cast<double>(x) * 1000.0) / 1000.0; };
            nlohmann::json entry{{"position", {r3(p.x), r3(p.y), r3(p.z)}}, {"rotation", {r3(e.x), r3(e.y), r3(e.z)}}};
            if (const auto* image = o->get<Image>()) {
                const Color c = image->color;
                entry["fill"] = r3(image->fillAmount());
                entry["color"] = {r3(c.r), r3(c.g), r3(c.b), r3(c.a)};
            }
            if (const auto* text = o->get<Text>()) entry["text"] = text->text;
            watch[path] = entry;
        }
        fin["watch"] = watch;
    }
    *trace_ << toJsonText(fin) << '\n';
    trace_->flush();
}

int runHeadless(const RunOptions& options) {
    std::string error;
    auto runner = Runner::create(options, error);
    if (!runner) {
        std::fprintf(stderr, "morphcity: %s\n", error.c_str());
        return 2;
    }
    return runner->runAll();
}

}  // namespace mc::app
