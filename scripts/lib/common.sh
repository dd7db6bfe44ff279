# Sourced by the build and test scripts: the compiler cache's settings and the
# stage timer.

# The compiler cache hits for the same sources built in another folder (CI's
# clone beside a work tree): paths below the top of the tree are hashed
# relative to it, the build folder's own path is left out of the hash, and the
# compiler is known by its contents, not by the time stamp of its file.
zelk_top=$(pwd)
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$zelk_top}
export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-true}
export CCACHE_COMPILERCHECK=${CCACHE_COMPILERCHECK:-content}
export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-25G}
# Kept in the cache's own settings as well, so a build that does not come
# through these scripts does not trim the cache back to the default 5 GB.
if command -v ccache >/dev/null; then
  ccache --max-size "$CCACHE_MAXSIZE" >/dev/null 2>&1 || true
fi
# Precompiled headers are cached when the cache may ignore their time stamps.
export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}
# A hit hashes every header the source reads, the precompiled test headers
# (over a hundred megabytes in the sanitized tree) among them; the cache keeps
# each file's hash by its inode and time stamps, so a build hashes each once.
export CCACHE_INODECACHE=${CCACHE_INODECACHE:-true}

zelk_stage_log=${ZELK_STAGE_LOG:-}

# zelk_stage NAME COMMAND...: runs COMMAND, then prints its wall time and the
# CPU time of everything it ran, the processes that outlive their parents (a
# linker's worker) too (scripts/lib/stage_cpu.py); the status is COMMAND's.
zelk_stage() {
  local name=$1 times status=0 start end
  shift
  times=$(mktemp)
  start=$(date +%s.%N)
  python3 "$zelk_top/scripts/lib/stage_cpu.py" "$times" "$@" || status=$?
  end=$(date +%s.%N)
  local line
  line=$(tail -n 1 "$times" | awk -v n="$name" -v s="$start" -v e="$end" '{ printf "stage %-16s wall %7.1f s  cpu %6.1f min\n", n, e - s, ($1 + $2) / 60 }')
  rm -f "$times"
  echo "$line"
  [[ -z "$zelk_stage_log" ]] || echo "$line" >>"$zelk_stage_log"
  return "$status"
}

# Prints how often the compiler cache hit since the counters were last zeroed.
zelk_cache_report() {
  command -v ccache >/dev/null || return 0
  if [[ -n "${CCACHE_DISABLE:-}" ]]; then
    echo "compiler cache: off (CCACHE_DISABLE)"
    return 0
  fi
  ccache --print-stats 2>/dev/null | awk -F'\t' '
    $1 == "direct_cache_hit" || $1 == "preprocessed_cache_hit" { hit += $2 }
    $1 == "cache_miss" { miss += $2 }
    END { if (hit + miss > 0) printf "compiler cache: %d hits, %d misses (%.0f%% hit)\n", hit, miss, 100 * hit / (hit + miss) }'
}

# The sanitizers' settings of every test run.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
# GCC 12's runtime now and then takes a thread's dynamic TLS block for the
# layout of glibc before 2.25 (a block that happens to start at that header's
# offset in its page) and the leak checker's tracer crashes reading it at the
# process's exit ("Tracer caught signal 11", exit code 1 after a clean run).
[[ :$ASAN_OPTIONS: == *:intercept_tls_get_addr=* ]] || ASAN_OPTIONS+=:intercept_tls_get_addr=0
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# Every program that draws text keeps the font libraries' caches to its end.
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$zelk_top/scripts/lib/lsan-suppressions.txt:print_suppressions=0}

# The Clang tree build-fuzz/: the fuzzers and what they link, with
# AddressSanitizer, UndefinedBehaviorSanitizer and libFuzzer's coverage, in
# the fast form, unoptimised (CMakeLists.txt). The benchmarks need the whole
# program and are built in the sanitized GCC tree, whose libraries the tests
# compile anyway; the fuzzers need a sixth of it.
zelk_configure_clang() {
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZELK_SANITIZE=ON \
    -DZELK_TESTS=OFF -DZELK_BENCH=OFF -DZELK_FUZZ=ON -DZELK_FAST_BUILD=ON \
    -DZELK_UNITY_BATCH_SIZE="$ZELK_CLANG_BATCH_SIZE" >/dev/null
}

# The Clang trees (fuzzers, ThreadSanitizer) compile unoptimised, where
# reading the headers is a larger share of a batch than under GCC's -Og:
# batches four times the GCC tree's take a tenth off their compile time.
ZELK_CLANG_BATCH_SIZE=32

# CTest starts the tests that took longest first, by the timings of the last
# run in that folder; a folder without any gets those kept in the tree.
zelk_seed_test_costs() {
  local costs="$1/Testing/Temporary/CTestCostData.txt"
  if [[ ! -f "$costs" && -f tests/test-costs.txt ]]; then
    mkdir -p "$(dirname "$costs")"
    cp tests/test-costs.txt "$costs"
  fi
}
