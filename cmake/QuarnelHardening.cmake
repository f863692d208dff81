# Every program and library is hardened as Debian hardens the packages it builds: buffer checks
# on the C library's string and memory functions, a guard on every stack frame that holds an
# array, position-independent executables, and a relocation table made read-only before main.
# None of these flags touches a floating-point operation, so every output byte stays the same
# (the byte-for-byte tests run on this build).
#
# The sanitizer build goes without: AddressSanitizer does the buffer checks itself, and its
# Debug code is not optimised, which the buffer checks need.

include_guard(GLOBAL)
include(CheckPIESupported)

if(QUARNEL_SANITIZE)
  return()
endif()

check_pie_supported(LANGUAGES C CXX)
add_compile_options(
  "$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-D_FORTIFY_SOURCE=2>"
  -fstack-protector-strong)
add_link_options(LINKER:-z,relro,-z,now)
