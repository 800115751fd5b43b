# Helpers that every test folder uses, so that each folder's CMakeLists stays a list of tests.

set(VP_TESTDATA_DIR "${CMAKE_SOURCE_DIR}/../shared/testdata")
cmake_path(NORMAL_PATH VP_TESTDATA_DIR)

function(_vp_test_common target)
  target_compile_definitions(${target} PRIVATE
    VP_TESTDATA_DIR="${VP_TESTDATA_DIR}"
    VP_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    VP_BINARY_DIR="${CMAKE_BINARY_DIR}")
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
endfunction()

# Plain logic tests: GoogleTest, no display.
function(vp_add_unit_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  _vp_test_common(${name})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES LABELS unit TIMEOUT 300)
endfunction()

# Widget tests on Qt's offscreen platform, with a QApplication made before the tests run.
function(vp_add_gui_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} vp_gui_test_main GTest::gtest GTest::gmock)
  _vp_test_common(${name})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES LABELS gui TIMEOUT 300
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;SDL_AUDIODRIVER=dummy")
endfunction()

# End-to-end tests drive the real binary under Xvfb; they are shell or C++ programs.
function(vp_add_e2e_test name)
  cmake_parse_arguments(ARG "" "" "COMMAND;TIMEOUT" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 600)
  endif()
  add_test(NAME ${name} COMMAND ${ARG_COMMAND})
  set_tests_properties(${name} PROPERTIES LABELS e2e TIMEOUT ${ARG_TIMEOUT}
    ENVIRONMENT "VP_BIN_DIR=${CMAKE_BINARY_DIR}/bin;VP_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
endfunction()

# A fuzz target: LLVMFuzzerTestOneInput in SOURCES. Its corpus always runs as a regression
# test; the libFuzzer binary itself is built only with FUZZ=ON, where the libraries it links
# carry coverage instrumentation too (cmake/FuzzInstrumentation.cmake).
function(vp_add_fuzz_target name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;CORPUS;ENVIRONMENT" ${ARGN})
  add_executable(${name}_regress ${ARG_SOURCES} ${CMAKE_SOURCE_DIR}/tests/support/FuzzRegressionMain.cpp)
  target_link_libraries(${name}_regress PRIVATE ${ARG_LIBS})
  target_include_directories(${name}_regress PRIVATE ${CMAKE_SOURCE_DIR})
  _vp_test_common(${name}_regress)
  add_test(NAME ${name}_regress COMMAND ${name}_regress ${ARG_CORPUS})
  set_tests_properties(${name}_regress PROPERTIES LABELS fuzz TIMEOUT 300
    ENVIRONMENT "${ARG_ENVIRONMENT}")
  if(FUZZ)
    add_executable(${name} ${ARG_SOURCES})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
    _vp_test_common(${name})
    # tests/fuzz/campaign.sh finds the kept corpus here.
    file(WRITE ${CMAKE_BINARY_DIR}/fuzz/${name}.corpus "${ARG_CORPUS}\n")
  endif()
endfunction()

# Benchmarks; each also runs once, briefly, as a smoke test so that it cannot rot.
function(vp_add_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark)
  _vp_test_common(${name})
  add_test(NAME ${name}_smoke COMMAND ${name} --benchmark_min_time=0.001)
  set_tests_properties(${name}_smoke PROPERTIES LABELS bench TIMEOUT 300
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;SDL_AUDIODRIVER=dummy")
endfunction()
