# One interface target carries the language level and the warnings;
# every library and program of the suite links it.
add_library(project_options INTERFACE)
target_compile_features(project_options INTERFACE cxx_std_20)
target_compile_options(project_options INTERFACE -Wall -Wextra -Wno-unused-parameter)
target_compile_definitions(project_options INTERFACE
  QUORREL_VERSION="${PROJECT_VERSION}")

option(QUORREL_WERROR "Treat warnings as errors" OFF)
if(QUORREL_WERROR)
  target_compile_options(project_options INTERFACE -Werror)
endif()

option(QUORREL_SANITIZE "Build with address and undefined-behaviour sanitizers" OFF)
if(QUORREL_SANITIZE)
  target_compile_options(project_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer)
  target_link_options(project_options INTERFACE -fsanitize=address,undefined)
endif()
