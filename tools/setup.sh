# Shared by ./check, ./play and CI, which source it from the project's root.

# Installs the packages of packages.txt that this machine lacks.
install_packages() {
    if ! command -v dpkg-query >/dev/null; then
        echo "This is not Debian: make sure that the equivalents of packages.txt are installed." >&2
        return
    fi
    local package missing=() as_root=()
    for package in $(sed 's/#.*//' packages.txt); do
        [[ $(dpkg-query -W -f '${db:Status-Status}' "$package" 2>/dev/null) == installed* ]] || missing+=("$package")
    done
    ((${#missing[@]})) || return 0

    echo "Installing ${missing[*]}"
    ((EUID == 0)) || as_root=(sudo)
    "${as_root[@]}" apt-get update -qq
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# phase NAME COMMAND...: runs the command, then prints how long it took and the processor time of all its processes
# (user and system), which is what a machine's cores must carry.
phase() {
    local name=$1 TIMEFORMAT
    shift
    TIMEFORMAT="-- $name: %0R s, processor %0U s user + %0S s system"
    time "$@"
}

# build PRESET [TARGET...]: configures on first use, then builds.
build() {
    local preset=$1
    shift
    [[ -f build/$preset/build.ninja ]] || cmake --preset "$preset" --log-level=WARNING
    cmake --build --preset "$preset" ${1:+--target "$@"}
}
