# Host-free cores, built twice: as a static library the modules link, and as
# sources the sanitized test builds compile with their own flags (the modules
# keep the plain library, since the host carries no sanitizer runtime).

# cofil_add_core(<name> SOURCES <files...> [INCLUDES <dirs...>] [LIBS <targets...>]
#                [SOURCE_LIBS <targets...>])
# Makes the static library <name>, linking LIBS, and the interface target
# <name>_core_sources with the same sources and header folders, linking
# SOURCE_LIBS (the _core_sources of the cores it rests on).
function(cofil_add_core name)
  cmake_parse_arguments(ARG "" "" "SOURCES;INCLUDES;LIBS;SOURCE_LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${ARG_INCLUDES})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})

  add_library(${name}_core_sources INTERFACE)
  target_sources(${name}_core_sources INTERFACE ${ARG_SOURCES})
  target_include_directories(${name}_core_sources INTERFACE ${ARG_INCLUDES})
  target_link_libraries(${name}_core_sources INTERFACE ${ARG_SOURCE_LIBS})
endfunction()
