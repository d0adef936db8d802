// Data logs: packed payload reads (in place, shared between logs), neutrality out of range and
// after removal, trigger positions, flow values, static plug-in tables, renames, and what a
// trigger's logs count against the file's limits.
#include "host/sdr.h"
#include "host/sdr/sdr_data_manager.h"
#include "host/sdr/sdr_file_limits.h"
#include "host/sdr/sdr_log_removal.h"
#include "host/standin/sdr_control.h"
#include "host/standin/sdr_file_control.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
// Fixture: each test opens a session on a temporary file and starts from one log, named "first",
// built from the spec below on the data trigger of entry 0. The expected values in the tests are
// traced from the samples set here.
class sdr_log : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes googletest skip the test body, so no test runs on a
        // half-built fixture.
        ASSERT_TRUE(session.create_session("/tmp/sdr_log_test.vtl"));
        trigger = session.get_trigger_at(0, false)->get_data_trigger();
        standin::sdr::log_spec desc;
        desc.name = "first";
        desc.depth = 10;
        // One character per sample, '1' or '0'. Channel 0 alternates from 1, channel 1 is five 0s
        // then five 1s, and channel 2 has a single character, shorter than the depth of 10.
        desc.channels = {"1010101010", "0000011111", "1"};
        // Every sample is valid except sample 9. The trigger row marks sample 3 and the break row
        // marks sample 5, which is what the marks test reads back.
        desc.valid = "1111111110";
        desc.trigger = "0001000000";
        desc.breaks = "0000010000";
        desc.connected = {true, false, true};
        // A depth of 10 in segments of 5 matches the two per-segment trigger positions below: 3 in
        // the first segment and 1 in the second.
        desc.segment_size = 5;
        desc.trigger_position = 3;
        desc.segment_trigger_positions = {3, 1};
        desc.state_value = 2;
        desc.flags = {1, 0};
        desc.counters = {7};
        // The tests take this log to be index 0 of the trigger's list and the active one; a null
        // result stops SetUp.
        log = standin::sdr::make_log(trigger, desc);
        ASSERT_NE(log, nullptr);
    }

    // The pointers below are looked up in SetUp and stay nullptr until then.
    SDR_TX_SESSION session{nullptr, false};
    SDR_DATA_TRIGGER* trigger = nullptr;
    SDR_DATA_LOG* log = nullptr;
};
} // namespace

TEST_F(sdr_log, bits_read_from_the_packed_rows_and_are_false_out_of_range)
{
    // The in-range rows are traced from the SetUp strings. Channel 1, sample 9 reads the last '1'
    // of "0000011111". Channel 2, sample 5 lies past the one character given, so it reads false.
    // Negative indexes, indexes at the count and indexes far past the end all read false rather
    // than failing.
    const struct
    {
        const char* name;
        int channel;
        int sample;
        bool bit;
    } rows[] = {{"first sample", 0, 0, true},      {"second sample", 0, 1, false},
                {"second byte", 1, 9, true},        {"byte boundary", 1, 8, true},
                {"short row padded", 2, 5, false},  {"sample past depth", 0, 10, false},
                {"negative sample", 0, -1, false},  {"channel past count", 3, 0, false},
                {"negative channel", -1, 0, false}, {"huge sample", 0, 1 << 30, false}};
    for (const auto& row : rows)
        EXPECT_EQ(log->get_bit(row.channel, row.sample), row.bit) << row.name;
    // The depth is the declared 10, not the length of the shortest channel row.
    EXPECT_EQ(log->get_data_sample_depth(), 10);
    EXPECT_TRUE(log->is_data_available(false));
}

