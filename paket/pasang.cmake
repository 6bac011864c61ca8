# Install rules: the program, its manual pages, its licence and its
# changelog. The pages' date is the release's, persegi_tanggal_rilis.
include(GNUInstallDirs)

# Debian ships manual pages gzipped at -9, and -n keeps the file name and
# time stamp out of the header, so every build gives the same bytes. gzip
# compresses in place, hence the copy first, beside the result, since the
# pages of every language share one name.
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
persegi_mampatkan("${CMAKE_CURRENT_BINARY_DIR}/halaman/persegi.1" "${persegi_man}")
persegi_mampatkan("${CMAKE_CURRENT_BINARY_DIR}/halaman/id/persegi.1" "${persegi_man_id}")
add_custom_target(persegi_dokumen ALL DEPENDS "${persegi_man}" "${persegi_man_id}")

# Folders 0755, whatever the umask of the one who installs: before anything
# is installed, note which of the folders it needs are missing, each up to
# the first that exists, and open those at the end, once they exist. Each
# path as file(INSTALL) makes it: a relative prefix from the folder the
# install runs in, then DESTDIR in front, itself relative to that folder
# too; so the climb ends at the root, which exists.
set(persegi_tujuan "${CMAKE_INSTALL_BINDIR}" "${CMAKE_INSTALL_MANDIR}/man1" "${CMAKE_INSTALL_MANDIR}/id/man1"
    "${CMAKE_INSTALL_DOCDIR}")
install(CODE "
    set(persegi_folder)
    set(prefiks \"\${CMAKE_INSTALL_PREFIX}\")
    cmake_path(ABSOLUTE_PATH prefiks NORMALIZE)
    foreach(folder IN ITEMS ${persegi_tujuan})
        cmake_path(ABSOLUTE_PATH folder BASE_DIRECTORY \"\${prefiks}\" NORMALIZE)
        set(folder \"\$ENV{DESTDIR}\${folder}\")
        cmake_path(ABSOLUTE_PATH folder NORMALIZE)
        while(NOT EXISTS \"\${folder}\")
            list(APPEND persegi_folder \"\${folder}\")
            cmake_path(GET folder PARENT_PATH folder)
        endwhile()
    endforeach()")

install(TARGETS persegi RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES "${persegi_man}" DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES "${persegi_man_id}" DESTINATION ${CMAKE_INSTALL_MANDIR}/id/man1)
if(PERSEGI_DOKUMEN)
    install(FILES LICENSE CHANGELOG.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()
install(SCRIPT paket/folder_terbuka.cmake)
