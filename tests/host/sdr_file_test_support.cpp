// A document with every stored field set, and raw archive access for the file tests.
#include "sdr_file_test_support.h"

#include "host/sdr/sdr_file_archive_writer.h"

#include <QFile>
#include <QtEndian>

#include <unistd.h>
#include <zip.h>

namespace sdr_file_test
{
namespace
{
// Builds a registered-signal row with the given name and link id; every other field keeps its
// default. Each pattern copy gets exactly `levels` don't-care conditions and `levels` default
// comparisons, so leaf("top|a", 1, 1) yields one slot per pattern.
SDR_NODE_ROW leaf(const std::string& name, int link_id, int levels)
{
    SDR_NODE_ROW row;
    row.link_id = link_id;
    row.name = name;
    row.signal_type = SDR_STYPE_REGISTERED;
    // Sizing every copy here is what makes later writes such as comparisons[1] in rich_rows valid;
    // they rely on levels being 3.
    for (SDR_NODE_PATTERNS& p : row.patterns) {
        p.conditions = QVector<SDR_DATA_TRIGGER_CONDITION>(levels, SDR_CTYPE_DONT_CARE);
        p.comparisons = QVector<SDR_NODE_COMPARISON>(levels);
    }
    return row;
}

// Returns four rows in display order: a plugin-backed group row, two depth-1 members ending with
// the last member, and a data-tab-only input pin. All four are built by leaf with 3 levels,
// matching the three trigger levels set in fill_trigger.
SDR_NODE_LIST rich_rows(SDR_PLUGIN_GROUP* plugin)
{
    SDR_NODE_ROW group = leaf("bus", 1, 3);
    group.display_type = SDR_NTYPE_GROUP;
    group.radix = SDR_GTYPE_PLUGIN;
    group.lsb_to_msb = true;
    // Same name as the mnemonic table that fill_session creates, so the group refers to a table
    // that exists in the rich session.
    group.mnemonic_table = "Zustände";
    group.link_mask = 0xF;
    group.link_mask2 = 0x4;
    group.link_type = 2;
    group.plugin_group = plugin;
    group.alias = "Bus «A»";
    // Replaces the three don't-care conditions with raw numeric enum values, keeping the count at
    // 3 so it still matches the level count.
    group.patterns[SDR_COPY_NORMAL].conditions = {SDR_DATA_TRIGGER_CONDITION(9), SDR_DATA_TRIGGER_CONDITION(12),
                                                  SDR_DATA_TRIGGER_CONDITION(17)};
    SDR_NODE_COMPARISON& c = group.patterns[SDR_COPY_POWER_UP].comparisons[1];
    c = SDR_NODE_COMPARISON{true, true, SDR_CTYPE_COMPARE_GREATER_THAN, -5, SDR_CTYPE_COMPARE_LESS_THAN, 900};
    group.patterns[SDR_COPY_NORMAL].sq_comparisons[2] =
        SDR_NODE_COMPARISON{true, false, SDR_CTYPE_COMPARE_EQUAL_TO, 3, SDR_CTYPE_COMPARE_TRUE, 4};
    SDR_NODE_ROW a = leaf("top|cnt[0]", 2, 3);
    a.depth = 1;
    a.display_type = SDR_NTYPE_MEMBER;
    a.capture_type = SDR_WTYPE_TRIGGER_ONLY;
    a.tap_mode = SDR_TAP_POST_FITTING;
    // Chained assignment sets all three flags to true.
    a.storage_enabled = a.transition_enabled = a.inverted = true;
    a.node_flag = 128;
    a.has_debug_port_out = true;
    // The embedded 0x01 byte puts a control character into a stored string.
    a.debug_port_out = "dbg\x01out";
    a.patterns[SDR_COPY_POWER_UP].conditions = {SDR_CTYPE_RISING, SDR_CTYPE_FALLING, SDR_CTYPE_HIGH};
    a.patterns[SDR_COPY_POWER_UP].sq_conditions[0] = SDR_CTYPE_LOW;
    SDR_NODE_ROW b = leaf("top|cnt[1]", 3, 3);
    b.depth = 1;
    b.display_type = SDR_NTYPE_LAST_MEMBER;
    b.expanded = false;
    SDR_NODE_ROW c2 = leaf("top|clk", 4, 3);
    c2.signal_type = SDR_STYPE_INPUT_PIN;
    c2.data_tab_only = true;
    c2.capture_type = SDR_WTYPE_UNSET;
    return {group, a, b, c2};
}

// Returns two roots: a three-deep tree (result, then a logical operator, then a node and a bus
// value) and a childless counter operator. The attribute values carry non-ASCII text, the
// characters < & > and ", and tab and newline.
SDR_STORED_TREE rich_tree()
{
    SDR_TREE_RECORD node{{{"type", "Node"}, {"name", "top|zähler[3]"}, {"alias", "Größe <&> \"x\""}}, {}};
    SDR_TREE_RECORD value{{{"type", "Bus Value"}, {"bus_value", "1010"}, {"powerup_bus_value", "0\t1\n"}}, {}};
    SDR_TREE_RECORD logical{{{"type", "Logical Operator"}, {"logical", "Logical Xor"}}, {node, value}};
    SDR_TREE_RECORD result{{{"type", "Advanced Trigger Level Result"}}, {logical}};
    SDR_TREE_RECORD loose{{{"type", "Counter Operator"}, {"left", "-30"}}, {}};
    SDR_STORED_TREE tree;
    tree.present = true;
    tree.roots = {result, loose};
    return tree;
}

// Fills the trigger state with three levels, one per level slot in the rows from rich_rows. It
// dereferences m_state and m_stored_state_machine, so both must already exist.
void fill_trigger(SDR_DATA_TRIGGER* trigger, SDR_PLUGIN_GROUP* plugin)
{
    SDR_TRIGGER_STATE& s = *trigger->m_state;
    s.levels.resize(3);
    s.levels[0] = SDR_TRIGGER_LEVEL{"Start", SDR_LTYPE_ADVANCED, true, "'a' & 'b'", {true, false}};
    s.levels[1] = SDR_TRIGGER_LEVEL{"Mitte", SDR_LTYPE_COMPARISON, false, "", {false, true}};
    s.levels[2] = SDR_TRIGGER_LEVEL{"Condition 3", SDR_LTYPE_BASIC_OR, true, "", {false, false}};
    s.sq_patterns[1] = SDR_SQ_PATTERN{SDR_LTYPE_ADVANCED, "'q'", {true, true}};
    s.state_based = true;
    s.position = SDR_TPOS_POST;
    s.segmented = true;
    s.segment_size = 16;
    s.trigger_type = 2;
    s.sq_type = SDR_SQTYPE_START_STOP;
    s.sq_port_name = "top|sq";
    s.sq_port_post_fitting = s.sq_port_companion = s.record_discontinuities = s.sq_disabled = true;
    s.trigger_in = SDR_TRIGGER_IN{true, SDR_IOSRC_NODE, "PIN_A", "top|tin", true, false, "inst_b", SDR_CTYPE_FALLING};
    s.trigger_out = SDR_TRIGGER_OUT{true, {false, false, true, false, true, true}, "PIN_O", "inst_c", "tip",
                                    SDR_CTYPE_ACTIVE_LOW, 7};
    s.flags = {{"flag1", 1}, {"ßflag", 0}};
    // 4000000000 is above the signed 32-bit maximum of 2147483647, so the counter limit only
    // survives if it is kept unsigned.
    s.counters = {{"counter1", 12, 4000000000u}};
    // Sets two option bits, giving 9.
    s.runtime_options = 1 | 8;
    s.state_machine_changed = true;
    s.trigger_list = rich_rows(plugin);
    trigger->m_expanded = true;
    trigger->m_using_incremental_route = true;
    // Resized to 3 so the stored trees line up one-to-one with the three levels above.
    trigger->m_stored_level_trees.resize(3);
    trigger->m_stored_level_trees[0] = rich_tree();
    trigger->m_stored_level_trees[1].present = true; // an empty stored tree
    trigger->m_stored_sq_trees[1] = rich_tree();
    trigger->m_stored_state_machine->present = true;
    trigger->m_stored_state_machine->attributes = {{"state_machine_flow_expression", "state läuft:\ntrigger;"}};
}

// Appends a log to the trigger, so m_logs indexes follow call order. power_up drives three other
// fields: true gives expanded, not global temp and m_do_not_show 1. One wire name per channel
// ("wire0", "wire1", ...) is added; a null payload gives none because the loop tests payload
// first.
void add_log(SDR_DATA_TRIGGER* trigger, const std::string& name, std::shared_ptr<SDR_LOG_PAYLOAD> payload,
             bool power_up)
{
    auto log = std::make_unique<SDR_DATA_LOG>(trigger, name);
    log->m_power_up = power_up;
    log->m_expanded = power_up;
    log->m_global_temp = !power_up;
    log->m_do_not_show = power_up ? 1 : 0;
    for (int c = 0; payload && c < payload->channel_count; ++c)
        log->m_wire_names.push_back("wire" + std::to_string(c));
    log->m_payload = payload;
    trigger->m_logs.push_back(std::move(log));
}

// Sets session fields, three global-data entries (one with a single value, one with 23 copies of
// 17, one empty), two embedded files and two mnemonic tables.
void fill_session(SDR_DATA_SESSION* s)
{
    s->m_stripped = true;
    s->m_original_name = "/orig/ürsprung.vtl";
    s->m_gui_logging = true;
    s->m_tx_gen2 = 3;
    s->m_incremental_route_used = true;
    s->m_jtag_chain_name = "SimCable [SIM-0]";
    s->m_jtag_device_name = "@1: SIMDEV-A";
    s->m_sof_file_name = "output/top.sof";
    s->m_global_data["lock mode"] = {2};
    s->m_global_data["column width"] = std::vector<int>(23, 17);
    s->m_global_data["empty"] = {};
    // The explicit length 10 is needed because the literal starts with a NUL byte, which the
    // char-pointer constructor alone would stop at.
    s->m_embedded_files.push_back({"top.sof", QByteArray("\0\x01\xff binary", 10), true, "0000006E,DEADBEEF"});
    // 70000 bytes is more than 65535, so this file cannot fit in any 16-bit length.
    s->m_embedded_files.push_back({"zweite.pof", QByteArray(70000, 'z'), false, ""});
    SDR_DATA_MNEMONICS_TABLE* table = s->m_mnemonics.create_table("Zustände", 4);
    table->add_entry("IDLE", "0000");
    table->add_entry("läuft", "01X1");
    // A width-1 table with no entries covers the empty-table case.
    s->m_mnemonics.create_table("empty", 1);
}
} // namespace

// Builds a payload whose channel bytes follow (i * 37 + seed) & 0xff. With seed 1 the first three
// bytes are 1, 38 and 75. The payload has one row of row_bytes() per channel, plus valid, trigger
// and break rows of the same size.
std::shared_ptr<SDR_LOG_PAYLOAD> make_payload(int depth, int channels, int seed)
{
    auto p = std::make_shared<SDR_LOG_PAYLOAD>();
    p->depth = depth;
    p->channel_count = channels;
    const int row = p->row_bytes();
    p->channel_bits = QByteArray(channels * row, '\0');
    for (int i = 0; i < p->channel_bits.size(); ++i)
        p->channel_bits[i] = char((i * 37 + seed) & 0xff);
    p->valid_bits = QByteArray(row, char(0xff));
    p->trigger_bits = QByteArray(row, '\0');
    p->break_bits = QByteArray(row, '\0');
    // When depth is not a multiple of 8, this clears the unused high bits of each channel's last
    // byte. For depth 37, 37 % 8 = 5, so the mask is 0x1F.
    if (depth % 8)
        for (int c = 0; c < channels; ++c)
            p->channel_bits[c * row + row - 1] = char(uchar(p->channel_bits[c * row + row - 1]) & ((1 << (depth % 8)) - 1));
    // The valid row is all 0xff except its last byte, which gets the same partial mask. The row
    // check skips the write when the row is empty.
    if (depth % 8 && row)
        p->valid_bits[row - 1] = char((1 << (depth % 8)) - 1);
    if (row)
        p->trigger_bits[0] = 0x04;
    p->connected = QByteArray(channels, '\1');
    return p;
}

// Builds two instances. Each has a plugin group with id 40 + i and two signal sets; each set holds
// a filled trigger plus a default trigger named "second", and the filled trigger gets three logs.
// Each child is pushed into its parent before it is configured, through a raw pointer kept
// beforehand.
std::unique_ptr<SDR_DATA_SESSION> make_rich_session(const std::string& name)
{
    auto session = std::make_unique<SDR_DATA_SESSION>(name);
    fill_session(session.get());
    for (int i = 0; i < 2; ++i) {
        auto instance = std::make_unique<SDR_DATA_INSTANCE>(session.get(), "auto_vantrel_" + std::to_string(i));
        SDR_DATA_INSTANCE* in = instance.get();
        session->m_instances.push_back(std::move(instance));
        in->m_state.enabled = i == 0;
        in->m_state.powerup_enabled = i == 1;
        in->m_expanded = true;
        in->m_version = 5 + i;
        in->m_older = i == 0;
        in->m_node_info = SDR_DATA_INSTANCE_INFO{0x6E, i, 1, 5 + i, 2};
        in->m_incremental_route_available = true;
        in->m_position_data[0]["zoom"] = {1, -2, 3};
        in->m_position_data[1]["advanced trigger zoom level"] = {10};
        SDR_PLUGIN_GROUP* plugin = in->create_plugin_group_record(40 + i);
        plugin->set_plugin_name("uart");
        plugin->set_table_name("uart_table");
        plugin->set_width(8);
        plugin->add_user_option("baud", "115200", 1, "Baud rate");
        plugin->add_user_option("file", "/tmp/ä.txt", 7, "");
        plugin->add_internal_option("seed", "42");
        plugin->set_trigger_symbol(0, "START");
        plugin->set_trigger_symbol(2, "STOP");
        for (int k = 0; k < 2; ++k) {
            auto set = std::make_unique<SDR_DATA_SIGNAL_SET>(in, "signal_set_" + std::to_string(k));
            SDR_DATA_SIGNAL_SET* ss = set.get();
            in->m_signal_sets.push_back(std::move(set));
            SDR_SIGNAL_SET_STATE& st = *ss->m_state;
            st.clock_name = "top|clk";
            st.clock_post_fitting = true;
            st.sample_depth = 4096;
            st.ram_type = SDR_RAM_LARGE;
            st.pipeline_level = 2;
            // Comma operators; each statement sets three or two array slots.
            st.allocated[0] = 5, st.allocated[1] = 6, st.allocated[2] = 7;
            st.tessarelle_allocated[0] = 8, st.tessarelle_allocated[1] = 9;
            // The top-entity name is set for both sets but the flag only for the first, so both
            // flag states appear with the same text.
            st.has_top_entity_name = k == 0;
            st.top_entity_name = "top";
            st.assignment_350_value = "ON";
            st.wizard_trigger_in_enabled = st.wizard_trigger_out_enabled = true;
            st.data_list = rich_rows(plugin);
            auto trigger = std::make_unique<SDR_DATA_TRIGGER>(ss, "trigger_" + std::to_string(k));
            SDR_DATA_TRIGGER* t = trigger.get();
            ss->m_triggers.push_back(std::move(trigger));
            ss->m_triggers.push_back(std::make_unique<SDR_DATA_TRIGGER>(ss, "second"));
            // Makes the default "second" trigger active, while index 0 holds the filled one.
            ss->m_active_trigger = 1;
            fill_trigger(t, plugin);
            // Seeds i * 10 + k give 0, 1, 10 and 11, so each set's log bytes differ.
            auto payload = make_payload(37, 3, i * 10 + k);
            payload->segment_size = 16;
            payload->trigger_position = 20;
            payload->segment_trigger_positions = {4, 11};
            // Marks channel 1 of 3 as disconnected.
            payload->connected[1] = 0;
            payload->state_value = 3;
            // The explicit length keeps the middle NUL byte.
            payload->flag_values = QByteArray("\x01\x00\x01", 3);
            // 4294967295 is the largest 32-bit unsigned value.
            payload->counter_values = {7, 4294967295u};
            add_log(t, "log_1", payload, false);
            // log_2 is a power-up log with a zero-depth, zero-channel payload; "pending" has no
            // payload and therefore no wire names.
            add_log(t, "log_2", make_payload(0, 0, 0), true);
            add_log(t, "pending", nullptr, false);
            // Key 40 equals the plugin id only for the first instance; the second instance's group
            // is 41.
            t->m_logs[0]->m_static_plugin_tables[40] = std::make_unique<SDR_DATA_MNEMONICS_TABLE>("static", 2);
            t->m_logs[0]->m_static_plugin_tables[40]->add_entry("A", "01");
            t->m_logs[1]->m_signal_set = nullptr;
            t->m_active_log[0] = 0;
            // Index 1 points at log_2, the power-up log.
            t->m_active_log[1] = 1;
        }
        in->m_active_signal_set = 1;
    }
    return session;
}

// Builds the smallest nested session: one instance, set and trigger, two single-level rows and one
// log of depth 8 with 2 channels. Raw pointers from get() stay valid after the unique_ptrs are
// moved into their parents.
std::unique_ptr<SDR_DATA_SESSION> make_small_session(const std::string& name)
{
    auto session = std::make_unique<SDR_DATA_SESSION>(name);
    auto instance = std::make_unique<SDR_DATA_INSTANCE>(session.get(), "auto_vantrel_0");
    auto set = std::make_unique<SDR_DATA_SIGNAL_SET>(instance.get(), "signal_set_0");
    auto trigger = std::make_unique<SDR_DATA_TRIGGER>(set.get(), "trigger_0");
    trigger->m_state->trigger_list = {leaf("top|a", 1, 1), leaf("top|b", 2, 1)};
    // A copy, so data_list and trigger_list are separate but equal.
    set->m_state->data_list = trigger->m_state->trigger_list;
    add_log(trigger.get(), "log_1", make_payload(8, 2, 1), false);
    set->m_triggers.push_back(std::move(trigger));
    instance->m_signal_sets.push_back(std::move(set));
    session->m_instances.push_back(std::move(instance));
    return session;
}

// Reads every archive entry into a map keyed by name. A file that fails to open gives an empty
// map. An entry that cannot be opened or reads short is silently left out. zip_discard closes the
// archive without writing anything back.
QMap<QString, QByteArray> read_archive(const QString& path)
{
    QMap<QString, QByteArray> entries;
    int code = 0;
    zip_t* zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!zip)
        return entries;
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(zip, zip_uint64_t(i), 0, &st);
        QByteArray bytes(int(st.size), '\0');
        zip_file_t* file = zip_fopen_index(zip, zip_uint64_t(i), 0);
        if (file && zip_fread(file, bytes.data(), st.size) == zip_int64_t(st.size))
            entries.insert(QString::fromUtf8(st.name), bytes);
        if (file)
            zip_fclose(file);
    }
    zip_discard(zip);
    return entries;
}

