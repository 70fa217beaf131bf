# MinGW-w64 with the posix thread model (std::thread and std::mutex need it), statically linked so
# that the program is one file with no runtime DLLs beside it.
set(CMAKE_C_COMPILER ${LTN_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${LTN_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${LTN_MINGW}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${LTN_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# Packages too: the host's GoogleTest or other libraries must not leak into a Windows build.
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
# Unicode Windows API throughout; texts are converted from GBK explicitly at the window boundary.
add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601)
