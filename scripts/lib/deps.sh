# Installs the Debian packages the build, the game and the tests need, when any is missing.
# Sourced by the scripts in scripts/ (from the project's root); extra packages a script alone needs are
# passed as arguments; qx_install_packages installs just the packages it is given. Uses sudo when not
# root, else prints the one command to run. apt-get runs quietly: one line names the packages, and its
# whole output goes to out/apt-install.log, named when it fails.

QX_PACKAGES=(
    cmake ninja-build g++ clang libclang-rt-14-dev pkg-config
    libsdl2-dev libx11-dev libglew-dev libpng-dev libvorbis-dev
    libfreetype-dev libfontconfig-dev fonts-dejavu-core
    libgtest-dev libbenchmark-dev
    xvfb xauth xdotool x11-utils openbox libgl1-mesa-dri sox python3
    desktop-file-utils libglib2.0-bin
    dpkg-dev appstream groff-base
)

qx_install_deps() {
    qx_install_packages "${QX_PACKAGES[@]}" "$@"
}

qx_install_packages() {
    local missing=()
    local p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=""
    if [ "$(id -u)" -ne 0 ]; then
        if command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
            sudo="sudo"
        else
            echo "Please run: sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
            return 1
        fi
    fi
    mkdir -p out
    local log=$PWD/out/apt-install.log
    echo "Installing packages: ${missing[*]}"
    {
        $sudo apt-get update -q || true
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q "${missing[@]}"
    } >"$log" 2>&1 || {
        echo "Installing the packages failed; the whole log is in $log" >&2
        tail -n 5 "$log" >&2
        return 1
    }
}
