# Install rules and the Debian package.
include(GNUInstallDirs)
# Every file in the package dated from the changelog, for the same bytes
# from every build of one commit.
include(paket/tanggal_rilis.cmake)

# Debian ships manual pages and changelogs gzipped at -9, and -n keeps the
# file name and time stamp out of the header, so every build gives the same
# bytes. gzip compresses in place, hence the copy first, beside the result,
# since the pages of every language share one name.
function(persegi_mampatkan sumber hasil)
    get_filename_component(folder "${hasil}" DIRECTORY)
    get_filename_component(salinan "${hasil}" NAME_WLE)
    set(salinan "${folder}/${salinan}")
    add_custom_command(OUTPUT "${hasil}"
        COMMAND ${CMAKE_COMMAND} -E make_directory "${folder}"
        COMMAND ${CMAKE_COMMAND} -E copy "${sumber}" "${salinan}"
        COMMAND gzip -9nf "${salinan}"
        DEPENDS "${sumber}"
        VERBATIM)
endfunction()

# The pages' footer carries the version from project(). They are laid out
# under man/ as installed, English in man1, Indonesian in id/man1, where man
# looks under an Indonesian locale.
configure_file(man/persegi.1 halaman/persegi.1 @ONLY)
configure_file(man/id/persegi.1 halaman/id/persegi.1 @ONLY)
set(persegi_man "${CMAKE_CURRENT_BINARY_DIR}/man/man1/persegi.1.gz")
set(persegi_man_id "${CMAKE_CURRENT_BINARY_DIR}/man/id/man1/persegi.1.gz")
set(persegi_changelog "${CMAKE_CURRENT_BINARY_DIR}/changelog.gz")
persegi_mampatkan("${CMAKE_CURRENT_BINARY_DIR}/halaman/persegi.1" "${persegi_man}")
persegi_mampatkan("${CMAKE_CURRENT_BINARY_DIR}/halaman/id/persegi.1" "${persegi_man_id}")
persegi_mampatkan("${CMAKE_CURRENT_SOURCE_DIR}/paket/changelog" "${persegi_changelog}")
add_custom_target(persegi_dokumen ALL DEPENDS "${persegi_man}" "${persegi_man_id}" "${persegi_changelog}")

# The changelog's newest entry names the version the package is built as.
file(STRINGS paket/changelog persegi_rilis LIMIT_COUNT 1)
if(NOT persegi_rilis MATCHES "^persegi \\(${PROJECT_VERSION}\\) ")
    message(FATAL_ERROR "paket/changelog: the newest entry is not version ${PROJECT_VERSION}")
endif()

# Folders as Debian expects them, 0755, whatever the umask of the one who
# installs: before anything is installed, note which of the folders it
# needs are missing, each up to the first that exists, and open those at
# the end, once they exist; in every component, so for CPack's too.
set(persegi_tujuan "${CMAKE_INSTALL_BINDIR}" "${CMAKE_INSTALL_MANDIR}/man1" "${CMAKE_INSTALL_MANDIR}/id/man1"
    "${CMAKE_INSTALL_DOCDIR}" "${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides")
install(CODE "
    set(persegi_folder)
    foreach(folder IN ITEMS ${persegi_tujuan})
        if(NOT IS_ABSOLUTE \"\${folder}\")
            set(folder \"\${CMAKE_INSTALL_PREFIX}/\${folder}\")
        endif()
        set(folder \"\$ENV{DESTDIR}\${folder}\")
        while(NOT EXISTS \"\${folder}\")
            list(APPEND persegi_folder \"\${folder}\")
            get_filename_component(folder \"\${folder}\" DIRECTORY)
        endwhile()
    endforeach()" ALL_COMPONENTS)

install(TARGETS persegi RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES "${persegi_man}" DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES "${persegi_man_id}" DESTINATION ${CMAKE_INSTALL_MANDIR}/id/man1)
install(FILES "${persegi_changelog}" paket/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The override speaks to lintian about the package, so it is left out of a
# plain `cmake --install`; CPack installs its component as well.
install(FILES paket/lintian-overrides
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME persegi
    COMPONENT debian EXCLUDE_FROM_ALL)
install(SCRIPT paket/folder_terbuka.cmake ALL_COMPONENTS)
# CPack makes the prefix itself, before it installs: open the whole
# staging tree as well.
file(CONFIGURE OUTPUT "${PROJECT_BINARY_DIR}/persegi_folder_paket.cmake" CONTENT [[
file(GLOB_RECURSE persegi_folder LIST_DIRECTORIES true "${CPACK_TEMPORARY_DIRECTORY}/*")
include("@PROJECT_SOURCE_DIR@/paket/folder_terbuka.cmake")
]] @ONLY)
set(CPACK_PRE_BUILD_SCRIPTS "${PROJECT_BINARY_DIR}/persegi_folder_paket.cmake")
set(CPACK_INSTALL_CMAKE_PROJECTS
    "${PROJECT_BINARY_DIR};${PROJECT_NAME};ALL;/" "${PROJECT_BINARY_DIR};${PROJECT_NAME};debian;/")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "perimeter and area of a square from its side")
# CPack puts the summary above this text.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"persegi asks, in Indonesian, for the side of a square, reads one whole number
from -46340 to 46340 and prints the side, the perimeter and the area. Then it
waits for a key, so a console window opened for it stays readable. Empty,
invalid or out-of-range input is reported on standard error with exit
status 1. There are no options: it reads standard input and writes standard
output, so it also works in a pipe (echo 5 | persegi).")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "persegi developers <persegi@example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# CPack asks dpkg, which names this machine's architecture, not the target's.
if(PERSEGI_ARSITEKTUR)
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${PERSEGI_ARSITEKTUR})
endif()
# A static binary depends on nothing; a dynamic one on what it links.
if(PERSEGI_STATIS)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
else()
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# As dpkg-deb packs by default: a fifth smaller than gzip.
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

include(CPack)
