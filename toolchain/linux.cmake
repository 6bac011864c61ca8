# Linux for another Debian architecture, with Debian's cross compilers:
# PERSEGI_ARSITEKTUR is i386, arm64 or armhf, the package's Architecture.
# An x86-64 kernel runs i386 programs itself; the ARM ones run under
# qemu-user, as there is no binfmt here to start them.
set(CMAKE_TRY_COMPILE_PLATFORM_VARIABLES PERSEGI_ARSITEKTUR)
if(PERSEGI_ARSITEKTUR STREQUAL "i386")
    set(persegi_gnu i686-linux-gnu)
    set(CMAKE_SYSTEM_PROCESSOR i686)
elseif(PERSEGI_ARSITEKTUR STREQUAL "arm64")
    set(persegi_gnu aarch64-linux-gnu)
    set(CMAKE_SYSTEM_PROCESSOR aarch64)
    set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64-static)
elseif(PERSEGI_ARSITEKTUR STREQUAL "armhf")
    set(persegi_gnu arm-linux-gnueabihf)
    set(CMAKE_SYSTEM_PROCESSOR armv7l)
    set(CMAKE_CROSSCOMPILING_EMULATOR qemu-arm-static)
else()
    message(FATAL_ERROR "toolchain/linux.cmake: PERSEGI_ARSITEKTUR is '${PERSEGI_ARSITEKTUR}', not i386, arm64 or armhf")
endif()
set(CMAKE_SYSTEM_NAME Linux)

set(CMAKE_C_COMPILER ${persegi_gnu}-gcc)
set(CMAKE_CXX_COMPILER ${persegi_gnu}-g++)

set(CMAKE_FIND_ROOT_PATH /usr/${persegi_gnu})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The test programs too, as the program is: then qemu needs no -L and this
# machine none of the target's shared libraries.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
