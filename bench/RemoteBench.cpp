// Reading a hostile remote document: 1 MiB of 100 k short keys, the largest answer a fetch takes.
#include "Figures.h"

#include "platform/core/Json.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Builds one large JSON object before timing starts, then times parsing it and registers the
// result as a figure.
std::string HundredThousandKeys() {
    std::string doc = R"({"entries": {)";
    // The 32 spare bytes cover the last entry, at most 15 with its comma, and the two closing
    // braces, so the text stays under 1 MiB.
    for (int i = 0; doc.size() < (1u << 20) - 32; ++i) {
        if (i) doc += ',';
        doc += "\"k" + std::to_string(i) + "\": \"" + std::to_string(i % 97) + "\"";
    }
    doc += "}}";
    return doc;
}

void BM_RemoteParse1MiB(benchmark::State& state) {
    const std::string doc = HundredThousandKeys();
    for (auto _ : state) {
        // Declared inside the loop, so freeing the parsed tree is timed too.
        platform::Json j;
        std::string why;
        if (!platform::ParseJson(doc, j, why)) state.SkipWithError(why.c_str());
        benchmark::DoNotOptimize(j);
    }
}
BENCHMARK(BM_RemoteParse1MiB)->Unit(benchmark::kMillisecond);

bench::RegisterFigure parse("remote.parse_1mib_ms", "ms",
                            [](const bench::Results& r) { return r.at("BM_RemoteParse1MiB") / 1e6; });

} // namespace
