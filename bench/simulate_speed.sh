#!/bin/bash
# Times the balance simulator: `simulate --level all --battles 100` (1,000
# battles) pinned to two cores, with 1, 2 and 4 workers, and checks that the
# three tables are the same. Prints a table of the times and speed-ups.
#
#     bench/simulate_speed.sh [BINARY]      # default build/sugar-tactics
#     ST_SIM_CORES=0-3 ST_SIM_BATTLES=20 bench/simulate_speed.sh
set -euo pipefail

binary=${1:-build/sugar-tactics}
cores=${ST_SIM_CORES:-0,1}
battles=${ST_SIM_BATTLES:-100}
tables=$(mktemp -d)
trap 'rm -rf "$tables"' EXIT

echo "cores $cores ($(taskset -c "$cores" nproc) usable), $battles battles per level, load before: $(cut -d' ' -f1-3 /proc/loadavg)"
echo
echo "| workers | seconds | battles per second | speed-up |"
echo "|---|---|---|---|"
first=""
for jobs in 1 2 4; do
    start=$(date +%s.%N)
    taskset -c "$cores" "$binary" simulate --level all --battles "$battles" --jobs "$jobs" --json \
        > "$tables/$jobs.json" 2>/dev/null
    end=$(date +%s.%N)
    seconds=$(echo "$end - $start" | bc -l)
    first=${first:-$seconds}
    awk -v j="$jobs" -v s="$seconds" -v f="$first" -v n="$((battles * 10))" \
        'BEGIN { printf "| %d | %.1f | %.1f | %.2fx |\n", j, s, n / s, f / s }'
done
echo
for jobs in 2 4; do
    cmp -s "$tables/1.json" "$tables/$jobs.json" || { echo "the table with $jobs workers differs from the one with 1"; exit 1; }
done
echo "the three tables are the same; load after: $(cut -d' ' -f1-3 /proc/loadavg)"
