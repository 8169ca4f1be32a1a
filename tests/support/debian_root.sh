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

# debian_root_run ROOT SOURCE [NAME=VALUE...] COMMAND...: runs the command in
# the root, in mount and PID namespaces of its own (the namespace's first
# process is this shell: when it ends, the kernel ends every other process in
# it, and every mount is gone), with /proc, /sys, /dev/pts, /dev/shm and /run
# mounted, and SOURCE (a folder of this machine; "" for none) read-only at
# /mnt/source, in a bare environment with the given variables. It takes the
# place of the shell that calls it: call it in a subshell.
debian_root_run() {
    exec unshare --mount --pid --fork --kill-child --propagation private -- sh -c '
        root=$1; source=$2; shift 2
        mount -t proc proc "$root/proc" &&
        mount -t sysfs -o ro sysfs "$root/sys" &&
        mount -t devpts -o newinstance,ptmxmode=0666 devpts "$root/dev/pts" &&
        mount -t tmpfs -o mode=1777 tmpfs "$root/dev/shm" &&
        mount -t tmpfs -o mode=0755 tmpfs "$root/run" || exit 1
        if [ -n "$source" ]; then
            mount --bind -o ro "$source" "$root/mnt/source" || exit 1
        fi
        exec chroot "$root" env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin "$@"
    ' in-root "$@"
}

# debian_root_remove WORK ROOT WHO: removes WORK, which holds ROOT, unless
# something is still mounted below ROOT (then says so, as WHO, and leaves it).
debian_root_remove() {
    if grep -q " $2/" /proc/mounts; then
        echo "$3: $2 still has mounts; left in place" >&2
    else
        rm -rf "$1"
    fi
}
