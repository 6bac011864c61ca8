# ZIP of persegi.exe with a short text on how to run it and the licences.
install(TARGETS persegi RUNTIME DESTINATION .)
# BACA.txt names the ZIP, for the check of a download. It, the licence of
# persegi and the notices of the run time it links statically (those of
# every object the link map shows, as tests/uji_zip.py checks), in
# Notepad's line ends.
set(persegi_teks_zip BACA.txt LISENSI.txt)
configure_file(paket/BACA.txt zip/BACA.txt @ONLY NEWLINE_STYLE CRLF)
configure_file(LICENSE zip/LISENSI.txt @ONLY NEWLINE_STYLE CRLF)
foreach(asal IN ITEMS gcc mingw-w64 winpthreads)
    configure_file(paket/lisensi_${asal}.txt zip/LISENSI_${asal}.txt @ONLY NEWLINE_STYLE CRLF)
    list(APPEND persegi_teks_zip LISENSI_${asal}.txt)
endforeach()
list(TRANSFORM persegi_teks_zip PREPEND "${PROJECT_BINARY_DIR}/zip/")
install(FILES ${persegi_teks_zip} DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_FILE_NAME ${PROJECT_NAME}-${PROJECT_VERSION}-win32)
# Unpacked, the program sits right where the user put the ZIP's contents.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)

# The same ZIP from every build of one commit: the changelog's time stamp,
# and then a rewrite that drops what CPack takes from the packer's machine.
include(paket/tanggal_rilis.cmake)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
file(CONFIGURE OUTPUT "${PROJECT_BINARY_DIR}/persegi_zip_tetap.cmake" CONTENT [[
foreach(zip IN LISTS CPACK_PACKAGE_FILES)
    execute_process(COMMAND "@Python3_EXECUTABLE@" "@PROJECT_SOURCE_DIR@/paket/zip_tetap.py"
        "${zip}" "$ENV{SOURCE_DATE_EPOCH}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
]] @ONLY)
set(CPACK_POST_BUILD_SCRIPTS "${PROJECT_BINARY_DIR}/persegi_zip_tetap.cmake")
include(CPack)
