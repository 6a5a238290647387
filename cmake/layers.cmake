# The layers of Fylo, lowest first. Each line names a layer and the layers
# it uses directly; what those use comes with them. A layer is a folder of
# src/ built into the library fylo_<folder>, unless a FYLO_PART_ line below
# gives some files of a folder a layer of their own.
#
# The build holds the code to this table twice over: each library links the
# libraries of the layers it uses and sees only their headers (an include
# folder of its own in the build tree), and the check_layers target fails the
# build when a file of src/ or tests/ includes a header of a layer that is
# not below its own. A new library is one line here.
set(FYLO_LAYERS
  "console    :"
  "console_ui : console"
  "storage    : console"
  "index      : storage"
  "files      : index console_ui"
  "editor     : files"
  "search     : editor"
  "transfer   : editor"
  "print      : transfer"
  "dirs       : editor"
  "refman     : editor"
  "app        : search transfer print dirs refman"
  "fylotool   : search print"
  "fuzz       : app"
)

# The console's screen and prompts: storage and index, which never talk to
# the user, do not see them. A part is a folder and the file names (without
# extension) that belong to it; it stays in its folder's library.
set(FYLO_PART_console_ui console  console messages prompts input_field menu_bar)

# Includes that break the table, each on its way out (none today). The check
# fails once an entry is not needed, so the list only shrinks.
set(FYLO_LAYER_EXCEPTIONS
)

# Reads the table: FYLO_LAYER_NAMES, and FYLO_USES_<layer> for each layer.
macro(fylo_read_layers)
  set(FYLO_LAYER_NAMES "")
  foreach(line IN LISTS FYLO_LAYERS)
    string(REGEX MATCH "^ *([a-z_]+) *:(.*)$" matched "${line}")
    if(NOT matched)
      message(FATAL_ERROR "layers.cmake: cannot read the line \"${line}\"")
    endif()
    set(layer ${CMAKE_MATCH_1})
    string(STRIP "${CMAKE_MATCH_2}" uses)
    separate_arguments(uses UNIX_COMMAND "${uses}")
    foreach(used IN LISTS uses)
      if(NOT used IN_LIST FYLO_LAYER_NAMES)
        message(FATAL_ERROR "layers.cmake: ${layer} uses ${used}, which is not above it in the table")
      endif()
    endforeach()
    list(APPEND FYLO_LAYER_NAMES ${layer})
    set(FYLO_USES_${layer} ${uses})
  endforeach()
endmacro()

# Every layer below layer, however far.
function(fylo_layers_below layer out)
  set(below "")
  set(todo ${FYLO_USES_${layer}})
  while(todo)
    list(POP_FRONT todo next)
    if(NOT next IN_LIST below)
      list(APPEND below ${next})
      list(APPEND todo ${FYLO_USES_${next}})
    endif()
  endwhile()
  set(${out} ${below} PARENT_SCOPE)
endfunction()

# The folder of src/ (and the library) that holds layer.
function(fylo_layer_folder layer out)
  if(DEFINED FYLO_PART_${layer})
    list(GET FYLO_PART_${layer} 0 folder)
    set(${out} ${folder} PARENT_SCOPE)
  else()
    set(${out} ${layer} PARENT_SCOPE)
  endif()
endfunction()

# The layers whose files are in folder.
function(fylo_folder_layers folder out)
  set(layers "")
  foreach(layer IN LISTS FYLO_LAYER_NAMES)
    fylo_layer_folder(${layer} f)
    if(f STREQUAL folder)
      list(APPEND layers ${layer})
    endif()
  endforeach()
  set(${out} ${layers} PARENT_SCOPE)
endfunction()
