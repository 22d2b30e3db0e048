# Sourced by scripts/test and scripts/fuzz (with $root set): the one sanitizer build both use. clang 14
# builds everything with AddressSanitizer and UndefinedBehaviorSanitizer, halting on the first report,
# and with the fuzzer's coverage hooks, so the same folder runs the tests and links the fuzz targets;
# the product is thereby also checked to build with clang as well as GCC.
asan_dir="$root/build-asan"
asan_options=(-DCMAKE_CXX_COMPILER=clang++-14 -DVQ_SANITIZE=ON -DVQ_FUZZ=ON -DVQ_BUILD_BENCH=OFF
  -DCMAKE_BUILD_TYPE=Debug -DVQ_LINE_TABLES=ON)
export ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
# A folder configured earlier with another compiler (GCC's sanitizer build) starts afresh: CMake
# cannot switch the compiler of a configured folder in one run.
if [ -f "$asan_dir/CMakeCache.txt" ] &&
   ! grep -qE '^CMAKE_CXX_COMPILER:[A-Z]+=(.*/)?clang\+\+-14$' "$asan_dir/CMakeCache.txt"; then
  rm -rf "$asan_dir/CMakeCache.txt" "$asan_dir/CMakeFiles"
fi
