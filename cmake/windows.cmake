# The Windows build: the same product code against the real platform.
enable_language(RC)
add_compile_options(-Wno-cast-function-type)
# WinMain is the entry the run-time start-up calls; a library member would never be pulled in.
add_executable(setup WIN32 res/installer.rc app/win_main.cpp)
target_link_libraries(setup PRIVATE installer_core)
target_link_libraries(installer_state PUBLIC user32 gdi32 advapi32 shell32 kernel32)
target_link_options(setup PRIVATE -static -static-libgcc -static-libstdc++)

# The i686 program is the release: it must load on Windows 95, which has crtdll.dll but not
# msvcrt.dll, so its C run-time is crtdll (the compiler's own link line with that one library
# swapped), and it ships without symbols or debug sections.
if(CMAKE_SYSTEM_PROCESSOR STREQUAL i686)
  execute_process(COMMAND ${CMAKE_C_COMPILER} -dumpspecs OUTPUT_VARIABLE compiler_specs COMMAND_ERROR_IS_FATAL ANY)
  string(REPLACE "-lmsvcrt " "-lcrtdll " crtdll_specs "${compiler_specs}")
  if(crtdll_specs STREQUAL compiler_specs)
    message(FATAL_ERROR "The compiler's link line names no -lmsvcrt to replace by -lcrtdll")
  endif()
  # Rewritten only when it changes, so that configuring again does not relink.
  file(WRITE ${CMAKE_BINARY_DIR}/crtdll.specs.new "${crtdll_specs}")
  configure_file(${CMAKE_BINARY_DIR}/crtdll.specs.new ${CMAKE_BINARY_DIR}/crtdll.specs COPYONLY)
  target_link_options(setup PRIVATE -specs=${CMAKE_BINARY_DIR}/crtdll.specs -s)
  set_property(TARGET setup APPEND PROPERTY LINK_DEPENDS ${CMAKE_BINARY_DIR}/crtdll.specs)
endif()

# Windows programs among the tools (stand-ins, robot) and the conformance tests.
file(GLOB TOOL_DIRS CONFIGURE_DEPENDS tools/*/CMakeLists.txt)
foreach(tool_cmake ${TOOL_DIRS})
  get_filename_component(tool_dir ${tool_cmake} DIRECTORY)
  add_subdirectory(${tool_dir})
endforeach()
if(EXISTS ${CMAKE_SOURCE_DIR}/tests/conformance/CMakeLists.txt)
  add_subdirectory(tests/conformance)
endif()
