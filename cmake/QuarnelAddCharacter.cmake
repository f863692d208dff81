# quarnel_add_character(NAME
#   SCENE file                  # any scene brantwick reads
#   [OUTPUT_DIR dir]            # default: the current binary dir
#   [ANIMATIONS clip...]        # default: the scene's first clip
#   [FRAME_RATE r] [SAMPLE_RATE s] [SCALE s] [OFFSET x y z] [KEEP_MOVEMENT | REMOVE_MOVEMENT])
#
# Adds the build rules that export one character from its scene and convert it, and a target
# NAME (built by default) that depends on all of them. Outputs in OUTPUT_DIR:
#   NAME.mds, NAME.mdm     the skeleton and mesh
#   NAME.mda               the animation, without ANIMATIONS
#   NAME_CLIP.mda          each clip's animation, with ANIMATIONS (characters other than
#                          letters, digits, '_', '-' and '.' in CLIP become '_')
# The outputs are listed in the target's QUARNEL_OUTPUTS property, for install() or packing.
#
# The skeleton and mesh come from the first clip's export (its first frame is the reference pose
# they are measured in), so they are the same bytes as `brantwick SCENE NAME.skl [--animation
# FIRST] ...` then `quarnel NAME ...` give by hand. Each further clip is exported and converted by
# a step of its own, so the build runs clips side by side. Every step declares its scene, the two
# programs and a small step file holding its options as inputs: editing the scene or an option
# re-runs that character's steps only. Intermediate .skl files stay under
# CMAKE_CURRENT_BINARY_DIR/quarnel/NAME.

include_guard(GLOBAL)

set(_QUARNEL_RUN_STEP "${CMAKE_CURRENT_LIST_DIR}/QuarnelRunStep.cmake")

# A CMake bracket argument holding value as it stands, whatever characters it has.
function(_quarnel_bracket out value)
  # The closing bracket must first appear where it is put, not inside the value or across its end.
  string(LENGTH "${value}" length)
  set(equals "=")
  string(FIND "${value}]${equals}]" "]${equals}]" first)
  while(NOT first EQUAL length)
    string(APPEND equals "=")
    string(FIND "${value}]${equals}]" "]${equals}]" first)
  endwhile()
  set(${out} "[${equals}[${value}]${equals}]" PARENT_SCOPE)
endfunction()

# Adds one line to the caller's content: set(variable value...), every value bracketed.
function(_quarnel_append_set variable)
  set(line "set(${variable}")
  foreach(value IN LISTS ARGN)
    _quarnel_bracket(quoted "${value}")
    string(APPEND line " ${quoted}")
  endforeach()
  set(content "${content}${line})\n" PARENT_SCOPE)
endfunction()

function(_quarnel_fail name message)
  message(FATAL_ERROR "quarnel_add_character(${name}): ${message}")
endfunction()

function(_quarnel_check_number name option value)
  if(NOT value MATCHES "^[-+]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][-+]?[0-9]+)?$")
    _quarnel_fail(${name} "${option} needs a number, not \"${value}\"")
  endif()
endfunction()

function(_quarnel_tool_path out target)
  if(NOT TARGET ${target})
    message(FATAL_ERROR "quarnel_add_character needs ${target}: call find_package(Quarnel) first")
  endif()
  get_target_property(path ${target} IMPORTED_LOCATION)
  set(${out} "${path}" PARENT_SCOPE)
endfunction()

