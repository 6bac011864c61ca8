# One time stamp for everything in the packages: the date of the newest
# changelog entry, so that two builds of one commit give the same bytes
# wherever and whenever they run. A SOURCE_DATE_EPOCH set by whoever builds
# wins, at configure time and again when cpack runs.

# persegi_detik_changelog(HASIL): seconds since 1970 of the newest entry's
# " -- name <mail>  Thu, 31 Dec 2026 05:00:00 +0000" line.
function(persegi_detik_changelog hasil)
    file(STRINGS "${PROJECT_SOURCE_DIR}/paket/changelog" baris REGEX "^ -- " LIMIT_COUNT 1)
    set(dua "([0-9][0-9])")
    if(NOT baris MATCHES
            "^ -- .*>  [A-Z][a-z][a-z], ([0-9]?[0-9]) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ${dua}:${dua}:${dua} ([-+])${dua}${dua}$")
        message(FATAL_ERROR "paket/changelog: the newest entry's ' -- ' line has no date "
            "like 'Thu, 31 Dec 2026 05:00:00 +0000'")
    endif()
    set(hari ${CMAKE_MATCH_1})
    set(tahun ${CMAKE_MATCH_3})
    set(tanda ${CMAKE_MATCH_7})
    set(nama_bulan Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
    list(FIND nama_bulan "${CMAKE_MATCH_2}" bulan)
    if(bulan LESS 0)
        message(FATAL_ERROR "paket/changelog: '${CMAKE_MATCH_2}' is not a month")
    endif()
    # A leading 1 keeps "08" from being read as octal.
    foreach(nama jam:4 menit:5 detik:6 zona_jam:8 zona_menit:9)
        string(REPLACE ":" ";" pasangan ${nama})
        list(GET pasangan 0 nama)
        list(GET pasangan 1 nomor)
        math(EXPR ${nama} "1${CMAKE_MATCH_${nomor}} - 100")
    endforeach()

    # Days from 1 March of year 0 in a proleptic Gregorian calendar, so the
    # leap day comes last in its year.
    if(bulan LESS 2)
        math(EXPR tahun "${tahun} - 1")
        math(EXPR bulan "${bulan} + 10")
    else()
        math(EXPR bulan "${bulan} - 2")
    endif()
    math(EXPR era "${tahun} / 400")
    math(EXPR dalam_era "${tahun} - ${era} * 400")
    math(EXPR hari_tahun "(153 * ${bulan} + 2) / 5 + ${hari} - 1")
    math(EXPR hari_era "${dalam_era} * 365 + ${dalam_era} / 4 - ${dalam_era} / 100 + ${hari_tahun}")
    math(EXPR hari_1970 "${era} * 146097 + ${hari_era} - 719468")
    math(EXPR nilai "${hari_1970} * 86400 + ${jam} * 3600 + ${menit} * 60 + ${detik}
        - (${tanda}1) * (${zona_jam} * 3600 + ${zona_menit} * 60)")
    set(${hasil} ${nilai} PARENT_SCOPE)
endfunction()

if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(persegi_detik_rilis "$ENV{SOURCE_DATE_EPOCH}")
else()
    persegi_detik_changelog(persegi_detik_rilis)
endif()
if(NOT persegi_detik_rilis MATCHES "^[0-9]+$")
    message(FATAL_ERROR "SOURCE_DATE_EPOCH '${persegi_detik_rilis}' is not a whole number of seconds")
endif()
# The same day as a date, for texts that show one (string(TIMESTAMP)
# formats SOURCE_DATE_EPOCH when it is set).
set(persegi_sde_lama "$ENV{SOURCE_DATE_EPOCH}")
set(ENV{SOURCE_DATE_EPOCH} ${persegi_detik_rilis})
string(TIMESTAMP persegi_tanggal_rilis "%Y-%m-%d" UTC)
set(ENV{SOURCE_DATE_EPOCH} "${persegi_sde_lama}")
if(persegi_sde_lama STREQUAL "")
    unset(ENV{SOURCE_DATE_EPOCH})
endif()

# CPack's DEB and ZIP take every file's time from SOURCE_DATE_EPOCH; cpack
# reads this file before it packs.
file(CONFIGURE OUTPUT "${PROJECT_BINARY_DIR}/persegi_cpack.cmake" CONTENT [[
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    set(ENV{SOURCE_DATE_EPOCH} @persegi_detik_rilis@)
endif()
]] @ONLY)
set(CPACK_PROJECT_CONFIG_FILE "${PROJECT_BINARY_DIR}/persegi_cpack.cmake")
