// The analyzer file: every stored field survives save and open, damaged and hostile files are
// refused with a message naming the file, the entry and the problem, and a failed save
// leaves the previous file as it was.
#include "sdr_file_test_support.h"

#include "host/sdr/sdr_file.h"
#include "host/sdr/sdr_file_limits.h"
#include "host/standin/sdr_control.h"
#include "host/standin/sdr_file_control.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace sdr_file_test;

namespace
{
class sdr_file : public ::testing::Test
{
protected:
    QString path(const QString& name) const { return m_dir.filePath(name); }
    static std::string s(const QString& text) { return text.toStdString(); }

    // Uses EXPECT rather than ASSERT so that it can return a value. A failed write is reported but
    // the read is still tried, and a failed read comes back as nullptr, which every caller then
    // checks with ASSERT_NE before using it.
    std::unique_ptr<SDR_DATA_SESSION> save_and_open(const SDR_DATA_SESSION& session, const QString& name)
    {
        std::string error;
        EXPECT_TRUE(sdr_write_session_file(session, s(path(name)), &error)) << error;
        auto reread = sdr_read_session_file(s(path(name)), &error);
        EXPECT_NE(reread, nullptr) << error;
        return reread;
    }

    // A fresh temporary folder for each test, removed with the fixture, so file names can repeat
    // from test to test without clashing.
    QTemporaryDir m_dir;
};

// Walks instance, signal set and trigger by position with unchecked operator[]; callers must know
// the session's shape, since an index past the end is undefined behaviour rather than a failure.
const SDR_DATA_TRIGGER* trigger_of(const SDR_DATA_SESSION& session, int instance, int set, int trigger)
{
    return session.m_instances[size_t(instance)]->m_signal_sets[size_t(set)]->m_triggers[size_t(trigger)].get();
}

// Compares two records in depth, attributes as a whole and then children pair by pair in order, so
// the same children in another order count as different.
bool same_records(const SDR_TREE_RECORD& a, const SDR_TREE_RECORD& b)
{
    if (a.attributes != b.attributes || a.children.size() != b.children.size())
        return false;
    for (size_t i = 0; i < a.children.size(); ++i)
        if (!same_records(a.children[i], b.children[i]))
            return false;
    return true;
}

// Same as same_records one level up: the present flag, the tree's own attributes, then every root
// compared in depth.
bool same_trees(const SDR_STORED_TREE& a, const SDR_STORED_TREE& b)
{
    if (a.present != b.present || a.attributes != b.attributes || a.roots.size() != b.roots.size())
        return false;
    for (size_t i = 0; i < a.roots.size(); ++i)
        if (!same_records(a.roots[i], b.roots[i]))
            return false;
    return true;
}

// One EXPECT per field rather than a single comparison, so a mismatch reports every differing
// field and the test goes on to the rest.
void expect_same_payload(const SDR_LOG_PAYLOAD& a, const SDR_LOG_PAYLOAD& b)
{
    EXPECT_EQ(a.depth, b.depth);
    EXPECT_EQ(a.channel_count, b.channel_count);
    EXPECT_EQ(a.segment_size, b.segment_size);
    EXPECT_EQ(a.trigger_position, b.trigger_position);
    EXPECT_EQ(a.segment_trigger_positions, b.segment_trigger_positions);
    EXPECT_EQ(a.channel_bits, b.channel_bits);
    EXPECT_EQ(a.valid_bits, b.valid_bits);
    EXPECT_EQ(a.trigger_bits, b.trigger_bits);
    EXPECT_EQ(a.break_bits, b.break_bits);
    EXPECT_EQ(a.connected, b.connected);
    EXPECT_EQ(a.state_value, b.state_value);
    EXPECT_EQ(a.flag_values, b.flag_values);
    EXPECT_EQ(a.counter_values, b.counter_values);
}
} // namespace

// Writing what was read must give the same archive: every field the writer stores is
// restored by the reader, entry for entry and byte for byte.
TEST_F(sdr_file, save_open_save_gives_the_same_archive)
{
    // The session is named after a.vtl, and the second archive is written from what was read back,
    // so any field the reader drops or changes shows up as a differing entry.
    auto original = make_rich_session(s(path("a.vtl")));
    auto reread = save_and_open(*original, "a.vtl");
    ASSERT_NE(reread, nullptr);
    std::string error;
    ASSERT_TRUE(sdr_write_session_file(*reread, s(path("b.vtl")), &error)) << error;
    const auto first = read_archive(path("a.vtl"));
    const auto second = read_archive(path("b.vtl"));
    // A floor on the entry count, so that two nearly empty archives cannot pass the comparison
    // below.
    EXPECT_GE(first.size(), 8);
    EXPECT_EQ(first.keys(), second.keys());
    for (const QString& entry : first.keys())
        EXPECT_EQ(first.value(entry), second.value(entry)) << s(entry);
}

// One row per trigger setting: edit changes exactly one field through the editable state, and read
// renders that field as text, so one loop can compare before, after and reopened values for fields
// of any type.
struct held_setting
{
    const char* name;
    std::function<void(SDR_TRIGGER_STATE&)> edit;
    std::function<std::string(const SDR_TRIGGER_STATE&)> read;
};

