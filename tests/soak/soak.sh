#!/usr/bin/env bash
# make soak: the bot plays SOAK_LEVELS levels (default 200) in each scene of SOAK_SCENES, for
# each seed of SOAK_SEEDS (default 1 2 3), with the simulated ad service's faults on (no fill,
# late and duplicate events, failed shows), on each binary of SOAK_BINARIES (default the asan
# build, then the release build). At every "autoplay: level N cleared" line the harness reads
# the game's VmRSS and its live heap: the bytes it has allocated and not freed, written by a
# probe preloaded into the game (LiveHeapProbe.cpp). After each long run a control run of the
# same binary, scene and seed plays only its last 20 levels (half of a run under 40), its store
# preset to the level it starts at, so both end on the same level with the same crowd. A run
# passes with no sanitizer report, no leak at exit, every level cleared in both (a lost level
# the bot plays again; giving up on one after 5 failures in a row ends the run with a note),
# both ending on the same level and kill target, and (from 40 levels on) no memory that grows
# with the levels played: on the asan build the live heap's lowest point over the control
# run's levels under 2 % above the control run's lowest (the low point, as the crowd on the
# field moves the heap by a few percent from one level to the next), on the release build RSS
# at the end under 2 % above the control run's. The asan build's RSS is printed, not gated:
# its allocator keeps the pages of the chunks that went through its quarantine, per size
# class, and its shadow follows them, so that RSS rises with the length of a run while the
# live heap stays put; the RSS of both runs at the end is printed by mapping (heap, shadow,
# other anonymous, files) to show where it is. The release build's live heap is glibc's
# figure, which also counts the freed chunks its per-thread caches hold: printed only. RSS
# growth from level 20 to the end is printed too; it also follows the level's crowd. A bot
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
# The live-heap probe, preloaded into the game (see LiveHeapProbe.cpp).
probe="$work/LiveHeapProbe.so"
${CXX:-c++} -std=c++20 -O2 -Wall -Wextra -Werror -shared -fPIC -pthread -o "$probe" \
    tests/soak/LiveHeapProbe.cpp
cat >"$work/faults.txt" <<'FAULTS'
0 ads vendor fill_rate 0.5
0 ads vendor late_events 0.7
0 ads chartboost fail_loads true
0 ads audience late_events 1.5
0 ads audience duplicate_events true
0 ads adcolony duplicate_events true
0 ads applovin show_outcome failed
FAULTS

# RSS in KiB: the figures are worked out from these, printed in MiB.
rssKiB() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status" 2>/dev/null || echo 0; }
mib() { [ -n "$1" ] && awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }' || echo "?"; }
kib() { [ -n "$1" ] && awk -v b="$1" 'BEGIN { printf "%.0f", b / 1024 }' || echo "?"; }
percent() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b - a) * 100 / a }'; }

# The RSS of process $1 by mapping, in KiB: "heap shadow anon files". The heap is glibc's
# [heap], or on the asan build its allocator's region (x86-64: 0x600000000000 to
# 0x640000000000, so freed chunks it keeps and its quarantine count here); the shadow is
# 0x7fff8000 to 0x10007fff8000; other anonymous memory holds large allocations, the
# sanitizer's stack depot and metadata, thread stacks; files are the program and libraries.
rssByMapping() {
    awk '
        /^[0-9a-f]+-[0-9a-f]+ / {
            split($1, r, "-"); a = sprintf("%16s", r[1]); gsub(/ /, "0", a)
            if ($6 ~ /^\//) k = "files"
            else if ($6 == "[heap]" || (a >= "0000600000000000" && a < "0000640000000000")) k = "heap"
            else if ($6 == "" && a >= "000000007fff8000" && a < "000010007fff8000") k = "shadow"
            else k = "anon"
        }
        /^Rss:/ { t[k] += $2 }
        END { printf "%d %d %d %d", t["heap"], t["shadow"], t["anon"], t["files"] }
    ' "/proc/$1/smaps" 2>/dev/null || true
}

# Plays one run: the bot clears $2 levels plus one from the store $1 with the scenario $3 (the
# faults, and for a control run the level it starts at), reading RSS and the live heap at every
# cleared level. Sets cleared, lastFrame, reports, rssBase (at level $4), rssEnd and mapEnd (at
# level $2), heapLow (the live heap's low point from level $5 to $2), stalled, rc, wall.
playRun() {
    local store=$1 count=$2 scenario=$3 at=$4 lowFrom=$5 got line pid start progressAt live
    rm -f "$store"* "$work/live"
    mkfifo "$work/err"
    start=$(date +%s%N)
    TARN_LIVE_HEAP_FILE="$work/live" LD_PRELOAD="$preload" "$bin" --headless --store "$store" --start-scene "$scene" \
        --static LevelsController.levelNo=1 --autoplay="$((count + 1))" --frames 100000000 \
        --seed "$seed" --scenario "$scenario" >"$work/summary.json" 2>"$work/err" &
    pid=$!
    cleared=0 frames=0 lastFrame=0 reports=0 rssBase="" rssEnd="" mapEnd="" heapLow="" stalled=""
    rc=0
    : >"$work/stderr.txt"
    progressAt=$SECONDS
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
                if [ "$cleared" -le "$count" ]; then
                    rssEnd=$(rssKiB "$pid") lastFrame=$frames
                    [ "$cleared" -eq "$at" ] && rssBase=$rssEnd
                    live=$(cat "$work/live" 2>/dev/null || true)
                    if [ "$cleared" -ge "$lowFrom" ] && [ -n "$live" ] &&
                        { [ -z "$heapLow" ] || [ "$live" -lt "$heapLow" ]; }; then
                        heapLow=$live
                    fi
                    [ "$cleared" -eq "$count" ] && mapEnd=$(rssByMapping "$pid")
                fi
                ;;
            *"ERROR: AddressSanitizer"* | *"ERROR: LeakSanitizer"* | *"runtime error:"*)
                reports=$((reports + 1)) ;;
        esac
    done <"$work/err"
    wait "$pid" || rc=$?
    rm -f "$work/err"
    wall=$(( ($(date +%s%N) - start) / 1000000 ))
}

