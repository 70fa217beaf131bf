# GoogleTest, built for whichever target this build is for: an installed GoogleTest when the
# target has one (a native build on most systems), otherwise built here from its sources (the
# cross builds: no distribution ships GoogleTest for MinGW). Test programs run natively, or under
# Wine through CMAKE_CROSSCOMPILING_EMULATOR.
enable_testing()
include(GoogleTest)

if(NOT TARGET GTest::gtest)
  # Sanitized builds compile GoogleTest with the same instrumentation rather than link a
  # prebuilt copy.
  if(NOT LTN_SANITIZE)
    find_package(GTest 1.10 CONFIG QUIET)
  endif()
  if(GTest_FOUND)
    message(STATUS "GoogleTest: installed (${GTest_DIR})")
  else()
    # LTN_GTEST_SOURCE_DIR names other sources.
    find_path(LTN_GTEST_SOURCE_DIR CMakeLists.txt
      DOC "GoogleTest's sources, used when no installed GoogleTest is found"
      PATHS /usr/src/googletest /usr/src/gtest /usr/local/src/googletest
      NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
    if(NOT LTN_GTEST_SOURCE_DIR)
      message(FATAL_ERROR "GoogleTest not found: install it (Debian: googletest, libgtest-dev) "
                          "or point LTN_GTEST_SOURCE_DIR at its sources")
    endif()
    message(STATUS "GoogleTest: from sources at ${LTN_GTEST_SOURCE_DIR}")
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
    set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
    add_subdirectory(${LTN_GTEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
  endif()
endif()

# Which tier this build is: native, win64 or win32 for the everyday builds; release for the
# program as it ships, whose own tests (tests/release) are the only ones it builds.
if(LTN_RELEASE)
  set(LTN_TIER release)
elseif(NOT WIN32)
  set(LTN_TIER native)
elseif(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(LTN_TIER win64)
else()
  set(LTN_TIER win32)
endif()

# What a test program returns when it skipped a test and failed none (tests/support/test_main.cpp).
set(ltn_skipped_exit_code 77)

# ltn_add_test(TARGET SOURCES... [LIBS ...] [TIERS native win64 win32 release] [LABELS ...])
# Natively every test case is its own CTest test; under Wine a process costs a second (win64)
# to most of a minute (win32, emulated), so there a test program runs once as a whole.
function(ltn_add_test target)
  cmake_parse_arguments(arg "" "" "SOURCES;LIBS;TIERS;LABELS" ${ARGN})
  if(NOT arg_TIERS)
    set(arg_TIERS native win64)
  endif()
  if(NOT LTN_TIER IN_LIST arg_TIERS)
    return()
  endif()
  add_executable(${target} ${arg_SOURCES} ${PROJECT_SOURCE_DIR}/tests/support/test_main.cpp)
  ltn_warnings(${target})
  target_link_libraries(${target} PRIVATE ${arg_LIBS} GTest::gtest)
  target_compile_definitions(${target} PRIVATE LTN_SKIPPED_EXIT_CODE=${ltn_skipped_exit_code})
  if(LTN_TIER STREQUAL native)
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 TEST_LIST ${target}_TESTS)
    # The labels are set once the discovered tests are known: handed through discovery, a list of
    # labels would keep only its first.
    set(labels_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_labels.cmake)
    file(WRITE ${labels_file} "if(${target}_TESTS)\n"
         "  set_tests_properties(\${${target}_TESTS} PROPERTIES LABELS \"${arg_LABELS}\"\n"
         "                       SKIP_RETURN_CODE ${ltn_skipped_exit_code})\n"
         "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${labels_file})
  else()
    add_test(NAME ${target} COMMAND ${target} --gtest_color=no)
    # A time limit against hangs only: a test program that starts a few 32-bit processes under an
    # emulated Wine on a busy machine takes many minutes.
    if(CMAKE_SIZEOF_VOID_P EQUAL 4)
      set(timeout 1200)
    else()
      set(timeout 300)
    endif()
    set_tests_properties(${target} PROPERTIES LABELS "${arg_LABELS}" TIMEOUT ${timeout}
                         SKIP_RETURN_CODE ${ltn_skipped_exit_code})
  endif()
endfunction()
