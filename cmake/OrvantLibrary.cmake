# The layers of the tree are kept by the build. Headers are included by their path from the
# project root ("marketdata/MarketFile.h"), but a library sees only its own folder's headers and
# those of the libraries it links: each library publishes an include root of its own, holding
# links to the headers of its folder alone, and the root reaches its users through the link.
# An include of a layer that a library does not link therefore fails to compile.

# orvant_publish_headers(NAME DIR): makes the headers directly in DIR visible to NAME and to
# whatever links NAME, at the path DIR has in the project.
function(orvant_publish_headers name dir)
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${dir})
  set(root ${PROJECT_BINARY_DIR}/include/${name})
  file(REMOVE_RECURSE ${root})
  file(MAKE_DIRECTORY ${root}/${folder})
  file(GLOB headers CONFIGURE_DEPENDS ${dir}/*.h)
  foreach(header ${headers})
    get_filename_component(file ${header} NAME)
    file(CREATE_LINK ${header} ${root}/${folder}/${file} SYMBOLIC)
  endforeach()
  target_include_directories(${name} PUBLIC ${root})
endfunction()

# orvant_library(NAME DIR [DEPS ...]): a static library of every .cpp directly in DIR.
# New files of a subsystem join its library without editing any build file.
function(orvant_library name dir)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  add_library(${name} STATIC ${sources})
  orvant_publish_headers(${name} ${dir})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()