// Joins the type, the expression and both adv_modified flags with no separator; this is only
// compared before and after a single edit, so it just has to change when one of those fields
// changes.
std::string pattern_text(const SDR_SQ_PATTERN& p)
{
    return std::to_string(p.type) + p.expression + std::to_string(p.adv_modified[0]) +
           std::to_string(p.adv_modified[1]);
}

// Trigger in, trigger out and the storage-qualifier patterns are held out of line while at their
// defaults: an undo snapshot keeps its values when the trigger is edited, each field survives a
// save and an open, and a trigger that leaves them alone opens without holding them.
TEST_F(sdr_file, trigger_settings_held_out_of_line_copy_on_edit_and_round_trip)
{
    // Read the held trigger-in and trigger-out values as const references, the form the read
    // lambdas below compare.
    const auto in = [](const SDR_TRIGGER_STATE& t) -> const SDR_TRIGGER_IN& { return t.trigger_in; };
    const auto out = [](const SDR_TRIGGER_STATE& t) -> const SDR_TRIGGER_OUT& { return t.trigger_out; };
    const std::vector<held_setting> cases = {
        {"in enabled", [](auto& t) { t.trigger_in->enabled = true; },
         [&](auto& t) { return std::to_string(in(t).enabled); }},
        {"in source", [](auto& t) { t.trigger_in->source = SDR_IOSRC_NODE; },
         [&](auto& t) { return std::to_string(in(t).source); }},
        {"in pin", [](auto& t) { t.trigger_in->pin = "PIN_Ä7"; }, [&](auto& t) { return in(t).pin; }},
        {"in node", [](auto& t) { t.trigger_in->node = "top|go"; }, [&](auto& t) { return in(t).node; }},
        {"in post-fitting", [](auto& t) { t.trigger_in->node_post_fitting = true; },
         [&](auto& t) { return std::to_string(in(t).node_post_fitting); }},
        {"in node invalid", [](auto& t) { t.trigger_in->node_valid = false; },
         [&](auto& t) { return std::to_string(in(t).node_valid); }},
        {"in instance", [](auto& t) { t.trigger_in->instance = "second"; },
         [&](auto& t) { return in(t).instance; }},
        {"in condition", [](auto& t) { t.trigger_in->condition = SDR_CTYPE_RISING; },
         [&](auto& t) { return std::to_string(in(t).condition); }},
        {"out enabled", [](auto& t) { t.trigger_out->enabled = true; },
         [&](auto& t) { return std::to_string(out(t).enabled); }},
        {"out source", [](auto& t) { t.trigger_out->selected[4] = true; },
         [&](auto& t) { return std::to_string(out(t).selected[4]); }},
        {"out pin", [](auto& t) { t.trigger_out->pin = "OUT_1"; }, [&](auto& t) { return out(t).pin; }},
        {"out instance", [](auto& t) { t.trigger_out->instance = "first"; },
         [&](auto& t) { return out(t).instance; }},
        {"out tooltip", [](auto& t) { t.trigger_out->instance_tooltip = "tip"; },
         [&](auto& t) { return out(t).instance_tooltip; }},
        {"out condition", [](auto& t) { t.trigger_out->condition = SDR_CTYPE_ACTIVE_LOW; },
         [&](auto& t) { return std::to_string(out(t).condition); }},
        {"out event", [](auto& t) { t.trigger_out->hps_event_index = 5; },
         [&](auto& t) { return std::to_string(out(t).hps_event_index); }},
        {"sq type", [](auto& t) { t.sq_patterns[0].type = SDR_LTYPE_ADVANCED; },
         [](auto& t) { return pattern_text(t.sq_patterns[0]); }},
        {"sq expression", [](auto& t) { t.sq_patterns[2].expression = "'x' == 1"; },
         [](auto& t) { return pattern_text(t.sq_patterns[2]); }},
        {"sq modified", [](auto& t) { t.sq_patterns[1].adv_modified[1] = true; },
         [](auto& t) { return pattern_text(t.sq_patterns[1]); }},
    };
    for (const held_setting& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto session = make_small_session("unused");
        SDR_DATA_TRIGGER* trigger = session->m_instances[0]->m_signal_sets[0]->m_triggers[0].get();
        // Shares the trigger's state before the edit; edit() must copy it before changing
        // anything, and the check two lines down shows the snapshot still reads the old value.
        const QSharedDataPointer<SDR_TRIGGER_STATE> snapshot = trigger->m_state;
        const std::string before = c.read(*snapshot);
        c.edit(trigger->edit());
        const std::string edited = c.read(trigger->state());
        // Guards the row itself: an edit that left the value equal to its default would make the
        // round-trip check prove nothing.
        ASSERT_NE(edited, before);
        EXPECT_EQ(c.read(*snapshot), before);
        auto reopened = save_and_open(*session, "held.vtl");
        ASSERT_NE(reopened, nullptr);
        // The reopened document holds the edited value, not the default, so each field survives
        // being held out of line and saved.
        EXPECT_EQ(c.read(trigger_of(*reopened, 0, 0, 0)->state()), edited);
    }
    // A small session with no edits: after a save and an open, none of the three holders has been
    // touched.
    auto plain = save_and_open(*make_small_session("unused"), "plain.vtl");
    ASSERT_NE(plain, nullptr);
    const SDR_TRIGGER_STATE& state = trigger_of(*plain, 0, 0, 0)->state();
    EXPECT_TRUE(state.trigger_in.untouched() && state.trigger_out.untouched() &&
                state.sq_patterns.untouched());
}

