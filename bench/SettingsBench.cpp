// Start-up's read of the settings file: opening a file of n keys and reading
// every setting from it. Its time should grow with the file, not faster.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/IniSettingsStore.h"
#include "shell/Settings.h"

namespace tv {
namespace {

namespace fs = std::filesystem;

// A settings file of n keys beside the program's own: hand additions, spread
// over the six sections and a few of their own.
std::string SettingsFile(long long n) {
  const fs::path path =
      fs::temp_directory_path() /
      ("tarvelin_bench_settings_" + std::to_string(::getpid()) + "_" + std::to_string(n) + ".ini");
  std::ofstream out(path, std::ios::binary);
  const char* sections[] = {"StartUp",          "DataFormats",   "SymbolArray", "Fonts",
                            "DataClassifArray", "FileMenuArray", "Extra1",      "Extra2"};
  for (int s = 0; s < 8; ++s) {
    out << "[" << sections[s] << "]\r\n";
    for (long long k = s; k < n; k += 8) out << "Key" << k << "=value " << k << "\r\n";
  }
  return path.string();
}

void SettingsFileRead(benchmark::State& state) {
  const std::string path = SettingsFile(state.range(0));
  for (auto _ : state) {
    IniSettingsStore store(path);
    Settings settings;
    LoadSettings(settings, store);
    benchmark::DoNotOptimize(settings.gMaxPlots);
  }
  state.SetComplexityN(state.range(0));
  state.counters["bytes"] = static_cast<double>(fs::file_size(path));
  fs::remove(path);
}
BENCHMARK(SettingsFileRead)
    ->RangeMultiplier(2)
    ->Range(1 << 10, 1 << 15)  // the largest file is still one the store reads (1 MB)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace
}  // namespace tv
