# Checks the built SkinH_EL.dll with objdump: exactly the two undecorated exports, and imports only
# from Windows' own DLLs (statically linked: no MinGW runtime beside it).
#   cmake -DOBJDUMP=... -DDLL=... -P check_exports.cmake
execute_process(COMMAND ${OBJDUMP} -p ${DLL} OUTPUT_VARIABLE dump RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "objdump failed on ${DLL}")
endif()

string(REGEX MATCH "\\[Ordinal/Name Pointer\\] Table[^\n]*\n(([ \t]+\\[[^\n]*\n)+)" table "${dump}")
string(REGEX MATCHALL "\\] [^\n]+" names "${CMAKE_MATCH_1}")
list(TRANSFORM names REPLACE "\\] " "")
if(NOT names STREQUAL "SkinH_AttachRes;SkinH_SetAero")
  message(FATAL_ERROR "exports are '${names}', expected SkinH_AttachRes;SkinH_SetAero")
endif()
if(NOT dump MATCHES "Name[ \t]+[0-9a-f]+ SkinH_EL.dll")
  message(FATAL_ERROR "the export directory does not name the library SkinH_EL.dll")
endif()

string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${dump}")
list(TRANSFORM imports REPLACE "DLL Name: " "")
foreach(import IN LISTS imports)
  string(TOLOWER "${import}" lower)
  if(NOT lower MATCHES "^(kernel32|user32|gdi32|comctl32|msvcrt)\\.dll$")
    message(FATAL_ERROR "imports ${import}, which is not part of Windows")
  endif()
endforeach()
message(STATUS "exports: ${names}; imports: ${imports}")
