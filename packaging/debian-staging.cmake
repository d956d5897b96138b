# Runs in CPack on the staged files of the Debian package, before they are packed: compresses
# the man pages and adds the copyright file (the LICENSE in Debian's machine-readable form)
# and the changelog, as Debian's policy wants them. A plain `cmake --install` keeps the man
# pages as they are and installs no such files.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()

set(prefix "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
set(doc_dir "${prefix}/share/doc/${CPACK_PACKAGE_NAME}")
set(read_only_file OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

find_program(GZIP gzip REQUIRED)
# Debian's way: best compression, no name or time stamp in the header.
function(gzip_in_place path)
  execute_process(COMMAND ${GZIP} -9nf "${path}" COMMAND_ERROR_IS_FATAL ANY)
  file(CHMOD "${path}.gz" PERMISSIONS ${read_only_file})
endfunction()

file(GLOB man_pages "${prefix}/share/man/man1/*.1")
foreach(page IN LISTS man_pages)
  gzip_in_place("${page}")
endforeach()

# copyright: one paragraph for all files, the licence text indented, empty lines as " .".
file(READ "${CPACK_RESOURCE_FILE_LICENSE}" license)
string(REGEX MATCH "Copyright \\(c\\) ([^\n]+)" copyright_line "${license}")
set(holder "${CMAKE_MATCH_1}")
string(FIND "${license}" "Permission" grant_start)
string(SUBSTRING "${license}" ${grant_start} -1 grant)
string(STRIP "${grant}" grant)
string(REPLACE "\n\n" "\n.\n" grant "${grant}")
string(REPLACE "\n" "\n " grant "${grant}")
file(MAKE_DIRECTORY "${doc_dir}")
file(CHMOD "${doc_dir}" PERMISSIONS ${read_only_file} OWNER_EXECUTE GROUP_EXECUTE WORLD_EXECUTE)
file(WRITE "${doc_dir}/copyright"
  "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
  "Upstream-Name: ${CPACK_PACKAGE_NAME}\n"
  "\n"
  "Files: *\n"
  "Copyright: ${holder}\n"
  "License: Expat\n"
  " ${grant}\n")
file(CHMOD "${doc_dir}/copyright" PERMISSIONS ${read_only_file})

# changelog: a version without a Debian revision makes a native package, whose changelog is
# changelog.gz.
configure_file("${CPACK_VOC_CHANGELOG_TEMPLATE}" "${doc_dir}/changelog" @ONLY)
gzip_in_place("${doc_dir}/changelog")
