#!/usr/bin/env bash
# Fuzzes the loaders of scenes, templates and data assets, the preference
# store, input scripts, recordings, the build list and the layer table with
# libFuzzer (clang, AddressSanitizer and UndefinedBehaviorSanitizer), each for
# SECONDS (default 60):
#
#   ./scripts/fuzz.sh [SECONDS] [TARGET...]
#
# Targets: scene_loader asset_loader prefs_store_loader input_script_parser
# recording_loader build_list_loader layers_loader.
# Each starts from its committed corpus in fuzz/corpus/TARGET; new inputs go to
# build-fuzz/corpus/TARGET, crashes to build-fuzz/crashes/TARGET. A crash ends
# the script with a failure; make it a test case in tests/ before fixing it.
# What a long run found joins the committed corpus by edge coverage alone, so
# that it stays a few hundred small files:
#
#   build-fuzz/fuzz_TARGET -set_cover_merge=1 -use_counters=0 fuzz/corpus/TARGET build-fuzz/corpus/TARGET
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(scene_loader asset_loader prefs_store_loader input_script_parser recording_loader
  build_list_loader layers_loader)

# The game's own packages come from ./scripts/setup.sh; only clang is added here.
missing=()
command -v clang++ >/dev/null || missing+=(clang)
compgen -G "/usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a" >/dev/null || missing+=(libclang-rt-dev)
source scripts/lib/packages.sh
if [ ${#missing[@]} -gt 0 ]; then apt_install "${missing[@]}"; fi

build_dir=build-fuzz
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DST_FUZZ=ON -DST_BENCH=OFF "${launcher[@]}" --log-level=WARNING
cmake --build "$build_dir" -j "$(nproc)" --target "${targets[@]/#/fuzz_}"

export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1
export UBSAN_OPTIONS=print_stacktrace=1
status=0
for target in "${targets[@]}"; do
  corpus="$build_dir/corpus/$target" crashes="$build_dir/crashes/$target"
  mkdir -p "$corpus" "$crashes"
  # The words of scene, template and data files help the mutations past the
  # loader's checks into the components.
  words=()
  case $target in scene_loader | asset_loader) words=(-dict=fuzz/game_files.dict) ;; esac
  echo "== $target: ${seconds}s"
  if ! "$build_dir/fuzz_$target" -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
      "${words[@]}" -print_final_stats=1 -artifact_prefix="$crashes/" "$corpus" "fuzz/corpus/$target" \
      2>"$build_dir/$target.log"; then
    tail -n 60 "$build_dir/$target.log"
    echo "== $target: FAILED; the input is in $crashes/"
    status=1
  else
    grep -E "^stat::(number_of_executed_units|new_units_added)" "$build_dir/$target.log" || true
  fi
done
exit $status