// A file whose instance or signal set names no parts gets default ones, made as if read: they
// save and open again the same.
TEST_F(sdr_file, default_parts_of_a_file_save_and_open_again_the_same)
{
    // The first body has an instance with no signal set, the second a signal set with no trigger,
    // so each level where defaults are made is covered.
    for (const char* body : {"<instance name=\"a\"/>", "<instance name=\"a\"><signal_set name=\"s\"/></instance>"})
    {
        SCOPED_TRACE(body);
        const QByteArray document =
            QByteArray("<vantrel format=\"vtl\" version=\"1\"><session>") + body + "</session></vantrel>";
        ASSERT_TRUE(write_archive(path("parts.vtl"), {{"document.xml", document}}));
        std::string error;
        auto opened = sdr_read_session_file(s(path("parts.vtl")), &error);
        ASSERT_NE(opened, nullptr) << error;
        ASSERT_TRUE(sdr_write_session_file(*opened, s(path("again.vtl")), &error)) << error;
        auto again = sdr_read_session_file(s(path("again.vtl")), &error);
        ASSERT_NE(again, nullptr) << error;
        // The name is the path the document was read from, which differs between parts.vtl and
        // again.vtl, so it is copied across before the comparison; compare_documents returns an
        // empty string when the documents match.
        again->m_name = opened->m_name;
        EXPECT_EQ(standin::sdr::compare_documents(*opened, *again), "");
    }
}

TEST_F(sdr_file, session_fields_embedded_files_and_mnemonics_round_trip)
{
    auto original = make_rich_session("unused");
    auto r = save_and_open(*original, "fields.vtl");
    ASSERT_NE(r, nullptr);
    // The reread session takes the path it was opened from as its name, not the "unused" name it
    // was made with.
    EXPECT_EQ(r->m_name, s(path("fields.vtl")));
    EXPECT_TRUE(r->m_stripped);
    EXPECT_EQ(r->m_original_name, "/orig/ürsprung.vtl");
    EXPECT_TRUE(r->m_gui_logging);
    EXPECT_EQ(r->m_tx_gen2, 3);
    EXPECT_EQ(r->m_jtag_device_name, "@1: SIMDEV-A");
    EXPECT_EQ(r->m_global_data, original->m_global_data);
    ASSERT_EQ(r->m_embedded_files.size(), 2u);
    EXPECT_EQ(r->m_embedded_files[0].bytes, original->m_embedded_files[0].bytes);
    EXPECT_TRUE(r->m_embedded_files[0].has_inst_id_crc_info);
    EXPECT_EQ(r->m_embedded_files[0].inst_id_crc_info, "0000006E,DEADBEEF");
    EXPECT_FALSE(r->m_embedded_files[1].has_inst_id_crc_info);
    EXPECT_EQ(r->m_embedded_files[1].bytes, QByteArray(70000, 'z'));
    ASSERT_EQ(r->m_mnemonics.get_num_tables(), 2);
    SDR_DATA_MNEMONICS_TABLE* table = r->m_mnemonics.find_table("Zustände");
    ASSERT_NE(table, nullptr);
    EXPECT_STREQ(table->get_first_symbol("0111"), "läuft");
    // The saved mnemonics count matches the change count, so together with the next line a freshly
    // opened document does not count as modified.
    EXPECT_EQ(r->m_mnemonics_saved_count, r->m_mnemonics.get_change_count());
    EXPECT_FALSE(r->is_modified());
}

