#!/usr/bin/env bash
# Builds the libFuzzer targets under fuzz/ with clang, AddressSanitizer and UndefinedBehaviorSanitizer
# (build/fuzz), then runs each for a while. Anything found is left in build/fuzz/artifacts/<target>/ and
# the script fails; turn it into a test with its input under tests/data/fuzz_regressions/<target>/.
#
#   scripts/fuzz.sh                     every target, 60 s each
#   scripts/fuzz.sh --seconds 600 save_load rich_text
#   scripts/fuzz.sh --regressions       only replay the kept regression inputs and seeds (quick)
#   FUZZ_SECONDS=30 FUZZ_JOBS=4 scripts/fuzz.sh
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT="$PWD"

SECONDS_EACH="${FUZZ_SECONDS:-60}"
JOBS="${FUZZ_JOBS:-1}"
REPLAY_ONLY=0
TARGETS=()
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) SECONDS_EACH="$2"; shift 2;;
    --jobs) JOBS="$2"; shift 2;;
    --regressions) REPLAY_ONLY=1; shift;;
    -h|--help) sed -n '2,12p' "$0"; exit 0;;
    -*) echo "fuzz.sh: unknown option $1" >&2; exit 2;;
    *) TARGETS+=("$1"); shift;;
  esac
done
case "$SECONDS_EACH" in ''|*[!0-9]*) echo "fuzz.sh: --seconds needs a whole number" >&2; exit 2;; esac

if ! command -v clang++ >/dev/null || ! echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' |
    clang++ -x c++ -fsanitize=fuzzer - -o /dev/null 2>/dev/null; then
  echo "fuzz.sh: needs clang with libFuzzer: apt-get install -y clang libclang-rt-14-dev" >&2
  exit 1
fi

BUILD="$ROOT/build/fuzz"
SAN="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
# The sound bank generator runs during the build; its exit-time leaks are not what we are looking for.
export ASAN_OPTIONS="detect_leaks=0"
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS="$SAN" -DCMAKE_CXX_FLAGS="$SAN" \
  -DFLOE_BUILD_TESTS=OFF -DFLOE_BUILD_BENCH=OFF >/dev/null
cmake --build "$BUILD" --target floe_assets >/dev/null

mapfile -t ALL < <(cd fuzz && ls fuzz_*.cpp | sed -e 's/^fuzz_//' -e 's/\.cpp$//')
[ ${#TARGETS[@]} -eq 0 ] && TARGETS=("${ALL[@]}")
BUILT=()
# Listed once: grep -q on ninja's live output would stop it early, which pipefail counts as a failure.
KNOWN=$(ninja -C "$BUILD" -t targets all 2>/dev/null)
for t in "${TARGETS[@]}"; do
  if [ ! -f "fuzz/fuzz_$t.cpp" ]; then echo "fuzz.sh: no target '$t' (have: ${ALL[*]})" >&2; exit 2; fi
  if grep -q "^floe_fuzz_$t:" <<<"$KNOWN"; then
    BUILT+=("$t")
  else
    echo "== $t: not built here (its subsystem has not landed); skipped"
  fi
done
[ ${#BUILT[@]} -eq 0 ] && { echo "fuzz.sh: nothing to run"; exit 0; }
cmake --build "$BUILD" --target "${BUILT[@]/#/floe_fuzz_}"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:allocator_may_return_null=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null
failed=0
SUMMARY=()
for t in "${BUILT[@]}"; do
  exe="$BUILD/fuzz/floe_fuzz_$t"
  seeds="$ROOT/fuzz/corpus/$t"
  kept="$ROOT/tests/data/fuzz_regressions/$t"
  corpus="$BUILD/corpus/$t"
  artifacts="$BUILD/artifacts/$t"
  mkdir -p "$corpus" "$artifacts"
  maxlen=$(sed -n 's|^// max_len: \([0-9]*\).*|\1|p' "fuzz/fuzz_$t.cpp" | head -1)
  flags=(-timeout=10 -rss_limit_mb=2048 -artifact_prefix="$artifacts/" -print_final_stats=1)
  [ -n "$maxlen" ] && flags+=(-max_len="$maxlen")
  [ -f "fuzz/$t.dict" ] && flags+=(-dict="$ROOT/fuzz/$t.dict")
  dirs=()
  for d in "$seeds" "$kept"; do [ -d "$d" ] && dirs+=("$d"); done

  if [ $REPLAY_ONLY -eq 1 ]; then
    inputs=()
    for d in "${dirs[@]}"; do while IFS= read -r f; do inputs+=("$f"); done < <(find "$d" -type f | sort); done
    echo "== $t: replaying ${#inputs[@]} kept inputs"
    if [ ${#inputs[@]} -gt 0 ] && ! "$exe" "${flags[@]}" "${inputs[@]}" >"$BUILD/$t.log" 2>&1; then
      echo "   FAILED (log: $BUILD/$t.log)"; tail -20 "$BUILD/$t.log"; failed=1
    fi
    continue
  fi

  echo "== $t: fuzzing for ${SECONDS_EACH}s with $JOBS job(s)"
  log="$BUILD/$t.log"
  status=0
  if [ "$JOBS" -gt 1 ]; then
    # Each job writes fuzz-N.log into the working folder (one per target keeps them apart); the main
    # log gets a copy of each as its job ends.
    work="$BUILD/work/$t"
    rm -rf "$work" && mkdir -p "$work"
    (cd "$work" && "$exe" "${flags[@]}" -max_total_time="$SECONDS_EACH" -jobs="$JOBS" -workers="$JOBS" \
      "$corpus" "${dirs[@]}") >"$log" 2>&1 || status=$?
  else
    "$exe" "${flags[@]}" -max_total_time="$SECONDS_EACH" "$corpus" "${dirs[@]}" >"$log" 2>&1 || status=$?
  fi
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | awk '{s+=$1} END {print s+0}')
  files=$(find "$corpus" -type f | wc -l)
  bytes=$(find "$corpus" -type f -printf '%s\n' | awk '{s+=$1} END {print s+0}')
  found=$(find "$artifacts" -type f | wc -l)
  line="$t: ${execs} runs in ${JOBS} job(s) x ${SECONDS_EACH}s, corpus ${files} inputs (${bytes} bytes), ${found} finding(s)"
  SUMMARY+=("$line")
  echo "   $line"
  if [ "$status" -ne 0 ] || [ "$found" -gt 0 ]; then
    echo "   FOUND SOMETHING (log: $log, inputs: $artifacts)"
    grep -m5 -E "ERROR|FUZZ CHECK FAILED|SUMMARY" "$log" | sed 's/^/   /' || true
    failed=1
  fi
done

if [ $REPLAY_ONLY -eq 0 ]; then
  echo
  echo "Summary ($(date -u +%Y-%m-%dT%H:%MZ), $(nproc) cores):"
  printf '  %s\n' "${SUMMARY[@]}"
fi
exit $failed
