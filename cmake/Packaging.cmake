# Installation and the Debian package.
#
#   cmake --install build --prefix P
#       the programs into P/bin, the templates (css/) and the manual into
#       P/share/quorrel-suite, where common::platform::dataFolder finds them from
#       the programs' folder; the desktop entries, icons, AppStream metadata and
#       man pages into their places below P/share (packaging/)
#   cd build && cpack -G DEB
#       the package quorrel-suite_<version>_<arch>.deb (scripts/package-check.sh
#       builds, installs and tries it)
#
# The installed folder names are fixed: dataFolder looks for ../share/quorrel-suite
# beside the programs' folder.
install(TARGETS quorrel quorrel-slideshow glyphon glyphon-encode varnel RUNTIME DESTINATION bin)
install(DIRECTORY "${PROJECT_SOURCE_DIR}/templates/css" "${PROJECT_SOURCE_DIR}/templates/manual"
        DESTINATION share/quorrel-suite)
add_subdirectory(packaging)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorrel-suite)
set(CPACK_PACKAGE_VENDOR "Quorrel suite")
set(CPACK_PACKAGE_CONTACT "Quorrel suite developers <quorrel-suite@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "photo slideshow editor for web sites, with its colour and text tools")
set(CPACK_PACKAGE_INSTALL_DIRECTORY quorrel-suite)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "${CPACK_PACKAGE_DESCRIPTION_SUMMARY}
Quorrel edits the photo slideshows of a personal web site, previews them
through a local PHP web server and uploads them by FTP; quorrel-slideshow
checks and rebuilds slideshows from scripts. Varnel builds colour schemes
for web design. Glyphon turns a few lines of text into a JPEG picture with
its own encoder (glyphon-encode on the command line).")
# The libraries the programs link are found by dpkg-shlibdeps (dpkg-dev). Qt
# Multimedia stops at its start without GStreamer's base and good plugins (the
# audio preview), so they are needed; the preview's PHP server, the desktop's
# opener of web pages and mail, the fonts standing in for the Windows ones and
# Wayland support are wanted but not needed.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "gstreamer1.0-plugins-base, gstreamer1.0-plugins-good")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "php-cli, xdg-utils, fonts-dejavu-core, fonts-liberation, qt6-wayland")
# the colour picker's pipette under Wayland goes through the desktop's portal
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "xdg-desktop-portal")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
