// The texts a node row seldom fills: a row copied for an undo snapshot or a chunk detached for
// an edit keeps its own text, whatever is written into the other, and an emptied text reads as
// "" the way a std::string would.
#include "host/sdr/sdr_row_text.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace
{
struct text_case
{
    const char* name;
    std::string before;
    std::function<void(SDR_ROW_TEXT&)> edit;
    std::string after;
};

TEST(sdr_row_text, an_edit_of_a_copy_leaves_the_original_as_it_was)
{
    const std::string long_text = "an alias long enough to leave the short-string buffer of a std::string";
    const std::vector<text_case> cases = {
        {"leave the copy alone", long_text, [](SDR_ROW_TEXT&) {}, long_text},
        {"fill an empty text", "", [&](SDR_ROW_TEXT& t) { t = long_text; }, long_text},
        {"replace a text", "clk_en", [](SDR_ROW_TEXT& t) { t = "go"; }, "go"},
        {"empty a text", long_text, [](SDR_ROW_TEXT& t) { t = ""; }, ""},
        {"assign another row's text", "ax", [&](SDR_ROW_TEXT& t) { t = SDR_ROW_TEXT(long_text); }, long_text},
        {"move another row's text in", "ax", [](SDR_ROW_TEXT& t) { t = SDR_ROW_TEXT("Zust\xc3\xa4nde"); },
         "Zust\xc3\xa4nde"},
    };
    for (const text_case& c : cases) {
        SCOPED_TRACE(c.name);
        const SDR_ROW_TEXT original(c.before);
        SDR_ROW_TEXT copy = original;
        c.edit(copy);
        EXPECT_EQ(original, c.before);
        EXPECT_EQ(copy, c.after);
        EXPECT_EQ(copy.empty(), c.after.empty());
        EXPECT_STREQ(copy.c_str(), c.after.c_str());
        std::ostringstream shown;
        shown << copy;
        EXPECT_EQ(shown.str(), c.after);
    }
}
} // namespace
