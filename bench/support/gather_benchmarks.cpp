// Gathers the JSON files the benchmark programs wrote into one, and prints the short table of
// `make bench`: each benchmark's median over its repetitions, its heap blocks per frame (or per
// iteration, for those whose iteration is not a frame), and its
// ratio to its peer (the same work done a simpler way) where it has one.
//   gather_benchmarks OUT.json IN.json...
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

// A benchmark and the one it is measured against.
const std::map<std::string, std::string> kPeers = {
    {"BM_EngineStep", "BM_BareBox2DStep"},
    {"BM_ColdStartGameFirst", "BM_ColdStartBareWindow"},
    {"BM_ColdStartGameAgain", "BM_ColdStartBareWindow"},
};

struct Row {
  std::string name;
  double median = -1;  // in `unit`
  std::string unit;
  double nanos = -1;  // the median in ns, for the ratios
  std::string allocations;
  std::string extra;
};

std::string BaseName(const json& b) {
  // The name with its arguments (a boss), without the run's settings.
  std::string name = b.value("run_name", b.value("name", std::string()));
  for (const char* setting : {"/iterations:", "/manual_time", "/real_time", "/repeats:"}) {
    if (const auto at = name.find(setting); at != std::string::npos) name.resize(at);
  }
  return name;
}

double ToNanos(double t, const std::string& unit) {
  if (unit == "us") return t * 1e3;
  if (unit == "ms") return t * 1e6;
  if (unit == "s") return t * 1e9;
  return t;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: gather_benchmarks OUT.json IN.json...\n");
    return 2;
  }
  json all = {{"programs", json::array()}};
  std::vector<Row> rows;
  std::map<std::string, double> nanos;
  int failed = 0;
  for (int i = 2; i < argc; ++i) {
    std::ifstream in(argv[i]);
    std::string text{std::istreambuf_iterator<char>(in), {}};
    // The benchmark library writes a counter that is not a number (the spread of a constant) as
    // a bare NaN, which JSON has no word for: read as null.
    for (const char* bare : {": -NaN", ": NaN", ": -Infinity", ": Infinity"}) {
      for (std::size_t at = text.find(bare); at != std::string::npos; at = text.find(bare, at)) {
        text.replace(at, std::char_traits<char>::length(bare), ": null");
      }
    }
    json program = json::parse(text, nullptr, false);
    if (program.is_discarded()) {
      std::fprintf(stderr, "gather_benchmarks: %s is not JSON\n", argv[i]);
      ++failed;
      continue;
    }
    program["file"] = argv[i];
    for (const json& b : program.value("benchmarks", json::array())) {
      if (b.value("error_occurred", false)) {
        rows.push_back({BaseName(b), -1, "", -1, "", "error: " + b.value("error_message", std::string())});
        ++failed;
        continue;
      }
      // With repetitions the median aggregate, else the single run.
      const bool aggregate = b.value("run_type", std::string()) == "aggregate";
      if (aggregate && b.value("aggregate_name", std::string()) != "median") continue;
      if (!aggregate && b.value("repetitions", 1) > 1) continue;
      Row r;
      r.name = BaseName(b);
      r.unit = b.value("time_unit", std::string("ns"));
      r.median = b.value("real_time", -1.0);
      r.nanos = ToNanos(r.median, r.unit);
      char text[64];
      for (const char* counter : {"allocs_per_frame", "allocs_per_pickup", "allocs_per_step", "allocs_per_activation",
                                  "allocs_per_mix", "allocs_per_take"}) {
        if (b.contains(counter) && b[counter].is_number()) {
          std::snprintf(text, sizeof text, "%.4g", b[counter].get<double>());
          r.allocations = text;
        }
      }
      if (b.contains("heap_mb") && b["heap_mb"].is_number()) {
        std::snprintf(text, sizeof text, "heap %.1f MB", b["heap_mb"].get<double>());
        r.extra = text;
      }
      if (b.contains("longest_ms") && b["longest_ms"].is_number()) {
        std::snprintf(text, sizeof text, "longest %.2f ms, median %.2f ms", b["longest_ms"].get<double>(),
                      b.value("median_ms", 0.0));
        r.extra = text;
      }
      nanos[r.name] = r.nanos;
      rows.push_back(r);
    }
    all["programs"].push_back(program);
  }
  std::ofstream(argv[1]) << all.dump(1) << '\n';

  std::printf("%-44s %14s %12s %14s  %s\n", "benchmark", "median", "allocs/iter", "ratio to peer", "");
  for (const Row& r : rows) {
    std::string ratio;
    if (auto peer = kPeers.find(r.name); peer != kPeers.end()) {
      if (auto p = nanos.find(peer->second); p != nanos.end() && p->second > 0 && r.nanos > 0) {
        char text[96];
        std::snprintf(text, sizeof text, "%.2fx", r.nanos / p->second);
        ratio = text;
      }
    }
    char median[48] = "-";
    if (r.median >= 0) std::snprintf(median, sizeof median, "%.3g %s", r.median, r.unit.c_str());
    std::printf("%-44s %14s %12s %14s  %s\n", r.name.c_str(), median, r.allocations.empty() ? "-" : r.allocations.c_str(),
                ratio.empty() ? "-" : ratio.c_str(), r.extra.c_str());
  }
  std::printf("\n%zu benchmarks; all results in %s\n", rows.size(), argv[1]);
  return failed == 0 ? 0 : 1;
}
