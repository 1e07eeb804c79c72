# Checks each binary of BINARIES (a ;-list) as Debian's hardening-check does, with readelf:
# a position-independent executable (shared objects are so by nature), read-only relocations
# (GNU_RELRO) bound at start (BIND_NOW), the stack protector, fortified libc calls where the binary
# calls any libc function that fortification protects, and no ".comment" section.
# UNFORTIFIABLE (a ;-list of file names) names binaries whose only such calls are ones the compiler
# cannot check: hardening-check's --nofortify for them, with the reason where the list is set.
cmake_minimum_required(VERSION 3.25)
find_program(READELF_PROGRAM readelf REQUIRED)
set(protectable memcpy memmove memset strcpy stpcpy strncpy strcat strncat sprintf snprintf vsprintf vsnprintf
  fprintf printf vfprintf read pread recv recvfrom realpath getcwd wcscpy wmemcpy wmemmove wmemset swprintf
  fgets fread)
set(failures "")
foreach(binary ${BINARIES})
  execute_process(COMMAND ${READELF_PROGRAM} -hlSdW --dyn-syms ${binary}
    RESULT_VARIABLE result OUTPUT_VARIABLE elf ERROR_VARIABLE elf_error)
  if(NOT result EQUAL 0)
    string(APPEND failures "${binary}: readelf failed: ${elf_error}\n")
    continue()
  endif()
  get_filename_component(name ${binary} NAME)
  if(NOT elf MATCHES "Type: +DYN")
    string(APPEND failures "${name}: not position-independent\n")
  endif()
  if(NOT elf MATCHES "GNU_RELRO")
    string(APPEND failures "${name}: no read-only relocations (GNU_RELRO)\n")
  endif()
  if(NOT elf MATCHES "\\(FLAGS\\)[^\n]*BIND_NOW" AND NOT elf MATCHES "\\(FLAGS_1\\)[^\n]*NOW")
    string(APPEND failures "${name}: relocations not bound at start (BIND_NOW)\n")
  endif()
  if(NOT elf MATCHES "__stack_chk_fail")
    string(APPEND failures "${name}: no stack protector\n")
  endif()
  if(NOT elf MATCHES "__[a-z]+_chk@" AND NOT name IN_LIST UNFORTIFIABLE)
    foreach(function ${protectable})
      if(elf MATCHES " ${function}@")
        string(APPEND failures "${name}: calls ${function} and no fortified function\n")
        break()
      endif()
    endforeach()
  endif()
  if(elf MATCHES "\\] \\.comment ")
    string(APPEND failures "${name}: keeps a .comment section\n")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