# A store key's integer value, empty when the key is missing.
storeInt() { sqlite3 "$1" "SELECT value FROM prefs WHERE key = '$2' AND kind = 'int'" 2>/dev/null || true; }

# Both campaigns keep the level in the store: the snow scenes their kill target
# ("totalenemies"), label ("currlevel1") and place in the creature roster ("currentIndexEnimies"
# of "totalEnimiesLenght"), Dry its kill target ("spawnenemy") and level ("levellevels"). The
# scenario lines that put the store $1 (the end of a run) back by $2 levels.
rewindLines() {
    local key v len idx
    for key in totalenemies currlevel1 spawnenemy levellevels; do
        v=$(storeInt "$1" "$key")
        [ -n "$v" ] && echo "0 store $key int $((v - $2))"
    done
    len=$(storeInt "$1" totalEnimiesLenght) idx=$(storeInt "$1" currentIndexEnimies)
    if [ -n "$len" ] && [ "$len" -gt 0 ] && [ -n "$idx" ]; then
        echo "0 store totalEnimiesLenght int $len"
        echo "0 store currentIndexEnimies int $(( ((idx - $2) % len + len) % len ))"
    fi
}

# The kill target and level a run's store ends on, for the log.
levelOf() {
    local t l
    t=$(storeInt "$1" totalenemies) l=$(storeInt "$1" currlevel1)
    [ -z "$t" ] && t=$(storeInt "$1" spawnenemy) l=$(storeInt "$1" levellevels)
    echo "level ${l:-?} (kill target ${t:-?})"
}

# The control run plays the long run's last levels only: 20, half of a short run.
control=$(( levels >= 40 ? 20 : (levels + 1) / 2 ))

