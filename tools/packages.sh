# The Debian packages the build needs (sourced by run.sh, test.sh and package.sh).
TAVI_BUILD_PACKAGES=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev libsqlite3-dev libfontconfig-dev
  libjpeg62-turbo-dev libgif-dev libsodium-dev mdbtools-dev
  fonts-arphic-uming fonts-dejavu-core
  librsvg2-bin
  libical-dev qtkeychain-qt6-dev zlib1g-dev
  qt6-tools-dev qt6-l10n-tools qt6-tools-dev-tools
)
TAVI_TEST_PACKAGES=(
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth x11-utils imagemagick unrtf
  dbus libglib2.0-bin gsettings-desktop-schemas xfconf libxfconf-0-3
  desktop-file-utils appstream xdotool
  python3-pyatspi at-spi2-core
  jq libxcb1-dev valgrind
  weston qt6-wayland
  sway swaybg
  python3-radicale python3-caldav vdirsyncer
)
# What package.sh needs beside the build: CPack's DEB generator runs
# dpkg-shlibdeps and file; lintian checks the package.
TAVI_PACKAGE_PACKAGES=(
  dpkg-dev file lintian
)
