# The sanitizers' settings for test runs, sourced by test.sh (and by hand before running a
# sanitizer build's tests: `source tests/sanitizer/environment.sh`).
_here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1:suppressions=$_here/asan.supp"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$_here/lsan.supp:print_suppressions=0"
unset _here
