# The two build kinds beside the everyday one, chosen by cache options of their presets.
#
# LTN_RELEASE: the program as players get it. Small (-Os, unused sections dropped), stripped, no
# debug information, and the same bytes from the same sources wherever it is built: no build
# paths in the files and no link time stamp in the PE headers.
#
# LTN_SANITIZE: AddressSanitizer and UndefinedBehaviorSanitizer over everything that builds
# natively (the portable core and its tests); any finding ends the test that made it.
option(LTN_RELEASE "Build the program as it ships (size-optimised, stripped, reproducible)" OFF)
option(LTN_RELEASE_TESTS "With LTN_RELEASE: build and register the release build's tests" ON)
option(LTN_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer (native only)" OFF)

if(LTN_RELEASE)
  # Objects carry both their link-time optimisation form and plain code: the shipped files link
  # with -flto (ltn_link_optimised), the tests link the plain code (GCC 12 for MinGW fails on
  # GoogleTest with -flto).
  add_compile_options(-flto=auto -ffat-lto-objects -Os -ffunction-sections -fdata-sections
                      -ffile-prefix-map=${PROJECT_SOURCE_DIR}=src
                      -ffile-prefix-map=${PROJECT_BINARY_DIR}=build)
  add_link_options($<$<NOT:$<BOOL:$<TARGET_PROPERTY:LTN_LINK_OPTIMISED>>>:-fno-lto>
                   -s -Wl,--gc-sections)
  if(WIN32)
    add_link_options(-Wl,--no-insert-timestamp)
  endif()
  # The package's name ends with the architecture: LiutingNamer-<version>-win32.zip.
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(LTN_PACKAGE_ARCH win64)
  else()
    set(LTN_PACKAGE_ARCH win32)
  endif()
endif()

# The shipped files, optimised across the whole program at link time in the release build.
function(ltn_link_optimised)
  if(LTN_RELEASE)
    foreach(target IN LISTS ARGN)
      set_target_properties(${target} PROPERTIES LTN_LINK_OPTIMISED ON)
      target_link_options(${target} PRIVATE -flto=auto)
    endforeach()
  endif()
endfunction()

if(LTN_SANITIZE)
  if(WIN32)
    message(FATAL_ERROR "LTN_SANITIZE is for native builds")
  endif()
  set(sanitizers -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_compile_options(${sanitizers})
  add_link_options(${sanitizers})
endif()