// The rich session's second instance carries the power-up data, the plugin group and the four-row
// trigger list checked here.
TEST_F(sdr_file, instances_rows_and_power_up_data_round_trip)
{
    auto original = make_rich_session("unused");
    auto r = save_and_open(*original, "rows.vtl");
    ASSERT_NE(r, nullptr);
    const SDR_DATA_INSTANCE& in = *r->m_instances[1];
    EXPECT_TRUE(in.m_state.powerup_enabled);
    EXPECT_FALSE(in.m_older);
    EXPECT_TRUE(r->m_instances[0]->m_older);
    EXPECT_EQ(in.m_position_data[1], original->m_instances[1]->m_position_data[1]);
    EXPECT_EQ(in.m_active_signal_set, 1);
    ASSERT_EQ(in.get_num_plugin_groups(), 1);
    EXPECT_EQ(*in.get_plugin_group_at(0), *original->m_instances[1]->get_plugin_group_at(0));
    const SDR_NODE_LIST& rows = trigger_of(*r, 1, 0, 0)->state().trigger_list;
    ASSERT_EQ(rows.size(), 4);
    // The rows point at the reopened instance's own plugin group object: the reader links each row
    // to the group, not to a copy of it.
    EXPECT_EQ(rows[0].plugin_group, in.get_plugin_group_at(0));
    EXPECT_EQ(in.m_signal_sets[1]->state().data_list[0].plugin_group, in.get_plugin_group_at(0));
    EXPECT_EQ(rows[0].subtree_end, 2);
    EXPECT_EQ(rows[0].patterns[SDR_COPY_POWER_UP].comparisons[1].value2, 900);
    EXPECT_EQ(rows[1].patterns[SDR_COPY_POWER_UP].conditions[1], SDR_CTYPE_FALLING);
    EXPECT_EQ(rows[1].patterns[SDR_COPY_POWER_UP].sq_conditions[0], SDR_CTYPE_LOW);
    EXPECT_EQ(rows[1].debug_port_out, "dbg\x01out");
    EXPECT_EQ(rows[2].parent_row, 0) << "tree links are derived on reading, as the node lists keep them";
    EXPECT_EQ(rows[3].parent_row, -1);
    EXPECT_EQ(rows[2].display_type, SDR_NTYPE_LAST_MEMBER);
    const SDR_DATA_SIGNAL_SET& set = *in.m_signal_sets[0];
    EXPECT_EQ(set.state().data_list[3].wire_index, 2);
    ASSERT_EQ(set.get_data_wire_width(), 3);
    EXPECT_STREQ(set.get_data_wire_at(2)->get_name(), "top|clk");
    EXPECT_EQ(trigger_of(*r, 1, 0, 0)->state().trigger_out->hps_event_index, 7);
    // 4000000000 is beyond the signed 32-bit range, so this checks that the counter's initial
    // value keeps all its unsigned bits.
    EXPECT_EQ(trigger_of(*r, 1, 0, 0)->state().counters[0].initial, 4000000000u);
}

// The wires of a read signal set are made when asked for; a wire made by name before that
// comes after them and keeps its own name.
TEST_F(sdr_file, a_wire_made_on_a_read_signal_set_comes_after_the_leaves_wires)
{
    // The wire width of 3 is read before any wire is made by name, which builds the leaves' wires
    // first.
    auto r = save_and_open(*make_rich_session("unused"), "wires.vtl");
    ASSERT_NE(r, nullptr);
    SDR_DATA_SIGNAL_SET& set = *r->m_instances[1]->m_signal_sets[0];
    ASSERT_EQ(set.get_data_wire_width(), 3);
    SDR_DATA_WIRE* made =
        set.create_wire("top|made", SDR_WTYPE_DATA_ONLY, SDR_TAP_PRE_SYNTHESIS, false, nullptr, false);
    ASSERT_NE(made, nullptr);
    std::vector<SDR_DATA_WIRE*> leaves;
    for (int i = 0; i < set.get_data_wire_width(); ++i)
        leaves.push_back(set.get_data_wire_at(i));
    EXPECT_STREQ(leaves[2]->get_name(), "top|clk");
    // The wire made by name is not among the leaves' wires: it comes after them and leaves their
    // numbering as it was.
    EXPECT_EQ(std::count(leaves.begin(), leaves.end(), made), 0);
    EXPECT_STREQ(made->get_name(), "top|made");
    EXPECT_EQ(made->m_capture_type, SDR_WTYPE_DATA_ONLY);
    EXPECT_EQ(set.get_data_wire_at(0), leaves[0]) << "a wire stays the same object";
}

// Log 0 has a payload and a signal set, log 1 is a power-up log with a payload and no signal set,
// and log 2 has no payload at all; each case has to come back that way.
TEST_F(sdr_file, logs_with_packed_samples_and_static_tables_round_trip)
{
    auto original = make_rich_session("unused");
    auto r = save_and_open(*original, "logs.vtl");
    ASSERT_NE(r, nullptr);
    const SDR_DATA_TRIGGER* before = trigger_of(*original, 0, 1, 0);
    const SDR_DATA_TRIGGER* after = trigger_of(*r, 0, 1, 0);
    ASSERT_EQ(after->m_logs.size(), 3u);
    ASSERT_NE(after->m_logs[0]->m_payload, nullptr);
    expect_same_payload(*before->m_logs[0]->m_payload, *after->m_logs[0]->m_payload);
    expect_same_payload(*before->m_logs[1]->m_payload, *after->m_logs[1]->m_payload);
    EXPECT_EQ(after->m_logs[2]->m_payload, nullptr);
    EXPECT_EQ(after->m_logs[0]->m_signal_set, r->m_instances[0]->m_signal_sets[1].get());
    EXPECT_EQ(after->m_logs[1]->m_signal_set, nullptr);
    EXPECT_TRUE(after->m_logs[1]->m_power_up);
    EXPECT_EQ(after->m_logs[1]->m_do_not_show, 1);
    EXPECT_EQ(after->m_logs[0]->m_wire_names, before->m_logs[0]->m_wire_names);
    EXPECT_EQ(after->m_active_log[1], 1);
    // Static plugin tables are keyed by number; the table under 40 must come back with its value
    // for "A".
    ASSERT_EQ(after->m_logs[0]->m_static_plugin_tables.count(40), 1u);
    EXPECT_STREQ(after->m_logs[0]->m_static_plugin_tables.at(40)->get_value("A"), "01");
}

