#!/bin/sh
# Instructions the library spends against libxml2's floor, counted by
# callgrind: the steady measure on a shared machine, where elapsed medians
# move with the neighbours' load. Two lines:
#   whole report   inclusive instructions of WriteReport against those of
#                  ParseAndSave in whole_report_bench (goal: at most 1.40)
#   contribution   AnalyseGroupSale1 at 10,000 members (distinct amounts)
#                  against LibxmlTable::Append building the same table in
#                  group_contribution_bench (goal: at most 4.45)
# Both programs run with --benchmark_min_time=0.001, one timed iteration of
# each line under callgrind. Counts of instructions hardly move between runs,
# so a ratio above its goal fails the script. To compare commits, build the
# bench targets of each and run this script on each build tree in turn.
#
# Usage: bench/instruction_ratios.sh BUILD_DIR [OUTPUT_DIR]
set -eu
build=${1:?usage: instruction_ratios.sh BUILD_DIR [OUTPUT_DIR]}
out=${2:-$(mktemp -d)}
mkdir -p "$out"
# The programs run inside the build tree, and write their profiles here.
out=$(cd "$out" && pwd)
command -v valgrind >/dev/null || { echo "valgrind is not installed" >&2; exit 1; }

# The inclusive instructions of the first function whose name matches $2 in
# the callgrind profile $1.
inclusive() {
  callgrind_annotate --inclusive=yes "$1" | grep -v '=>' | grep -m 1 -- "$2" |
    awk '{ gsub(",", "", $1); print $1 }'
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }

failed=0
# Prints one line and notes a ratio above its goal: name, library, floor, goal.
report() {
  r=$(ratio "$2" "$3")
  echo "$1: library $2, libxml2 $3 instructions, ratio $r (goal at most $4)"
  if awk -v r="$r" -v g="$4" 'BEGIN { exit !(r > g) }'; then failed=1; fi
}

(cd "$build/bench" && valgrind --tool=callgrind --callgrind-out-file="$out/whole.out" \
  ./whole_report_bench --benchmark_min_time=0.001 >"$out/whole.txt" 2>"$out/whole.err")
library=$(inclusive "$out/whole.out" 'qvr::bench::WriteReport(')
floor=$(inclusive "$out/whole.out" 'qvr::bench::ParseAndSave(')
report "whole report" "$library" "$floor" 1.40

# Each line in a run of its own: the library's line also times the floor in
# turns, so one run would count libxml2's table twice.
contribution() {
  (cd "$build/bench" && valgrind --tool=callgrind --callgrind-out-file="$out/$1.out" \
    ./group_contribution_bench --benchmark_min_time=0.001 \
    "--benchmark_filter=^$2/spread:0/members:10000/" >"$out/$1.txt" 2>"$out/$1.err")
}
contribution contribution BM_GroupContribution
contribution contribution-floor BM_GroupContributionLibxmlTable
library=$(inclusive "$out/contribution.out" 'CReportBusiness::AnalyseGroupSale1(')
floor=$(inclusive "$out/contribution-floor.out" 'LibxmlTable::Append(')
report "contribution at 10,000 members" "$library" "$floor" 4.45
exit $failed