// Writes the entries in QMap key order and returns false at the first failure. The third add_entry
// argument is false for names under "logs/" and true for all others.
bool write_archive(const QString& path, const QMap<QString, QByteArray>& entries)
{
    SDR_FILE_ARCHIVE_WRITER writer(path);
    SDR_FILE_ERROR error;
    if (!writer.begin(&error))
        return false;
    for (auto it = entries.cbegin(); it != entries.cend(); ++it)
        if (!writer.add_entry(it.key(), it.value(), !it.key().startsWith(QLatin1String("logs/")), &error))
            return false;
    return writer.commit(&error);
}

// An unreadable file and an empty file both return an empty array.
QByteArray file_bytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Succeeds only if the file opens and every byte is written.
bool write_file(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Builds document.xml as head, then body `times` times, then tail, passed to add_entry as a list
// of pieces. Extra entries follow with the flag false. Returns false at the first failing step.
bool write_repeated_document(const QString& path, const QByteArray& head, const QByteArray& body, qint64 times,
                             const QByteArray& tail, const QMap<QString, QByteArray>& extra)
{
    // The body is shared by every piece, not copied.
    QVector<QByteArray> pieces{head};
    for (qint64 i = 0; i < times; ++i)
        pieces.append(body);
    pieces.append(tail);
    SDR_FILE_ARCHIVE_WRITER writer(path);
    SDR_FILE_ERROR error;
    if (!writer.begin(&error) || !writer.add_entry("document.xml", pieces, true, &error))
        return false;
    for (auto it = extra.cbegin(); it != extra.cend(); ++it)
        if (!writer.add_entry(it.key(), it.value(), false, &error))
            return false;
    return writer.commit(&error);
}

namespace
{
void put16(QByteArray* out, quint16 value)
{
    char bytes[2];
    // ZIP stores every multi-byte field little-endian.
    qToLittleEndian(value, bytes);
    out->append(bytes, 2);
}

void put32(QByteArray* out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out->append(bytes, 4);
}

// The fields a local header and a central header share, from "version needed" on.
void put_common(QByteArray* out, const raw_entry& e)
{
    // Version needed to extract: 20, that is 2.0.
    put16(out, 20);
    // Bit 11 of the general-purpose flags marks names as UTF-8.
    put16(out, 0x0800); // UTF-8 names
    put16(out, e.method);
    // Modification time zero.
    put16(out, 0);
    put16(out, 0x21); // 1980-01-01
    // The CRC is written as given and never computed, so a test can supply a wrong one.
    put32(out, e.crc);
    // The compressed size is the data length as stored, while the uncompressed size comes from
    // e.size; e.data must already be encoded for e.method.
    put32(out, quint32(e.data.size()));
    put32(out, e.size);
    put16(out, quint16(e.name.size()));
    // Extra-field length zero; no extra fields are written.
    put16(out, 0);
}
} // namespace

// Assembles a ZIP file by hand: each local header followed by its name and data, then a central
// directory pointing back at those offsets, then the end-of-central-directory record. There are no
// data descriptors and no ZIP64 records, so counts are cut to 16 bits and offsets and sizes to 32
// bits.
QByteArray raw_zip(const QVector<raw_entry>& entries)
{
    QByteArray out;
    QVector<quint32> offsets;
    for (const raw_entry& e : entries) {
        // Remembers where each local header starts, for its central-directory record.
        offsets.append(quint32(out.size()));
        put32(&out, 0x04034b50);
        put_common(&out, e);
        out += e.name;
        out += e.data;
    }
    const quint32 directory = quint32(out.size());
    for (int i = 0; i < entries.size(); ++i) {
        const raw_entry& e = entries.at(i);
        put32(&out, 0x02014b50);
        // Version made by, placed before the shared fields.
        put16(&out, 20);
        put_common(&out, e);
        put16(&out, 0); // comment
        put16(&out, 0); // disk
        put16(&out, 0); // internal attributes
        put32(&out, 0); // external attributes
        put32(&out, offsets.at(i));
        out += e.name;
    }
    // The directory size is measured from where the directory starts to the current end of the
    // output.
    const quint32 directory_size = quint32(out.size()) - directory;
    put32(&out, 0x06054b50);
    // This disk number and the disk holding the directory, both zero for a single-part archive.
    put16(&out, 0);
    put16(&out, 0);
    // Entry count on this disk, then the total entry count.
    put16(&out, quint16(entries.size()));
    put16(&out, quint16(entries.size()));
    put32(&out, directory_size);
    put32(&out, directory);
    // Archive comment length zero.
    put16(&out, 0);
    return out;
}
} // namespace sdr_file_test
