# quarnel_add_character(NAME
#   SCENE file                  # any scene brantwick reads
#   [OUTPUT_DIR dir]            # default: the current binary dir
#   [ANIMATIONS clip...]        # default: the scene's first clip
#   [FRAME_RATE r] [SAMPLE_RATE s]                              # brantwick's
#   [SCALE s] [OFFSET x y z] [KEEP_MOVEMENT | REMOVE_MOVEMENT]  # quarnel's
#   [ROOT_BONE bone]            # quarnel's root word: the bone whose travel is root movement
#   [GLB] [PREVIEW])            # also NAME.glb (quarnel-gltf), NAME.html (quarnel-view)
#
# Adds the build rules that export one character from its scene and convert it, and a target
# NAME (built by default) that depends on all of them. Outputs in OUTPUT_DIR:
#   NAME.mds, NAME.mdm     the skeleton and mesh
#   NAME.mda               the animation, without ANIMATIONS
#   NAME_CLIP.mda          each clip's animation, with ANIMATIONS (characters other than
#                          letters, digits, '_', '-' and '.' in CLIP become '_')
#   NAME.glb               with GLB: the character and all its clips for glTF viewers
#   NAME.html              with PREVIEW: the viewer page playing the character and its clips
# The game files are listed in the target's QUARNEL_OUTPUTS property, for install() or packing;
# NAME.glb and NAME.html are for people, and left out.
#
# Each clip is exported by a step of its own and converted by another, so the build runs clips
# side by side, and an option re-runs only the steps it reaches: an export option (and the
# scene, and brantwick) its clips' exports and what follows them, a conversion option only the
# conversions. The skeleton and mesh come from the first clip's export (its first frame is the
# reference pose they are measured in), so they are the same bytes as `brantwick SCENE NAME.skl
# [--animation FIRST] ...` then `quarnel NAME ...` give by hand. Intermediate .skl files stay
# under CMAKE_CURRENT_BINARY_DIR/quarnel/NAME.
#
# An option is added in three places: its keyword in quarnel_add_character's lists, a line that
# turns its value into brantwick flags or quarnel words (with a check, through _quarnel_fail), and
# the list those join.

include_guard(GLOBAL)

set(_QUARNEL_RUN_STEP "${CMAKE_CURRENT_LIST_DIR}/QuarnelRunStep.sh")

# Stops the configure at a wrong call. The first line says which character and what is wrong;
# CMake's error block follows, its call stack ending at the caller's line.
function(_quarnel_fail name message)
  message(NOTICE "quarnel_add_character(${name}): ${message}")
  message(FATAL_ERROR "quarnel_add_character(${name}) stopped: the call is the last line below")
endfunction()

function(_quarnel_check_number name option value)
  if(NOT value MATCHES "^[-+]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][-+]?[0-9]+)?$")
    _quarnel_fail(${name} "${option} needs a number, not \"${value}\"")
  endif()
endfunction()

function(_quarnel_check_call name unknown missing_values)
  if(unknown)
    string(REPLACE ";" " " unknown "${unknown}")
    _quarnel_fail(${name} "unknown arguments: ${unknown}")
  endif()
  if(missing_values)
    _quarnel_fail(${name} "no value given for ${missing_values}")
  endif()
  if(TARGET ${name})
    _quarnel_fail(${name} "a target named ${name} already exists")
  endif()
endfunction()

function(_quarnel_require_tools name)
  foreach(tool IN LISTS ARGN)
    if(NOT TARGET Quarnel::${tool})
      _quarnel_fail(${name} "needs Quarnel::${tool}, which find_package(Quarnel) did not give: "
        "call it first, or install a Quarnel built with ${tool}")
    endif()
  endforeach()
endfunction()

# The scene's absolute path; it must exist, or be the output of another build rule.
function(_quarnel_scene_path out name scene source_dir)
  if(scene STREQUAL "")
    _quarnel_fail(${name} "SCENE is required")
  endif()
  get_filename_component(scene "${scene}" ABSOLUTE BASE_DIR "${source_dir}")
  get_source_file_property(generated "${scene}" GENERATED)
  if(NOT EXISTS "${scene}" AND NOT generated)
    _quarnel_fail(${name} "scene ${scene} does not exist")
  endif()
  set(${out} "${scene}" PARENT_SCOPE)
endfunction()

# brantwick's flag for a rate option, when given: a number above 0.
function(_quarnel_rate_flag out name option value flag)
  set(words)
  if(NOT value STREQUAL "")
    _quarnel_check_number(${name} ${option} "${value}")
    if(NOT value GREATER 0)
      _quarnel_fail(${name} "${option} must be above 0, not ${value}")
    endif()
    set(words ${flag} "${value}")
  endif()
  set(${out} ${words} PARENT_SCOPE)
endfunction()

function(_quarnel_scale_words out name scale)
  set(words)
  if(NOT scale STREQUAL "")
    _quarnel_check_number(${name} SCALE "${scale}")
    set(words scale "${scale}")
  endif()
  set(${out} ${words} PARENT_SCOPE)
endfunction()