status=0
for bin in "${binaries[@]}"; do
    [ -x "$bin" ] || { echo "soak: $bin is not built" >&2; exit 2; }
    kind=$([[ $bin == *asan* ]] && echo "" || echo " (release)")
    # The sanitizer's runtime must come first among the preloaded libraries.
    asanLib=$(ldd "$bin" | awk '$1 ~ /^libasan/ { print $3 }')
    preload="${asanLib:+$asanLib }$probe"
    for scene in "${scenes[@]}"; do
        for seed in $seeds; do
            playRun "$work/prefs.db" "$levels" "$work/faults.txt" "$base" "$((levels - control + 1))"
            longCleared=$cleared longFrames=$lastFrame longReports=$reports longBase=$rssBase
            longEnd=$rssEnd longMap=$mapEnd longLow=$heapLow longStalled=$stalled longRc=$rc
            longWall=$wall
            failures=$(grep -o '"failures":[0-9]*' "$work/summary.json" | cut -d: -f2 || true)
            gaveUp=$(grep -q '"gave_up":true' "$work/summary.json" && echo 1 || true)
            longTail=$(grep -v "^autoplay: level" "$work/stderr.txt" | tail -20 || true)
            growth=$( [ -n "$longBase" ] && awk -v a="$longBase" -v b="$longEnd" 'BEGIN { printf "%.2f", (b - a) * 100 / a }' || echo "n/a")
            counted=$(( longCleared < levels ? longCleared : levels ))

            # The crowd a level brings is the level's, not the run's: a control run of the same
            # binary, scene and seed starts at the long run's level L-19 (its kill target
            # preset) and ends on the long run's last level. What the long run holds above it
            # grew with the levels played.
            bad="" controlled="n/a" controlEnd="" controlMap="" controlLow="" heapGrowth="n/a"
            longLevel="" controlLevel=""
            if [ "$longCleared" -gt "$levels" ]; then
                { cat "$work/faults.txt"; rewindLines "$work/prefs.db" "$control"; } >"$work/control.txt"
                longLevel=$(levelOf "$work/prefs.db")
                playRun "$work/control.db" "$control" "$work/control.txt" 0 1
                controlEnd=$rssEnd controlMap=$mapEnd controlLow=$heapLow
                controlLevel=$(levelOf "$work/control.db")
                if [ "$cleared" -gt "$control" ]; then
                    [ -n "$controlEnd" ] && controlled=$(percent "$controlEnd" "$longEnd")
                    [ -n "$controlLow" ] && [ -n "$longLow" ] &&
                        heapGrowth=$(percent "$controlLow" "$longLow")
                fi
                [ "$reports" -ne 0 ] && bad="sanitizer reports in the control run"
                [ -n "$stalled" ] && bad="${bad:+$bad, }control run: no level cleared for $stall s"
                [ "$rc" -ne 0 ] && bad="${bad:+$bad, }control run: exit code $rc"
                [ "$cleared" -le "$control" ] && bad="${bad:+$bad, }control run: only $cleared of $((control + 1)) levels cleared"
                [ "$controlLevel" != "$longLevel" ] &&
                    bad="${bad:+$bad, }the control run ended on $controlLevel, the long run on $longLevel"
            fi

            printf 'soak %s seed %s%s: %s levels, %s frames, %d.%d s, %s reports, RSS %s MiB at level %s, %s MiB at the end (%s %%); %s MiB at the end of %s levels from level %s (%s %%)\n' \
                "$scene" "$seed" "$kind" "$counted" "$longFrames" $((longWall / 1000)) $((longWall % 1000 / 100)) \
                "$((longReports + reports))" "$(mib "$longBase")" "$base" "$(mib "$longEnd")" "$growth" \
                "$(mib "$controlEnd")" "$control" "$((levels - control + 1))" "$controlled"
            printf '  live heap at its lowest over levels %s to %s%s: %s KiB in the long run, %s KiB in the control run (%s %%)\n' \
                "$((levels - control + 1))" "$levels" "$([ -z "$asanLib" ] && echo " (glibc's, with its caches' chunks; not gated)")" \
                "$(kib "$longLow")" "$(kib "$controlLow")" "$heapGrowth"
            if [ -n "$longMap" ] && [ -n "$controlMap" ]; then
                read -r lh ls la lf <<<"$longMap"
                read -r ch cs ca cf <<<"$controlMap"
                printf '  RSS at the end by mapping, long run / control run: heap %s / %s MiB, shadow %s / %s, other anonymous %s / %s, files %s / %s\n' \
                    "$(mib "$lh")" "$(mib "$ch")" "$(mib "$ls")" "$(mib "$cs")" "$(mib "$la")" "$(mib "$ca")" "$(mib "$lf")" "$(mib "$cf")"
            fi
            [ -n "$longLevel" ] && echo "  last level played: $longLevel in the long run, ${controlLevel:-?} in the control run"
            [ "$longReports" -ne 0 ] && bad="${bad:+$bad, }sanitizer reports"
            [ -n "$longStalled" ] && bad="${bad:+$bad, }no level cleared for $stall s"
            [ "$longRc" -ne 0 ] && bad="${bad:+$bad, }exit code $longRc"
            [ "${failures:-0}" -gt 0 ] && echo "  note: the bot lost $failures attempts and played them again"
            if [ -n "$gaveUp" ] && [ -z "$bad" ]; then
                # The bot could not win a level: the run ends there, no fault of the program.
                echo "  note: the bot gave up on level $((longCleared + 1)); the run ended there"
            elif [ "$longCleared" -le "$levels" ]; then
                bad="${bad:+$bad, }only $longCleared of $((levels + 1)) levels cleared"
            fi
            # The asan build is gated on its live heap, as its allocator and shadow grow with
            # the run's length by themselves; the release build on RSS, as glibc's figure
            # also counts the freed chunks its per-thread caches hold.
            if [ "$levels" -ge 40 ] && [ -n "$asanLib" ]; then
                if [ "$longCleared" -gt "$levels" ] && [ "$heapGrowth" = "n/a" ]; then
                    bad="${bad:+$bad, }the live heap was not read"
                elif [ "$heapGrowth" != "n/a" ] && awk -v g="$heapGrowth" 'BEGIN { exit !(g >= 2) }'; then
                    bad="${bad:+$bad, }the live heap's low point $heapGrowth % above the control run's"
                fi
            fi
            if [ "$levels" -ge 40 ] && [ -z "$asanLib" ] && [ "$controlled" != "n/a" ] &&
                awk -v g="$controlled" 'BEGIN { exit !(g >= 2) }'; then
                bad="${bad:+$bad, }RSS at the end $controlled % above the control run's"
            fi
            if [ -n "$bad" ]; then
                status=1
                echo "  finding: $bad; the game's last lines:" >&2
                echo "$longTail" >&2
            fi
        done
    done
done
exit $status
