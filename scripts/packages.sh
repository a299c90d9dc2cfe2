# The Debian packages the project needs, by purpose. Sourced by ./run, ./package and ./test. A
# package named PACKAGE:i386 is of the 32-bit architecture, which ensure-packages.sh adds first.
# shellcheck disable=SC2034
# What builds the programs (./run): the compiler, the libraries, and what the build makes the
# icons and manual pages with.
PROGRAM_PACKAGES=(build-essential cmake ninja-build pkg-config libsqlite3-dev libicu-dev
                  qt6-base-dev qt6-base-dev-tools libgl-dev libglx-dev fonts-dejavu-core
                  librsvg2-bin)
# ... and the Debian package (./package).
BUILD_PACKAGES=("${PROGRAM_PACKAGES[@]}" dpkg-dev fakeroot)
TEST_PACKAGES=(fonts-droid-fallback fonts-symbola googletest libgtest-dev libgmock-dev libbenchmark-dev sqlite3
               clang libclang-rt-14-dev
               g++-mingw-w64-i686-posix wine wine64 wine32:i386
               lintian desktop-file-utils appstream shellcheck
               xvfb xauth fonts-wine
               ansible-core
               # the window's test with a screen reader: Orca on the accessibility bus, xdotool's keys
               orca at-spi2-core python3-pyatspi xdotool)
# The Windows release (./package): the cross compiler and the installer package's tools.
WINDOWS_RELEASE_PACKAGES=(g++-mingw-w64-i686-posix wixl msitools groff-base osslsigncode openssl)
SCREENSHOT_PACKAGES=(xvfb xauth imagemagick)
