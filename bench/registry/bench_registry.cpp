/*
 * Registry throughput: value reads and writes per second through the platform calls, on a
 * temporary machine directory, side by side in one run.
 *
 * Reads are what the programs do most (settings loads, the installer's existence tests); each
 * write is its own transaction, as every RegSetValueExA is. items_per_second is the figure.
 * The "sqlite/" rows do the same point query and one-row write transaction directly on SQLite
 * in the same journal mode: the floor the registry stands on, for the ratio, both in-process.
 *
 * Unless told otherwise on the command line, each benchmark runs five repetitions (the
 * rounds), the repetitions of all of them in random interleaving; the figure is nanoseconds
 * per item, the median over the rounds with its spread, and the registry's ratios to SQLite
 * pair by pair.
 */
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "../common/rounds.h"

#include "w32/advapi.h"
#include "w32/machine.h"

namespace {

constexpr const char* kKey = "SOFTWARE\\Kestrane\\Lumora";

// Creates the key on the first call and opens it on later ones, so each benchmark that uses it can
// run alone, repeatedly or in any order. The caller owns the handle and must close it.
HKEY settings_key() {
  HKEY key = nullptr;
  RegCreateKeyExA(HKEY_LOCAL_MACHINE, kKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                  nullptr, &key, nullptr);
  return key;
}

void read_dword(benchmark::State& state) {
  HKEY key = settings_key();
  DWORD v = 30;
  RegSetValueExA(key, "nFrameRate", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), 4);
  for (auto _ : state) {
    // size goes in as the buffer's capacity and comes back as the value's length, so it is set
    // afresh on every pass.
    DWORD out = 0, size = 4, type = 0;
    LONG rc =
        RegQueryValueExA(key, "nFrameRate", nullptr, &type, reinterpret_cast<BYTE*>(&out), &size);
    benchmark::DoNotOptimize(rc);
    benchmark::DoNotOptimize(out);
  }
  state.SetItemsProcessed(state.iterations());
  RegCloseKey(key);
}
BENCHMARK(read_dword)->Name("read/dword on open key");

void read_string_short_buffer(benchmark::State& state) {
  HKEY key = settings_key();
  std::string text(64, 'N');
  // 64 characters and their terminator make 65 bytes, one more than the 64-byte buffer below
  // holds, so each read reports ERROR_MORE_DATA. The call also puts 65 into size, which is why
  // size is reset inside the loop.
  RegSetValueExA(key, "szAviName", 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()), 65);
  for (auto _ : state) {
    char buf[64];
    DWORD size = sizeof buf, type = 0;
    LONG rc =
        RegQueryValueExA(key, "szAviName", nullptr, &type, reinterpret_cast<BYTE*>(buf), &size);
    benchmark::DoNotOptimize(rc);
  }
  state.SetItemsProcessed(state.iterations());
  RegCloseKey(key);
}
BENCHMARK(read_string_short_buffer)->Name("read/string, ERROR_MORE_DATA");

void open_read_close(benchmark::State& state) {
  HKEY key = settings_key();
  DWORD v = 1;
  RegSetValueExA(key, "bCanAudio", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), 4);
  RegCloseKey(key);
  for (auto _ : state) {
    // Opened and closed within the pass, so no handles pile up; the three calls together count as
    // one item.
    HKEY k;
    RegOpenKeyExA(HKEY_LOCAL_MACHINE, kKey, 0, KEY_READ, &k);
    DWORD out = 0, size = 4;
    RegQueryValueExA(k, "bCanAudio", nullptr, nullptr, reinterpret_cast<BYTE*>(&out), &size);
    RegCloseKey(k);
    benchmark::DoNotOptimize(out);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(open_read_close)->Name("read/open 3-level key + read + close");

void write_same_value(benchmark::State& state) {
  HKEY key = settings_key();
  DWORD v = 0;
  for (auto _ : state) {
    ++v;
    LONG rc = RegSetValueExA(key, "nTimeLimit", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), 4);
    benchmark::DoNotOptimize(rc);
  }
  state.SetItemsProcessed(state.iterations());
  RegCloseKey(key);
}
BENCHMARK(write_same_value)->Name("write/rewrite one dword");

