#!/usr/bin/env bash
# make fuzz: builds the fuzz targets with clang (build/fuzz) and runs each for FUZZ_SECONDS
# (default 600) on its seed corpus and kept regressions. New inputs collect in
# build/fuzz/corpus/<target>, findings in build/fuzz/findings/<target>. A crash, a sanitizer
# report, a leak, an input taking over 1 s or over 256 MiB is a finding; any finding fails.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-600}
jobs=${JOBS:-2}
targets=(${FUZZ_TARGETS:-fuzz_scenario fuzz_settings fuzz_scene fuzz_store_rows})

cmake --preset fuzz >/dev/null
cmake --build build/fuzz -j "$jobs" --target "${targets[@]}" >build/fuzz/build.log 2>&1 ||
    { cat build/fuzz/build.log; echo "fuzz: the targets do not build" >&2; exit 1; }

# A small quarantine: the default one would count as memory the inputs use.
export ASAN_OPTIONS=${ASAN_OPTIONS:-quarantine_size_mb=16:detect_leaks=1}
status=0
for t in "${targets[@]}"; do
    work=build/fuzz/corpus/$t findings=build/fuzz/findings/$t
    mkdir -p "$work" "$findings" fuzz/regressions/$t
    log=build/fuzz/$t.log
    start=$(date +%s)
    rc=0
    "build/fuzz/fuzz/$t" -max_total_time="$seconds" -timeout=1 -rss_limit_mb=256 \
        -malloc_limit_mb=256 -print_final_stats=1 -artifact_prefix="$findings/" \
        "$work" "fuzz/corpus/$t" "fuzz/regressions/$t" >"$log" 2>&1 || rc=$?
    elapsed=$(( $(date +%s) - start ))
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    corpus=$(grep -o 'corp: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
    found=$(find "$findings" -type f | wc -l)
    [ "$rc" -ne 0 ] && [ "$found" -eq 0 ] && found=1
    echo "fuzz $t: ${runs:-0} runs, ${corpus:-0} corpus, $found findings, $elapsed s"
    if [ "$found" -ne 0 ]; then
        status=1
        grep -E "ERROR|fuzz check failed|SUMMARY|Test unit written" "$log" | head -20 >&2 || true
        echo "  the log: $log; the inputs: $findings" >&2
    fi
done
exit $status