TEST_F(sdr_log, sample_marks_positions_and_flow_values)
{
    // valid is "1111111110": sample 8 is valid, sample 9 is marked invalid, and sample 10 is
    // beyond the depth.
    EXPECT_TRUE(log->is_bit_valid(8));
    EXPECT_FALSE(log->is_bit_valid(9));
    EXPECT_FALSE(log->is_bit_valid(10));
    // Sample 3 carries the '1' of the trigger row; -3 is out of range and reads false.
    EXPECT_TRUE(log->is_bit_trigger(3));
    EXPECT_FALSE(log->is_bit_trigger(-3));
    EXPECT_TRUE(log->is_break_previous(5));
    EXPECT_FALSE(log->is_break_previous(99));
    // connected is {true, false, true}; channel 3 is past the three channels and reads false.
    EXPECT_TRUE(log->get_connection_status(0));
    EXPECT_FALSE(log->get_connection_status(1));
    EXPECT_FALSE(log->get_connection_status(3));
    // Segment -1 asks for the whole log's trigger position. Segments past the two given, and any
    // index below -1, answer -1.
    const struct
    {
        const char* name;
        int segment;
        int position;
    } rows[] = {{"whole log", -1, 3}, {"first segment", 0, 3}, {"second segment", 1, 1},
                {"no such segment", 2, -1}, {"below -1", -2, -1}};
    for (const auto& row : rows)
        EXPECT_EQ(log->get_data_trigger_position(row.segment), row.position) << row.name;
    EXPECT_EQ(log->get_segment_size(), 5);
    EXPECT_EQ(log->get_state_value(), 2);
    // flags are {1, 0}, so flag index 2 is past them and reads 0. Counter index 1 likewise reads
    // 0, past the single counter 7.
    EXPECT_EQ(log->get_num_flags(), 2);
    EXPECT_EQ(log->get_flag_value(0), 1);
    EXPECT_EQ(log->get_flag_value(2), 0);
    EXPECT_EQ(log->get_num_counters(), 1);
    EXPECT_EQ(log->get_counter_value(0), 7u);
    EXPECT_EQ(log->get_counter_value(1), 0u);
}

// A log constructed bare, with no payload, answers neutral values: depth 0, false bits, -1 for
// positions and state, no counters and version 0. A log with samples never reports version 0 (see
// the version test).
TEST_F(sdr_log, a_log_without_data_answers_neutral_values)
{
    SDR_DATA_LOG empty(trigger, "empty");
    EXPECT_EQ(empty.get_data_sample_depth(), 0);
    EXPECT_FALSE(empty.get_bit(0, 0));
    EXPECT_FALSE(empty.is_bit_valid(0));
    EXPECT_FALSE(empty.is_data_available(false));
    EXPECT_EQ(empty.get_data_trigger_position(-1), -1);
    EXPECT_EQ(empty.get_state_value(), -1);
    EXPECT_EQ(empty.get_num_counters(), 0);
    EXPECT_EQ(empty.get_data_version(), 0u);
}

TEST_F(sdr_log, copies_share_the_payload_and_reads_do_not_copy_it)
{
    // save_to_log(0) appends a second log at index 1, which the test expects to hold the very
    // payload object of the first.
    ASSERT_TRUE(session.save_to_log(0));
    ASSERT_EQ(trigger->get_num_logs(), 2);
    SDR_DATA_LOG* copy = trigger->get_log_at(1);
    ASSERT_NE(copy, log);
    EXPECT_EQ(copy->m_payload.get(), log->m_payload.get());
    // The rows' buffer address is taken before the read, so any copy or reallocation caused by the
    // read would show as a changed address.
    const char* bits = log->m_payload->channel_bits.constData();
    EXPECT_TRUE(copy->get_bit(1, 9));
    EXPECT_EQ(log->m_payload->channel_bits.constData(), bits) << "reading never detaches the rows";
    // The version belongs to the payload, so two logs on one payload report the same version.
    EXPECT_EQ(copy->get_data_version(), log->get_data_version()) << "the same samples, the same version";
}

