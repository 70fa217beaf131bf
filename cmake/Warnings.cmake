# One warning set for every target of ours; third-party code (GoogleTest) is left alone.
function(ltn_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Wcast-align
    -Woverloaded-virtual -Wnull-dereference -Wformat=2 -Wimplicit-fallthrough
    -Wmisleading-indentation -Wduplicated-cond -Wlogical-op -Wdate-time)
  if(LTN_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
