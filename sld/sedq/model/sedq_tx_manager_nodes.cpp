// SEDQ_TX_MANAGER: the node lists of the current instance, reading a row and the tree queries
// over groups. Groups are stored flat (a group row, then its members), so the host list answers
// each tree query from its cached subtree ends without walking the list.
#include "sedq/model/sedq_tx_manager.h"
#include "sedq/model/sedq_util.h"

#include "host/hdb.h"
#include "host/sdr/sdr_tx_signal_set.h"
#include "host/sdr/sdr_tx_trigger.h"
#include "sedq/model/sedq_verify.h"

namespace
{
// The netlist's type bits, in the order in which one wins over another.
constexpr unsigned TYPE_PRIORITY[] = {0x4, 0x8, 0x10, 0x40, 0x80, 0x20, 0x400};

// True for both member kinds, so a group's last member also counts as a member in is_group_member.
bool is_member_type(SDR_DATA_NODE_DISPLAY_TYPE type)
{
    return type == SDR_NTYPE_MEMBER || type == SDR_NTYPE_LAST_MEMBER;
}
} // namespace

// ---- the lists -------------------------------------------------------------------------------

SDR_TX_SIGNAL_NODES* SEDQ_TX_MANAGER::edit_nodes(int list)
{
    // List view mode, or a list in data mode, reads the signal set for that list; every other list
    // is read from the trigger side.
    if (m_list_view_mode || is_data_mode(list))
        return edit_signal_nodes(list);
    return edit_trigger_nodes(list);
}

SDR_TX_SIGNAL_SET* SEDQ_TX_MANAGER::edit_signal_nodes(int signal_set)
{
    // A signal set of -1 means this instance's own set; any other index is looked up in the
    // session, giving null when there is no session.
    SDR_TX_SIGNAL_SET* return_value = m_tx_signals;
    if (signal_set != -1)
        return_value = m_tx_session ? m_tx_session->get_signal_set_at(signal_set, false) : nullptr;
    // A missing set is flagged by the verify check but still returned as null, so callers must
    // handle null themselves.
    SEDQ_VERIFY(return_value);
    return return_value;
}

int SEDQ_TX_MANAGER::get_node_count(int list)
{
    // An empty instance counts 0 rows without looking up any list.
    if (is_empty())
        return 0;
    SDR_TX_SIGNAL_NODES* nodes = edit_nodes(list);
    return nodes != nullptr ? nodes->get_num_nodes() : 0;
}

// ---- reading a row ---------------------------------------------------------------------------

