#!/usr/bin/env bash
# Sets up what is missing, builds, and runs the benchmarks. Ends with one line per frame case:
#   frame/<case>: <ns> ns, <x.xx> x copy, <y.yy> x faster than QPainter
# where "copy" is one plain copy of the 704 x 704 square measured in the same run.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh

csv=build/bench/frame_bench.csv
./build/bench/frame_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
    --benchmark_out="$csv" --benchmark_out_format=csv
echo
# Medians of the repetitions, in nanoseconds of wall time.
awk -F, '
    /^"/ {
        name = $1; gsub(/"/, "", name)
        if (name !~ /_median$/) next
        sub(/_median$/, "", name)
        t = $3
        if ($5 == "us") t *= 1000; else if ($5 == "ms") t *= 1000000
        time[name] = t
        if (name ~ /^frame\//) order[++n] = name
    }
    END {
        copy = time["copy/704x704"]
        for (i = 1; i <= n; i++) {
            f = order[i]; c = f; sub(/^frame\//, "", c)
            printf "%s: %.0f ns, %.2f x copy, %.2f x faster than QPainter\n", \
                f, time[f], time[f] / copy, time["qpainter/" c] / time[f]
        }
    }' "$csv"

# ---- bench/idle-cpu goes here (added with the main window) ----
