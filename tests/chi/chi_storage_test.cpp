// What the simulated device stores and when it triggers, on the free-running counter "cnt"
// (16 bits: cnt[k] is bit k of the sample number, so every place of the memory says which
// sample it holds): each storage qualifier keeps the samples its settings pick, the trigger in
// follows its source, and the power-up trigger captures from the moment of programming. Every
// expectation is worked out sample by sample from the counter, apart from the device's code.
#include "chi_test_support.h"

#include "host/standin/msg_control.h"
#include "support/qualified_memory.h"

#include <functional>

namespace
{
using chi_test::recorder;

// Checks what the simulated device stores and where it triggers, using a 16-bit free-running count
// whose value is the sample number, so each stored place identifies its sample. The device_storage
// fixture taps that bus on the first instance and sets the memory depth. Each test arranges
// settings, then compiles, programs and starts a run, either through acquire or step by step, and
// runs the simulation to its end. Every place is compared with a list built from predicates on the
// sample number. Table-driven tests begin each row with restart followed by prepare, which taps
// the bus and sets the depth again.
constexpr int DEPTH = 256;
constexpr int WIDTH = 16;
// Compared with the whole 16-bit count, so it recurs once every 65536 samples.
constexpr int64_t TRIGGER_VALUE = 5000;

// Returns what cnt[k] shows at a sample; for example, bit(44, 2) is true because 44 is 101100 in
// binary.
bool bit(int64_t sample, int k)
{
    return ((sample >> k) & 1) != 0;
}

class device_storage : public chi_test::engine_test
{
public:
    // The base set-up runs first; tests also call prepare on its own after each restart.
    void SetUp() override
    {
        chi_test::engine_test::SetUp();
        prepare();
    }

    void prepare()
    {
        // m_count becomes the row of the bus itself, and its members occupy the rows that follow
        // it.
        m_count = tap_bus("cnt", WIDTH);
        set_depth(DEPTH);
    }

    // The members follow the bus row from cnt[15] down to cnt[0], so cnt[15] is m_count + 1 and
    // cnt[0] is m_count + 16. With i = 1 it reads m_count_1, which only the trigger-in test taps.
    int bit_row(int k, int i = 0) const { return (i == 0 ? m_count : m_count_1) + WIDTH - k; }

    // Condition row r of instance i, where storage enables, transition boxes and per-copy
    // conditions are set.
    SDR_NODE_ROW& row(int r, int i = 0) { return settings(i).trigger_list[r]; }

    // Runs the first instance once; the log, or null when no data came.
    SDR_DATA_LOG* acquire(recorder** callback_out = nullptr)
    {
        compile_and_program();
        recorder& callback = make_recorder();
        SDR_DATA_LOG* log = start(&callback);
        standin::chi::run_to_end();
        // callback_out is filled even when no data came, so callers can still stop the run and
        // read the recorder's last report.
        if (callback_out != nullptr)
            *callback_out = &callback;
        // The log is returned only if code 10 reached the recorder exactly once.
        return callback.count(10) == 1 ? log : nullptr;
    }

    // Reads the 16-bit bus, so sample numbers above 65535 come back modulo 65536.
    uint64_t sample_at(SDR_DATA_LOG* log, int place) { return bus_at(log, "cnt", WIDTH, place); }

