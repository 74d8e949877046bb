// File manager: indexing a data folder of 5,000 loose files and 3 packs of
// 2,000 entries each, and opening + reading 1,000 random pack entries, beside
// `unzip -p` extracting the same entries (one process per pack).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "BenchMain.h"
#include "file/cFileManager.h"

namespace fs = std::filesystem;

namespace {

constexpr int kLooseFiles = 5000;
constexpr int kPacks = 3;
constexpr int kEntriesPerPack = 2000;
constexpr int kReads = 1000;

struct Tree {
  fs::path root;
  std::vector<std::pair<int, std::string>> picks;  // pack number, entry name

  Tree() {
    root = fs::temp_directory_path() / ("bench-file-index-" + std::to_string(::getpid()));
    fs::create_directories(root / "data");
    ::setenv("XDG_DATA_HOME", (root / "xdg").c_str(), 1);
    write(root / "data/sys/constants.xml", "<c><game app_directory=\"BenchGame\"/></c>");
    std::mt19937 rng(42);
    for (int i = 0; i < kLooseFiles; ++i)
      write(root / "data" / ("loose" + std::to_string(i % 50)) /
                ("file" + std::to_string(i) + ".xml"),
            text(rng, 200 + rng() % 2000));
    for (int p = 0; p < kPacks; ++p) {
      const fs::path staging = root / ("staging" + std::to_string(p));
      for (int i = 0; i < kEntriesPerPack; ++i)
        write(staging / ("dir" + std::to_string(i % 40)) / ("entry" + std::to_string(i) + ".txt"),
              text(rng, 500 + rng() % 8000));
      const std::string cmd = "cd '" + staging.string() + "' && zip -q -r -D '" +
                              (root / "data" / ("pack" + std::to_string(p) + ".pack")).string() +
                              "' . && rm -rf '" + staging.string() + "'";
      if (std::system(cmd.c_str()) != 0) std::abort();
    }
    // Distinct entries, so that both readers extract exactly the same set.
    std::set<std::pair<int, int>> chosen;
    while (chosen.size() < static_cast<std::size_t>(kReads))
      chosen.emplace(static_cast<int>(rng() % kPacks), static_cast<int>(rng() % kEntriesPerPack));
    for (auto [p, e] : chosen)
      picks.emplace_back(p, "dir" + std::to_string(e % 40) + "/entry" + std::to_string(e) + ".txt");
    std::shuffle(picks.begin(), picks.end(), rng);
  }
  ~Tree() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  static void write(const fs::path& p, const std::string& s) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << s;
  }
  static std::string text(std::mt19937& rng, std::size_t n) {
    std::string s;
    while (s.size() < n) s += "value " + std::to_string(rng() % 100000) + " ";
    return s;
  }
};

std::unique_ptr<Tree> g_tree;
Tree& tree() {
  if (!g_tree) g_tree = std::make_unique<Tree>();
  return *g_tree;
}

void BM_IndexDataFolder(benchmark::State& state) {
  Tree& t = tree();
  for (auto _ : state) {
    Engine::cFileManager fm(t.root.wstring(), "pack");
    benchmark::DoNotOptimize(fm.fileExists("sys/constants.xml"));
  }
  state.counters["files"] = kLooseFiles + kPacks * kEntriesPerPack;
}
BENCHMARK(BM_IndexDataFolder)->Unit(benchmark::kMillisecond);

void BM_OpenRead1000PackEntries(benchmark::State& state) {
  Tree& t = tree();
  Engine::cFileManager fm(t.root.wstring(), "pack");
  std::vector<char> buffer;
  std::size_t bytes = 0;
  for (auto _ : state) {
    for (const auto& pick : t.picks) {
      std::unique_ptr<Engine::iFile> f(fm.openRead(pick.second));
      buffer.resize(f->getSize());
      bytes += f->read(buffer.data(), static_cast<std::uint32_t>(buffer.size()));
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_OpenRead1000PackEntries)->Unit(benchmark::kMillisecond);

void BM_UnzipP1000PackEntries(benchmark::State& state) {
  Tree& t = tree();
  std::vector<std::string> commands(kPacks);
  for (int p = 0; p < kPacks; ++p)
    commands[p] =
        "unzip -p '" + (t.root / "data" / ("pack" + std::to_string(p) + ".pack")).string() + "'";
  for (const auto& pick : t.picks) commands[pick.first] += " '" + pick.second + "'";
  std::size_t bytes = 0;
  char buffer[65536];
  for (auto _ : state) {
    for (const auto& cmd : commands) {
      FILE* pipe = ::popen(cmd.c_str(), "r");
      while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) bytes += n;
      ::pclose(pipe);
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_UnzipP1000PackEntries)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  const int status = runBenchmarks(argc, argv);
  g_tree.reset();
  return status;
}
