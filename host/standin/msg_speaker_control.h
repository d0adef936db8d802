#pragma once
// Test seam of the message stand-in: the document each shown message spoke for (msg_speaker),
// in the order of standin::msg::shown(); empty where none was named.
#include <string>
#include <vector>

namespace standin::msg
{
const std::vector<std::string>& shown_speakers();
} // namespace standin::msg
