#pragma once
// Test seams of the data exporter. Library code never includes this header.

#include <string>
#include <vector>

namespace standin::sli
{
// The last snapshot an exporter took (create_vector_database) and where it was last written.
struct request
{
    bool created = false;
    int format = -1;
    long long clock_interval_ps = 0;
    std::string log_name;
    int depth = 0;
    std::vector<std::string> names;
    int trigger_position = 0;
    std::string path;                // "" until export_file
};
request last_request();
} // namespace standin::sli
