# tabla_library(name [DEPS libs...] [PRIVATE_DEPS libs...]): a static library of every *.cc in the
# calling folder and its subfolders, with include paths rooted at src/. DEPS are the libraries below
# it that its headers use; tools/check_layers.py checks that the includes keep to them.
function(tabla_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cc)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()
