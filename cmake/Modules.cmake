# The system's own modules: one static library per folder of src/, named qv_<folder in lower
# case>, built from every source of the folder (a file dropped in is picked up at the next build).
#
#   qv_module(<Folder> IN <umbrella> [PUBLIC <dependency>...] [PRIVATE <dependency>...])
#
# A dependency is another module's folder or any other target; PUBLIC is for what the module's
# headers include. The umbrella is an INTERFACE target that links every module put in it.
# Dependencies between modules run one way. qv_check_modules, called after the last module, stops
# the configuration on a cycle among the declarations; and before any module compiles, the build
# checks every include of one module by another against the declarations
# (cmake/CheckModuleIncludes.cmake).

get_filename_component(QV_MODULE_ROOT ${CMAKE_CURRENT_LIST_DIR}/../src ABSOLUTE)
set(QV_MODULE_CHECK_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/CheckModuleIncludes.cmake)

function(qv_module_target out_var name)
  string(TOLOWER ${name} lower)
  set(${out_var} qv_${lower} PARENT_SCOPE)
endfunction()

function(qv_is_module_folder out_var name)
  if(IS_DIRECTORY ${QV_MODULE_ROOT}/${name} AND NOT name MATCHES "[:/]")
    set(${out_var} TRUE PARENT_SCOPE)
  else()
    set(${out_var} FALSE PARENT_SCOPE)
  endif()
endfunction()

# The targets of the dependencies, and the module folders among them.
function(qv_module_split_dependencies targets_var modules_var)
  set(targets)
  set(modules)
  foreach(dependency IN LISTS ARGN)
    qv_is_module_folder(is_module ${dependency})
    if(is_module)
      qv_module_target(target ${dependency})
      list(APPEND targets ${target})
      list(APPEND modules ${dependency})
    else()
      list(APPEND targets ${dependency})
    endif()
  endforeach()
  set(${targets_var} ${targets} PARENT_SCOPE)
  set(${modules_var} ${modules} PARENT_SCOPE)
endfunction()

