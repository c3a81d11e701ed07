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
# scripts/package and the checks of the package: CPack's DEB generator runs dpkg-shlibdeps and
# file; lintian, man, bash-completion and appstreamcli check what it made.
ORVANT_PACKAGE_PACKAGES=(dpkg-dev file lintian man-db bash-completion appstream)
