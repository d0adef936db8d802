// The texts and values a node row seldom fills: a row copied for an undo snapshot or a chunk
// detached for an edit keeps its own text and values, whatever is written into the other; an
// emptied text reads as "" the way a std::string would, and values never written read as new.
#include "host/sdr/sdr_data_model.h"
#include "host/sdr/sdr_row_text.h"
#include "host/sdr/sdr_row_values.h"

#include <gtest/gtest.h>

#include <algorithm>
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

TEST(sdr_row_values, an_edit_of_a_copy_leaves_the_original_as_it_was)
{
    using VALUES = SDR_ROW_VALUES<SDR_NODE_COMPARISON, SDR_NUM_SQ_PATTERNS>;
    const SDR_NODE_COMPARISON fresh;
    SDR_NODE_COMPARISON set;
    set.enabled = true;
    set.value1 = -7;
    VALUES original;
    const VALUES& reading = original;
    EXPECT_EQ(reading[2], fresh);
    EXPECT_TRUE(original.untouched()) << "a read holds nothing";
    VALUES copy = original;
    copy[1] = set;
    EXPECT_EQ(reading[1], fresh);
    EXPECT_TRUE(original.untouched());
    original = copy;
    copy[1].value1 = 3;
    EXPECT_EQ(reading[1], set);
    EXPECT_EQ(std::count(reading.begin(), reading.end(), fresh), SDR_NUM_SQ_PATTERNS - 1);
    VALUES moved = std::move(copy);
    EXPECT_EQ(static_cast<const VALUES&>(moved)[1].value1, 3);
}
} // namespace
