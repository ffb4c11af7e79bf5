# Build options shared by every target of the project.

option(NW_WERROR "Treat warnings as errors" OFF)
option(NW_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(NW_FUZZ "Build the fuzz targets (needs clang)" OFF)

# Optimised builds carry line tables only: every backtrace and sanitizer report still names the
# function and line, and the test trees take a fifth of the disk they took with full debug
# information (the three of them no longer fitted on a build machine). A Debug build keeps it all.
foreach(lang C CXX)
  string(REGEX REPLACE "(^| )-g( |$)" "\\1-g1\\2" CMAKE_${lang}_FLAGS_RELWITHDEBINFO "${CMAKE_${lang}_FLAGS_RELWITHDEBINFO}")
endforeach()
set(NW_CORPUS_DIR "${CMAKE_SOURCE_DIR}/../shared/corpus/dxf" CACHE PATH "Folder of the real drawings used by tests")

add_library(nw_options INTERFACE)
target_include_directories(nw_options INTERFACE ${CMAKE_SOURCE_DIR})
target_compile_options(nw_options INTERFACE -Wall -Wextra -Wno-unused-parameter)
# CDialog::Create hides CWnd::Create as the class library's own does; clang's -Wall warns of it.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  target_compile_options(nw_options INTERFACE -Wno-overloaded-virtual)
endif()
if(NW_WERROR)
  target_compile_options(nw_options INTERFACE -Werror)
endif()
if(NW_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  # clang puts its sanitizer runtime into programs only, so a library of ours would not load
  # into another program (the set-up's Python loads libkelnorlib.so): outside the fuzz build,
  # every binary links the shared runtime, found through the run path.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND NOT NW_FUZZ)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-runtime-dir OUTPUT_VARIABLE nw_sanitizer_runtime_dir
                    OUTPUT_STRIP_TRAILING_WHITESPACE)
    add_link_options(-shared-libasan -Wl,-rpath,${nw_sanitizer_runtime_dir})
  endif()
endif()
# libFuzzer steers by the coverage of the code under test, so every library is instrumented;
# the fuzz targets themselves link the fuzzer (tests/fuzz).
if(NW_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "NW_FUZZ needs clang (CMAKE_CXX_COMPILER=clang++-16)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# Every program and library is linked with optimised symbol hash tables and names only the
# libraries it uses, so the dynamic linker loads and searches fewer at each start.
add_link_options(-Wl,-O1 -Wl,--as-needed)

# Shared library of the project: C++20, project include root, warnings. Its calls to its own
# functions bind inside it when linked, so the dynamic linker resolves none of them at start.
function(nw_add_shared_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} SHARED ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC nw_options ${ARG_LIBS})
  target_link_options(${name} PRIVATE -Wl,-Bsymbolic-functions)
endfunction()

# An on-demand module (platform/win/ondemandmodule.h): a shared object loaded on first use from
# the folder of the library that asks for it. It shows only its entry function, so its own
# names never meet those of the libraries it serves.
function(nw_add_module name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} MODULE ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE nw_options ${ARG_LIBS})
  set_target_properties(${name} PROPERTIES PREFIX "lib" CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  set_property(GLOBAL APPEND PROPERTY NW_MODULES ${name})
endfunction()

# A program whose libraries load on-demand modules at run time (from their own folder) needs the
# modules built beside it, also when it is built alone.
function(nw_depend_on_modules target)
  get_property(modules GLOBAL PROPERTY NW_MODULES)
  if(modules)
    add_dependencies(${target} ${modules})
  endif()
endfunction()

# A GoogleTest executable registered with CTest, one CTest entry per test case.
# The suite's main points HOME, XDG and registry folders at a private folder, so tests never
# touch the user's real settings; tests/support knows the source, binary and corpus folders.
function(nw_add_gtest name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE nw_options nwtest_support GTest::gtest GTest::gmock ${ARG_LIBS})
  nw_depend_on_modules(${name})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  set(properties TIMEOUT ${ARG_TIMEOUT})
  if(ARG_LABELS)
    list(APPEND properties LABELS "${ARG_LABELS}")
  endif()
  # The PostgreSQL tests (a "postgres…" parameter, or a name beginning "Postgres") share the
  # run's server (tests/support/pgserver.h): they require its fixture and find it by the file.
  set(postgres_tests "*/postgres*:*.Postgres*")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 TEST_FILTER "-${postgres_tests}" PROPERTIES ${properties})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 TEST_FILTER "${postgres_tests}"
    PROPERTIES ${properties} FIXTURES_REQUIRED PostgresServer ENVIRONMENT "NW_TEST_PGSERVER=${NW_PGSERVER_STATE}")
endfunction()
# The file naming the run's PostgreSQL server, written by the fixture test PostgresServer.Start.
set(NW_PGSERVER_STATE "${CMAKE_BINARY_DIR}/tests/pgserver.state")

# The programs (the host and the benchmarks) allocate through mimalloc: a drawing's database and
# a check make many small objects and texts, which it serves far more cheaply than the C
# library's allocator. Linked first and kept when unreferenced, so it stands for malloc in the
# whole process, the plug-in included. Sanitizer builds keep the sanitizers' allocator.
if(NOT NW_SANITIZE)
  find_package(mimalloc REQUIRED)
endif()
function(nw_use_program_allocator target)
  if(NOT NW_SANITIZE)
    target_link_libraries(${target} PRIVATE -Wl,--push-state,--no-as-needed mimalloc -Wl,--pop-state)
  endif()
endfunction()
