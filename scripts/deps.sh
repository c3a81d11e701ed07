# Installs what the build and the tests need, when it is missing (Debian 12, as root).
# Sourced by the other scripts.
orvant_need_packages() {
  local missing=()
  for pkg in "$@"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}" >&2
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq >&2 || true
  $sudo apt-get install -y --no-install-recommends "${missing[@]}" >&2
}

ORVANT_BUILD_PACKAGES=(cmake g++ make ninja-build libgtest-dev libgmock-dev libbenchmark-dev libcurl4-openssl-dev
  qt6-base-dev qt6-svg-dev fonts-dejavu-core)
ORVANT_GUI_PACKAGES=(xvfb xauth)
