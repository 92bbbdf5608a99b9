# vel_module(NAME [WHOLE_TREE] DIRS dir... [DEPS target...])
# Builds a static library from every .cpp in the given folders (relative to the
# top of the tree). Each module lives in its own folder, so adding a file needs
# no edit here; re-run cmake (CONFIGURE_DEPENDS does it on build).
#
# Include path: a module sees only its own folders and, through
# target_link_libraries, those of its dependencies. Each module gets an include
# tree in the build folder, include/NAME/<dir> -> the source folder, so the
# spelling "engine/x/File.h" stays. WHOLE_TREE (the game) sees the whole tree.
function(vel_module name)
  cmake_parse_arguments(M "WHOLE_TREE" "" "DIRS;DEPS" ${ARGN})
  if(M_WHOLE_TREE)
    set(inc ${PROJECT_SOURCE_DIR})
  else()
    set(inc ${CMAKE_BINARY_DIR}/include/${name})
    foreach(d ${M_DIRS})
      get_filename_component(parent ${inc}/${d} DIRECTORY)
      file(MAKE_DIRECTORY ${parent})
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${d} ${inc}/${d} RESULT linked SYMBOLIC)
      if(NOT linked EQUAL 0)
        message(FATAL_ERROR "vel_module ${name}: cannot link ${inc}/${d} to ${PROJECT_SOURCE_DIR}/${d}: ${linked}")
      endif()
    endforeach()
  endif()
  set(srcs)
  foreach(d ${M_DIRS})
    file(GLOB_RECURSE s CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${d}/*.cpp ${PROJECT_SOURCE_DIR}/${d}/*.c)
    list(APPEND srcs ${s})
  endforeach()
  # Host-specific sources: android/ folders only for the Android library,
  # desktop/ folders everywhere else.
  if(VELMORA_ANDROID)
    list(FILTER srcs EXCLUDE REGEX "/desktop/")
  else()
    list(FILTER srcs EXCLUDE REGEX "/android/")
  endif()
  if(NOT srcs)
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${inc})
    target_link_libraries(${name} INTERFACE ${M_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${inc})
  target_link_libraries(${name} PUBLIC ${M_DEPS})
endfunction()

# vel_test(NAME DIR dir DEPS target...)
# One GoogleTest executable per test folder, so a module's tests build alone.
function(vel_test name)
  cmake_parse_arguments(T "" "DIR" "DEPS" ${ARGN})
  file(GLOB_RECURSE s CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${T_DIR}/*.cpp)
  if(NOT s)
    return()
  endif()
  add_executable(${name} ${s})
  target_link_libraries(${name} PRIVATE ${T_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  # Tests see the whole tree, whichever modules they link.
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE
    VELMORA_ASSETS="${PROJECT_SOURCE_DIR}/assets"
    VELMORA_BIN="$<TARGET_FILE:velmora>"
    VELMORA_SOURCE="${PROJECT_SOURCE_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
endfunction()
