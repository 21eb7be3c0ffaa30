# Run by the build (cmake -P) before any module compiles, again whenever a source or a
# declaration changes: every include of one module by another must be reached by the declared
# dependencies as CMake passes them on. A module reaches what it declares and, through each of
# those, what that one declares PUBLIC, and so on; a header reaches only through its module's
# PUBLIC declarations, since whoever includes it must reach the same.
#
# Input: QV_MODULE_GRAPH (the declarations, written by qv_check_modules), QV_MODULE_ROOT (src/),
# QV_MODULE_DECLARED_IN (the file that declares the modules), QV_MODULE_STAMP (touched when all
# is well).

cmake_minimum_required(VERSION 3.25)
include(${QV_MODULE_GRAPH})

# The given modules and every module their PUBLIC declarations reach.
function(public_closure out_var)
  set(reached)
  set(queue ${ARGN})
  while(queue)
    list(POP_FRONT queue name)
    if(NOT name IN_LIST reached)
      list(APPEND reached ${name})
      list(APPEND queue ${QV_MODULE_${name}_PUBLIC})
    endif()
  endwhile()
  set(${out_var} ${reached} PARENT_SCOPE)
endfunction()

# The shortest chain of declarations from one module to another, as "A -> B -> C"; empty when
# the first does not reach the second.
function(declared_chain out_var from to)
  set(${out_var} "" PARENT_SCOPE)
  set(seen ${from})
  set(queue ${from})
  while(queue)
    list(POP_FRONT queue name)
    if(name STREQUAL to)
      set(chain ${to})
      while(NOT name STREQUAL from)
        set(name ${came_from_${name}})
        list(PREPEND chain ${name})
      endwhile()
      list(JOIN chain " -> " text)
      set(${out_var} "${text}" PARENT_SCOPE)
      return()
    endif()
    foreach(next IN LISTS QV_MODULE_${name}_PUBLIC QV_MODULE_${name}_PRIVATE)
      if(NOT next IN_LIST seen)
        list(APPEND seen ${next})
        set(came_from_${next} ${name})
        list(APPEND queue ${next})
      endif()
    endforeach()
  endwhile()
endfunction()

set(problems "")
set(count 0)
foreach(module IN LISTS QV_MODULES)
  public_closure(header_reach ${QV_MODULE_${module}_PUBLIC})
  public_closure(source_reach ${QV_MODULE_${module}_PUBLIC} ${QV_MODULE_${module}_PRIVATE})
  foreach(file IN LISTS QV_MODULE_${module}_FILES)
    file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
    file(RELATIVE_PATH shown ${QV_MODULE_ROOT}/.. ${file})
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" included "${line}")
      string(REGEX MATCH "^[^/]+" root "${included}")
      if(root STREQUAL module OR NOT root IN_LIST QV_MODULES OR root STREQUAL included)
        continue()
      endif()
      set(problem "")
      if(file MATCHES "\\.h$" AND root IN_LIST source_reach AND NOT root IN_LIST header_reach)
        string(CONCAT problem "${shown} includes \"${included}\": a header of ${module} includes ${root}, which ${module} "
                    "depends on only privately; declare ${root} PUBLIC for ${module}.")
      elseif(NOT root IN_LIST source_reach)
        string(CONCAT problem "${shown} includes \"${included}\", but ${module} does not depend on ${root}: "
                    "the edge ${module} -> ${root} is missing.")
        declared_chain(back ${root} ${module})
        if(back)
          string(APPEND problem " Declaring it would close the cycle ${module} -> ${back}; where a lower "
                                "module must reach a higher one, the higher one registers itself with it at start.")
        else()
          string(APPEND problem " Declare it in qv_module(${module} ...) in ${QV_MODULE_DECLARED_IN}.")
        endif()
      endif()
      if(problem)
        string(APPEND problems "  ${problem}\n")
        math(EXPR count "${count} + 1")
      endif()
    endforeach()
  endforeach()
endforeach()

if(count GREATER 0)
  file(REMOVE ${QV_MODULE_STAMP})
  message(FATAL_ERROR "${count} include(s) between modules that the declared dependencies do not allow:\n"
                      "${problems}")
endif()
file(TOUCH ${QV_MODULE_STAMP})
