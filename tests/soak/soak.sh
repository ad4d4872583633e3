#!/usr/bin/env bash
# make soak: the bot plays SOAK_LEVELS levels (default 200) in each scene of SOAK_SCENES, for
# each seed of SOAK_SEEDS (default 1 2 3), with the simulated ad service's faults on (no fill,
# late and duplicate events, failed shows), on each binary of SOAK_BINARIES (default the asan
# build, then the release build). At every "autoplay: level N cleared" line the harness reads
# the game's VmRSS. A run passes with no sanitizer report, no leak at exit, every level cleared
# (a lost level the bot plays again; giving up on one after 5 failures in a row ends the run
# with a note), and (from 40 levels on) RSS growth from level 20 to the end under 2 %. A bot
# that clears no level for SOAK_STALL seconds (default 120) is stopped and reported.
set -euo pipefail
cd "$(dirname "$0")/../.."
levels=${SOAK_LEVELS:-200}
seeds=${SOAK_SEEDS:-1 2 3}
IFS='|' read -r -a scenes <<<"${SOAK_SCENES:-snow green|snow green 2|Dry}"
read -r -a binaries <<<"${SOAK_BINARIES:-build/asan/tarnvale build/release/tarnvale}"
# The default quarantine holds freed memory back and would look like growth.
export ASAN_OPTIONS=${ASAN_OPTIONS:-quarantine_size_mb=16:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
stall=${SOAK_STALL:-120}
base=$(( levels >= 40 ? 20 : (levels + 1) / 2 ))

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/faults.txt" <<'FAULTS'
0 ads vendor fill_rate 0.5
0 ads vendor late_events 0.7
0 ads chartboost fail_loads true
0 ads audience late_events 1.5
0 ads audience duplicate_events true
0 ads adcolony duplicate_events true
0 ads applovin show_outcome failed
FAULTS

rssMiB() { awk '/^VmRSS:/ { printf "%.1f", $2 / 1024 }' "/proc/$1/status" 2>/dev/null || echo 0; }

status=0
for bin in "${binaries[@]}"; do
    [ -x "$bin" ] || { echo "soak: $bin is not built" >&2; exit 2; }
    kind=$([[ $bin == *asan* ]] && echo "" || echo " (release)")
    for scene in "${scenes[@]}"; do
        for seed in $seeds; do
            rm -f "$work"/prefs.db*
            mkfifo "$work/err"
            start=$(date +%s%N)
            "$bin" --headless --store "$work/prefs.db" --start-scene "$scene" \
                --static LevelsController.levelNo=1 --autoplay="$((levels + 1))" --frames 100000000 \
                --seed "$seed" --scenario "$work/faults.txt" >"$work/summary.json" 2>"$work/err" &
            pid=$!
            cleared=0 frames=0 lastFrame=0 reports=0 rssBase="" rssEnd=""
            : >"$work/stderr.txt"
            stalled="" progressAt=$SECONDS
            while true; do
                got=0
                IFS= read -r -t "$stall" line || got=$?
                if [ "$got" -ne 0 ]; then
                    # Over 128: no line for $stall seconds, a bot that stopped clearing levels.
                    if [ "$got" -gt 128 ]; then
                        stalled=1
                        kill -9 "$pid" 2>/dev/null || true
                    fi
                    break
                fi
                echo "$line" >>"$work/stderr.txt"
                if [ $((SECONDS - progressAt)) -gt "$stall" ]; then
                    stalled=1
                    kill -9 "$pid" 2>/dev/null || true
                    break
                fi
                case "$line" in
                    "autoplay: level "*" cleared at frame "*)
                        read -r _ _ cleared _ _ _ frames <<<"$line"
                        # The end is sampled at the last counted level: the bot plays one more, so
                        # the process is still running then and exits on its own after it.
                        progressAt=$SECONDS
                        if [ "$cleared" -le "$levels" ]; then
                            rssEnd=$(rssMiB "$pid") lastFrame=$frames
                            [ "$cleared" -eq "$base" ] && rssBase=$rssEnd
                        fi
                        ;;
                    *"ERROR: AddressSanitizer"* | *"ERROR: LeakSanitizer"* | *"runtime error:"*)
                        reports=$((reports + 1)) ;;
                esac
            done <"$work/err"
            rc=0
            wait "$pid" || rc=$?
            rm -f "$work/err"
            wall=$(( ($(date +%s%N) - start) / 1000000 ))
            growth=$( [ -n "$rssBase" ] && awk -v a="$rssBase" -v b="$rssEnd" 'BEGIN { printf "%.2f", (b - a) * 100 / a }' || echo "n/a")
            counted=$(( cleared < levels ? cleared : levels ))
            printf 'soak %s seed %s%s: %s levels, %s frames, %d.%d s, %s reports, RSS %s MiB at level %s, %s MiB at the end (%s %%)\n' \
                "$scene" "$seed" "$kind" "$counted" "$lastFrame" $((wall / 1000)) $((wall % 1000 / 100)) \
                "$reports" "${rssBase:-?}" "$base" "${rssEnd:-?}" "$growth"
            bad=""
            [ "$reports" -ne 0 ] && bad="sanitizer reports"
            [ -n "$stalled" ] && bad="${bad:+$bad, }no level cleared for $stall s"
            [ "$rc" -ne 0 ] && bad="${bad:+$bad, }exit code $rc"
            failures=$(grep -o '"failures":[0-9]*' "$work/summary.json" | cut -d: -f2 || true)
            [ "${failures:-0}" -gt 0 ] && echo "  note: the bot lost $failures attempts and played them again"
            if grep -q '"gave_up":true' "$work/summary.json" && [ -z "$bad" ]; then
                # The bot could not win a level: the run ends there, no fault of the program.
                echo "  note: the bot gave up on level $((cleared + 1)); the run ended there"
            elif [ "$cleared" -le "$levels" ]; then
                bad="${bad:+$bad, }only $cleared of $((levels + 1)) levels cleared"
            fi
            if [ "$levels" -ge 40 ] && [ -n "$rssBase" ] &&
                awk -v g="$growth" 'BEGIN { exit !(g >= 2) }'; then
                bad="${bad:+$bad, }RSS grew $growth %"
            fi
            if [ -n "$bad" ]; then
                status=1
                echo "  finding: $bad; the game's last lines:" >&2
                grep -v "^autoplay: level" "$work/stderr.txt" | tail -20 >&2 || true
            fi
        done
    done
done
exit $status