TEST_F(sdr_file, stored_trees_keep_non_ascii_and_control_characters)
{
    auto original = make_rich_session("unused");
    auto r = save_and_open(*original, "trees.vtl");
    ASSERT_NE(r, nullptr);
    // Opening leaves the stored trees pending as records rather than building them straight away.
    EXPECT_TRUE(r->m_tree_records_pending);
    const SDR_DATA_TRIGGER* before = trigger_of(*original, 1, 1, 0);
    const SDR_DATA_TRIGGER* after = trigger_of(*r, 1, 1, 0);
    ASSERT_EQ(after->m_stored_level_trees.size(), 3u);
    EXPECT_TRUE(same_trees(before->m_stored_level_trees[0], after->m_stored_level_trees[0]));
    EXPECT_TRUE(after->m_stored_level_trees[1].present);
    EXPECT_TRUE(after->m_stored_level_trees[1].roots.empty());
    EXPECT_FALSE(after->m_stored_level_trees[2].present);
    EXPECT_TRUE(same_trees(before->m_stored_sq_trees[1], after->m_stored_sq_trees[1]));
    EXPECT_FALSE(after->m_stored_sq_trees[0].present);
    EXPECT_TRUE(same_trees(before->m_stored_state_machine, after->m_stored_state_machine));
    // A tab and a newline inside an attribute value survive the XML round trip unchanged.
    EXPECT_EQ(after->m_stored_level_trees[0].roots[0].children[0].children[1].attributes[2].second, "0\t1\n");
    EXPECT_EQ(after->m_level_trees.size(), 3u);
    EXPECT_EQ(after->state().levels[1].name, "Mitte");
}

TEST_F(sdr_file, newer_document_unknown_content_and_missing_values)
{
    // The path comes from a build-time macro; the future/extra.bin entry added next to the
    // document is one the reader does not know and must skip.
    QFile xml(QStringLiteral(SEDQ_TEST_DATA_DIR "/host/cases/newer_with_unknown_content.xml"));
    ASSERT_TRUE(xml.open(QIODevice::ReadOnly));
    ASSERT_TRUE(write_archive(path("newer.vtl"), {{"document.xml", xml.readAll()}, {"future/extra.bin", "x"}}));
    std::string error;
    auto r = sdr_read_session_file(s(path("newer.vtl")), &error);
    ASSERT_NE(r, nullptr) << error;
    ASSERT_EQ(r->m_instances.size(), 1u);
    const SDR_DATA_INSTANCE& in = *r->m_instances[0];
    EXPECT_TRUE(in.m_newer);
    EXPECT_TRUE(in.m_version_not_defined);
    EXPECT_EQ(r->m_jtag_chain_name, "Cable");
    const SDR_DATA_TRIGGER& t = *in.m_signal_sets[0]->m_triggers[0];
    EXPECT_EQ(t.state().levels.size(), 2u);
    EXPECT_EQ(t.state().levels[1].name, "Condition 2");
    ASSERT_EQ(t.state().trigger_list.size(), 2);
    EXPECT_EQ(t.state().trigger_list[1].patterns[SDR_COPY_NORMAL].conditions,
              (QVector<SDR_DATA_TRIGGER_CONDITION>{SDR_CTYPE_HIGH, SDR_CTYPE_DONT_CARE}));
    EXPECT_EQ(t.state().trigger_list[0].capture_type, SDR_WTYPE_DATA_AND_TRIGGER);
    // The case document gives no sample depth, so the reader falls back to
    // SDR_DEFAULT_SAMPLE_DEPTH.
    EXPECT_EQ(in.m_signal_sets[0]->state().sample_depth, SDR_DEFAULT_SAMPLE_DEPTH);
}

// ---- refused files -----------------------------------------------------------------------

