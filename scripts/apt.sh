# Shared by the set-up scripts (sourced): apt-get as root or through sudo, quietly.
# shellcheck shell=bash

# apt_quietly DESCRIPTION [--update] ARGS...: prints DESCRIPTION as the one line of progress
# and runs `apt-get ARGS...` (after `apt-get update` with --update). What apt and dpkg print
# goes to a log that is kept, and its end shown, only when they fail.
apt_quietly() {
    local description="$1" update=0 sudo=() log
    shift
    if [ "${1:-}" = --update ]; then
        update=1
        shift
    fi
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null 2>&1; then
            echo "apt: cannot run apt-get $*: not root and no sudo; run it as root." >&2
            return 1
        fi
        sudo=(sudo)
    fi
    # Another apt run may hold the lock for a while: wait for it rather than fail.
    local apt=("${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -y
               -o DPkg::Lock::Timeout=600)
    log="$(mktemp -t boxfall-apt.XXXXXX)"
    echo "apt: $description"
    if ! { [ "$update" -eq 0 ] || "${apt[@]}" update; } >"$log" 2>&1 ||
        ! "${apt[@]}" "$@" >>"$log" 2>&1; then
        echo "apt: apt-get $* failed; the end of its log $log:" >&2
        tail -n 25 "$log" >&2
        return 1
    fi
    rm -f "$log"
}