void write_new_values(benchmark::State& state) {
  HKEY key = nullptr;
  RegCreateKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Bench\\Many", &key);
  // The library may call this function several times while it settles the iteration count, and n
  // starts from 0 on each call. The names v0, v1 and so on are new again only because the key is
  // deleted at the end.
  long n = 0;
  for (auto _ : state) {
    std::string name = "v" + std::to_string(n++);
    // 22 characters plus the terminator give the 23 bytes.
    LONG rc = RegSetValueExA(key, name.c_str(), 0, REG_SZ,
                             reinterpret_cast<const BYTE*>("USB Still Image Device"), 23);
    benchmark::DoNotOptimize(rc);
  }
  state.SetItemsProcessed(state.iterations());
  RegCloseKey(key);
  RegDeleteKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Bench\\Many");
}
BENCHMARK(write_new_values)->Name("write/new string value");

void enumerate_subkeys(benchmark::State& state) {
  HKEY services = nullptr;
  RegCreateKeyA(HKEY_LOCAL_MACHINE, "SYSTEM\\CurrentControlSet\\Services", &services);
  // On a repeated call the same 300 names are opened rather than added, so the count does not
  // grow.
  for (int i = 0; i < 300; ++i) {
    HKEY k;
    RegCreateKeyA(services, ("Service" + std::to_string(i)).c_str(), &k);
    RegCloseKey(k);
  }
  for (auto _ : state) {
    // The index climbs until a call fails past the last subkey, so a pass makes one more call than
    // it finds names.
    for (DWORD i = 0;; ++i) {
      char name[255];
      DWORD size = sizeof name;
      if (RegEnumKeyExA(services, i, name, &size, nullptr, nullptr, nullptr, nullptr) !=
          ERROR_SUCCESS)
        break;
    }
  }
  state.SetItemsProcessed(state.iterations() * 300);
  RegCloseKey(services);
}
BENCHMARK(enumerate_subkeys)->Name("read/enumerate 300 subkeys by index");

std::filesystem::path g_dir;

// A bare SQLite file laid out like the registry's value table, opened as the registry opens.
sqlite3* bare_database() {
  sqlite3* db = nullptr;
  sqlite3_open((g_dir / "bare.db").c_str(), &db);
  // Runs on every call against the same file, so the table and row are made only if absent:
  // UNIQUE(key, folded) turns a second insert into a conflict to ignore, and its index serves the
  // point query. x'1e000000' is 30 as a little-endian dword, the value read_dword stores.
  sqlite3_exec(db,
               "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
               "CREATE TABLE IF NOT EXISTS vals(id INTEGER PRIMARY KEY, key INTEGER, folded BLOB,"
               " type INTEGER, data BLOB, UNIQUE(key, folded));"
               "INSERT OR IGNORE INTO vals(key, folded, type, data)"
               " VALUES(5, CAST('NFRAMERATE' AS BLOB), 4, x'1e000000')",
               nullptr, nullptr, nullptr);
  return db;
}

void sqlite_read(benchmark::State& state) {
  sqlite3* db = bare_database();
  sqlite3_stmt* q = nullptr;
  sqlite3_prepare_v2(db, "SELECT type, data FROM vals WHERE key = ?1 AND folded = ?2", -1, &q,
                     nullptr);
  for (auto _ : state) {
    sqlite3_bind_int64(q, 1, 5);
    // Bound as a blob because SQLite never finds text equal to a blob, and folded holds blobs. 10
    // is the length of NFRAMERATE without a terminator.
    sqlite3_bind_blob(q, 2, "NFRAMERATE", 10, SQLITE_TRANSIENT);
    benchmark::DoNotOptimize(sqlite3_step(q));
    // Ends the read transaction the step opened, so each pass pays for its own, and lets the
    // parameters be bound again.
    sqlite3_reset(q);
  }
  state.SetItemsProcessed(state.iterations());
  sqlite3_finalize(q);
  sqlite3_close(db);
}
BENCHMARK(sqlite_read)->Name("sqlite/point query, autocommit");

