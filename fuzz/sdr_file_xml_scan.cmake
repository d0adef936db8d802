# The bounds scan of document XML against libexpat: any byte string, split into pieces the
# input chooses, read by both.
add_executable(fuzz_sdr_file_xml_scan ${CMAKE_CURRENT_SOURCE_DIR}/sdr_file_xml_scan_fuzz.cpp)
target_link_libraries(fuzz_sdr_file_xml_scan PRIVATE fuzz_host)