// A payload copied (to be changed) or assigned over takes a new version; one that stays keeps it.
TEST_F(sdr_log, every_new_payload_brings_a_new_data_version)
{
    // The payload made by make_log has a non-zero version, and asking twice gives the same value.
    const quint64 first = log->get_data_version();
    EXPECT_NE(first, 0u);
    EXPECT_EQ(log->get_data_version(), first);
    // Copy construction must not carry the source's version over.
    auto copied = std::make_shared<SDR_LOG_PAYLOAD>(*log->m_payload);
    EXPECT_NE(copied->version.get(), first);
    // Assignment gives the target a version that differs both from its own earlier one and from
    // the source's.
    SDR_LOG_PAYLOAD assigned;
    const quint64 before = assigned.version.get();
    assigned = *copied;
    EXPECT_NE(assigned.version.get(), before);
    EXPECT_NE(assigned.version.get(), copied->version.get());
    // Once a payload is put in place, the log reports that payload's version, so a reader can tell
    // from the version alone that the samples changed.
    log->m_payload = copied;
    EXPECT_EQ(log->get_data_version(), copied->version.get());
}

TEST_F(sdr_log, removal_fixes_active_logs_and_leaves_a_neutral_object)
{
    standin::sdr::log_spec desc;
    desc.depth = 4;
    desc.channels = {"1111"};
    SDR_DATA_LOG* second = standin::sdr::make_log(trigger, desc);
    // make_log made the new log active, at index 1 of entry 0.
    ASSERT_EQ(trigger->m_active_log[0], 1);
    // Removing the active log moves the active index to the log before it, which is 0 here.
    second->remove();
    EXPECT_EQ(trigger->get_num_logs(), 1);
    EXPECT_EQ(trigger->m_active_log[0], 0) << "the previous log becomes active";
    // The removed object is still readable and answers neutrally. Renaming it fails, and a second
    // remove changes nothing.
    EXPECT_FALSE(second->get_bit(0, 0));
    EXPECT_FALSE(second->set_name("again"));
    second->remove();
    EXPECT_EQ(trigger->get_num_logs(), 1) << "removing twice is harmless";
    // With the last log gone, the active index is -1.
    log->remove();
    EXPECT_EQ(trigger->m_active_log[0], -1);
}

// Logs removed together go as they would one at a time: the first logs of each name, and a
// shown log that goes leaves the nearest kept one before it shown (the first, when none is).
TEST_F(sdr_log, logs_removed_together_go_as_one_at_a_time)
{
    using NAMES = std::vector<std::string>;
    const struct
    {
        const char* name;
        NAMES logs;
        int shown;
        NAMES removed;
        NAMES left;
        int shown_after;
        bool all_found;
    } rows[] = {
        {"the shown log and the one before it", {"a", "b", "c", "d"}, 2, {"c", "b"}, {"a", "d"}, 0, true},
        {"the first logs, the shown among them", {"a", "b", "c"}, 1, {"a", "b"}, {"c"}, 0, true},
        {"logs after the shown one", {"a", "b", "c"}, 0, {"c", "b"}, {"a"}, 0, true},
        {"a name given twice", {"a", "x", "b", "x", "x"}, 4, {"x", "x"}, {"a", "b", "x"}, 2, true},
        {"every log", {"a", "b"}, 1, {"b", "a"}, {}, -1, true},
        {"a name not there", {"a", "b"}, 0, {"z", "b"}, {"a"}, 0, false},
    };
    // Each row rebuilds the list from its own names, sets the shown index and removes by name.
    // Take "a name given twice": a, x, b, x, x with the last x shown. Removing x twice takes the
    // first two x's, leaving a, b, x, and the shown x is now at index 2.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Taking logs from the back until none are left clears the list between rows.
        while (!trigger->m_logs.empty())
            trigger->m_logs.take(trigger->m_logs.size() - 1);
        for (const std::string& name : row.logs)
            trigger->m_logs.push_back(std::make_unique<SDR_DATA_LOG>(trigger, name));
        trigger->m_active_log[0] = row.shown;
        // all_found is false when a name matches no log, as z does in the last row; b is still
        // removed in that row.
        EXPECT_EQ(sdr_remove_logs(trigger, row.removed), row.all_found);
        NAMES left;
        for (const auto& kept : trigger->m_logs)
            left.push_back(kept->m_name);
        EXPECT_EQ(left, row.left);
        EXPECT_EQ(trigger->m_active_log[0], row.shown_after);
        // The list keeps its own tally, which must count exactly the logs left after the removal.
        EXPECT_EQ(trigger->m_logs.tally().logs, qint64(row.left.size()));
    }
}

