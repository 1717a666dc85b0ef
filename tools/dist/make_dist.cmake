# Lays out the distribution medium: cmake -DDIST=... -DSETUP=... -DW32=... -DW32RUN=...
#   -DLUMORA=... -DLIBS="name=path;..." -DPATCHELF=... -DSTRIP=... -DSOURCE=... -DHELP=...
#   -P make_dist.cmake
#
# The programs and libraries are copies of the built ones, made independent of the build tree:
# the libraries carry the platform names of the copy list ("reelrec.dll", built so), and every
# file looks for the others in its own folder only ($ORIGIN). The platform
# library travels beside SETUP.EXE; installed programs find it in the machine's system folder.
# The sources of the copy list are SZDD-compressed by mscompress, which appends "_" to the whole
# name; they are renamed to the list's names ("LUMORA.EX_").
cmake_minimum_required(VERSION 3.20)

file(REMOVE_RECURSE ${DIST})
file(MAKE_DIRECTORY ${DIST})
set(stage ${DIST}/.stage)
file(MAKE_DIRECTORY ${stage})

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE r OUTPUT_QUIET)
  if(NOT r EQUAL 0)
    message(FATAL_ERROR "failed: ${ARGN}")
  endif()
endfunction()

# name=path pairs of the libraries.
set(lib_names)
foreach(pair IN LISTS LIBS)
  string(REPLACE "=" ";" parts ${pair})
  list(GET parts 0 name)
  list(APPEND lib_names ${name})
endforeach()

# Only what a file has is rewritten, in one patchelf run with the page size given: a string
# that grows the file goes into a new segment, which the loader may refuse ("not
# page-aligned"). The libraries are built with their installed names, so normally only the
# run path changes, and a shorter one is written in place.
function(make_independent file)
  set(soname)
  if(ARGC GREATER 1)
    set(soname --set-soname ${ARGV1})
  endif()
  execute_process(COMMAND ${PATCHELF} --print-needed ${file} OUTPUT_VARIABLE needed)
  set(edits ${soname})
  foreach(name IN LISTS lib_names)
    if(needed MATCHES "lib${name}\\.so")
      list(APPEND edits --replace-needed lib${name}.so ${name}.dll)
    endif()
  endforeach()
  execute_process(COMMAND ${PATCHELF} --print-rpath ${file} OUTPUT_VARIABLE rpath
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT rpath STREQUAL "" AND NOT rpath STREQUAL "$ORIGIN")
    list(APPEND edits --set-rpath "$ORIGIN")
  endif()
  if(edits)
    run(${PATCHELF} --page-size 4096 ${edits} ${file})
  endif()
  if(STRIP)
    run(${STRIP} --strip-debug ${file})
  endif()
endfunction()

function(compress plain packed)
  run(mscompress ${plain})
  file(RENAME ${plain}_ ${DIST}/${packed})
endfunction()

# The installer itself, uncompressed, with the platform beside it.
file(COPY_FILE ${SETUP} ${DIST}/SETUP.EXE)
make_independent(${DIST}/SETUP.EXE)
file(COPY_FILE ${W32} ${DIST}/libw32.so)
file(COPY_FILE ${W32RUN} ${DIST}/w32run)
make_independent(${DIST}/libw32.so)
make_independent(${DIST}/w32run)

# The application and its libraries, compressed.
file(COPY_FILE ${LUMORA} ${stage}/LUMORA.EXE)
make_independent(${stage}/LUMORA.EXE)
compress(${stage}/LUMORA.EXE LUMORA.EX_)
foreach(pair IN LISTS LIBS)
  string(REPLACE "=" ";" parts ${pair})
  list(GET parts 0 name)
  list(GET parts 1 path)
  file(COPY_FILE ${path} ${stage}/${name}.dll)
  make_independent(${stage}/${name}.dll)
  compress(${stage}/${name}.dll ${name}.dl_)
endforeach()

# The help file and the camera's kernel driver stand-in.
# lumora's user guide, as the build made it beside the program.
file(COPY_FILE ${HELP} ${stage}/LUMORA.HLP)
compress(${stage}/LUMORA.HLP LUMORA.EN_)
file(COPY_FILE ${SOURCE}/tools/dist/Ktcamd.SYS ${stage}/Ktcamd.SYS)
compress(${stage}/Ktcamd.SYS Ktcamd.SY_)

# The driver INF with the product version the installer's title shows.
file(COPY_FILE ${SOURCE}/tools/dist/ROVEREP.INF ${DIST}/ROVEREP.INF)

file(REMOVE_RECURSE ${stage})
