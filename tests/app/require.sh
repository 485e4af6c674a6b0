# Sourced by the shell tests. require PROGRAM...: fails the calling test
# (through its fail function) naming every program that is not on the PATH,
# so a machine set up without one says so instead of failing further on.
require() {
    missing=
    for program; do
        command -v "$program" >/dev/null 2>&1 || missing="$missing $program"
    done
    [ -z "$missing" ] || fail "missing program(s):$missing (tools/install-deps.sh installs them)"
}
