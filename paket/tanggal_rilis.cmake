# The release date, persegi_tanggal_rilis, from the newest entry in
# CHANGELOG.md, dates the manual pages and, unless whoever packs sets
# SOURCE_DATE_EPOCH, every file in the Windows ZIP, so that two builds of
# one commit give the same bytes. Here it is also counted in seconds, at
# midnight UTC, for the ZIP.
find_program(PERSEGI_DATE date REQUIRED DOC "GNU date, for the release time stamp")
execute_process(COMMAND "${PERSEGI_DATE}" -u -d "${persegi_tanggal_rilis}" "+%s"
    OUTPUT_VARIABLE persegi_detik_rilis OUTPUT_STRIP_TRAILING_WHITESPACE
    ERROR_VARIABLE persegi_galat_date ERROR_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT persegi_detik_rilis MATCHES "^-?[0-9]+$")
    message(FATAL_ERROR "${PERSEGI_DATE} -u -d '${persegi_tanggal_rilis}' (the date of CHANGELOG.md's newest "
        "entry) gave status ${status}, output '${persegi_detik_rilis}': ${persegi_galat_date}")
endif()

# CPack's ZIP takes every file's time from SOURCE_DATE_EPOCH; cpack reads
# this file before it packs.
file(CONFIGURE OUTPUT "${PROJECT_BINARY_DIR}/persegi_cpack.cmake" CONTENT [[
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    set(ENV{SOURCE_DATE_EPOCH} @persegi_detik_rilis@)
endif()
]] @ONLY)
set(CPACK_PROJECT_CONFIG_FILE "${PROJECT_BINARY_DIR}/persegi_cpack.cmake")
