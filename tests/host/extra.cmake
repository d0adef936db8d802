# The analyzer file tests take archives apart and build damaged ones with libzip directly.
target_link_libraries(test_host PRIVATE PkgConfig::LIBZIP)
# The bounds scan of document XML is compared with libexpat reading the same pieces.
target_link_libraries(test_host PRIVATE expat)
