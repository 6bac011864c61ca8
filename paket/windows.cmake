# ZIP of persegi.exe with a short text on how to run it.
install(TARGETS persegi RUNTIME DESTINATION .)
install(FILES paket/BACA.txt DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_FILE_NAME ${PROJECT_NAME}-${PROJECT_VERSION}-win32)
# Unpacked, the program sits right where the user put the ZIP's contents.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
include(CPack)