    int m_count = -1;
    // Row of cnt on the second instance. Only the trigger-in test taps it; elsewhere it stays -1,
    // and bit_row with i = 1 has no meaning.
    int m_count_1 = -1;
};

// One row of the storage table: arrange applies the qualifier settings, keeps says whether a
// sample number is stored, position fixes the pre-trigger share, and record_breaks says whether
// the log marks gaps.
struct storage_case
{
    const char* name;
    void (*arrange)(device_storage&);
    bool (*keeps)(int64_t);
    SDR_DATA_TRIGGER_POSITION position;
    bool record_breaks;
};

const storage_case STORAGE_CASES[] = {
    {"continuous: every sample", [](device_storage&) {}, qualified_memory::every_sample, SDR_TPOS_PRE, true},
    {"input port: while cnt[2] is high",
     [](device_storage& t) {
         t.settings().sq_type = SDR_SQTYPE_INPUT_PORT;
         // cnt[2] is high for samples 4..7, 12..15 and so on, so kept runs of four alternate with
         // gaps of four.
         t.settings().sq_port_name = "cnt[2]";
     },
     [](int64_t s) { return bit(s, 2); }, SDR_TPOS_PRE, true},
    {"transitional: where cnt[5] changes; a storage node without its box is not watched",
     [](device_storage& t) {
         t.settings().sq_type = SDR_SQTYPE_TRANSITIONAL;
         // cnt[5] changes only where the count crosses a multiple of 32, for example from 31
         // (011111) to 32 (100000). Sample 0 has no predecessor and is excluded. cnt[0] changes at
         // every sample but has no transition box, so it must not add samples.
         t.row(t.bit_row(5)).storage_enabled = t.row(t.bit_row(5)).transition_enabled = true;
         t.row(t.bit_row(0)).storage_enabled = true;
     },
     [](int64_t s) { return s > 0 && s % 32 == 0; }, SDR_TPOS_CENTER, true},
    {"conditional: cnt[0] high and cnt[1] low; a condition without storage enable is ignored",
     [](device_storage& t) {
         t.settings().sq_type = SDR_SQTYPE_CONDITIONAL;
         for (int k : {0, 1})
             t.row(t.bit_row(k)).storage_enabled = true;
         // Bits 1..0 must read 01, which gives s % 4 == 1, as in 5 or 9. cnt[2] has a condition
         // but no storage enable, so samples such as 4 or 6 stay out.
         t.row(t.bit_row(0)).patterns[SDR_COPY_NORMAL].sq_conditions[0] = SDR_CTYPE_HIGH;
         t.row(t.bit_row(1)).patterns[SDR_COPY_NORMAL].sq_conditions[0] = SDR_CTYPE_LOW;
         t.row(t.bit_row(2)).patterns[SDR_COPY_NORMAL].sq_conditions[0] = SDR_CTYPE_HIGH;
     },
     [](int64_t s) { return s % 4 == 1; }, SDR_TPOS_PRE, false},
    {"conditional, basic or: cnt[3] or cnt[4] high",
     [](device_storage& t) {
         t.settings().sq_type = SDR_SQTYPE_CONDITIONAL;
         // With a basic OR level, samples 8..31 of every 32 are kept and samples 0..7 are not.
         t.settings().sq_patterns[0].type = SDR_LTYPE_BASIC_OR;
         for (int k : {3, 4})
         {
             t.row(t.bit_row(k)).storage_enabled = true;
             t.row(t.bit_row(k)).patterns[SDR_COPY_NORMAL].sq_conditions[0] = SDR_CTYPE_HIGH;
         }
     },
     [](int64_t s) { return bit(s, 3) || bit(s, 4); }, SDR_TPOS_POST, true},
    {"conditional, advanced: the rises of cnt[3]",
     [](device_storage& t) {
         t.settings().sq_type = SDR_SQTYPE_CONDITIONAL;
         t.settings().sq_patterns[0].type = SDR_LTYPE_ADVANCED;
         // cnt[3] rises where the count moves from 7 to 8 modulo 16, that is at 8, 24, 40 and so
         // on.
         t.settings().sq_patterns[0].expression = "mbpm('R', 'cnt[3]')";
     },
     [](int64_t s) { return s % 16 == 8; }, SDR_TPOS_PRE, true},
    {"start on cnt[4] rising, stop on its fall: both stored",
     [](device_storage& t) {
         t.settings().sq_type = SDR_SQTYPE_START_STOP;
         t.row(t.bit_row(4)).storage_enabled = true;
         // Slot 1 starts storing at cnt[4]'s rise (16, 48, ...) and slot 2 stops at its fall (32,
         // 64, ...). The stop sample itself is stored, so each 32 keeps 16..31 plus the next
         // multiple of 32.
         t.row(t.bit_row(4)).patterns[SDR_COPY_NORMAL].sq_conditions[1] = SDR_CTYPE_RISING;
         t.row(t.bit_row(4)).patterns[SDR_COPY_NORMAL].sq_conditions[2] = SDR_CTYPE_FALLING;
     },
     [](int64_t s) { return s % 32 >= 16 || (s > 0 && s % 32 == 0); },
     SDR_TPOS_CENTER, true},
    {"a disabled qualifier stores every sample",
     [](device_storage& t) {
         t.settings().sq_type = SDR_SQTYPE_INPUT_PORT;
         t.settings().sq_port_name = "cnt[2]";
         // sq_disabled overrides the input-port settings above, so every sample is kept.
         t.settings().sq_disabled = true;
     },
     qualified_memory::every_sample, SDR_TPOS_PRE, true},
};

TEST_F(device_storage, the_memory_holds_what_each_storage_qualifier_keeps_and_the_trigger_sample)
{
    for (const storage_case& c : STORAGE_CASES)
    {
        restart();
        prepare();
        settings().position = c.position;
        settings().record_discontinuities = c.record_breaks;
        // The trigger is where the whole 16-bit count equals 5000.
        set_compare(m_count, 0, SDR_CTYPE_COMPARE_EQUAL_TO, int(TRIGGER_VALUE), SDR_CTYPE_COMPARE_TRUE, 0);
        c.arrange(*this);
        // Pre-trigger places for a depth of 256: 32 for pre, 128 for center and 224 for post.
        const int before = c.position == SDR_TPOS_PRE ? DEPTH / 8 : c.position == SDR_TPOS_CENTER ? DEPTH / 2 : DEPTH / 8 * 7;
        // The count is the sample number: the trigger is where it reads TRIGGER_VALUE.
        const std::vector<int64_t> expected = qualified_memory::expected(
            c.keeps, [](int64_t s) { return s % (int64_t(1) << WIDTH) == TRIGGER_VALUE; }, before, DEPTH);
        // The loop below indexes expected at every place, so its length is checked first.
        ASSERT_EQ(int(expected.size()), DEPTH) << c.name;
        SDR_DATA_LOG* log = acquire();
        ASSERT_NE(log, nullptr) << c.name;
        EXPECT_EQ(log->get_data_trigger_position(-1), before) << c.name;
        for (int place = 0; place < DEPTH; ++place)
        {
            const int64_t s = expected[size_t(place)];
            ASSERT_EQ(sample_at(log, place), uint64_t(s)) << c.name << ", place " << place;
            ASSERT_TRUE(log->is_bit_valid(place)) << c.name << ", place " << place;
            ASSERT_EQ(log->is_bit_trigger(place), place == before) << c.name << ", place " << place;
            // A gap is any step between neighbours other than one. For example, the input-port
            // case keeps 7 and then 12, so the place holding 12 must carry a break.
            const bool gap = place > 0 && s != expected[size_t(place) - 1] + 1;
            // With record_breaks off, the break flag must be clear at every place, gaps included.
            ASSERT_EQ(log->is_break_previous(place), c.record_breaks && gap) << c.name << ", place " << place;
        }
    }
}

// The state-based qualifier follows the flow's stop_store and start_store, also after the
// trigger. The search starts at 32 (every sample is stored before the flow runs): cnt[3]
// rises at 40 (stop: 41 on are not stored), cnt[2] at 44 (start: 45 on are), the trigger is
// the rise of cnt[3] at 56; after it the flow stops storing at the rise of cnt[4] at 80 and
// starts again at the rise of cnt[2] at 84.
TEST_F(device_storage, the_state_based_qualifier_follows_the_flows_storage_commands)
{
    // Three levels supply the flow's conditions: Condition 1 is cnt[3] rising, Condition 2 is
    // cnt[2] rising and Condition 3 is cnt[4] rising.
    standin::sdr::set_levels(trigger(), 3);
    set_condition(bit_row(3), 0, SDR_CTYPE_RISING);
    set_condition(bit_row(2), 1, SDR_CTYPE_RISING);
    set_condition(bit_row(4), 2, SDR_CTYPE_RISING);
    settings().state_based = true;
    settings().sq_type = SDR_SQTYPE_STATE_BASED;
    settings().record_discontinuities = true;
    // The flow is read from this attribute of the stored state machine, which must be marked
    // present.
    trigger()->m_stored_state_machine->present = true;
    trigger()->m_stored_state_machine->attributes = {
        {"state_machine_flow_expression", "state ST1:\nif (Condition 1) begin stop_store; goto ST2; end\n"
                                          "state ST2:\nif (Condition 2) begin start_store; goto ST3; end\n"
                                          "state ST3:\nif (Condition 1) begin trigger; goto ST4; end\n"
                                          "state ST4:\nif (Condition 3) begin stop_store; goto ST5; end\n"
                                          "state ST5:\nif (Condition 2) start_store;\n"}};
    SDR_DATA_LOG* log = acquire();
    ASSERT_NE(log, nullptr);
    // Samples 41..44 are missing because storage stops at 40 and restarts after the rise at 44;
    // samples 81..84 are missing likewise after the stop at 80.
    const auto kept = [](int64_t s) { return !(s >= 41 && s <= 44) && !(s >= 81 && s <= 84); };
    std::vector<int64_t> expected;
    // Walks back from the trigger at 56 until 33 kept samples (the trigger plus 32 before it) are
    // gathered: 56..45 and 40..20. Place 0 therefore holds 20 and place 21 holds 45.
    for (int64_t s = 56; int(expected.size()) <= 32; --s)
        if (kept(s))
            expected.insert(expected.begin(), s);
    // After the trigger the list continues with 57..80 at places 33..56, then 85 onward.
    for (int64_t s = 57; int(expected.size()) < DEPTH; ++s)
        if (kept(s))
            expected.push_back(s);
    ASSERT_EQ(log->get_data_trigger_position(-1), 32);
    for (int place = 0; place < DEPTH; ++place)
    {
        ASSERT_EQ(sample_at(log, place), uint64_t(expected[size_t(place)])) << place;
        // Breaks are expected exactly where the list jumps, here at places 21 and 57.
        EXPECT_EQ(log->is_break_previous(place), place > 0 && expected[size_t(place)] != expected[size_t(place) - 1] + 1)
            << place;
    }
    EXPECT_EQ(log->get_state_value(), 2) << "the flow's state at its trigger";
}

// A memory that fills slowly is still filling when the user stops: the run then brings what
// the memory took, its other places invalid. Transitional on cnt[12] keeps the multiples of
// 4096: the first 32 arm the trigger at 131073, the count is 5000 at 136072, the memory keeps
// the 32 multiples before it (8192 .. 135168) and after it 139264, 143360 ... (the bus shows
// them modulo 65536).
TEST_F(device_storage, a_run_stopped_while_the_memory_fills_brings_what_it_took)
{
    settings().sq_type = SDR_SQTYPE_TRANSITIONAL;
    // Only cnt[12]'s changes are kept, at every multiple of 4096, so filling the 224 post-trigger
    // places would take hundreds of thousands of samples.
    row(bit_row(12)).storage_enabled = row(bit_row(12)).transition_enabled = true;
    set_compare(m_count, 0, SDR_CTYPE_COMPARE_EQUAL_TO, int(TRIGGER_VALUE), SDR_CTYPE_COMPARE_TRUE, 0);
    compile_and_program();
    recorder& callback = make_recorder();
    SDR_DATA_LOG* log = start(&callback);
    // Steps at most 100 times until code 6 arrives, then takes one more step before stopping; the
    // checks below expect at least one post-trigger place to be filled.
    for (int step = 0; step < 100 && callback.count(6) == 0; ++step)
        standin::chi::step();
    ASSERT_EQ(callback.count(6), 1) << "acquiring post-trigger data";
    standin::chi::step();
    CHI_CONTROL::stop(instance());
    standin::chi::run_to_end();
    ASSERT_EQ(callback.count(10), 1);
    // After the user stop, the run closes with the pair (12, 0).
    EXPECT_EQ(callback.pairs().back(), std::make_pair(12, 0));
    ASSERT_EQ(log->get_data_trigger_position(-1), 32);
    const int64_t mask = (int64_t(1) << WIDTH) - 1;
    for (int place = 0; place < 32; ++place)
        ASSERT_EQ(sample_at(log, place), uint64_t((place + 2) * 4096 & mask)) << place;
    // The trigger place holds 136072, whose low 16 bits are 136072 - 131072 = 5000.
    EXPECT_EQ(sample_at(log, 32), uint64_t(136072 & mask));
    int filled = 33;
    // Counts the valid places after the trigger. Place 33 holds 34 * 4096 = 139264, and each
    // following place is 4096 further on.
    while (filled < DEPTH && log->is_bit_valid(filled))
    {
        ASSERT_EQ(sample_at(log, filled), uint64_t((filled + 1) * 4096 & mask)) << filled;
        ++filled;
    }
    EXPECT_GT(filled, 33);
    EXPECT_LT(filled, DEPTH) << "the memory was not full yet";
    // Every place the run did not reach must read invalid.
    for (int place = filled; place < DEPTH; ++place)
        ASSERT_FALSE(log->is_bit_valid(place)) << place;
}

// ---- the trigger in --------------------------------------------------------------------------

// Each row sets the trigger in of the first instance (whose level 1 waits for cnt[0] high) and
// says where it triggers; the second instance, in the same run, triggers where its count is 300.
// The searches start at 32. "tick" rises at 43, 93 ...; the clock pin "clk" is high at even
// samples.
struct trigger_in_case
{
    const char* name;
    SDR_DATA_TRIGGER_IN_OUT_SOURCE_TYPE source;
    // Used only for node sources, where it replaces the node "tick" that the test sets for every
    // row.
    const char* name_of_source;
    SDR_DATA_TRIGGER_CONDITION condition;
    // When true, the second instance's trigger out is active low, so it falls rather than rises at
    // its trigger.
    bool second_active_low;
    int64_t trigger; // -1: waits until stopped
};

// Level 1 needs cnt[0] high, so the trigger is the first odd sample after the trigger in is met. A
// trigger in met at 32 gives 33. The rise of tick at 43 gives 45, because the level is searched
// from 44. The second instance's trigger at 300 gives 301.
const trigger_in_case TRIGGER_IN_CASES[] = {
    {"don't care: met at once", SDR_IOSRC_NODE, "tick", SDR_CTYPE_DONT_CARE, false, 33},
    {"a node's rising edge", SDR_IOSRC_NODE, "tick", SDR_CTYPE_RISING, false, 45},
    {"a node low", SDR_IOSRC_NODE, "tick", SDR_CTYPE_LOW, false, 33},
    {"a pin high", SDR_IOSRC_PIN, "clk", SDR_CTYPE_HIGH, false, 33},
    {"the other instance's trigger out rising", SDR_IOSRC_INSTANCE, "second", SDR_CTYPE_RISING, false, 301},
    {"... held high from its trigger on", SDR_IOSRC_INSTANCE, "second", SDR_CTYPE_HIGH, false, 301},
    {"... active low: it falls at the trigger", SDR_IOSRC_INSTANCE, "second", SDR_CTYPE_FALLING, true, 301},
    {"... active low never rises", SDR_IOSRC_INSTANCE, "second", SDR_CTYPE_RISING, true, -1},
    {"... low before its trigger", SDR_IOSRC_INSTANCE, "second", SDR_CTYPE_LOW, false, 33},
};

TEST_F(device_storage, the_trigger_in_follows_its_source_before_the_levels)
{
    for (const trigger_in_case& c : TRIGGER_IN_CASES)
    {
        restart();
        prepare();
        instance(1)->set_name("second");
        m_count_1 = tap_bus("cnt", WIDTH, 1);
        set_depth(DEPTH, 1);
        set_compare(m_count_1, 0, SDR_CTYPE_COMPARE_EQUAL_TO, 300, SDR_CTYPE_COMPARE_TRUE, 0, 1);
        // The second instance triggers at its own count of 300, and each row chooses the polarity
        // of its trigger out.
        settings(1).trigger_out->condition = c.second_active_low ? SDR_CTYPE_ACTIVE_LOW : SDR_CTYPE_ACTIVE_HIGH;
        set_condition(bit_row(0), 0, SDR_CTYPE_HIGH);
        SDR_TRIGGER_IN& in = *settings().trigger_in;
        in = {true, c.source, "clk", "tick", false, true, "second", c.condition};
        if (c.source == SDR_IOSRC_NODE)
            in.node = c.name_of_source;
        compile_and_program();
        recorder& first = make_recorder();
        recorder& second = make_recorder();
        // Both instances start in the same run, each with its own log and recorder.
        SDR_DATA_LOG* logs[2] = {m_editing.create_new_log(0), m_editing.create_new_log(1)};
        CHI_CONTROL::ACQ_PARAMETER requests[2];
        requests[0].log = logs[0];
        requests[0].callback = &first;
        requests[1].log = logs[1];
        requests[1].callback = &second;
        ASSERT_TRUE(CHI_CONTROL::run({requests[0], requests[1]})) << c.name;
        standin::chi::run_to_end();
        ASSERT_EQ(second.count(10), 1) << c.name;
        // The second instance triggers where its count reads 300, at place 32.
        EXPECT_EQ(sample_at(logs[1], DEPTH / 8), 300u) << c.name;
        if (c.trigger < 0)
        {
            // A trigger in that never comes leaves the first instance without data, yet stopping
            // it must still finish its recorder.
            EXPECT_EQ(first.count(10), 0) << c.name << ": waits for its trigger in";
            CHI_CONTROL::stop(instance());
            standin::chi::run_to_end();
            EXPECT_TRUE(first.finished()) << c.name;
            continue;
        }
        ASSERT_EQ(first.count(10), 1) << c.name;
        EXPECT_EQ(sample_at(logs[0], DEPTH / 8), uint64_t(c.trigger)) << c.name;
        // The third and fourth reports are checked: (1, 0) while waiting with the trigger in
        // armed, then (2, 1) when it is met.
        EXPECT_EQ(first.pairs()[2], std::make_pair(1, 0)) << c.name << ": waiting, trigger in on";
        EXPECT_EQ(first.pairs()[3], std::make_pair(2, 1)) << c.name << ": the trigger in met";
    }
}

TEST_F(device_storage, a_trigger_in_from_an_instance_that_does_not_run_never_comes)
{
    instance(1)->set_name("second");
    // "second" is named but never started, so the trigger in never comes and no data arrives until
    // the stop.
    settings().trigger_in = {true, SDR_IOSRC_INSTANCE, "", "", false, true, "second", SDR_CTYPE_HIGH};
    recorder* callback = nullptr;
    EXPECT_EQ(acquire(&callback), nullptr);
    EXPECT_FALSE(callback->finished());
    CHI_CONTROL::stop(instance());
    standin::chi::run_to_end();
    EXPECT_EQ(callback->pairs().back(), std::make_pair(12, 0));
}

// A source the design does not have cannot be built into the device: the run fails at once and
// says why.
TEST_F(device_storage, a_source_the_design_lacks_fails_the_run_with_its_name)
{
    const struct
    {
        const char* name;
        void (*arrange)(SDR_TRIGGER_STATE&);
        const char* reason;
    } rows[] = {
        {"trigger in node", [](SDR_TRIGGER_STATE& s) { s.trigger_in = {true, SDR_IOSRC_NODE, "", "nowhere", false, true, "", SDR_CTYPE_HIGH}; },
         "the trigger in node \"nowhere\" is not in the design"},
        {"trigger in pin", [](SDR_TRIGGER_STATE& s) { s.trigger_in = {true, SDR_IOSRC_PIN, "", "", false, true, "", SDR_CTYPE_RISING}; },
         "no trigger in pin is chosen"},
        {"input port",
         [](SDR_TRIGGER_STATE& s) {
             s.sq_type = SDR_SQTYPE_INPUT_PORT;
             s.sq_port_name = "nowhere";
         },
         "the storage qualifier input port \"nowhere\" is not in the design"},
    };
    for (const auto& row : rows)
    {
        restart();
        prepare();
        row.arrange(settings());
        recorder* callback = nullptr;
        EXPECT_EQ(acquire(&callback), nullptr) << row.name;
        // Each row must fail at once: no data, a last report of (17, 7), and a posted message
        // containing the row's reason.
        EXPECT_EQ(callback->pairs().back(), std::make_pair(17, 7)) << row.name;
        EXPECT_NE(standin::msg::posted().back().text.find(row.reason), std::string::npos)
            << standin::msg::posted().back().text;
    }
}

// ---- the power-up trigger --------------------------------------------------------------------

// Programming starts the design at sample 0, and the power-up trigger captures from there with
// its own conditions (the count at 1000; the run-time trigger's at 2000). A run afterwards
// starts where that capture ended.
TEST_F(device_storage, the_power_up_trigger_captures_from_programming_with_its_own_conditions)
{
    // Enabled before programming, so the programmed device carries the power-up trigger. Its
    // condition comes from the row's power-up copy, separate from the normal one set to 2000.
    ASSERT_TRUE(m_editing.set_power_up_trigger_mode(0, true));
    set_compare(m_count, 0, SDR_CTYPE_COMPARE_EQUAL_TO, 2000, SDR_CTYPE_COMPARE_TRUE, 0);
    row(m_count).patterns[SDR_COPY_POWER_UP].comparisons[0] = {true, true, SDR_CTYPE_COMPARE_EQUAL_TO, 1000,
                                                                SDR_CTYPE_COMPARE_TRUE, 0};
    compile_and_program();
    SDR_DATA_LOG* power_up = m_editing.create_new_log(1);
    ASSERT_TRUE(power_up->is_power_up_trigger());
    ASSERT_TRUE(CHI_CONTROL::offload(power_up));
    // The capture runs from programming at sample 0 and triggers at 1000, so place 0 holds 1000 -
    // 32 = 968 and place 255 holds 1223.
    ASSERT_EQ(power_up->get_data_trigger_position(-1), 32);
    for (int place = 0; place < DEPTH; ++place)
        ASSERT_EQ(sample_at(power_up, place), uint64_t(1000 - 32 + place)) << place;
    // The device has advanced to the end of that capture: 968 + 256 = 1224.
    EXPECT_EQ(chi_detail::device().time, 1000 - 32 + DEPTH);

    recorder& callback = make_recorder();
    SDR_DATA_LOG* log = start(&callback);
    standin::chi::run_to_end();
    ASSERT_EQ(callback.count(10), 1);
    // The run starts after 1224, so its trigger is the next count of 2000.
    EXPECT_EQ(sample_at(log, 32), 2000u);
    SDR_DATA_LOG* again = m_editing.create_new_log(1);
    ASSERT_TRUE(CHI_CONTROL::offload(again)) << "the power-up capture stays in the memory";
    EXPECT_EQ(sample_at(again, 32), 1000u);
}

TEST_F(device_storage, reading_a_power_up_capture_the_device_lacks_says_why)
{
    const struct
    {
        const char* name;
        bool enabled_before_programming;
        // Compared with the whole 16-bit count. 70000 is above 65535, so the second row's
        // condition can never hold.
        int value;
        const char* reason;
    } rows[] = {
        {"enabled after programming", false, 1000, "the device was programmed without the power-up trigger"},
        {"a condition never met", true, 70000, "has not been met since the device was programmed"},
    };
    for (const auto& row : rows)
    {
        restart();
        prepare();
        set_compare(m_count, 0, SDR_CTYPE_COMPARE_EQUAL_TO, row.value, SDR_CTYPE_COMPARE_TRUE, 0);
        if (row.enabled_before_programming)
        {
            ASSERT_TRUE(m_editing.set_power_up_trigger_mode(0, true));
        }
        // Copies the normal comparison into the power-up copy, so the power-up trigger looks for
        // the row's value.
        this->row(m_count).patterns[SDR_COPY_POWER_UP].comparisons[0] = this->row(m_count).patterns[SDR_COPY_NORMAL].comparisons[0];
        compile_and_program();
        // In the first row the mode is turned on only after programming, so the programmed device
        // lacks it.
        if (!row.enabled_before_programming)
        {
            ASSERT_TRUE(m_editing.set_power_up_trigger_mode(0, true));
        }
        // The offload must fail, and the last posted message must contain the row's reason.
        EXPECT_FALSE(CHI_CONTROL::offload(m_editing.create_new_log(1))) << row.name;
        EXPECT_NE(standin::msg::posted().back().text.find(row.reason), std::string::npos)
            << standin::msg::posted().back().text;
    }
}
} // namespace
