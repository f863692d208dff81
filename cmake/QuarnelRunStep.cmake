# One build step of quarnel_add_character, run as `cmake -P STEP.cmake`, where STEP.cmake sets
# the variables below and then includes this file:
#
#   character, scene          named in every failure message
#   brantwick, export_to, export_args
#                             the export to a .skl file; left out when the step converts a .skl
#                             file another step exported
#   quarnel, convert_base, convert_args
#                             the conversion of convert_base.skl
#   converted, outputs        the files the conversion writes, and the output path each goes to
#
# The tools are quiet on success; their output is shown only when they fail. Each output is
# copied to a temporary name beside its path and renamed into place, so a failed or interrupted
# step never leaves a half-written output, and an earlier output stays whole until replaced.

cmake_minimum_required(VERSION 3.21)

# The message goes out unwrapped, as the tools printed it; the error after it stops the step.
function(quarnel_step_failed what output)
  message(NOTICE "character ${character} (scene ${scene}): ${what}\n${output}")
  message(FATAL_ERROR "quarnel_add_character: ${character} not converted")
endfunction()

# Runs a tool; fails the step unless it exits with status 0 and writes every file in expected.
# Each expected file is removed first, so a stale one from an earlier run never passes.
function(quarnel_step_run tool_name expected)
  foreach(file IN LISTS expected)
    file(REMOVE "${file}")
  endforeach()
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT status STREQUAL "0")
    quarnel_step_failed("${tool_name} failed (exit status ${status})" "${output}")
  endif()
  foreach(file IN LISTS expected)
    if(NOT EXISTS "${file}")
      quarnel_step_failed("${tool_name} did not write ${file}" "${output}")
    endif()
  endforeach()
endfunction()

function(quarnel_step_publish from to)
  # An output path that is a symbolic link keeps the link: its target gets the new file.
  if(IS_SYMLINK "${to}")
    file(REAL_PATH "${to}" to)
  endif()
  get_filename_component(folder "${to}" DIRECTORY)
  file(MAKE_DIRECTORY "${folder}")
  set(partial "${to}.partial")
  file(COPY_FILE "${from}" "${partial}" RESULT copied)
  if(NOT copied STREQUAL "0")
    file(REMOVE "${partial}")
    quarnel_step_failed("cannot write ${to}: ${copied}" "")
  endif()
  file(RENAME "${partial}" "${to}" RESULT renamed)
  if(NOT renamed STREQUAL "0")
    file(REMOVE "${partial}")
    quarnel_step_failed("cannot write ${to}: ${renamed}" "")
  endif()
endfunction()

if(DEFINED export_to)
  quarnel_step_run(brantwick "${export_to}" "${brantwick}" "${scene}" "${export_to}" ${export_args})
endif()

quarnel_step_run(quarnel "${converted}" "${quarnel}" "${convert_base}" ${convert_args})

foreach(from to IN ZIP_LISTS converted outputs)
  quarnel_step_publish("${from}" "${to}")
endforeach()
