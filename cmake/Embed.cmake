# Build-time embedding of the program's data: name lists (UTF-8 text turned into GBK constants)
# and binary blocks (pictures, skins, the skin library).

# ltn_embed_name_list(<out-sources-var> <stem> <symbol> <count> <input.txt> [HEADER h])
function(ltn_embed_name_list out_var stem symbol count input)
  cmake_parse_arguments(arg "" "HEADER" "" ${ARGN})
  set(output ${CMAKE_CURRENT_BINARY_DIR}/generated/${stem}.cpp)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/gbk_list.py
            ${input} ${output} embedded ${symbol} ${count} ${arg_HEADER}
    DEPENDS ${input} ${PROJECT_SOURCE_DIR}/tools/gbk_list.py
    COMMENT "Converting ${stem} to GBK"
    VERBATIM)
  set(${out_var} ${${out_var}} ${output} PARENT_SCOPE)
endfunction()

# ltn_embed_binary(<out-sources-var> <stem> <symbol> <input> [HEADER h] [DEPENDS targets...])
function(ltn_embed_binary out_var stem symbol input)
  cmake_parse_arguments(arg "" "HEADER" "DEPENDS" ${ARGN})
  set(output ${CMAKE_CURRENT_BINARY_DIR}/generated/${stem}.cpp)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/embed_binary.py
            ${input} ${output} embedded ${symbol} ${arg_HEADER}
    DEPENDS ${input} ${arg_DEPENDS} ${PROJECT_SOURCE_DIR}/tools/embed_binary.py
    COMMENT "Embedding ${stem}"
    VERBATIM)
  set(${out_var} ${${out_var}} ${output} PARENT_SCOPE)
endfunction()
