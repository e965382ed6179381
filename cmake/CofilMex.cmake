# Building MEX modules against the GNU Octave host found through mkoctfile,
# and running Octave test scripts against the built modules.

find_program(MKOCTFILE mkoctfile REQUIRED)
find_program(OCTAVE_CLI octave-cli REQUIRED)

function(_cofil_mkoctfile var out)
  execute_process(COMMAND ${MKOCTFILE} -p ${var}
                  OUTPUT_VARIABLE value OUTPUT_STRIP_TRAILING_WHITESPACE)
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

_cofil_mkoctfile(OCTINCLUDEDIR COFIL_OCT_INCLUDE)
_cofil_mkoctfile(OCTLIBDIR COFIL_OCT_LIBDIR)

# Every module lands in one folder, so a test script needs a single addpath.
set(COFIL_MEX_DIR ${CMAKE_BINARY_DIR}/mex CACHE INTERNAL "")

add_library(cofil_octave_host INTERFACE)
target_include_directories(cofil_octave_host SYSTEM INTERFACE
                           ${COFIL_OCT_INCLUDE}/.. ${COFIL_OCT_INCLUDE})
target_link_directories(cofil_octave_host INTERFACE ${COFIL_OCT_LIBDIR})
target_link_libraries(cofil_octave_host INTERFACE octinterp octave)
target_compile_definitions(cofil_octave_host INTERFACE COFIL_HOST_OCTAVE)

# cofil_add_mex(<name> SOURCES <files...> [LIBS <targets...>] [DEFINES <macros...>]
#               [OUTPUT_NAME <file name>] [HELP <file.m>])
# HELP copies the module's help text beside it, so `help <name>` works from the
# build's mex folder.
function(cofil_add_mex name)
  cmake_parse_arguments(ARG "" "OUTPUT_NAME;HELP" "SOURCES;LIBS;DEFINES" ${ARGN})
  add_library(${name} MODULE ${ARG_SOURCES})
  if(NOT ARG_OUTPUT_NAME)
    set(ARG_OUTPUT_NAME ${name})
  endif()
  set_target_properties(${name} PROPERTIES
    PREFIX "" SUFFIX ".mex" OUTPUT_NAME ${ARG_OUTPUT_NAME}
    LIBRARY_OUTPUT_DIRECTORY ${COFIL_MEX_DIR})
  target_link_libraries(${name} PRIVATE cofil_octave_host ${ARG_LIBS})
  target_compile_definitions(${name} PRIVATE ${ARG_DEFINES})
  target_link_options(${name} PRIVATE -Wl,-Bsymbolic)
  if(ARG_HELP)
    get_filename_component(help_name ${ARG_HELP} NAME)
    configure_file(${ARG_HELP} ${COFIL_MEX_DIR}/${help_name} COPYONLY)
  endif()
endfunction()

# cofil_add_octave_test(<name> <script.m>): runs the script in octave-cli with
# the built modules and tests/octave on the path; the test fails when the
# script raises an error.
function(cofil_add_octave_test name script)
  get_filename_component(script_dir ${script} DIRECTORY)
  get_filename_component(script_name ${script} NAME_WE)
  add_test(NAME ${name}
           COMMAND ${OCTAVE_CLI} --no-gui --quiet --norc --no-history
                   --eval "addpath('${COFIL_MEX_DIR}'); addpath('${CMAKE_SOURCE_DIR}/tests/octave'); addpath('${CMAKE_SOURCE_DIR}/examples'); addpath('${script_dir}'); ${script_name}();")
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "COFIL_DATA_DIR=${CMAKE_SOURCE_DIR}/data")
endfunction()
