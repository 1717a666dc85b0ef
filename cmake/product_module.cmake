# What every deliverable of the build gets beside its own target.

# Version information of our programs and libraries: a version block in an ELF section of the
# module, generated at build time.
#   w32_version_info(target TYPE app|dll VERSION a.b.c.d STRINGS "Key=Value" ...)
function(w32_version_info target)
  cmake_parse_arguments(V "" "TYPE;VERSION" "STRINGS" ${ARGN})
  set(out ${CMAKE_BINARY_DIR}/version_info/${target}_version.cpp)
  add_custom_command(OUTPUT ${out}
                     COMMAND verinfo ${out} w32_version_info_${target} ${V_TYPE} ${V_VERSION}
                             ${V_STRINGS}
                     DEPENDS verinfo VERBATIM)
  # The target may belong to another folder: the generation is a target of its own, and the
  # file is marked generated where the target is.
  add_custom_target(${target}_version_info DEPENDS ${out})
  set_source_files_properties(${out} TARGET_DIRECTORY ${target} PROPERTIES GENERATED ON)
  target_sources(${target} PRIVATE ${out})
  add_dependencies(${target} ${target}_version_info)
endfunction()

# A library or program of the product: its version information, and for a library the name the
# installation gives it ("reelrec.dll", which is also its soname, so the programs name it so; a
# folder that holds them all finds each of them there). The distribution and the package take
# the libraries from the list this keeps (W32_PRODUCT_LIBRARIES).
# KEEP_NAME keeps a library's own name (one that programs of others load by it).
#   w32_product_module(target [KEEP_NAME] [STRINGS "Key=Value" ...])
function(w32_product_module target)
  cmake_parse_arguments(P "KEEP_NAME" "" "STRINGS" ${ARGN})
  get_target_property(kind ${target} TYPE)
  set(file_type app)
  if(NOT kind STREQUAL "EXECUTABLE")
    set(file_type dll)
  endif()
  if(kind STREQUAL "SHARED_LIBRARY" AND NOT P_KEEP_NAME)
    set_target_properties(${target} PROPERTIES PREFIX "" SUFFIX ".dll" BUILD_RPATH "$ORIGIN")
    set_property(GLOBAL APPEND PROPERTY W32_PRODUCT_LIBRARIES ${target})
  endif()
  w32_version_info(${target} TYPE ${file_type} VERSION 1.0.0.0 STRINGS "CompanyName=Corvane Inc."
                   "ProductName=Skivra-USB 300" "InternalName=${target}" ${P_STRINGS})
endfunction()
