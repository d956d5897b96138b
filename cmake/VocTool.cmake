# One tool's folder: its engine (bytes in, bytes out), the tool on the application (its
# profile and run, with the project's version), its program, and their tests. A tool's
# CMakeLists names its parts; everything else is the same for every tool.
#
# voc_tool(PROGRAM name ENGINE target TOOL target
#          ENGINE_SOURCES ... TOOL_SOURCES ... ENGINE_TESTS ... TOOL_TESTS ...)
function(voc_tool)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "PROGRAM;ENGINE;TOOL"
                        "ENGINE_SOURCES;TOOL_SOURCES;ENGINE_TESTS;TOOL_TESTS")
  add_library(${arg_ENGINE} ${arg_ENGINE_SOURCES})
  target_include_directories(${arg_ENGINE} PUBLIC ${PROJECT_SOURCE_DIR})

  add_library(${arg_TOOL} ${arg_TOOL_SOURCES})
  target_link_libraries(${arg_TOOL} PUBLIC app ${arg_ENGINE})
  target_compile_definitions(${arg_TOOL} PRIVATE VOC_VERSION="${PROJECT_VERSION}")

  add_executable(${arg_PROGRAM} ${arg_PROGRAM}_main.cpp)
  target_link_libraries(${arg_PROGRAM} PRIVATE ${arg_TOOL} terminal_tool)
  voc_own_cxx_runtime(${arg_PROGRAM})
  install(TARGETS ${arg_PROGRAM} RUNTIME DESTINATION bin)

  if(BUILD_TESTING)
    voc_test(${arg_ENGINE}_tests ${arg_ENGINE} ${arg_ENGINE_TESTS})
    voc_test(${arg_PROGRAM}_tests "${arg_TOOL};machine_memory" ${arg_TOOL_TESTS})
  endif()
endfunction()

# A GoogleTest program of `sources` linked with `libraries`, which finds the samples and the
# golden screens.
function(voc_test name libraries)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE ${libraries} GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE VOC_SAMPLES_DIR="${PROJECT_SOURCE_DIR}/samples"
                             VOC_GOLDEN_DIR="${PROJECT_SOURCE_DIR}/tests/golden")
  gtest_discover_tests(${name})
endfunction()

# The program carries its own copy of the C++ runtime (libstdc++ and libgcc): loading the shared
# libraries costs about 0.45 ms of CPU at every start on a virtual machine (their pages mapped
# and faulted in, their symbols bound, and libgcc's processor probe of some ten CPUID
# questions), a quarter of a short run. The sanitizer and fuzzing builds keep the shared ones,
# which their runtimes expect.
function(voc_own_cxx_runtime program)
  if(NOT VOC_SANITIZE AND NOT VOC_FUZZ)
    target_link_options(${program} PRIVATE -static-libstdc++ -static-libgcc)
  endif()
endfunction()
