# FUZZ=ON: every library of ours is compiled with libFuzzer's coverage callbacks and the
# sanitizers, so a fuzz target sees the branches of the code it drives, not only its own file.
# Qt and SDL come prebuilt and stay as they are. The fuzz targets themselves add
# -fsanitize=fuzzer (vp_add_fuzz_target); every other program links the sanitizers' runtime,
# which also answers the coverage callbacks.
if(NOT FUZZ)
  return()
endif()
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang" OR NOT CMAKE_C_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "FUZZ=ON needs clang: -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++")
endif()
if(SANITIZE)
  message(FATAL_ERROR "FUZZ=ON already builds with the sanitizers; leave SANITIZE off")
endif()
add_compile_options(-fsanitize=fuzzer-no-link,address,undefined
  -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
add_link_options(-fsanitize=address,undefined)