# Writes one step file and adds its build rule. Arguments after the keywords:
#   EXPORT_TO skl             run brantwick into this file first (else the .skl comes from DEPENDS)
#   CONVERT base              quarnel's base name
#   CONVERT_WORD word         baseOnly or animOnly
#   CONVERTED files           what quarnel writes, OUTPUTS: where each goes
#   DEPENDS files             further inputs
function(_quarnel_add_step name step)
  cmake_parse_arguments(PARSE_ARGV 2 step "" "EXPORT_TO;CONVERT;CONVERT_WORD;COMMENT"
    "EXPORT_ARGS;CONVERTED;OUTPUTS;DEPENDS")
  set(step_file "${_quarnel_work_dir}/${step}.cmake")
  set(content "# Written by quarnel_add_character(${name}); its options are this step's inputs.\n")
  _quarnel_append_set(character "${name}")
  _quarnel_append_set(scene "${_quarnel_scene}")
  set(rule_outputs ${step_OUTPUTS})
  if(step_EXPORT_TO)
    _quarnel_append_set(brantwick "${_quarnel_brantwick}")
    _quarnel_append_set(export_to "${step_EXPORT_TO}")
    _quarnel_append_set(export_args ${step_EXPORT_ARGS})
    list(APPEND rule_outputs "${step_EXPORT_TO}")
  endif()
  _quarnel_append_set(quarnel "${_quarnel_quarnel}")
  _quarnel_append_set(convert_base "${step_CONVERT}")
  _quarnel_append_set(convert_args ${step_CONVERT_WORD} ${_quarnel_convert_args})
  _quarnel_append_set(converted ${step_CONVERTED})
  _quarnel_append_set(outputs ${step_OUTPUTS})
  _quarnel_bracket(run_step "${_QUARNEL_RUN_STEP}")
  string(APPEND content "include(${run_step})\n")
  # Rewritten only when its text changes, so an unchanged option re-runs nothing.
  set(old_content "")
  if(EXISTS "${step_file}")
    file(READ "${step_file}" old_content)
  endif()
  if(NOT old_content STREQUAL content)
    file(WRITE "${step_file}" "${content}")
  endif()

  add_custom_command(OUTPUT ${rule_outputs}
    COMMAND "${CMAKE_COMMAND}" -P "${step_file}"
    DEPENDS "${step_file}" "${_QUARNEL_RUN_STEP}" "${_quarnel_scene}" "${_quarnel_brantwick}"
            "${_quarnel_quarnel}" ${step_DEPENDS}
    COMMENT "${step_COMMENT}"
    VERBATIM)
endfunction()

