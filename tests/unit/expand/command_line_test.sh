#!/usr/bin/env bash
# The command line of zorv-expand as a user runs it: each case gives the
# arguments, the standard input, the exit status and a text that standard
# output and standard error must hold.
#   command_line_test.sh ZORV-EXPAND EXAMPLES-DIR
set -uo pipefail

expand=$1
examples=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

printf '#[derive(Message)]\npub struct Ping;\n' >"$work/ping.rs"
printf '/// Stored nowhere.\n#[component(storage = "Nowhere")]\nstruct Bad;\n' >"$work/bad.rs"
mkdir "$work/no-manifest"

failures=0
count=0

# check NAME STATUS STDOUT-TEXT STDERR-TEXT STDIN -- ARGS...
check() {
  local name=$1 status=$2 out_text=$3 err_text=$4 input=$5
  shift 6
  count=$((count + 1))
  local out err got
  out=$(printf '%s' "$input" | env -u CARGO_MANIFEST_DIR ${CASE_ENV:-} "$expand" "$@" 2>"$work/stderr")
  got=$?
  err=$(<"$work/stderr")
  if [[ $got != "$status" || $out != *"$out_text"* || $err != *"$err_text"* ]]; then
    failures=$((failures + 1))
    printf 'FAILED %s: status %s (want %s)\n--- stdout\n%s\n--- stderr\n%s\n' \
      "$name" "$got" "$status" "$out" "$err"
  fi
}

m="--manifest-dir=$examples"
# Usage.
check help 0 "usage: zorv-expand" "" "" -- --help
check help-short 0 "Exit status:" "" "" -- -h
check no-derive 64 "" "zorv-expand: missing DERIVE" "" --
check unknown-option 64 "" "unknown option --bogus" "" -- --bogus Message
check manifest-dir-alone 64 "" "--manifest-dir needs a directory" "" -- Message --manifest-dir
check unknown-derive 64 "" "unknown derive Nope (one of " "" -- Nope
check too-many 64 "" "too many arguments" "" -- Message a b
check unreadable-file 64 "" "cannot read $work/absent.rs" "" -- "$m" Message "$work/absent.rs"
# Expansions.
check file 0 "Message for Ping" "" "" -- "$m" Message "$work/ping.rs"
check stdin 0 "for Ping" "" "pub struct Ping;" -- --manifest-dir "$examples" Message
check stdin-dash 0 "for Ping" "" "pub struct Ping;" -- "$m" Message -
# Formatted when rustfmt is installed, as it is on the machines here.
pretty=$'Message for Ping where\n    Self: ::core::marker::Send'
command -v rustfmt >/dev/null || pretty="Message for Ping"
check pretty 0 "$pretty" "" "" -- --pretty "$m" Message "$work/ping.rs"
CASE_ENV="CARGO_MANIFEST_DIR=$examples" check manifest-from-env 0 "for Ping" "" "struct Ping;" -- Message
# Compile errors in the output, each reported at its place.
check attribute-error 1 "compile_error" "$work/bad.rs:2:13: error: Invalid storage type \`Nowhere\`" "" -- "$m" Component "$work/bad.rs"
check union-label 1 "compile_error" "<stdin>:1:1: error: Cannot derive ScheduleLabel for unions." \
  "union U { a: u8 }" -- "$m" ScheduleLabel
check union-set 1 "" "<stdin>:2:1: error: Cannot derive SystemSet for unions." \
  $'\nunion U { a: u8 }' -- "$m" SystemSet
check lex-error 1 "" "<stdin>:1:12: error: " 'struct S { "open' -- "$m" Message
# Stops.
check no-manifest 2 "" "error: Cargo manifest does not exist at path $work/no-manifest/Cargo.toml" \
  "struct Ping;" -- --manifest-dir "$work/no-manifest" Message
check no-manifest-dir 2 "" "error: CARGO_MANIFEST_DIR is not defined." "struct Ping;" -- Message

echo "$((count - failures)) passed, $failures failed"
((failures == 0))
