# A minimal Debian root, as a fresh machine has it, for the scripts that
# prove something on one (sourced; needs root and mmdebstrap):
#
#     . tests/support/debian_root.sh
#     debian_root_make ROOT LOG [MMDEBSTRAP_OPTION...]
#
# The root is this machine's own release (its codename from /etc/os-release),
# from this machine's own apt sources as they are (every enabled file), with
# mmdebstrap's apt variant: the essential packages and apt, nothing else
# unless an option (--include=...) asks. mmdebstrap's messages go to LOG,
# which is printed when it fails.

debian_root_make() {
    root=$1
    log=$2
    shift 2
    sources=""
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
        [ -s "$file" ] && sources="$sources $file"
    done
    if [ -z "$sources" ]; then
        echo "debian root: this machine has no apt sources" >&2
        return 1
    fi
    # shellcheck disable=SC1091
    suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
    if [ -z "$suite" ]; then
        echo "debian root: /etc/os-release names no release codename" >&2
        return 1
    fi
    echo "debian root: $suite (mmdebstrap --variant=apt $*) from:$sources"
    # shellcheck disable=SC2086
    if ! mmdebstrap --variant=apt --quiet "$@" "$suite" "$root" $sources >"$log" 2>&1; then
        cat "$log" >&2
        echo "debian root: mmdebstrap failed" >&2
        return 1
    fi
}
