# ZIP of persegi.exe with a short text on how to run it and the licences.
install(TARGETS persegi RUNTIME DESTINATION .)
install(FILES paket/BACA.txt DESTINATION .)
# The licence of persegi and the notices of what it links statically, in
# Notepad's line ends like BACA.txt.
configure_file(LICENSE lisensi/LISENSI.txt @ONLY NEWLINE_STYLE CRLF)
configure_file(paket/lisensi_winpthreads.txt lisensi/LISENSI_winpthreads.txt @ONLY NEWLINE_STYLE CRLF)
install(FILES "${PROJECT_BINARY_DIR}/lisensi/LISENSI.txt" "${PROJECT_BINARY_DIR}/lisensi/LISENSI_winpthreads.txt"
    DESTINATION .)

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
