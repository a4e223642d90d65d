# Installs the Debian packages the build, the game and the tests need, when any is missing.
# Sourced by the scripts in scripts/; uses sudo when not root, else prints the one command to run.

QX_PACKAGES=(
    cmake ninja-build g++ clang libclang-rt-14-dev pkg-config
    libsdl2-dev libx11-dev libglew-dev libpng-dev libvorbis-dev
    libfreetype-dev libfontconfig-dev fonts-dejavu-core
    libgtest-dev libbenchmark-dev
    xvfb xauth xdotool libgl1-mesa-dri sox
    desktop-file-utils libglib2.0-bin
)

qx_install_deps() {
    local missing=()
    local p
    for p in "${QX_PACKAGES[@]}" "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing missing packages: ${missing[*]}"
    local sudo=""
    if [ "$(id -u)" -ne 0 ]; then
        if command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
            sudo="sudo"
        else
            echo "Please run: sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
            return 1
        fi
    fi
    $sudo apt-get update -qq || true
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
}
