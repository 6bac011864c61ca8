# The release date: that of the newest entry in debian/changelog, or
# SOURCE_DATE_EPOCH when whoever builds sets it (dpkg-buildpackage sets it
# from the same entry). It dates the manual pages and every file in the
# Windows ZIP, so that two builds of one commit give the same bytes.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(persegi_waktu_rilis "@$ENV{SOURCE_DATE_EPOCH}")
else()
    # " -- name <mail>  Thu, 31 Dec 2026 05:00:00 +0000"
    file(STRINGS "${PROJECT_SOURCE_DIR}/debian/changelog" persegi_waktu_rilis REGEX "^ -- .*>  " LIMIT_COUNT 1)
    string(REGEX REPLACE "^ -- .*>  " "" persegi_waktu_rilis "${persegi_waktu_rilis}")
endif()
# GNU date reads the changelog's RFC 2822 time and an @seconds alike.
find_program(PERSEGI_DATE date REQUIRED DOC "GNU date, for the release time stamp")
execute_process(COMMAND "${PERSEGI_DATE}" -u -d "${persegi_waktu_rilis}" "+%s;%F"
    OUTPUT_VARIABLE persegi_keluaran_date OUTPUT_STRIP_TRAILING_WHITESPACE
    ERROR_VARIABLE persegi_galat_date ERROR_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT persegi_keluaran_date MATCHES "^-?[0-9]+;[0-9]+-[0-9][0-9]-[0-9][0-9]$")
    message(FATAL_ERROR "${PERSEGI_DATE} -u -d '${persegi_waktu_rilis}' (from debian/changelog's newest ' -- ' "
        "line, or SOURCE_DATE_EPOCH) gave status ${status}, output '${persegi_keluaran_date}': ${persegi_galat_date}")
endif()
set(persegi_waktu_rilis "${persegi_keluaran_date}")
# In seconds for the ZIP, as a date for the manual pages.
list(GET persegi_waktu_rilis 0 persegi_detik_rilis)
list(GET persegi_waktu_rilis 1 persegi_tanggal_rilis)

# CPack's ZIP takes every file's time from SOURCE_DATE_EPOCH; cpack reads
# this file before it packs.
file(CONFIGURE OUTPUT "${PROJECT_BINARY_DIR}/persegi_cpack.cmake" CONTENT [[
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    set(ENV{SOURCE_DATE_EPOCH} @persegi_detik_rilis@)
endif()
]] @ONLY)
set(CPACK_PROJECT_CONFIG_FILE "${PROJECT_BINARY_DIR}/persegi_cpack.cmake")
