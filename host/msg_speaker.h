#pragma once
// The document on whose behalf the host shows or posts a message. While two or more document
// windows are open, the host names, as each event goes to a window, that window's document
// (as its title names it), so that the message window and the status line can say which
// document spoke; empty for the host's own windows, and while one document is open.
#include <string>

void msg_set_speaker(const std::string& speaker);
const std::string& msg_speaker();