TEST_F(sdr_log, static_plugin_tables_are_kept_per_id)
{
    // Creating id 7 twice returns the same object, id 8 was never created, and a first argument of
    // 0 is refused. The first argument here is 4 and the code below has four characters, just as
    // decode() passes 2 with two-character codes.
    SDR_DATA_MNEMONICS_TABLE* table = log->create_static_plugin_mnemonics_table(4, 7);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(log->create_static_plugin_mnemonics_table(4, 7), table) << "reused";
    EXPECT_EQ(log->get_static_plugin_mnemonics_table(7), table);
    EXPECT_EQ(log->get_static_plugin_mnemonics_table(8), nullptr);
    EXPECT_EQ(log->create_static_plugin_mnemonics_table(0, 9), nullptr);
    // An entry written through the pointer is seen through a later lookup by id, so the log hands
    // out its own table.
    ASSERT_TRUE(table->add_entry("IDLE", "0000"));
    EXPECT_STREQ(log->get_static_plugin_mnemonics_table(7)->get_first_symbol("0000"), "IDLE");
}

TEST_F(sdr_log, renames_are_unique_among_logs_and_undoable)
{
    standin::sdr::log_spec desc;
    desc.name = "second";
    SDR_DATA_LOG* second = standin::sdr::make_log(trigger, desc);
    // "first" is the fixture log's name, and an empty name is refused. Both calls fail and leave
    // second's name as it was.
    EXPECT_FALSE(second->set_name("first"));
    EXPECT_FALSE(second->set_name(""));
    ASSERT_TRUE(second->set_name("renamed"));
    EXPECT_EQ(trigger->find_log("renamed"), second);
    SDR_TX_INSTANCE* instance = session.get_instance_at(0, false);
    // The rename is an undoable step of instance 0, and undo puts back "second".
    ASSERT_TRUE(instance->undo());
    EXPECT_STREQ(second->get_name(), "second");
}

