# A minimal Debian root, as a fresh machine has it, for the scripts that
# prove something on one (sourced; needs root and mmdebstrap):
#
#     . tests/support/debian_root.sh
#     debian_root_make SUITE ROOT LOG [MMDEBSTRAP_OPTION...]
#
# SUITE is the release the root is of: a codename (bookworm, trixie, sid...),
# or "" for this machine's own (its codename from /etc/os-release). The
# packages come from this machine's own apt sources: every Debian entry of
# this machine's release (its suite and the suites named after it, such as
# -updates and -security), with the suite swapped for the root's; unstable
# has no -updates or -security, so those are left out for it. The sources'
# mirror is a dated snapshot, so a root of another release does not check
# how fresh its archive's signature is (apt's Check-Valid-Until, also in the
# root's own apt settings). mmdebstrap's apt variant makes the root: the
# essential packages and apt, nothing else unless an option (--include=...)
# asks. mmdebstrap's messages go to LOG, which is printed when it fails.

# The host's release codename.
debian_root_host_suite() {
    # shellcheck disable=SC1091
    (. /etc/os-release && echo "${VERSION_CODENAME:-}")
}

# debian_root_sources SUITE: this machine's Debian apt entries for SUITE, as
# one-line sources, one a line.
debian_root_sources() {
    host=$(debian_root_host_suite)
    [ -n "$host" ] || { echo "debian root: /etc/os-release names no release codename" >&2; return 1; }
    files=""
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
        [ -s "$file" ] && files="$files $file"
    done
    [ -n "$files" ] || { echo "debian root: this machine has no apt sources" >&2; return 1; }
    # shellcheck disable=SC2086
    awk -v host="$host" -v target="${1:-$host}" '
        function emit(types, uris, suites, comps, signed,   t, u, s, nt, nu, ns, i, j, k, out, opt) {
            nt = split(types, t, " "); nu = split(uris, u, " "); ns = split(suites, s, " ")
            opt = signed != "" ? "[signed-by=" signed "] " : ""
            for (i = 1; i <= nt; i++) {
                if (t[i] != "deb") continue
                for (j = 1; j <= nu; j++)
                    for (k = 1; k <= ns; k++) {
                        if (s[k] == host) out = target
                        else if (index(s[k], host "-") == 1) {
                            if (target == "sid" || target == "unstable") continue
                            out = target substr(s[k], length(host) + 1)
                        } else continue
                        print "deb " opt u[j] " " out " " comps
                    }
            }
        }
        function flush() {
            if (enabled != "no" && types != "") emit(types, uris, suites, comps, signed)
            types = uris = suites = comps = signed = enabled = ""
        }
        FNR == 1 { flush() }
        FILENAME ~ /\.sources$/ {
            if ($0 ~ /^[ \t]*$/) { flush(); next }
            if ($0 ~ /^[ \t]*#/) next
            field = tolower($1); sub(/:$/, "", field); $1 = ""; sub(/^ +/, "")
            if (field == "types") types = $0
            else if (field == "uris") uris = $0
            else if (field == "suites") suites = $0
            else if (field == "components") comps = $0
            else if (field == "signed-by") signed = $0
            else if (field == "enabled") enabled = tolower($0)
            next
        }
        /^deb[ \t]/ {
            line = $0; signed = ""
            if (match(line, /\[[^]]*\]/)) {
                options = substr(line, RSTART + 1, RLENGTH - 2)
                line = substr(line, 1, RSTART - 1) substr(line, RSTART + RLENGTH)
                if (match(options, /signed-by=[^ ]+/)) signed = substr(options, RSTART + 10, RLENGTH - 10)
            }
            n = split(line, w, /[ \t]+/)
            c = w[4]; for (i = 5; i <= n; i++) c = c " " w[i]
            emit("deb", w[2], w[3], c, signed)
            signed = ""
        }
        END { flush() }
    ' $files
}

debian_root_make() {
    suite=${1:-$(debian_root_host_suite)}
    root=$2
    log=$3
    shift 3
    [ -n "$suite" ] || { echo "debian root: /etc/os-release names no release codename" >&2; return 1; }
    sources=$(debian_root_sources "$suite") || return 1
    [ -n "$sources" ] || { echo "debian root: no Debian entry in this machine's apt sources" >&2; return 1; }
    fresh=""
    [ "$suite" = "$(debian_root_host_suite)" ] || fresh='--aptopt=Acquire::Check-Valid-Until "false"'
    echo "debian root: $suite (mmdebstrap --variant=apt $*)"
    # Each source is one argument: a line of its own.
    set -- "$@" ${fresh:+"$fresh"}
    old_ifs=$IFS
    IFS='
'
    # shellcheck disable=SC2086
    set -- "$@" "$suite" "$root" $sources
    IFS=$old_ifs
    if ! mmdebstrap --variant=apt --quiet "$@" >"$log" 2>&1; then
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
# place of the shell that calls it: call it in a subshell. It works from
# inside such a root too.
debian_root_run() {
    exec unshare --mount --pid --fork --kill-child --propagation private -- sh -c '
        root=$1; source=$2; shift 2
        # The root is a mount point of its own, so that a root made and
        # entered from inside this one (the package check in a fresh root)
        # can make its namespace private in turn.
        mount --bind "$root" "$root" &&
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

# debian_root_end PID...: ends commands started in the background with
# debian_root_run, and waits for them. unshare ignores TERM and INT while it
# waits for its child, so they get KILL: unshare then dies, and with it every
# process of its PID namespace.
debian_root_end() {
    for process in "$@"; do
        kill -KILL "$process" 2>/dev/null && wait "$process" 2>/dev/null || true
    done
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
