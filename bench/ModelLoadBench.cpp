// Reading a model of many parts: the time should grow in step with the number of parts.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/model/ModelLoader.h"

namespace {

// `parts` parts in roots of 100 children each.
nlohmann::json manyParts(int parts) {
    nlohmann::json roots = nlohmann::json::array();
    for (int made = 0; made < parts;) {
        nlohmann::json root{{"name", "R" + std::to_string(made)}, {"primitive", "none"}};
        ++made;
        nlohmann::json children = nlohmann::json::array();
        for (int c = 0; c < 99 && made < parts; ++c, ++made)
            children.push_back({{"name", "P" + std::to_string(made)}, {"primitive", "box"}});
        root["children"] = std::move(children);
        roots.push_back(std::move(root));
    }
    return nlohmann::json{{"parts", std::move(roots)}};
}

void BM_ParseModelOfManyParts(benchmark::State& state) {
    const nlohmann::json model = manyParts(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto r = mc::parseModel(model, "bench.json");
        benchmark::DoNotOptimize(r);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ParseModelOfManyParts)->RangeMultiplier(2)->Range(10000, 80000)->Complexity()->Unit(benchmark::kMillisecond);

}  // namespace
