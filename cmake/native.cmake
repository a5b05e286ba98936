# The native build: the product linked against the POSIX layer in platform/.
find_package(PkgConfig REQUIRED)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
pkg_check_modules(SQLITE REQUIRED IMPORTED_TARGET sqlite3)
pkg_check_modules(SYSTEMD REQUIRED IMPORTED_TARGET libsystemd)
find_package(X11 REQUIRED)
find_package(Threads REQUIRED)
find_package(GTest REQUIRED)

enable_language(ASM)

# The layer: one library per area, linked to and compiled against only the areas
# below it. An area that must reach a higher one does so through a handler the
# higher one registers.
set(LAYER_AREAS common kernel32 advapi32 gdi32 display ipc user32 shell32 oleacc)
set(common_below "")
set(kernel32_below common)
set(advapi32_below common kernel32)
set(gdi32_below common kernel32)
set(display_below common kernel32 gdi32)
set(ipc_below common kernel32 gdi32 display)
set(user32_below common kernel32 advapi32 gdi32 display ipc)
set(shell32_below common kernel32 advapi32 gdi32 display ipc user32)
# The accessibility bridge reads user32's windows; user32 reaches it only through its WinEvent handler.
set(oleacc_below common kernel32 advapi32 gdi32 display ipc user32)
foreach(area ${LAYER_AREAS})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS platform/${area}/*.cpp)
  add_library(layer_${area} STATIC ${sources})
  set(visible platform/win32.h platform/${area})
  foreach(lower ${${area}_below})
    list(APPEND visible platform/${lower})
    target_link_libraries(layer_${area} PUBLIC layer_${lower})
  endforeach()
  t98_include_root(layer_${area} PRIVATE ${visible})
endforeach()
# Where the layer looks for its runtime (kernel32/runtime_programs.h): installed, or this build's.
# Installed, the runtime programs are private to the package and the installation disk sits
# beside them: it holds programs, so it is no architecture-independent data for share/.
set(T98_PACKAGE_NAME tesmara98-setup)
set(T98_RUNTIME_DIR lib/${T98_PACKAGE_NAME})
set(T98_DISK_DIR ${T98_RUNTIME_DIR}/disk)
set_property(SOURCE platform/kernel32/runtime_programs.cpp APPEND PROPERTY COMPILE_DEFINITIONS
  T98_PACKAGE_NAME="${T98_PACKAGE_NAME}"
  T98_INSTALLED_RUNTIME="${CMAKE_INSTALL_PREFIX}/${T98_RUNTIME_DIR}")
target_link_libraries(layer_common PUBLIC Threads::Threads)
target_link_libraries(layer_advapi32 PUBLIC PkgConfig::SQLITE)
target_link_libraries(layer_gdi32 PUBLIC PkgConfig::FREETYPE)
target_link_libraries(layer_display PUBLIC PkgConfig::PNG X11::X11 X11::Xext X11::Xrandr)
target_link_libraries(layer_oleacc PUBLIC PkgConfig::SYSTEMD)

# What a program written against Win32 links: the product reaches it through its
# one platform header.
target_link_libraries(installer_state PUBLIC layer_shell32)
# Tests and tools look inside the layer as well, from the top of the source tree.
add_library(w32layer INTERFACE)
target_link_libraries(w32layer INTERFACE layer_shell32 layer_oleacc)
target_include_directories(w32layer INTERFACE ${CMAKE_SOURCE_DIR})

# The program's entry: the layer's main() reads the profile and calls WinMain.
add_library(w32layer_crt STATIC platform/crt/main.cpp)
target_link_libraries(w32layer_crt PUBLIC layer_shell32 layer_oleacc)
t98_include_root(w32layer_crt PRIVATE platform)

# The resource script, compiled to a .res that the layer reads from the program image.
# The script is named relative to res/: llvm-rc reads an absolute path such as
# /ci/... as its own /C option.
set(INSTALLER_RES ${CMAKE_BINARY_DIR}/installer.res)
file(GLOB RES_FILES CONFIGURE_DEPENDS res/*)
add_custom_command(OUTPUT ${INSTALLER_RES}
  COMMAND llvm-rc /no-preprocess /FO ${INSTALLER_RES} installer.rc
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}/res
  DEPENDS ${RES_FILES}
  COMMENT "Compiling res/installer.rc")
configure_file(cmake/embed_resources.S.in ${CMAKE_BINARY_DIR}/embed_resources.S @ONLY)
set_source_files_properties(${CMAKE_BINARY_DIR}/embed_resources.S PROPERTIES OBJECT_DEPENDS ${INSTALLER_RES})
add_library(installer_resources OBJECT ${CMAKE_BINARY_DIR}/embed_resources.S)

# WinMain is the entry the run-time start-up calls; a library member would never be pulled in.
add_executable(setup $<TARGET_OBJECTS:installer_resources> app/win_main.cpp)
target_link_libraries(setup PRIVATE installer_core w32layer_crt)

# Tools: one program per folder of tools/ that has a CMakeLists.txt of its own.
file(GLOB TOOL_DIRS CONFIGURE_DEPENDS tools/*/CMakeLists.txt)
foreach(tool_cmake ${TOOL_DIRS})
  get_filename_component(tool_dir ${tool_cmake} DIRECTORY)
  add_subdirectory(${tool_dir})
endforeach()

# Tests: one executable per folder of tests/unit/, GoogleTest, registered with CTest.
enable_testing()
file(GLOB UNIT_DIRS CONFIGURE_DEPENDS LIST_DIRECTORIES true tests/unit/*)
foreach(dir ${UNIT_DIRS})
  if(IS_DIRECTORY ${dir})
    get_filename_component(area ${dir} NAME)
    file(GLOB area_sources CONFIGURE_DEPENDS ${dir}/*.cpp)
    if(area_sources)
      add_executable(test_${area} ${area_sources} $<TARGET_OBJECTS:installer_resources>)
      target_link_libraries(test_${area} PRIVATE installer_core w32layer GTest::gtest GTest::gtest_main)
      target_include_directories(test_${area} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
      add_test(NAME unit_${area} COMMAND test_${area})
      set_tests_properties(unit_${area} PROPERTIES LABELS unit ENVIRONMENT "T98_BUILD_DIR=${CMAKE_BINARY_DIR}")
    endif()
  endif()
endforeach()

include(cmake/package.cmake)

foreach(folder tests/conformance tests/scenarios tests/release tests/desktop tests/package tests/structure bench)
  if(EXISTS ${CMAKE_SOURCE_DIR}/${folder}/CMakeLists.txt)
    add_subdirectory(${folder})
  endif()
endforeach()