namespace
{
using ENTRIES = QMap<QString, QByteArray>;

// One damage case: damage edits a copy of a good archive's entries, and entry and problem are
// substrings the error must contain. An empty problem matches any message, so only the entry text
// is checked for that row.
struct refusal
{
    const char* label;
    std::function<void(ENTRIES*)> damage;
    const char* entry;
    const char* problem;
};

// Returns the first entry under logs/ in QMap key order, which is sorted, or an empty string when
// there is none; the refusal test asserts there is one before it damages anything.
QString payload_name(const ENTRIES& entries)
{
    for (const QString& name : entries.keys())
        if (name.startsWith(QLatin1String("logs/")))
            return name;
    return QString();
}

// Replaces only the first match. operator[] creates an empty entry if the name is missing, and
// when the text is absent the entry is left as it was, so that row's file would then open.
void replace_in(ENTRIES* e, const QString& entry, const char* from, const char* to)
{
    QByteArray& bytes = (*e)[entry];
    const int at = bytes.indexOf(from);
    if (at >= 0)
        bytes.replace(at, int(qstrlen(from)), to);
}

// Writes value little-endian into the payload entry at offset, for example 0x7FFFFFFF as FF FF FF
// 7F. The offset is not checked against the entry's length, and offset 12 is where the "channel
// count too large" row puts the channel count.
void patch32(ENTRIES* e, int offset, quint32 value)
{
    QByteArray& bytes = (*e)[payload_name(*e)];
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = char((value >> (8 * i)) & 0xff);
}

// Nests depth object elements, each carrying one attribute, inside a level's tree and then closes
// them all; depth is passed as MAX_CONDITION_DEPTH + 1 to go exactly one level past the limit.
QByteArray deep_document(int depth)
{
    QByteArray xml = "<vantrel version=\"1\"><session><instance name=\"i\"><signal_set name=\"s\"><trigger name=\"t\">"
                     "<level name=\"L\"><tree>";
    for (int i = 0; i < depth; ++i)
        xml += "<object><attribute key=\"type\" value=\"Node\"/>";
    for (int i = 0; i < depth; ++i)
        xml += "</object>";
    return xml + "</tree></level></trigger></signal_set></instance></session></vantrel>";
}

// The header rows name their bytes through the messages they expect: byte 0 the magic, byte 4 the
// version, byte 6 the header size (40 for version 1). "huge counts" uses the comma operator to
// patch both offsets, and the bytes those counts need then exceed what the entry holds.
const refusal REFUSALS[] = {
    {"missing document", [](ENTRIES* e) { e->remove("document.xml"); }, "document.xml", "the entry is missing"},
    {"unclosed xml", [](ENTRIES* e) { (*e)["document.xml"] = "<vantrel version=\"1\">\n<session>\n<instance"; },
     "document.xml: line 3, column", ""},
    {"wrong root", [](ENTRIES* e) { (*e)["document.xml"] = "<spreadsheet/>"; }, "document.xml", "not an analyzer document"},
    {"bad number", [](ENTRIES* e) { replace_in(e, "document.xml", "active_signal_set=\"0\"", "active_signal_set=\"zero\""); },
     "document.xml: line", "bad number \"zero\""},
    {"enum out of range", [](ENTRIES* e) { replace_in(e, "document.xml", "<row ", "<row display_type=\"9\" "); },
     "document.xml", "out of range"},
    {"bad base64", [](ENTRIES* e) { replace_in(e, "document.xml", "name=\"auto_vantrel_0\"", "name_b64=\"@@not base64\""); },
     "document.xml", "bad base64"},
    {"deep nesting", [](ENTRIES* e) { (*e)["document.xml"] = deep_document(SDR_FILE_LIMITS::MAX_CONDITION_DEPTH + 1); },
     "document.xml", "nested deeper than 256 levels"},
    {"bad nesting of rows", [](ENTRIES* e) { replace_in(e, "document.xml", "<row ", "<row depth=\"3\" "); },
     "document.xml", "nested inconsistently"},
    {"active trigger missing", [](ENTRIES* e) { replace_in(e, "document.xml", "active_trigger=\"0\"", "active_trigger=\"4\""); },
     "document.xml", "does not exist"},
    {"missing payload", [](ENTRIES* e) { e->remove(payload_name(*e)); }, "logs/", "the entry is missing"},
    {"wrong payload version", [](ENTRIES* e) { (*e)[payload_name(*e)][4] = 7; }, "logs/", "unsupported payload version 7"},
    {"wrong payload header size", [](ENTRIES* e) { (*e)[payload_name(*e)][6] = 41; }, "logs/",
     "the payload header gives its size as 41 bytes; a version 1 header has 40"},
    {"bad magic", [](ENTRIES* e) { (*e)[payload_name(*e)][0] = 'X'; }, "logs/", "bad magic"},
    {"truncated payload", [](ENTRIES* e) { (*e)[payload_name(*e)].chop(3); }, "logs/", "the counts need"},
    {"header shorter than its size", [](ENTRIES* e) { (*e)[payload_name(*e)].truncate(20); }, "logs/", "truncated"},
    {"huge counts", [](ENTRIES* e) { patch32(e, 8, 1u << 30), patch32(e, 12, 0xFFFF); }, "logs/", "the counts need"},
    {"channel count too large", [](ENTRIES* e) { patch32(e, 12, 0x7FFFFFFF); }, "logs/", "channel count 2147483647 is too large"},
    {"counts differ from document", [](ENTRIES* e) { replace_in(e, "document.xml", "depth=\"8\"", "depth=\"16\""); },
     "logs/", "do not match document.xml"},
    {"embedded file size differs",
     [](ENTRIES* e) {
         (*e)["embedded/x.bin"] = "12345";
         // The small session's document has an empty embedded_files element; swapping it for one
         // that declares 3 bytes, while the entry holds 5, makes the size mismatch.
         replace_in(e, "document.xml", "<embedded_files/>",
                    "<embedded_files><file name=\"x\" entry=\"embedded/x.bin\" size=\"3\"/></embedded_files>");
     },
     "embedded/x.bin", "the entry holds 5 bytes, but document.xml says 3"},
};
} // namespace