bool SEDQ_TX_MANAGER::get_node(int node, SDR_DATA_NODE_DISPLAY_TYPE* display_type, QString* name,
                               SDR_DATA_SIGNAL_TYPE* signal_type, QString* alias, QString* debug_port_out,
                               bool* data_enabled, bool* trigger_enabled, int pattern,
                               SDR_DATA_TRIGGER_CONDITION* condition)
{
    // Returns true even when there is no current list, in which case every output is left
    // unchanged, so the result does not show whether anything was read.
    SDR_TX_SIGNAL_NODES* nodes = edit_nodes(SEDQ_CURRENT);
    if (nodes == nullptr)
        return true;
    if (display_type != nullptr)
        *display_type = nodes->get_node_display_type(node);
    if (name != nullptr)
        *name = QString::fromLocal8Bit(nodes->get_node_name(node));
    if (signal_type != nullptr)
        *signal_type = nodes->get_node_signal_type(node);
    if (alias != nullptr)
        *alias = QString::fromLocal8Bit(nodes->get_node_alias(node));
    if (debug_port_out != nullptr)
    {
        const char* port = nodes->get_node_debug_port_out(node);
        *debug_port_out = port != nullptr ? QString::fromLocal8Bit(port) : QString();
    }
    // The capture type is read once and sets both flags; for example, SDR_WTYPE_DATA_AND_TRIGGER
    // sets both data_enabled and trigger_enabled.
    const SDR_DATA_WIRE_CAPTURE_TYPE capture = nodes->get_node_capture_type(node);
    if (data_enabled != nullptr)
        *data_enabled = capture == SDR_WTYPE_DATA_ONLY || capture == SDR_WTYPE_DATA_AND_TRIGGER;
    if (trigger_enabled != nullptr)
        *trigger_enabled = capture == SDR_WTYPE_TRIGGER_ONLY || capture == SDR_WTYPE_DATA_AND_TRIGGER;
    // The condition is written only for a pattern from SEDQ_PATTERN_SQ_CONDITIONAL up to, but not
    // including, the trigger's level count; any other pattern leaves it unchanged.
    if (condition != nullptr && pattern >= SEDQ_PATTERN_SQ_CONDITIONAL && m_tx_trigger != nullptr &&
        pattern < m_tx_trigger->get_num_levels())
    {
        // On an advanced pattern, a pre-synthesis row reports SDR_CTYPE_ADVANCED instead of its
        // stored condition; negative patterns are mapped through sedq_sq_index, while zero and
        // above are used directly as levels.
        if (is_advanced_trigger(pattern, SEDQ_CURRENT) &&
            nodes->get_node_tap_mode(node) == SDR_TAP_PRE_SYNTHESIS)
            *condition = SDR_CTYPE_ADVANCED;
        // The data list reads the conditions of its rows from their linked trigger rows, so
        // the current list gives the trigger's condition in either tab.
        else if (pattern < 0 && SEDQ_VERIFY_SQ_PATTERN(pattern))
            *condition = nodes->get_condition(node, sedq_sq_index(pattern), true);
        else if (pattern >= 0)
            *condition = nodes->get_condition(node, pattern, false);
    }
    return true;
}

int SEDQ_TX_MANAGER::get_child_item_count(int node, int list)
{
    // Counts the unbroken run of child rows right after the parent and stops at the first row that
    // is not a child; for example, a parent at row 3 with children at rows 4 and 5 and a non-child
    // at row 6 gives 2.
    if (!is_parent_item(node, list))
        return 0;
    const int count = get_trigger_node_count(list);
    int children = 0;
    for (int row = node + 1; row < count && is_child_item(row, list); ++row)
        ++children;
    return children;
}

bool SEDQ_TX_MANAGER::get_node_alias(int node, QString* alias)
{
    // Writes an empty alias when there is no current list; always returns true.
    SDR_TX_SIGNAL_NODES* nodes = edit_nodes(SEDQ_CURRENT);
    *alias = nodes != nullptr ? QString::fromLocal8Bit(nodes->get_node_alias(node)) : QString();
    return true;
}

bool SEDQ_TX_MANAGER::get_node_group_display_type(int node, SDR_DATA_GROUP_DISPLAY_TYPE* display_type,
                                                  int trigger)
{
    // A trigger of -1 reads the current list; any other value reads that trigger's list, and a
    // missing list gives SDR_GTYPE_INVALID and false.
    SDR_TX_SIGNAL_NODES* nodes = trigger == -1 ? edit_nodes(SEDQ_CURRENT) : edit_trigger_nodes(trigger);
    *display_type = nodes ? nodes->get_group_display_type(node) : SDR_GTYPE_INVALID;
    return *display_type != SDR_GTYPE_INVALID;
}

bool SEDQ_TX_MANAGER::get_node_lsb_to_msb(int node, bool* lsb_to_msb, int trigger)
{
    // Reports false when there is no list, yet the call itself always returns true.
    SDR_TX_SIGNAL_NODES* nodes = trigger == -1 ? edit_nodes(SEDQ_CURRENT) : edit_trigger_nodes(trigger);
    *lsb_to_msb = nodes != nullptr && nodes->is_lsb_to_msb(node);
    return true;
}

bool SEDQ_TX_MANAGER::get_node_selection_status(int node)
{
    SDR_TX_SIGNAL_NODES* nodes = edit_nodes(SEDQ_CURRENT);
    return nodes != nullptr && nodes->get_node_selection_status(node);
}

