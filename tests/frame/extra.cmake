# The window tests that read a decoder group's log load the serial decoder the plug-in tests
# build (tests/plugins/extra.cmake), from the same folder.
target_compile_definitions(test_${name} PRIVATE SEDQ_DECODER_DIR="${CMAKE_BINARY_DIR}/decoders")
add_dependencies(test_${name} sld_sed_uart)