// With logging on every run takes the first free "log_<n>"; what frees a name (a removal, a
// rename, its undo) or takes one (logs added as a file or the engine adds them) counts at once,
// however the logs came and went before.
TEST_F(sdr_log, new_logs_take_the_first_free_number)
{
    session.set_gui_logging(true);
    // next() adds a log the way a run does. add() pushes a log straight into the list, past
    // create_new_log, to show that names taken that way count too.
    const auto next = [this] { return std::string(session.create_new_log(0)->get_name()); };
    const auto add = [this](const std::string& name) {
        trigger->m_logs.push_back(std::make_unique<SDR_DATA_LOG>(trigger, name));
        return trigger->m_logs.back().get();
    };
    // The fixture's log is named "first" and takes no number, so numbering starts at 1.
    EXPECT_EQ(next(), "log_1");
    EXPECT_EQ(next(), "log_2");
    add("log_3");
    add("log_03");
    add("log_temp");
    // log_3, pushed under that name, takes 3, so the next run gets 4.
    EXPECT_EQ(next(), "log_4") << "a log added to the list takes its name";
    SDR_DATA_LOG* second = trigger->find_log("log_2");
    second->remove();
    // Removing log_2 frees 2, which the next run takes; the run after it goes on at 5.
    EXPECT_EQ(next(), "log_2") << "a removed log frees its name";
    EXPECT_EQ(next(), "log_5");
    ASSERT_TRUE(trigger->find_log("log_1")->set_name("kept"));
    EXPECT_EQ(next(), "log_1") << "a renamed log frees its name";
    EXPECT_EQ(next(), "log_6");
    ASSERT_TRUE(trigger->find_log("log_6")->set_name("log_renamed"));
    ASSERT_TRUE(session.get_instance_at(0, false)->undo());
    // The undo reverts the rename of log_6, the last undoable step, so 6 is taken again and the
    // next run gets 7.
    EXPECT_EQ(trigger->find_log("log_6")->get_name(), std::string("log_6")) << "undo gives the name back";
    EXPECT_EQ(next(), "log_7");
    trigger->find_log("log_03")->remove();
    // Removing "log_03" does not free 3, which log_3 still holds, so the next run gets 8.
    EXPECT_EQ(next(), "log_8") << "only a log of the name frees it";
    // Filling 9 through 2000 leaves every number up to 2000 taken, so the first free number is
    // 2001.
    for (int n = 9; n <= 2000; ++n)
        add("log_" + std::to_string(n));
    EXPECT_EQ(next(), "log_2001");
    EXPECT_EQ(trigger->get_log_at(trigger->m_active_log[0])->get_name(), std::string("log_2001"))
        << "the new log is the one shown";
}

namespace
{
// What the trigger's logs hold, walked log by log: a log whose wire names, or one of whose
// decoder tables, equal those of the log before it stores none.
SDR_LOG_TALLY walk(const SDR_DATA_TRIGGER& trigger)
{
    SDR_LOG_TALLY tally;
    const SDR_DATA_LOG* previous = nullptr;
    for (const auto& log : trigger.m_logs) {
        ++tally.logs;
        // A log shares the list of the log before it only when its own list is non-empty and equal
        // to that list. Lists a, a, b, a count 2 + 0 + 1 + 2 = 5 wires.
        const bool shared = previous != nullptr && !log->m_wire_names.empty() &&
                            log->m_wire_names.list() == previous->m_wire_names.list();
        tally.wires += shared ? 0 : qint64(log->m_wire_names.size());
        // Payload bytes are counted for each log, also when two logs hold the same payload.
        tally.payload_bytes += SDR_FILE_LIMITS::payload_size(*log);
        for (const auto& table : log->m_static_plugin_tables) {
            // A table counts unless the log just before has a table of the same id with equal
            // content. Only that one neighbour is compared.
            const SDR_DATA_MNEMONICS_TABLE* before =
                previous != nullptr ? previous->get_static_plugin_mnemonics_table(table.first) : nullptr;
            if (before != nullptr && before->get_content() == table.second->get_content())
                continue;
            ++tally.tables;
            tally.table_entries += table.second->get_num_entries();
        }
        // Comparison follows list order, so removing a log changes which log the next one is
        // compared with.
        previous = log.get();
    }
    return tally;
}

SDR_DATA_MNEMONICS_TABLE* decode(SDR_DATA_LOG* log, const std::vector<const char*>& symbols)
{
    // Table id 1, first argument 2. The symbols take codes "01", then "10", then "11" for the
    // third and any later one. If the log refuses the table, no entry is added and nullptr is
    // returned.
    SDR_DATA_MNEMONICS_TABLE* table = log->create_static_plugin_mnemonics_table(2, 1);
    for (size_t i = 0; table != nullptr && i < symbols.size(); ++i)
        table->add_entry(symbols[i], i == 0 ? "01" : i == 1 ? "10" : "11");
    return table;
}
} // namespace