SDR_DATA_WIRE_TAP_MODE SEDQ_TX_MANAGER::get_node_tap_mode(int node, int trigger)
{
    // The tap mode comes from the trigger list and defaults to pre-synthesis when that list is
    // missing.
    SDR_TX_TRIGGER* nodes = edit_trigger_nodes(trigger);
    return nodes != nullptr ? nodes->get_node_tap_mode(node) : SDR_TAP_PRE_SYNTHESIS;
}

SDR_DATA_WIRE_CAPTURE_TYPE SEDQ_TX_MANAGER::get_node_capture_type(int node)
{
    // Gives SDR_WTYPE_UNSET when there is no current trigger list.
    SDR_TX_TRIGGER* nodes = edit_trigger_nodes(SEDQ_CURRENT);
    return nodes != nullptr ? nodes->get_node_capture_type(node) : SDR_WTYPE_UNSET;
}

int SEDQ_TX_MANAGER::get_node_depth(int node)
{
    SDR_TX_SIGNAL_NODES* nodes = edit_nodes(SEDQ_CURRENT);
    return nodes != nullptr ? nodes->get_node_depth(node) : 0;
}

bool SEDQ_TX_MANAGER::is_node_data_tab_only(int node)
{
    SDR_TX_SIGNAL_NODES* nodes = edit_nodes(SEDQ_CURRENT);
    return nodes != nullptr && nodes->is_node_data_tab_only(node);
}

bool SEDQ_TX_MANAGER::get_connection_status(int node)
{
    // Without a log holding data, no row counts as connected; otherwise a negative wave channel
    // means the row has no wire in the log.
    if (m_tx_log == nullptr || !m_tx_log->is_data_available(false))
        return false;
    // The row's own wire in the log, wherever the row stands now.
    return get_wave_channels({node}, SEDQ_CURRENT).front() >= 0;
}

SDR_DATA_SIGNAL_TYPE SEDQ_TX_MANAGER::get_type(unsigned int flags)
{
    // The first bit found in TYPE_PRIORITY wins: flags 0x48 give 0x8, because 0x8 comes before
    // 0x40, and flags 0xA0 give 0x80, because 0x80 is checked before 0x20. The bit itself becomes
    // the type, and no match gives SDR_STYPE_PLAIN.
    for (unsigned bit : TYPE_PRIORITY)
    {
        if ((flags & bit) != 0)
            return SDR_DATA_SIGNAL_TYPE(bit);
    }
    return SDR_STYPE_PLAIN;
}

SDR_DATA_SIGNAL_TYPE SEDQ_TX_MANAGER::get_type(HDB_INSTANCE_NAME const* name)
{
    // A null name is plain.
    return name != nullptr ? get_type(name->get_flags().get()) : SDR_STYPE_PLAIN;
}

// ---- tree queries ----------------------------------------------------------------------------

bool SEDQ_TX_MANAGER::is_standalone_node(int node)
{
    SDR_TX_SIGNAL_NODES* nodes = edit_nodes(SEDQ_CURRENT);
    return nodes != nullptr && nodes->get_node_display_type(node) == SDR_NTYPE_STANDALONE;
}

bool SEDQ_TX_MANAGER::is_group_node(int node)
{
    // Unlike the other tree queries, this one checks for an empty instance first.
    if (is_empty())
        return false;
    SDR_TX_SIGNAL_NODES* nodes = edit_nodes(SEDQ_CURRENT);
    return nodes != nullptr && sedq_is_group_display(nodes->get_node_display_type(node));
}

bool SEDQ_TX_MANAGER::is_group_member(int node)
{
    SDR_TX_SIGNAL_NODES* nodes = edit_nodes(SEDQ_CURRENT);
    return nodes != nullptr && is_member_type(nodes->get_node_display_type(node));
}

bool SEDQ_TX_MANAGER::is_last_group_member(int node)
{
    SDR_TX_SIGNAL_NODES* nodes = edit_nodes(SEDQ_CURRENT);
    return nodes != nullptr && nodes->get_node_display_type(node) == SDR_NTYPE_LAST_MEMBER;
}

