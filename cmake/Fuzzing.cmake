# libFuzzer targets for every reader of outside data (fuzz/). Clang only, in a
# build folder of their own: scripts/fuzz.sh configures build-fuzz/ with
# -DQUORREL_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ and builds the target "fuzzers".
# The libraries get the coverage hooks (fuzzer-no-link) and the address and
# undefined-behaviour sanitizers; an undefined-behaviour finding stops the run.
option(QUORREL_FUZZ "Build the libFuzzer targets in fuzz/ (clang only)" OFF)
if(QUORREL_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "QUORREL_FUZZ needs clang: configure with -DCMAKE_CXX_COMPILER=clang++")
  endif()
  target_compile_options(project_options INTERFACE
    -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(project_options INTERFACE -fsanitize=address,undefined)
  add_subdirectory(fuzz)
endif()