// The sums a trigger keeps follow every change of its logs as a walk of them counts it: logs
// added, their wire names, samples and decoder tables changed, and logs taken out of the middle,
// one at a time or together (the log after one taken out may share the list of the log before
// it now).
TEST_F(sdr_log, a_triggers_sums_follow_every_change_of_its_logs)
{
    const std::vector<std::string> a{"top|a", "top|b"};
    const std::vector<std::string> b{"top|c"};
    // logs keeps each log at the index it got when added, so logs[i] names the same log after
    // others are removed; a removed log is not touched again.
    std::vector<SDR_DATA_LOG*> logs{log};
    const auto add = [&](const std::vector<std::string>& wires) {
        // Names are "l" plus the number of logs added so far, so the first added log is "l1".
        trigger->m_logs.push_back(std::make_unique<SDR_DATA_LOG>(trigger, "l" + std::to_string(logs.size())));
        logs.push_back(trigger->m_logs.back().get());
        logs.back()->m_wire_names = wires;
    };
    standin::sdr::log_spec samples;
    samples.depth = 16;
    samples.channels = {"1", "0"};
    const struct
    {
        const char* name;
        std::function<void()> change;
        qint64 wires; // as the walk counts them, to know the change did what it says
    } steps[] = {
        {"lists a, a, b, a", [&] { logs[0]->m_wire_names = a; add(a); add(b); add(a); }, 2 + 0 + 1 + 2},
        {"samples installed", [&] {
             // Both logs get one payload of depth 16 with two channels, and the wire count stays
             // 5.
             logs[2]->m_payload = standin::sdr::make_payload(samples);
             logs[3]->m_payload = logs[2]->m_payload;
         }, 5},
        {"the b in the middle taken out", [&] { logs[2]->remove(); }, 2 + 0 + 0},
        {"a name added to the second list", [&] { logs[1]->m_wire_names.push_back("top|x"); }, 2 + 3 + 2},
        {"a decoder table and its entries", [&] { decode(logs[3], {"ONE", "TWO"}); }, 7},
        {"the same table on the log after it", [&] { add(a); decode(logs[4], {"ONE", "TWO"}); }, 7},
        {"a table on the log before it", [&] { decode(logs[1], {"ONE", "TWO"}); }, 7},
        {"an entry more on the middle one",
         [&] { logs[3]->get_static_plugin_mnemonics_table(1)->add_entry("3", "11"); }, 7},
        {"samples taken away", [&] { logs[3]->m_payload.reset(); logs[0]->m_payload.reset(); }, 7},
        {"the changed one taken out", [&] { logs[3]->remove(); }, 7},
        {"the first log taken out", [&] { logs[0]->remove(); }, 3 + 2},
        {"the lists cleared", [&] { logs[1]->m_wire_names.clear(); logs[4]->m_wire_names.clear(); }, 0},
        {"lists a, b, b, a added", [&] { add(a); add(b); add(b); add(a); }, 2 + 1 + 0 + 2},
        {"the b's taken out together",
         [&] { EXPECT_TRUE(sdr_remove_logs(trigger, {logs[6]->m_name, logs[7]->m_name})); }, 2 + 0},
    };
    // Each step first checks the walk against the wire count written for it, then checks each
    // field of the list's own tally against the walk. After the b's are taken out together, the
    // lists read empty, empty, a, a, and the last a now shares the list before it: 2 + 0.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        const SDR_LOG_TALLY walked = walk(*trigger);
        const SDR_LOG_TALLY& kept = trigger->m_logs.tally();
        EXPECT_EQ(walked.wires, step.wires);
        EXPECT_EQ(kept.logs, walked.logs);
        EXPECT_EQ(kept.wires, walked.wires);
        EXPECT_EQ(kept.payload_bytes, walked.payload_bytes);
        EXPECT_EQ(kept.tables, walked.tables);
        EXPECT_EQ(kept.table_entries, walked.table_entries);
    }
}