bool SEDQ_TX_MANAGER::is_first_group_member(int node)
{
    SDR_TX_SIGNAL_NODES* nodes = edit_nodes(SEDQ_CURRENT);
    // True only for a SDR_NTYPE_MEMBER row directly after a group row, so a SDR_NTYPE_LAST_MEMBER
    // row is never first even right under its group; node >= 1 guards the read of row node - 1.
    return node >= 1 && nodes != nullptr && nodes->get_node_display_type(node) == SDR_NTYPE_MEMBER &&
           is_group_node(node - 1);
}

// The queries the host list answers as they are.
#define SEDQ_FORWARD_TREE_QUERY(TYPE, NAME, NEUTRAL)                                                         \
    TYPE SEDQ_TX_MANAGER::NAME(int node)                                                                     \
    {                                                                                                        \
        SDR_TX_SIGNAL_NODES* nodes = edit_nodes(SEDQ_CURRENT);                                                \
        return nodes != nullptr ? nodes->NAME(node) : NEUTRAL;                                               \
    }

// When there is no current list, each forwarded query returns its neutral value: false, -1 for the
// last child index, or 0 for the leaf count.
SEDQ_FORWARD_TREE_QUERY(bool, is_group_member_node, false)
SEDQ_FORWARD_TREE_QUERY(bool, is_parent_visible, false)
SEDQ_FORWARD_TREE_QUERY(bool, is_any_parent_not_visible, false)
SEDQ_FORWARD_TREE_QUERY(bool, has_parent, false)
SEDQ_FORWARD_TREE_QUERY(bool, has_children, false)
SEDQ_FORWARD_TREE_QUERY(bool, is_grandparent, false)
SEDQ_FORWARD_TREE_QUERY(bool, is_last_child, false)
SEDQ_FORWARD_TREE_QUERY(int, get_last_child_index, -1)
SEDQ_FORWARD_TREE_QUERY(bool, is_node_expanded, false)
SEDQ_FORWARD_TREE_QUERY(int, get_num_leaf_children, 0)

#undef SEDQ_FORWARD_TREE_QUERY

bool SEDQ_TX_MANAGER::is_descendant(int ancestor, int node)
{
    SDR_TX_SIGNAL_NODES* nodes = edit_nodes(SEDQ_CURRENT);
    return nodes != nullptr && nodes->is_descendant(ancestor, node);
}

int SEDQ_TX_MANAGER::get_parent_index(int node, int level)
{
    SDR_TX_SIGNAL_NODES* nodes = edit_nodes(SEDQ_CURRENT);
    // -1 when there is no current list.
    return nodes != nullptr ? nodes->get_parent_index(node, level) : -1;
}

void SEDQ_TX_MANAGER::get_direct_children(int node, std::vector<int>* children)
{
    SDR_TX_SIGNAL_NODES* nodes = edit_nodes(SEDQ_CURRENT);
    // Leaves children unchanged when there is no current list.
    if (nodes != nullptr)
        nodes->get_direct_children(node, children);
}

// A group's descendants are the rows that follow it up to the end of its subtree, so only
// those rows are asked, not the whole list.
void SEDQ_TX_MANAGER::get_all_descendants(int node, std::vector<int>* descendants)
{
    // A null output vector skips the list lookup altogether.
    SDR_TX_SIGNAL_NODES* nodes = descendants != nullptr ? edit_nodes(SEDQ_CURRENT) : nullptr;
    if (nodes == nullptr)
        return;
    // A last child index of -1, or any index below node + 1, makes the loop add nothing.
    const int last = nodes->get_last_child_index(node);
    for (int row = node + 1; row <= last; ++row)
    {
        // Each row in the range is still checked, so only rows the list confirms as descendants of
        // node are appended.
        if (nodes->is_descendant(node, row))
            descendants->push_back(row);
    }
}
