# The Debian package of both tools, made by `cpack -G DEB` in a build directory (scripts/package
# does it from a Release build): the stripped programs, the man pages gzip-compressed, the
# copyright and changelog files Debian asks for, and the shared libraries' packages as
# dependencies, found by dpkg-shlibdeps.
set(VOC_PACKAGE_MAINTAINER "The DAWDLE and REPRISE authors <voctools@example.org>"
    CACHE STRING "Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${VOC_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "slow down or echo 8-bit Creative Voice recordings")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"Two full-screen terminal tools for 8-bit mono .VOC recordings: dawdle slows a
recording down without changing its sample rate, by playing every short
segment of the sound twice with a cross-fade, and reprise adds one echo after
a delay of 60 to 400 ms with a chosen mixture.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# ALSA's library is loaded when a sound is first played, so no program names it among the
# libraries it needs and the dependencies found above leave it out.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libasound2 (>= 1.2.8)")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# Read by debian-staging.cmake, which runs on the staged files before they are packed.
set(CPACK_VOC_CHANGELOG_TEMPLATE ${CMAKE_CURRENT_LIST_DIR}/changelog.in)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/debian-staging.cmake)

include(CPack)
