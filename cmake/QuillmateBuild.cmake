# Shared build settings and the helpers every folder uses.

find_program(QM_CCACHE ccache)
if(QM_CCACHE)
  set(CMAKE_CXX_COMPILER_LAUNCHER ${QM_CCACHE})
endif()

add_compile_options(-Wall -Wextra)
# GCC 12 at -O2 reports "const char*" + std::string as an overlapping memcpy (GCC bug
# 105329); the warning is false and would bury real ones in Release builds.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  add_compile_options(-Wno-restrict)
endif()

# Debug builds are what the tests run in: AddressSanitizer and UndefinedBehaviorSanitizer.
# Line tables are enough for the sanitizers' stack traces and build a good deal faster than
# full debug information; -DQM_FULL_DEBUG_INFO=ON gives a debugger everything.
option(QM_FULL_DEBUG_INFO "Full debug information in Debug builds" OFF)
if(QM_FULL_DEBUG_INFO)
  set(CMAKE_CXX_FLAGS_DEBUG "-g" CACHE STRING "" FORCE)
else()
  set(CMAKE_CXX_FLAGS_DEBUG "-g1" CACHE STRING "" FORCE)
endif()
if(CMAKE_BUILD_TYPE STREQUAL "Debug")
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

set(QM_SRC_ROOT ${PROJECT_SOURCE_DIR}/src)

# qm_core_library(NAME DIR [DEPS ...]): a library of standard C++ only, from DIR/**/*.cpp
# outside its ui/ folders (a folder may be split into sub-folders by concern).
# The core never sees a Qt header: nothing Qt is on its include path or link line.
function(qm_core_library name dir)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/ui/")
  if(NOT sources)
    set(sources ${QM_SRC_ROOT}/platform/empty_unit.cpp)
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${QM_SRC_ROOT})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# qm_ui_library(NAME DIR [DEPS ...]): Qt code of a subsystem, from DIR/**/*.cpp (moc on), so
# a window may have a sub-folder of its own (ide/ui/main_window/).
# FLAT: only DIR itself, when its sub-folders are libraries of their own.
function(qm_ui_library name dir)
  cmake_parse_arguments(ARG "FLAT" "" "DEPS" ${ARGN})
  if(ARG_FLAT)
    file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
  else()
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
  endif()
  if(NOT sources)
    set(sources ${QM_SRC_ROOT}/platform/empty_unit.cpp)
  endif()
  add_library(${name} STATIC ${sources})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  target_include_directories(${name} PUBLIC ${QM_SRC_ROOT})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} Qt6::Widgets Qt6::PrintSupport Qt6::Network)
endfunction()
