# -DTORVEL_SANITIZE=ON builds every target (libraries, programs, tests, tools, benchmarks) with
# AddressSanitizer and UndefinedBehaviorSanitizer. Any finding ends the program with an error, so a
# test run in such a build fails on a use after free, an overflow or undefined behaviour. Use its
# own build folder (for example build/asan).
option(TORVEL_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(TORVEL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