function(qv_module name)
  cmake_parse_arguments(M "" "IN" "PUBLIC;PRIVATE" ${ARGN})
  if(M_UNPARSED_ARGUMENTS OR NOT M_IN)
    message(FATAL_ERROR "qv_module(${name} IN <umbrella> [PUBLIC ...] [PRIVATE ...]): "
                        "unexpected '${M_UNPARSED_ARGUMENTS}' or no umbrella")
  endif()
  qv_is_module_folder(is_module ${name})
  if(NOT is_module)
    message(FATAL_ERROR "qv_module(${name}): there is no folder src/${name}")
  endif()
  get_property(declared GLOBAL PROPERTY QV_MODULES)
  if(name IN_LIST declared)
    message(FATAL_ERROR "qv_module(${name}): declared twice")
  endif()

  file(GLOB sources CONFIGURE_DEPENDS ${QV_MODULE_ROOT}/${name}/*.cpp)
  file(GLOB headers CONFIGURE_DEPENDS ${QV_MODULE_ROOT}/${name}/*.h)
  qv_module_target(target ${name})
  add_library(${target} STATIC ${sources} ${headers})
  target_include_directories(${target} PUBLIC ${QV_MODULE_ROOT})
  qv_module_split_dependencies(public_targets public_modules ${M_PUBLIC})
  qv_module_split_dependencies(private_targets private_modules ${M_PRIVATE})
  target_link_libraries(${target} PUBLIC ${public_targets} PRIVATE ${private_targets})
  # Nothing of a module compiles before its includes have been checked.
  add_dependencies(${target} qv_module_includes)
  target_link_libraries(${M_IN} INTERFACE ${target})

  set_property(GLOBAL APPEND PROPERTY QV_MODULES ${name})
  set_property(GLOBAL PROPERTY QV_MODULE_${name}_PUBLIC ${public_modules})
  set_property(GLOBAL PROPERTY QV_MODULE_${name}_PRIVATE ${private_modules})
  set_property(GLOBAL PROPERTY QV_MODULE_${name}_FILES ${headers} ${sources})
  set_property(GLOBAL PROPERTY QV_MODULE_DECLARED_IN ${CMAKE_CURRENT_LIST_FILE})
endfunction()

# Depth first from the module: a module met again while it is on the path closes a cycle.
function(qv_module_visit name path)
  get_property(state GLOBAL PROPERTY QV_MODULE_${name}_VISIT)
  if(state STREQUAL "done")
    return()
  endif()
  list(APPEND path ${name})
  if(state STREQUAL "open")
    list(FIND path ${name} start)
    list(SUBLIST path ${start} -1 cycle)
    list(JOIN cycle " -> " text)
    get_property(file GLOBAL PROPERTY QV_MODULE_DECLARED_IN)
    message(FATAL_ERROR "The modules depend on each other in a cycle: ${text}\n"
                        "Dependencies between modules run one way (declared in ${file}); where a lower "
                        "module must reach a higher one, the higher one registers itself with it at start.")
  endif()
  set_property(GLOBAL PROPERTY QV_MODULE_${name}_VISIT open)
  get_property(public GLOBAL PROPERTY QV_MODULE_${name}_PUBLIC)
  get_property(private GLOBAL PROPERTY QV_MODULE_${name}_PRIVATE)
  foreach(dependency IN LISTS public private)
    qv_module_visit(${dependency} "${path}")
  endforeach()
  set_property(GLOBAL PROPERTY QV_MODULE_${name}_VISIT done)
endfunction()

# After the last qv_module: every folder of src/ is a module, every module it names is declared,
# the declarations hold no cycle; then the include check is set up for the build.
function(qv_check_modules)
  get_property(modules GLOBAL PROPERTY QV_MODULES)
  get_property(file GLOBAL PROPERTY QV_MODULE_DECLARED_IN)
  file(GLOB folders LIST_DIRECTORIES true RELATIVE ${QV_MODULE_ROOT} CONFIGURE_DEPENDS ${QV_MODULE_ROOT}/*)
  foreach(folder IN LISTS folders)
    if(IS_DIRECTORY ${QV_MODULE_ROOT}/${folder} AND NOT folder IN_LIST modules)
      message(FATAL_ERROR "src/${folder} is no module: declare it in ${file} with "
                          "qv_module(${folder} IN <umbrella> PUBLIC ... PRIVATE ...)")
    endif()
  endforeach()
  set(all_files)
  set(graph "# Written by qv_check_modules: the declared modules and their dependencies.\n")
  string(APPEND graph "set(QV_MODULES ${modules})\n")
  foreach(name IN LISTS modules)
    get_property(public GLOBAL PROPERTY QV_MODULE_${name}_PUBLIC)
    get_property(private GLOBAL PROPERTY QV_MODULE_${name}_PRIVATE)
    get_property(files GLOBAL PROPERTY QV_MODULE_${name}_FILES)
    foreach(dependency IN LISTS public private)
      if(NOT dependency IN_LIST modules)
        message(FATAL_ERROR "qv_module(${name}) depends on ${dependency}, which is not declared in ${file}")
      endif()
    endforeach()
    string(APPEND graph "set(QV_MODULE_${name}_PUBLIC ${public})\n"
                        "set(QV_MODULE_${name}_PRIVATE ${private})\n"
                        "set(QV_MODULE_${name}_FILES ${files})\n")
    list(APPEND all_files ${files})
  endforeach()
  foreach(name IN LISTS modules)
    qv_module_visit(${name} "")
  endforeach()

  set(graph_file ${CMAKE_BINARY_DIR}/modules/graph.cmake)
  file(CONFIGURE OUTPUT ${graph_file} CONTENT "${graph}")
  set(stamp ${CMAKE_BINARY_DIR}/modules/includes-checked.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DQV_MODULE_GRAPH=${graph_file} -DQV_MODULE_ROOT=${QV_MODULE_ROOT}
            -DQV_MODULE_DECLARED_IN=${file} -DQV_MODULE_STAMP=${stamp} -P ${QV_MODULE_CHECK_SCRIPT}
    DEPENDS ${QV_MODULE_CHECK_SCRIPT} ${graph_file} ${all_files}
    COMMENT "Checking the includes between modules"
    VERBATIM)
  add_custom_target(qv_module_includes DEPENDS ${stamp})
endfunction()
