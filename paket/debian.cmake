# Install rules and the Debian package.
include(GNUInstallDirs)

# Debian ships manual pages and changelogs gzipped at -9, and -n keeps the
# file name and time stamp out of the header, so every build gives the same
# bytes. gzip compresses in place, hence the copy first.
function(persegi_mampatkan sumber hasil)
    get_filename_component(salinan "${hasil}" NAME_WLE)
    set(salinan "${CMAKE_CURRENT_BINARY_DIR}/${salinan}")
    add_custom_command(OUTPUT "${hasil}"
        COMMAND ${CMAKE_COMMAND} -E copy "${sumber}" "${salinan}"
        COMMAND gzip -9nf "${salinan}"
        DEPENDS "${sumber}"
        VERBATIM)
endfunction()

set(persegi_man "${CMAKE_CURRENT_BINARY_DIR}/persegi.1.gz")
set(persegi_changelog "${CMAKE_CURRENT_BINARY_DIR}/changelog.gz")
persegi_mampatkan("${CMAKE_CURRENT_SOURCE_DIR}/man/persegi.1" "${persegi_man}")
persegi_mampatkan("${CMAKE_CURRENT_SOURCE_DIR}/paket/changelog" "${persegi_changelog}")
add_custom_target(persegi_dokumen ALL DEPENDS "${persegi_man}" "${persegi_changelog}")

# The changelog's newest entry names the version the package is built as.
file(STRINGS paket/changelog persegi_rilis LIMIT_COUNT 1)
if(NOT persegi_rilis MATCHES "^persegi \\(${PROJECT_VERSION}\\) ")
    message(FATAL_ERROR "paket/changelog: the newest entry is not version ${PROJECT_VERSION}")
endif()

# Directories as Debian expects them, whatever the umask of the build.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

install(TARGETS persegi RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES "${persegi_man}" DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES "${persegi_changelog}" paket/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES paket/lintian-overrides
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME persegi)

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
# A static binary depends on nothing; a dynamic one on what it links.
if(PERSEGI_STATIS)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
else()
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