function(_quarnel_offset_words out name offset)
  set(words)
  if(NOT offset STREQUAL "")
    list(LENGTH offset count)
    if(NOT count EQUAL 3)
      string(REPLACE ";" " " given "${offset}")
      _quarnel_fail(${name} "OFFSET needs three numbers x y z, not \"${given}\"")
    endif()
    foreach(value IN LISTS offset)
      _quarnel_check_number(${name} OFFSET "${value}")
    endforeach()
    set(words offset ${offset})
  endif()
  set(${out} ${words} PARENT_SCOPE)
endfunction()

function(_quarnel_movement_words out name keep remove)
  set(words)
  if(keep AND remove)
    _quarnel_fail(${name} "KEEP_MOVEMENT and REMOVE_MOVEMENT exclude each other")
  elseif(keep)
    set(words keepMovement)
  elseif(remove)
    set(words removeMovement)
  endif()
  set(${out} ${words} PARENT_SCOPE)
endfunction()

# quarnel checks the name against the bones itself, and refuses one that no bone has.
function(_quarnel_root_words out root_bone)
  set(words)
  if(NOT root_bone STREQUAL "")
    set(words root "${root_bone}")
  endif()
  set(${out} ${words} PARENT_SCOPE)
endfunction()

# The animation file of each clip, in order: NAME.mda for the scene's first clip when no clip is
# named, else NAME_CLIP.mda each.
function(_quarnel_clip_files out name output_dir clips)
  if(clips STREQUAL "")
    set(${out} "${output_dir}/${name}.mda" PARENT_SCOPE)
    return()
  endif()
  set(files)
  foreach(clip IN LISTS clips)
    string(REGEX REPLACE "[^A-Za-z0-9_.-]" "_" file_clip "${clip}")
    set(file "${output_dir}/${name}_${file_clip}.mda")
    if(file IN_LIST files)
      _quarnel_fail(${name} "two clips would both write ${file}")
    endif()
    list(APPEND files "${file}")
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# A step's options as a file, rewritten only when they change: a step that depends on it re-runs
# when its options change, whatever the build tool.
function(_quarnel_options_file file)
  list(JOIN ARGN "\n" content)
  set(old_content "")
  if(EXISTS "${file}")
    file(READ "${file}" old_content)
  endif()
  if(NOT old_content STREQUAL "${content}\n")
    file(WRITE "${file}" "${content}\n")
  endif()
endfunction()

# Exports one clip into skl: `brantwick SCENE SKL FLAGS...`.
function(_quarnel_add_export name scene skl clip_text)
  set(flags ${ARGN})
  _quarnel_options_file("${skl}.options" "${scene}" ${flags})
  add_custom_command(OUTPUT "${skl}"
    COMMAND "${_QUARNEL_RUN_STEP}" "${name}" "${scene}" --writes "${skl}"
            -- "$<TARGET_FILE:Quarnel::brantwick>" "${scene}" "${skl}" ${flags}
    DEPENDS "${scene}" "$<TARGET_FILE:Quarnel::brantwick>" "${skl}.options" "${_QUARNEL_RUN_STEP}"
    COMMENT "Character ${name}: exporting ${clip_text} from ${scene}"
    VERBATIM)
endfunction()

# Writes one file for people from the character's game files, with a Quarnel command that takes
# a character: `TOOL CHARACTER OUTPUT ARGUMENTS...`. It re-runs when one of FILES changes. Its
# options file goes into WORK_DIR.
#   _quarnel_add_character_file(NAME SCENE WORK_DIR TOOL OUTPUT FILES file... ARGUMENTS argument...)
function(_quarnel_add_character_file name scene work_dir tool output)
  cmake_parse_arguments(PARSE_ARGV 5 character "" "" "FILES;ARGUMENTS")
  _quarnel_require_tools(${name} ${tool})
  get_filename_component(character_dir "${output}" DIRECTORY)
  get_filename_component(output_name "${output}" NAME)
  set(options_file "${work_dir}/${output_name}.options")
  _quarnel_options_file("${options_file}" ${character_ARGUMENTS})
  add_custom_command(OUTPUT "${output}"
    COMMAND "${_QUARNEL_RUN_STEP}" "${name}" "${scene}" --writes "${output}"
            -- "$<TARGET_FILE:Quarnel::${tool}>" "${character_dir}/${name}" "${output}" ${character_ARGUMENTS}
    DEPENDS ${character_FILES} "$<TARGET_FILE:Quarnel::${tool}>" "${options_file}" "${_QUARNEL_RUN_STEP}"
    COMMENT "Character ${name}: writing ${output_name}"
    VERBATIM)
endfunction()

