# One time stamp for everything in the packages: the date of the newest
# changelog entry, so that two builds of one commit give the same bytes
# wherever and whenever they run. A SOURCE_DATE_EPOCH set by whoever builds
# wins, at configure time and again when cpack runs.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(persegi_waktu_rilis "@$ENV{SOURCE_DATE_EPOCH}")
else()
    # " -- name <mail>  Thu, 31 Dec 2026 05:00:00 +0000"
    file(STRINGS "${PROJECT_SOURCE_DIR}/paket/changelog" persegi_waktu_rilis REGEX "^ -- .*>  " LIMIT_COUNT 1)
    string(REGEX REPLACE "^ -- .*>  " "" persegi_waktu_rilis "${persegi_waktu_rilis}")
endif()
execute_process(COMMAND date -u -d "${persegi_waktu_rilis}" "+%s;%F"
    OUTPUT_VARIABLE persegi_waktu_rilis OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "not a time: paket/changelog's newest ' -- ' line, or SOURCE_DATE_EPOCH")
endif()
# In seconds for the packages, as a date for the manual pages.
list(GET persegi_waktu_rilis 0 persegi_detik_rilis)
list(GET persegi_waktu_rilis 1 persegi_tanggal_rilis)

# CPack's DEB and ZIP take every file's time from SOURCE_DATE_EPOCH; cpack
# reads this file before it packs.
file(CONFIGURE OUTPUT "${PROJECT_BINARY_DIR}/persegi_cpack.cmake" CONTENT [[
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    set(ENV{SOURCE_DATE_EPOCH} @persegi_detik_rilis@)
endif()
]] @ONLY)
set(CPACK_PROJECT_CONFIG_FILE "${PROJECT_BINARY_DIR}/persegi_cpack.cmake")
