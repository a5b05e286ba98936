# Each library compiles against an include root of its own holding links to just
# the folders it may use, and never the source tree itself: a header from a
# higher folder is not there to find, so including one fails to compile.
# scope: PRIVATE, or PUBLIC where what links the library may use the same folders.
function(t98_include_root target scope)
  set(root ${CMAKE_BINARY_DIR}/include-roots/${target})
  file(REMOVE_RECURSE ${root})
  foreach(path ${ARGN})
    get_filename_component(parent ${root}/${path} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${path} ${root}/${path} SYMBOLIC)
  endforeach()
  target_include_directories(${target} ${scope} ${root})
endfunction()
