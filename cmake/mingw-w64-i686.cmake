# Cross-compiles for 32-bit Windows (i686) with Debian's MinGW-w64 (the -posix thread model,
# which has std::mutex) and runs what it builds under Wine. A 32-bit program runs on 32-bit
# Windows and, through WOW64, on 64-bit Windows alike.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_COMPILER i686-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER i686-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER i686-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/i686-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR wine)

# The MinGW runtime (libgcc, libstdc++, winpthread) is linked in, so that the programs need no
# DLL of the cross toolchain at run time.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