// Logs that decode the same values hold one table's entries; a run's log counts the tables it
// expects until its post-acquisition processing ends; a table or an entry the document has no
// room for is refused with the reason, also when one more entry would make a table that shared
// its entries store them again.
TEST_F(sdr_log, decoder_tables_of_the_same_values_are_held_once_and_counted_as_they_are)
{
    // The new log is named after the list size at the time of the call.
    const auto add = [this] {
        const std::string name = "l" + std::to_string(trigger->m_logs.size());
        trigger->m_logs.push_back(std::make_unique<SDR_DATA_LOG>(trigger, name));
        return trigger->m_logs.back().get();
    };
    const auto count = [this](SDR_FILE_ELEMENT element) {
        return SDR_FILE_LIMITS::count(*session.get_data_session(), element);
    };
    // take_refusal returns the message of the last refused change; the checks search it for the
    // limit that was hit.
    const auto refusal = [] { return SDR_DATA_MANAGER::get_data_repository_manager()->take_refusal(); };
    SDR_DATA_MNEMONICS_TABLE* first = decode(log, {"A", "B"});
    SDR_DATA_MNEMONICS_TABLE* second = decode(add(), {"A", "B"});
    // Equal tables on adjacent logs share one entries array, so the document counts one table.
    EXPECT_TRUE(second->get_content().entries.isSharedWith(first->get_content().entries));
    EXPECT_EQ(count(SDR_FILE_ELEMENT::TABLE), 1);

    SDR_DATA_LOG* run = add();
    SDR_LOG_TALLY expected;
    expected.tables = 1;
    expected.table_entries = 4;
    // Expected tables count before they exist. With 1 table and 4 entries expected, the entry
    // count is the 2 stored entries plus 4.
    run->expect_static_tables(expected);
    EXPECT_EQ(count(SDR_FILE_ELEMENT::TABLE_ENTRY), 2 + 4);
    SDR_DATA_MNEMONICS_TABLE* third = decode(run, {"A", "B"});
    // The run's own table equals the one before it and stores nothing. The expectation of 1 still
    // counts until processing ends: 1 + 1 = 2.
    EXPECT_EQ(count(SDR_FILE_ELEMENT::TABLE), 2) << "what the run expects, until it is done";
    run->end_post_acq_processing();
    EXPECT_EQ(count(SDR_FILE_ELEMENT::TABLE), 1);
    EXPECT_EQ(count(SDR_FILE_ELEMENT::TABLE_ENTRY), 2);

    // The default limits are saved for restoring at the end. Every check between here and the
    // restore is an EXPECT, so the restore is always reached.
    const qint64 tables = SDR_FILE_LIMITS::per_document(SDR_FILE_ELEMENT::TABLE);
    const qint64 entries = SDR_FILE_LIMITS::per_document(SDR_FILE_ELEMENT::TABLE_ENTRY);
    standin::sdr_file::lower_limit(int(SDR_FILE_ELEMENT::TABLE_ENTRY), 3);
    // With a limit of 3, the add would make third store its two shared entries plus "C". Those 3
    // entries on top of the 2 already stored exceed the limit, so the add is refused and third
    // keeps 2 entries.
    EXPECT_FALSE(third->add_entry("C", "11")) << "its two shared entries and one more would be stored";
    EXPECT_NE(refusal().find("more than 3 mnemonic table entries"), std::string::npos);
    EXPECT_EQ(third->get_num_entries(), 2);
    standin::sdr_file::lower_limit(int(SDR_FILE_ELEMENT::TABLE), 1);
    // One table is already counted, so a table on a new log would be the second. Its creation
    // fails and decode returns nullptr.
    EXPECT_EQ(decode(add(), {"X"}), nullptr);
    EXPECT_NE(refusal().find("more than 1 mnemonic tables"), std::string::npos);
    standin::sdr_file::lower_limit(int(SDR_FILE_ELEMENT::TABLE), tables);
    standin::sdr_file::lower_limit(int(SDR_FILE_ELEMENT::TABLE_ENTRY), entries);
}
