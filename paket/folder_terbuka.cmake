# mkdir takes the umask off every mode CMake asks for, so under umask 077
# each folder an install makes is its owner's alone, and other users could
# not read the manual or the copyright. This gives 0755 to the folders in
# persegi_folder that exist; the rest of an install's modes are fixed ones
# already.
foreach(folder IN LISTS persegi_folder)
    if(IS_DIRECTORY "${folder}")
        file(CHMOD "${folder}" DIRECTORY_PERMISSIONS
            OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    endif()
endforeach()