TEST_F(sdr_file, damaged_and_hostile_files_are_refused_with_a_clear_message)
{
    auto small = make_small_session("small");
    std::string error;
    ASSERT_TRUE(sdr_write_session_file(*small, s(path("good.vtl")), &error)) << error;
    const ENTRIES good = read_archive(path("good.vtl"));
    ASSERT_FALSE(payload_name(good).isEmpty());
    for (const refusal& r : REFUSALS) {
        // Each row damages its own copy of the good entries, so no damage carries over into the
        // next row.
        ENTRIES damaged = good;
        r.damage(&damaged);
        const QString bad = path(QStringLiteral("bad.vtl"));
        // Removed first so that write_archive writes a new archive rather than one mixed with the
        // previous row's.
        QFile::remove(bad);
        ASSERT_TRUE(write_archive(bad, damaged)) << r.label;
        error.clear();
        EXPECT_EQ(sdr_read_session_file(s(bad), &error), nullptr) << r.label;
        // rfind with position 0 only finds a match at the start, so this requires the message to
        // begin with the file's path and ": ".
        EXPECT_EQ(error.rfind(s(bad) + ": ", 0), 0u) << r.label << ": " << error;
        EXPECT_NE(error.find(r.entry), std::string::npos) << r.label << ": " << error;
        EXPECT_NE(error.find(r.problem), std::string::npos) << r.label << ": " << error;
    }
}