void sqlite_write(benchmark::State& state) {
  sqlite3* db = bare_database();
  sqlite3_stmt* q = nullptr;
  sqlite3_prepare_v2(db, "UPDATE vals SET data = ?1 WHERE key = 5 AND folded = ?2", -1, &q,
                     nullptr);
  DWORD v = 0;
  for (auto _ : state) {
    ++v;
    // Takes the write lock at once rather than at the UPDATE; with the COMMIT inside the loop,
    // each pass is one whole transaction.
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_bind_blob(q, 1, &v, 4, SQLITE_TRANSIENT);
    sqlite3_bind_blob(q, 2, "NFRAMERATE", 10, SQLITE_TRANSIENT);
    benchmark::DoNotOptimize(sqlite3_step(q));
    sqlite3_reset(q);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  }
  state.SetItemsProcessed(state.iterations());
  // Finalized before the close, since sqlite3_close refuses a connection that still has
  // statements.
  sqlite3_finalize(q);
  sqlite3_close(db);
}
BENCHMARK(sqlite_write)->Name("sqlite/one-row write transaction");

// Keeps each repetition's figure for the rounds' summary and shows Google Benchmark's own
// aggregates (mean, median, deviation) as it goes.
class RoundsReporter : public benchmark::ConsoleReporter {
 public:
  // Colours only on a terminal, as the library's own reporter has them.
  RoundsReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    std::vector<Run> aggregates;
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Aggregate) {
        aggregates.push_back(run);
        continue;
      }
      auto rate = run.counters.find("items_per_second");
      if (run.error_occurred || rate == run.counters.end() || rate->second.value <= 0) continue;
      ns_per_item[run.run_name.function_name].push_back(1e9 / rate->second.value);
    }
    if (!aggregates.empty()) ConsoleReporter::ReportRuns(aggregates);
  }

  std::map<std::string, std::vector<double>> ns_per_item;
};

}  // namespace

int main(int argc, char** argv) {
  // The rounds, in turns, unless the command line says how to repeat.
  std::vector<char*> args(argv, argv + argc);
  std::string repetitions = "--benchmark_repetitions=5",
              interleaving = "--benchmark_enable_random_interleaving=true",
              min_time = "--benchmark_min_time=0.2";
  const bool told = std::any_of(args.begin(), args.end(), [](const char* a) {
    return std::string(a).rfind("--benchmark_repetitions", 0) == 0;
  });
  if (!told)
    args.insert(args.begin() + 1, {repetitions.data(), interleaving.data(), min_time.data()});
  int count = static_cast<int>(args.size());
  std::string tmpl = (std::filesystem::temp_directory_path() / "w32-bench-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) return 1;
  g_dir = tmpl;
  w32::machine::reopen(tmpl);
  benchmark::Initialize(&count, args.data());
  RoundsReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  auto series = [&](const char* name) { return bench::Series{name, reporter.ns_per_item[name]}; };
  std::printf(
      "CPU nanoseconds per item, medians over the repetitions (rounds), in random turns:\n");
  for (auto& [name, rounds] : reporter.ns_per_item) bench::Series{name, rounds}.print("ns");
  bench::print_ratio(series("read/dword on open key"), series("sqlite/point query, autocommit"),
                     "none set (SQLite is the floor; reported)");
  bench::print_ratio(series("write/rewrite one dword"), series("sqlite/one-row write transaction"),
                     "none set (SQLite is the floor; reported)");
  std::error_code ec;
  std::filesystem::remove_all(tmpl, ec);
  return 0;
}
