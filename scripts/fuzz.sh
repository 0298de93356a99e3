#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang and runs each for SECONDS
# (default 60), one after another, printing executions, speed, coverage and
# crashes per target. Exit status 1 when any target found a crash, a leak or
# a timeout; its input is kept in build-fuzz/crashes/.
#
# The corpora grow in build-fuzz/corpus/ from run to run; they start from
# seeds that fuzz_seeds writes with the project's own writers and from the
# minimized corpora kept in fuzz/corpus/ (read only: what a run finds goes
# to build-fuzz/corpus/). FUZZ_JOBS sets
# the number of fuzzing processes per target (default 1), FUZZ_TARGETS the
# targets to run (default all).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
jobs="${FUZZ_JOBS:-1}"
build="$root/build-fuzz"
targets=(${FUZZ_TARGETS:-map_file orb_library tgl_library set_file segment_project tile_flags clipboard_bytes edit_script
          map_check recovery_copy pack_index tmx_export tmx_import merge conflicts_file})

"$root/scripts/deps.sh" fuzz

launcher=()
if command -v ccache >/dev/null 2>&1; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 \
      -DMAPEDIT_FUZZ=ON -DMAPEDIT_BENCH=OFF "${launcher[@]}" >/dev/null
cmake --build "$build" -j"$(nproc)" --target fuzz_seeds $(printf ' fuzz_%s' "${targets[@]}")

seeds="$build/seeds"
rm -rf "$seeds"
"$build/fuzz/fuzz_seeds" "$seeds" "$root"
mkdir -p "$build/crashes"

# Longest input per target: whole files of the small formats, a few pictures,
# a segment file, a few dozen script lines.
max_len() {
    case "$1" in
        segment_project|map_check) echo 20000 ;;
        orb_library|map_file|recovery_copy|tmx_export|tmx_import|merge|conflicts_file) echo 8192 ;;
        *) echo 4096 ;;
    esac
}

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$root/fuzz/lsan.supp:print_suppressions=0}"
export QT_QPA_PLATFORM=offscreen

printf '%-16s %12s %9s %7s %s\n' target execs execs/s edges result > "$build/summary.txt"
failed=0
for t in "${targets[@]}"; do
    corpus="$build/corpus/$t"
    mkdir -p "$corpus"
    kept=()
    [ -d "$root/fuzz/corpus/$t" ] && kept=("$root/fuzz/corpus/$t")
    log="$build/$t.log"
    dict=()
    [ -f "$root/fuzz/dict/$t.dict" ] && dict=(-dict="$root/fuzz/dict/$t.dict")
    echo "== $t: ${seconds}s"
    parallel=()
    [ "$jobs" -gt 1 ] && parallel=(-jobs="$jobs" -workers="$jobs")
    status=0
    (cd "$build" && rm -f fuzz-*.log &&
     "$build/fuzz/fuzz_$t" "$corpus" "$seeds/$t" "${kept[@]}" "${dict[@]}" "${parallel[@]}" -max_total_time="$seconds" \
        -max_len="$(max_len "$t")" -timeout=10 -print_final_stats=1 \
        -artifact_prefix="$build/crashes/$t-" >"$log" 2>&1) || status=$?
    # With several jobs the figures are in the workers' logs.
    logs=("$log")
    [ "$jobs" -gt 1 ] && logs=("$build"/fuzz-*.log)
    execs=$(cat "${logs[@]}" | sed -n 's/^stat::number_of_executed_units: *//p' | awk '{s+=$1} END {print s+0}')
    speed=$(cat "${logs[@]}" | sed -n 's/^stat::average_exec_per_sec: *//p' | awk '{s+=$1} END {print s+0}')
    edges=$(cat "${logs[@]}" | grep -o 'cov: [0-9]*' | awk '{if ($2>m) m=$2} END {print m+0}')
    result=ok
    if [ "$status" -ne 0 ] || grep -q -e '^==[0-9]*==ERROR' -e 'runtime error' -e 'Test unit written' "${logs[@]}"; then
        result="CRASH (see $log)"
        failed=1
        grep -m1 -e 'ERROR' -e 'runtime error' -e 'fuzz invariant' "${logs[@]}" || true
    fi
    [ "$jobs" -gt 1 ] && cat "${logs[@]}" >>"$log" && rm -f "${logs[@]}"
    printf '%-16s %12s %9s %7s %s\n' "$t" "$execs" "$speed" "$edges" "$result" | tee -a "$build/summary.txt"
done
echo
cat "$build/summary.txt"
exit "$failed"