TEST_F(sdr_file, files_that_are_not_archives_or_are_corrupt_are_refused)
{
    std::string error;
    QFile text(path("text.vtl"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("this is not an archive at all, just some text\n");
    text.close();
    EXPECT_EQ(sdr_read_session_file(s(path("text.vtl")), &error), nullptr);
    EXPECT_NE(error.find("not a ZIP archive"), std::string::npos) << error;
    EXPECT_EQ(sdr_read_session_file(s(path("missing.vtl")), &error), nullptr);
    EXPECT_NE(error.find("does not exist"), std::string::npos) << error;

    auto small = make_small_session("small");
    ASSERT_TRUE(sdr_write_session_file(*small, s(path("flip.vtl")), &error)) << error;
    QByteArray raw = file_bytes(path("flip.vtl"));
    // Finds the payload header by its magic in the raw archive bytes, which works only while the
    // entry's bytes stand in the archive as written.
    const int header = raw.indexOf("VTLP");
    ASSERT_GT(header, 0);
    // Offset 41 lies past the 40-byte header, so the flipped bit falls in the stored samples and
    // not in the header.
    raw[header + 41] = char(raw[header + 41] ^ 0x10);
    QFile flipped(path("flip.vtl"));
    ASSERT_TRUE(flipped.open(QIODevice::WriteOnly));
    flipped.write(raw);
    flipped.close();
    // The samples are checked when first read: the document opens, the log reads as empty.
    auto opened = sdr_read_session_file(s(path("flip.vtl")), &error);
    ASSERT_NE(opened, nullptr) << error;
    // The document opens but the handle has no payload; its problem text names the logs/ entry and
    // says it is corrupt.
    const SDR_PAYLOAD_HANDLE& samples = opened->m_instances[0]->m_signal_sets[0]->m_triggers[0]->m_logs[0]->m_payload;
    EXPECT_EQ(samples.get(), nullptr);
    EXPECT_NE(samples.problem().indexOf("logs/"), -1) << qPrintable(samples.problem());
    EXPECT_NE(samples.problem().indexOf("corrupt"), -1) << qPrintable(samples.problem());
}

// ---- failed saves ------------------------------------------------------------------------

TEST_F(sdr_file, a_failed_save_leaves_the_previous_file_byte_for_byte)
{
    auto small = make_small_session("small");
    auto rich = make_rich_session("rich");
    std::string error;
    ASSERT_TRUE(sdr_write_session_file(*small, s(path("keep.vtl")), &error)) << error;
    const QByteArray before = file_bytes(path("keep.vtl"));
    // fail_next_save arms one fault for the next save only: failing to create the temporary,
    // failing to write an entry, and failing the rename.
    const standin::sdr_file::save_fault faults[] = {standin::sdr_file::save_fault::create_temporary,
                                                    standin::sdr_file::save_fault::write_entry,
                                                    standin::sdr_file::save_fault::rename};
    for (auto fault : faults) {
        standin::sdr_file::fail_next_save(fault);
        EXPECT_FALSE(sdr_write_session_file(*rich, s(path("keep.vtl")), &error)) << int(fault);
        // The message starts with the target's path, whichever step failed.
        EXPECT_EQ(error.rfind(s(path("keep.vtl")), 0), 0u) << error;
        EXPECT_EQ(file_bytes(path("keep.vtl")), before) << int(fault);
        // Nothing is left beside the file after any of the faults: no temporary survives a failed
        // save.
        EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{"keep.vtl"}) << int(fault);
    }
    // A save with no fault armed succeeds, showing that each armed fault applied to a single save.
    ASSERT_TRUE(sdr_write_session_file(*rich, s(path("keep.vtl")), &error)) << error;
    EXPECT_NE(file_bytes(path("keep.vtl")), before);
}

TEST_F(sdr_file, saving_into_an_unwritable_place_fails)
{
    auto small = make_small_session("small");
    std::string error;
    // A missing folder and, two lines down, a plain file used as a folder each get their own
    // message.
    EXPECT_FALSE(sdr_write_session_file(*small, s(path("no/such/folder/x.vtl")), &error));
    EXPECT_NE(error.find("folder does not exist"), std::string::npos) << error;

    ASSERT_TRUE(sdr_write_session_file(*small, s(path("plain.vtl")), &error)) << error;
    EXPECT_FALSE(sdr_write_session_file(*small, s(path("plain.vtl/inside.vtl")), &error));
    EXPECT_NE(error.find("a part of its path is not a folder"), std::string::npos) << error;

    // A folder the user cannot enter is there: saving says what opening says.
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("closed"));
    // Others may pass through the test folder but not list it, so the ordinary user reaches
    // closed/ and is stopped there because closed/ grants no permissions.
    ASSERT_TRUE(QFile::setPermissions(m_dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                        QFileDevice::ExeOwner | QFileDevice::ExeOther));
    ASSERT_TRUE(QFile::setPermissions(path("closed"), QFileDevice::Permissions()));
    for (const char* inside : {"closed/x.vtl", "closed/deeper/x.vtl"})
    {
        // Takes on an ordinary user for this iteration only; both the direct child and the deeper
        // path must give the message opening gives.
        const sdr_file_test::as_ordinary_user user;
        EXPECT_FALSE(sdr_write_session_file(*small, s(path(inside)), &error)) << inside;
        EXPECT_NE(error.find("permission denied: a folder on its path cannot be entered"), std::string::npos)
            << inside << ": " << error;
    }
    // Gives the owner back full access to closed/ so that the temporary folder can be removed
    // afterwards.
    ASSERT_TRUE(QFile::setPermissions(path("closed"), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                          QFileDevice::ExeOwner));

    ASSERT_TRUE(sdr_write_session_file(*small, s(path("locked.vtl")), &error)) << error;
    const QByteArray before = file_bytes(path("locked.vtl"));
    // Owner and group may only read; the failed save must leave every byte of the file as it was.
    QFile::setPermissions(path("locked.vtl"), QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    auto rich = make_rich_session("rich");
    EXPECT_FALSE(sdr_write_session_file(*rich, s(path("locked.vtl")), &error));
    EXPECT_NE(error.find("cannot be written"), std::string::npos) << error;
    EXPECT_EQ(file_bytes(path("locked.vtl")), before);
}

// Large sample blocks are checked when read: a damaged byte there is still found and named, and
// the bits past the last sample are cleared only after the check, which covers the bytes as
// stored.
TEST_F(sdr_file, large_sample_blocks_are_checked_and_their_padding_cleared_after_reading)
{
    auto session = make_small_session("large");
    SDR_DATA_TRIGGER* trigger = session->m_instances[0]->m_signal_sets[0]->m_triggers[0].get();
    // 65533 samples need ceil(65533 / 8) = 8192 bytes a channel; 8192 * 8 = 65536 bits, so the
    // last byte of each of the 40 rows has 3 padding bits.
    auto payload = make_payload(65533, 40, 3); // 8192 bytes a channel, 3 bits of padding each
    for (int c = 0; c < payload->channel_count; ++c)
        payload->channel_bits[c * payload->row_bytes() + payload->row_bytes() - 1] = char(0xff);
    trigger->m_logs[0]->m_payload = payload;
    std::string error;
    ASSERT_TRUE(sdr_write_session_file(*session, s(path("large.vtl")), &error)) << error;

    auto back = sdr_read_session_file(s(path("large.vtl")), &error);
    ASSERT_NE(back, nullptr) << error;
    const SDR_LOG_PAYLOAD& read =
        *back->m_instances[0]->m_signal_sets[0]->m_triggers[0]->m_logs[0]->m_payload;
    EXPECT_EQ(read.channel_bits.size(), payload->channel_bits.size());
    for (int c = 0; c < read.channel_count; ++c)
        ASSERT_EQ(uchar(read.channel_bits.at(c * read.row_bytes() + read.row_bytes() - 1)), 0x1fu) << c;
    EXPECT_EQ(read.channel_bits.left(8000), payload->channel_bits.left(8000));

    QByteArray raw = file_bytes(path("large.vtl"));
    const int header = raw.indexOf("VTLP");
    ASSERT_GT(header, 0);
    // 200000 bytes into the samples is channel 24 (24 * 8192 = 196608), byte 3392 of that row;
    // flipping one bit there must be caught by the CRC check on first read, not at open.
    raw[header + 40 + 200000] = char(raw[header + 40 + 200000] ^ 0x01);
    ASSERT_TRUE(write_file(path("large.vtl"), raw));
    auto damaged = sdr_read_session_file(s(path("large.vtl")), &error);
    ASSERT_NE(damaged, nullptr) << error;
    const SDR_PAYLOAD_HANDLE& samples = damaged->m_instances[0]->m_signal_sets[0]->m_triggers[0]->m_logs[0]->m_payload;
    EXPECT_EQ(samples.get(), nullptr);
    EXPECT_NE(samples.problem().indexOf("logs/"), -1) << qPrintable(samples.problem());
    EXPECT_NE(samples.problem().indexOf("the data is corrupt: CRC error"), -1) << qPrintable(samples.problem());
}
