# Cross build for Linux on CMAKE_SYSTEM_PROCESSOR, which the including
# toolchain file sets, with Debian's g++-PROCESSOR-linux-gnu; linked
# statically so that qemu-user (Debian: qemu-user) runs the tool and the
# unit tests without the target's libraries. The presets put the emulator
# in front of those two only, never in front of the Python that drives a
# test.
set(CMAKE_SYSTEM_NAME Linux)
set(triplet ${CMAKE_SYSTEM_PROCESSOR}-linux-gnu)
set(CMAKE_C_COMPILER ${triplet}-gcc)
set(CMAKE_CXX_COMPILER ${triplet}-g++)
set(CMAKE_FIND_ROOT_PATH /usr/${triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
