# The Delete key reaches the pane through the keyboard, as QTest sends it.
target_link_libraries(${name} PRIVATE Qt5::Test)