function(quarnel_add_character name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "KEEP_MOVEMENT;REMOVE_MOVEMENT"
    "SCENE;OUTPUT_DIR;FRAME_RATE;SAMPLE_RATE;SCALE" "ANIMATIONS;OFFSET")
  if(arg_UNPARSED_ARGUMENTS)
    string(REPLACE ";" " " unknown "${arg_UNPARSED_ARGUMENTS}")
    _quarnel_fail(${name} "unknown arguments: ${unknown}")
  endif()
  if(arg_KEYWORDS_MISSING_VALUES)
    _quarnel_fail(${name} "no value given for ${arg_KEYWORDS_MISSING_VALUES}")
  endif()
  if(TARGET ${name})
    _quarnel_fail(${name} "a target named ${name} already exists")
  endif()
  if(NOT arg_SCENE)
    _quarnel_fail(${name} "SCENE is required")
  endif()
  get_filename_component(_quarnel_scene "${arg_SCENE}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  get_source_file_property(generated "${_quarnel_scene}" GENERATED)
  if(NOT EXISTS "${_quarnel_scene}" AND NOT generated)
    _quarnel_fail(${name} "scene ${_quarnel_scene} does not exist")
  endif()
  set(output_dir "${CMAKE_CURRENT_BINARY_DIR}")
  if(arg_OUTPUT_DIR)
    get_filename_component(output_dir "${arg_OUTPUT_DIR}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_BINARY_DIR}")
  endif()
  _quarnel_tool_path(_quarnel_brantwick Quarnel::brantwick)
  _quarnel_tool_path(_quarnel_quarnel Quarnel::quarnel)
  set(_quarnel_work_dir "${CMAKE_CURRENT_BINARY_DIR}/quarnel/${name}")
  file(MAKE_DIRECTORY "${_quarnel_work_dir}")

  # brantwick's options, the same for every clip.
  set(export_args)
  foreach(option_flag "FRAME_RATE;--frame-rate" "SAMPLE_RATE;--sample-rate")
    list(GET option_flag 0 option)
    list(GET option_flag 1 flag)
    if(DEFINED arg_${option})
      _quarnel_check_number(${name} ${option} "${arg_${option}}")
      if(NOT arg_${option} GREATER 0)
        _quarnel_fail(${name} "${option} must be above 0, not ${arg_${option}}")
      endif()
      list(APPEND export_args ${flag} "${arg_${option}}")
    endif()
  endforeach()

  # quarnel's option words, the same for every conversion.
  set(_quarnel_convert_args)
  if(DEFINED arg_SCALE)
    _quarnel_check_number(${name} SCALE "${arg_SCALE}")
    list(APPEND _quarnel_convert_args scale "${arg_SCALE}")
  endif()
  if(DEFINED arg_OFFSET)
    list(LENGTH arg_OFFSET offset_count)
    if(NOT offset_count EQUAL 3)
      _quarnel_fail(${name} "OFFSET needs three numbers x y z, not \"${arg_OFFSET}\"")
    endif()
    foreach(value IN LISTS arg_OFFSET)
      _quarnel_check_number(${name} OFFSET "${value}")
    endforeach()
    list(APPEND _quarnel_convert_args offset ${arg_OFFSET})
  endif()
  if(arg_KEEP_MOVEMENT AND arg_REMOVE_MOVEMENT)
    _quarnel_fail(${name} "KEEP_MOVEMENT and REMOVE_MOVEMENT exclude each other")
  elseif(arg_KEEP_MOVEMENT)
    list(APPEND _quarnel_convert_args keepMovement)
  elseif(arg_REMOVE_MOVEMENT)
    list(APPEND _quarnel_convert_args removeMovement)
  endif()

  # Each clip: its brantwick option and its output file.
  set(clip_args)
  set(clip_outputs "${output_dir}/${name}.mda")
  if(arg_ANIMATIONS)
    set(clip_outputs)
    foreach(clip IN LISTS arg_ANIMATIONS)
      string(REGEX REPLACE "[^A-Za-z0-9_.-]" "_" file_clip "${clip}")
      set(clip_output "${output_dir}/${name}_${file_clip}.mda")
      if(clip_output IN_LIST clip_outputs)
        _quarnel_fail(${name} "two clips would both write ${clip_output}")
      endif()
      list(APPEND clip_outputs "${clip_output}")
    endforeach()
    list(GET arg_ANIMATIONS 0 first_clip)
    set(clip_args --animation "${first_clip}")
  else()
    set(first_clip "(the scene's first clip)")
  endif()

  set(scene_text "from ${_quarnel_scene}")
  set(base "${_quarnel_work_dir}/base")
  _quarnel_add_step(${name} base
    EXPORT_TO "${base}.skl" EXPORT_ARGS ${clip_args} ${export_args}
    CONVERT "${base}" CONVERT_WORD baseOnly
    CONVERTED "${base}.mds" "${base}.mdm"
    OUTPUTS "${output_dir}/${name}.mds" "${output_dir}/${name}.mdm"
    COMMENT "Character ${name}: skeleton and mesh ${scene_text}")
  set(outputs "${output_dir}/${name}.mds" "${output_dir}/${name}.mdm" ${clip_outputs})

  # The first clip was exported for the skeleton and mesh already: convert that export.
  list(POP_FRONT clip_outputs first_output)
  _quarnel_add_step(${name} clip0
    CONVERT "${base}" CONVERT_WORD animOnly
    CONVERTED "${base}.mda" OUTPUTS "${first_output}" DEPENDS "${base}.skl"
    COMMENT "Character ${name}: animation ${first_clip} ${scene_text}")

  set(index 0)
  foreach(clip_output IN LISTS clip_outputs)
    math(EXPR index "${index} + 1")
    list(GET arg_ANIMATIONS ${index} clip)
    set(clip_base "${_quarnel_work_dir}/clip${index}")
    _quarnel_add_step(${name} clip${index}
      EXPORT_TO "${clip_base}.skl" EXPORT_ARGS --animation "${clip}" ${export_args}
      CONVERT "${clip_base}" CONVERT_WORD animOnly
      CONVERTED "${clip_base}.mda" OUTPUTS "${clip_output}"
      COMMENT "Character ${name}: animation ${clip} ${scene_text}")
  endforeach()

  add_custom_target(${name} ALL DEPENDS ${outputs})
  set_target_properties(${name} PROPERTIES QUARNEL_OUTPUTS "${outputs}")
endfunction()
