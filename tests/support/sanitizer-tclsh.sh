#!/bin/sh
# tclsh with gcc's AddressSanitizer and UndefinedBehaviorSanitizer runtimes
# preloaded, so that a library built with -DDICT_SANITIZE=address,undefined
# can be loaded into the stock interpreter.  Used as DICT_TCLSH by
# tests/stages/20-sanitizers.sh; arguments are tclsh's.
#
# DICT_HOST_TCLSH names the interpreter (default: tclsh on PATH).  Options
# already in ASAN_OPTIONS / UBSAN_OPTIONS are kept; the defaults turn off
# leak checking (the interpreter does not free everything at exit) and make
# every undefined-behaviour report fatal.  The runtimes are gcc's (the
# stage builds with gcc); DICT_SANITIZER_CC names another compiler.
tclsh=${DICT_HOST_TCLSH:-$(command -v tclsh)}
cc=${DICT_SANITIZER_CC:-gcc}
preload="$($cc -print-file-name=libasan.so) $($cc -print-file-name=libubsan.so)"
LD_PRELOAD="$preload${LD_PRELOAD:+ $LD_PRELOAD}"
ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
export LD_PRELOAD ASAN_OPTIONS UBSAN_OPTIONS
exec "$tclsh" "$@"
