# The import is compared with the host program opening the same file in a fresh process; the
# imports go into copies of the bundled demo.
add_dependencies(${name} vantrel)
target_compile_definitions(${name} PRIVATE SEDQ_VANTREL_BINARY="$<TARGET_FILE:vantrel>"
  SEDQ_LIBRARY_PATH="$<TARGET_FILE:sld_sedq>" SEDQ_EXAMPLES_DIR="${CMAKE_SOURCE_DIR}/examples")