# Converts skl with quarnel's words and copies what it writes into place:
#   _quarnel_add_conversion(NAME SCENE SKL STEP WHAT WORDS word... WRITES ext... TO file...)
# quarnel writes SKL's base name with each extension of WRITES; each goes to its file of TO.
# STEP names the step's options file; WHAT says what it converts, in the build's progress.
function(_quarnel_add_conversion name scene skl step what)
  cmake_parse_arguments(PARSE_ARGV 5 conversion "" "" "WORDS;WRITES;TO")
  string(REGEX REPLACE "\\.skl$" "" base "${skl}")
  set(copies)
  foreach(extension destination IN ZIP_LISTS conversion_WRITES conversion_TO)
    list(APPEND copies --copy "${base}.${extension}" "${destination}")
  endforeach()
  set(options_file "${base}.${step}.options")
  _quarnel_options_file("${options_file}" ${conversion_WORDS})
  add_custom_command(OUTPUT ${conversion_TO}
    COMMAND "${_QUARNEL_RUN_STEP}" "${name}" "${scene}" ${copies}
            -- "$<TARGET_FILE:Quarnel::quarnel>" "${base}" ${conversion_WORDS}
    DEPENDS "${skl}" "$<TARGET_FILE:Quarnel::quarnel>" "${options_file}" "${_QUARNEL_RUN_STEP}"
    COMMENT "Character ${name}: converting ${what}"
    VERBATIM)
endfunction()

function(quarnel_add_character name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "KEEP_MOVEMENT;REMOVE_MOVEMENT;GLB;PREVIEW"
    "SCENE;OUTPUT_DIR;FRAME_RATE;SAMPLE_RATE;SCALE;ROOT_BONE" "ANIMATIONS;OFFSET")
  _quarnel_check_call(${name} "${arg_UNPARSED_ARGUMENTS}" "${arg_KEYWORDS_MISSING_VALUES}")
  _quarnel_require_tools(${name} brantwick quarnel)
  _quarnel_scene_path(scene ${name} "${arg_SCENE}" "${CMAKE_CURRENT_SOURCE_DIR}")
  get_filename_component(output_dir "${arg_OUTPUT_DIR}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_BINARY_DIR}")

  # brantwick's flags, the same for every clip.
  _quarnel_rate_flag(frame_rate ${name} FRAME_RATE "${arg_FRAME_RATE}" --frame-rate)
  _quarnel_rate_flag(sample_rate ${name} SAMPLE_RATE "${arg_SAMPLE_RATE}" --sample-rate)
  set(export_flags ${frame_rate} ${sample_rate})

  # quarnel's option words, the same for every conversion.
  _quarnel_scale_words(scale ${name} "${arg_SCALE}")
  _quarnel_offset_words(offset ${name} "${arg_OFFSET}")
  _quarnel_movement_words(movement ${name} "${arg_KEEP_MOVEMENT}" "${arg_REMOVE_MOVEMENT}")
  _quarnel_root_words(root "${arg_ROOT_BONE}")
  set(convert_words ${scale} ${offset} ${movement} ${root})

  _quarnel_clip_files(clip_files ${name} "${output_dir}" "${arg_ANIMATIONS}")
  set(work_dir "${CMAKE_CURRENT_BINARY_DIR}/quarnel/${name}")
  file(MAKE_DIRECTORY "${work_dir}")
  set(skeleton_and_mesh "${output_dir}/${name}.mds" "${output_dir}/${name}.mdm")

  set(index 0)
  foreach(clip_file IN LISTS clip_files)
    set(skl "${work_dir}/clip${index}.skl")
    if(NOT "${arg_ANIMATIONS}" STREQUAL "")  # a clip may be named "0" or "off"
      list(GET arg_ANIMATIONS ${index} clip)
      _quarnel_add_export(${name} "${scene}" "${skl}" "${clip}" --animation "${clip}" ${export_flags})
    else()
      set(clip "(the scene's first clip)")
      _quarnel_add_export(${name} "${scene}" "${skl}" "${clip}" ${export_flags})
    endif()
    if(index EQUAL 0)
      _quarnel_add_conversion(${name} "${scene}" "${skl}" base "the skeleton and mesh"
        WORDS baseOnly ${convert_words} WRITES mds mdm TO ${skeleton_and_mesh})
    endif()
    _quarnel_add_conversion(${name} "${scene}" "${skl}" animation "animation ${clip}"
      WORDS animOnly ${convert_words} WRITES mda TO "${clip_file}")
    math(EXPR index "${index} + 1")
  endforeach()

  set(outputs ${skeleton_and_mesh} ${clip_files})
  # The files for people name the clips, in the order given, so that no other .mda in the
  # folder slips in.
  set(clip_arguments ${clip_files})
  list(TRANSFORM clip_arguments PREPEND "--clip=")
  set(for_people)
  if(arg_GLB)
    _quarnel_add_character_file(${name} "${scene}" "${work_dir}" quarnel-gltf "${output_dir}/${name}.glb"
      FILES ${outputs} ARGUMENTS ${clip_arguments})
    list(APPEND for_people "${output_dir}/${name}.glb")
  endif()
  if(arg_PREVIEW)
    _quarnel_add_character_file(${name} "${scene}" "${work_dir}" quarnel-view "${output_dir}/${name}.html"
      FILES ${outputs} ARGUMENTS ${clip_arguments})
    list(APPEND for_people "${output_dir}/${name}.html")
  endif()
  add_custom_target(${name} ALL DEPENDS ${outputs} ${for_people})
  set_target_properties(${name} PROPERTIES QUARNEL_OUTPUTS "${outputs}")
endfunction()
