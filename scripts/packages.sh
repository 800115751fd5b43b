# Debian packages the build, the tests and the show need; sourced by run.sh and test.sh.
# Names carry no version where an unversioned one exists, so the list holds on Debian 12
# and 13 alike. Where the releases name a package differently, an entry lists the names as
# "first|second": the first one that apt-cache offers is installed.
VP_PACKAGES=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-qpa-plugins
  libsdl2-dev libsdl2-mixer-dev libmpg123-dev libxcb1-dev
  fonts-liberation fonts-dejavu-core fontconfig
  libgtest-dev libgmock-dev libbenchmark-dev libstb-dev
  clang libclang-rt-dev
  xvfb xauth openbox xdotool x11-utils wmctrl xclip imagemagick
  sox lame faketime file inotify-tools pulseaudio pulseaudio-utils
  dpkg-dev desktop-file-utils appstream lintian
)

# vp_installed NAME: whether the package is installed.
vp_installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'
}

# vp_offered NAME: whether apt-cache knows a version of the package to install.
vp_offered() {
  apt-cache policy "$1" 2>/dev/null | grep -q '^  Candidate: [^(]'
}

# vp_missing: the entries of VP_PACKAGES of which no name is installed, one a line.
vp_missing() {
  local entry name names found
  for entry in "${VP_PACKAGES[@]}"; do
    IFS='|' read -r -a names <<<"$entry"
    found=
    for name in "${names[@]}"; do
      vp_installed "$name" && found=1 && break
    done
    [[ -n $found ]] || echo "$entry"
  done
}

# vp_choose ENTRY: the first name of ENTRY that apt-cache offers (the first name when none is).
vp_choose() {
  local names name
  IFS='|' read -r -a names <<<"$1"
  for name in "${names[@]}"; do
    vp_offered "$name" && { echo "$name"; return; }
  done
  echo "${names[0]}"
}

vp_install_missing() {
  local missing=() entry
  mapfile -t missing < <(vp_missing)
  ((${#missing[@]})) || return 0
  local sudo=()
  [[ $(id -u) -ne 0 ]] && sudo=(sudo)
  "${sudo[@]}" apt-get update
  local chosen=()
  for entry in "${missing[@]}"; do
    chosen+=("$(vp_choose "$entry")")
  done
  echo "Installing: ${chosen[*]}"
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y "${chosen[@]}"
}

vp_build() {
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
  cmake --build "$dir" -j "${VP_JOBS:-$(nproc)}"
}
