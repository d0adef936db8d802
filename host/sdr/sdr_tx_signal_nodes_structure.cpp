// SDR_TX_SIGNAL_NODES: the flat group tree (recompute pass), deleting, copying, moving,
// grouping and ungrouping rows, and the tree queries.
#include "host/sdr/sdr_tx_signal_nodes.h"

#include "host/sdr/sdr_range_names.h"

#include <algorithm>
#include <string>
#include <set>

// ---- tree bookkeeping ------------------------------------------------------------------------

namespace
{
// The tree fields of one row as the rows around it make them.
struct TREE_FIELDS
{
    // Depth after clamping to what the rows above allow.
    int depth = 0;
    // Index of the last row in this row's subtree; for a leaf or an empty group, its own index.
    int subtree_end = 0;
    // Index of the enclosing group, -1 at the top level.
    int parent_row = -1;
    // Position among leaves only, counted from 0; -1 for groups.
    int wire_index = -1;
    SDR_DATA_NODE_DISPLAY_TYPE display_type = SDR_NTYPE_STANDALONE;
};

// One pass with a stack of open groups sets depth, parent, subtree end and wire index; a second
// pass sets the leaves' display types, which need the next row's depth. Example: G(0), a(1), b(1),
// c(0) gives G subtree_end 2, a and b parent 0 with wires 0 and 1, c parent -1 with wire 2, a
// member, b last member, c standalone.
std::vector<TREE_FIELDS> tree_fields(const SDR_NODE_LIST& list)
{
    const int n = list.size();
    std::vector<TREE_FIELDS> fields(static_cast<size_t>(n));
    std::vector<int> open_groups;
    int wire = 0;
    for (int i = 0; i < n; ++i)
    {
        const SDR_NODE_ROW& row = list[i];
        TREE_FIELDS& f = fields[size_t(i)];
        const bool group = SDR_TX_SIGNAL_NODES::is_group_row(row);
        // A row may sit at most one level below an open group, never below a leaf.
        const int allowed =
            i == 0 ? 0 : fields[size_t(i) - 1].depth + (SDR_TX_SIGNAL_NODES::is_group_row(list[i - 1]) ? 1 : 0);
        f.depth = std::max(0, std::min(row.depth, allowed));
        // A group closes on the first later row that is no deeper than it, and its subtree ends on
        // the row before.
        while (!open_groups.empty() && fields[size_t(open_groups.back())].depth >= f.depth)
        {
            fields[size_t(open_groups.back())].subtree_end = i - 1;
            open_groups.pop_back();
        }
        f.subtree_end = i;
        f.parent_row = open_groups.empty() ? -1 : open_groups.back();
        f.wire_index = group ? -1 : wire++;
        f.display_type = group ? (row.expanded ? SDR_NTYPE_GROUP : SDR_NTYPE_GROUP_ALT) : row.display_type;
        if (group)
            open_groups.push_back(i);
    }
    // Groups still open at the end run to the last row.
    for (int g : open_groups)
        fields[size_t(g)].subtree_end = n - 1;
    for (int i = 0; i < n; ++i)
    {
        TREE_FIELDS& f = fields[size_t(i)];
        if (SDR_TX_SIGNAL_NODES::is_group_row(list[i]))
            continue;
        if (f.depth == 0)
            f.display_type = SDR_NTYPE_STANDALONE;
        else
            f.display_type =
                i + 1 < n && fields[size_t(i) + 1].depth >= f.depth ? SDR_NTYPE_MEMBER : SDR_NTYPE_LAST_MEMBER;
    }
    return fields;
}

bool same_tree_fields(const SDR_NODE_ROW& row, const TREE_FIELDS& f)
{
    return row.depth == f.depth && row.subtree_end == f.subtree_end && row.parent_row == f.parent_row &&
           row.wire_index == f.wire_index && row.display_type == f.display_type;
}
} // namespace

// The fields are worked out from a read-only view and written only into the rows whose fields
// change: a list that is already right (most are, after a load or a small edit) keeps sharing
// its chunks with its copies and keeps its version.
void SDR_TX_SIGNAL_NODES::recompute_tree(SDR_NODE_LIST& list)
{
    const std::vector<TREE_FIELDS> fields = tree_fields(list);
    // Reads go through the const view; only rows whose fields differ are reached through the
    // non-const index.
    const SDR_NODE_LIST& rows = list;
    for (int i = 0; i < rows.size(); ++i)
    {
        const TREE_FIELDS& f = fields[size_t(i)];
        if (same_tree_fields(rows[i], f))
            continue;
        SDR_NODE_ROW& row = list[i];
        row.depth = f.depth;
        row.subtree_end = f.subtree_end;
        row.parent_row = f.parent_row;
        row.wire_index = f.wire_index;
        row.display_type = f.display_type;
    }
}

// A top-level row after the last one changes nothing before it (the last row of a list is
// always a leaf or an empty group, whose subtree ends with itself), so only the new row's
// derived fields need setting.
void SDR_TX_SIGNAL_NODES::append_leaf(SDR_NODE_LIST& list, SDR_NODE_ROW row)
{
    const int n = list.size();
    // When the last row is a group or a leaf without a wire index, the tree is recomputed in full,
    // and the appended row keeps the depth it brings, clamped.
    if (n > 0 && (is_group_row(list.constLast()) || list.constLast().wire_index < 0))
    {
        list.append(row);
        recompute_tree(list);
        return;
    }
    // On this path the row is put at the top level whatever depth it brought. Example: a last leaf
    // with wire 4 at index 9 gives the new row subtree_end 10 and wire 5.
    row.depth = 0;
    row.display_type = SDR_NTYPE_STANDALONE;
    row.subtree_end = n;
    row.parent_row = -1;
    row.wire_index = n > 0 ? list.constLast().wire_index + 1 : 0;
    list.append(row);
}

// Repeats until no empty group is left, since removing one can empty its parent: G1(0), G2(1)
// loses G2 first, then G1 on the next round. Each round starts with recompute_tree, so the final
// list leaves with current fields.
void SDR_TX_SIGNAL_NODES::drop_empty_groups(SDR_NODE_LIST& list)
{
    for (;;)
    {
        recompute_tree(list);
        const SDR_NODE_LIST& rows = list;
        // A group is empty when its subtree ends at itself.
        auto empty_group = [&rows](int i) { return is_group_row(rows[i]) && rows[i].subtree_end <= i; };
        int first = 0;
        while (first < rows.size() && !empty_group(first))
            ++first;
        if (first == rows.size())
            return;
        // The rows before the first empty group are copied as one block; the rest are filtered one
        // by one.
        SDR_NODE_LIST kept = rows.mid(0, first);
        for (int i = first + 1; i < rows.size(); ++i)
        {
            if (!empty_group(i))
                kept.append(rows[i]);
        }
        list = kept;
    }
}

namespace
{
// "base[hi..lo]" split into its parts; false for any other name.
bool split_range_name(const std::string& name, std::string* base, int* first, int* last)
{
    // The last '[' is used, the base must be non-empty and the name must end in ']'. Example:
    // "data[7..0]" gives base "data", first 7, last 0.
    const size_t open = name.rfind('[');
    const size_t dots = name.find("..", open == std::string::npos ? 0 : open);
    if (open == std::string::npos || open == 0 || dots == std::string::npos || name.back() != ']')
        return false;
    const std::string from = name.substr(open + 1, dots - open - 1);
    const std::string to = name.substr(dots + 2, name.size() - dots - 3);
    const auto number = [](const std::string& text) {
        // At most eight digits, so stoi cannot overflow; signs and spaces are refused.
        return !text.empty() && text.size() < 9 && text.find_first_not_of("0123456789") == std::string::npos;
    };
    if (!number(from) || !number(to))
        return false;
    *base = name.substr(0, open);
    *first = std::stoi(from);
    *last = std::stoi(to);
    return true;
}

// The bit index of a leaf named "base[k]"; -1 for any other name.
int bit_of(const std::string& name, const std::string& base)
{
    // Needs the base, '[', at least one digit and ']'. Example: "data[3]" with base "data" gives
    // 3; "data[3..0]" and "datax[3]" give -1.
    if (name.size() < base.size() + 3 || name.compare(0, base.size(), base) != 0 || name[base.size()] != '[' ||
        name.back() != ']')
        return -1;
    const std::string digits = name.substr(base.size() + 1, name.size() - base.size() - 2);
    if (digits.empty() || digits.size() > 8 || digits.find_first_not_of("0123456789") != std::string::npos)
        return -1;
    return std::stoi(digits);
}
} // namespace

// Renames each range-named group to the bit span its direct children actually cover, when they are
// all leaves named base[k] with consecutive bits in the name's direction. Reads depth and
// subtree_end, so the tree fields must be current; returns whether any name changed.
bool sdr_fit_range_names(SDR_NODE_LIST& list)
{
    bool changed = false;
    for (int g = 0; g < list.size(); ++g)
    {
        std::string base;
        int first = 0;
        int last = 0;
        if (!SDR_TX_SIGNAL_NODES::is_group_row(list.at(g)) || !split_range_name(list.at(g).name, &base, &first, &last))
            continue;
        // The direction comes from the name: "x[7..0]" steps by -1, "x[0..7]" by +1, and "x[3..3]"
        // by -1.
        const int step = first >= last ? -1 : 1;
        std::vector<int> bits;
        for (int m = g + 1; m <= list.at(g).subtree_end && m < list.size(); ++m)
            if (list.at(m).depth == list.at(g).depth + 1)
                bits.push_back(SDR_TX_SIGNAL_NODES::is_group_row(list.at(m)) ? -1 : bit_of(list.at(m).name, base));
        bool in_order = !bits.empty();
        for (size_t k = 0; k < bits.size() && in_order; ++k)
            in_order = bits[k] >= 0 && (k == 0 || bits[k] == bits[k - 1] + step);
        // Example: "data[7..0]" whose members now run from data[7] down to data[2] becomes
        // "data[7..2]"; a gap such as 7 then 5 keeps the name.
        if (!in_order || (bits.front() == first && bits.back() == last))
            continue;
        const std::string name = base + "[" + std::to_string(bits.front()) + ".." + std::to_string(bits.back()) + "]";
        const SDR_NODE_LIST& rows = list; // reads, which leave the list's version alone
        const auto taken = [&name](const SDR_NODE_ROW& row) {
            return SDR_TX_SIGNAL_NODES::is_group_row(row) && row.name == name;
        };
        // The new name is skipped when another group already carries it.
        if (std::any_of(rows.begin(), rows.end(), taken))
            continue;
        list[g].name = name;
        changed = true;
    }
    return changed;
}

// `chosen` is padded with false to the list size, and each chosen group extends over its whole
// subtree; the forward scan covers nested groups too. Relies on current subtree_end values.
std::vector<bool> SDR_TX_SIGNAL_NODES::with_subtrees(const SDR_NODE_LIST& list, std::vector<bool> chosen)
{
    chosen.resize(size_t(list.size()), false);
    for (int i = 0; i < list.size(); ++i)
    {
        if (chosen[size_t(i)] && is_group_row(list[i]))
            std::fill(chosen.begin() + i, chosen.begin() + list[i].subtree_end + 1, true);
    }
    return chosen;
}

// Dropping empty groups also recomputes the tree fields the edit left stale.
void SDR_TX_SIGNAL_NODES::finish_structure(SDR_NODE_LIST& list, const std::vector<int>& removed_links)
{
    drop_empty_groups(list);
    structure_changed(removed_links);
}

// A doomed group takes its subtree with it. Returns the number of rows removed; only removed
// leaves that are not data_tab_only report their link ids. The kept rows' tree fields are left
// stale.
int SDR_TX_SIGNAL_NODES::remove_rows(SDR_NODE_LIST& list, std::vector<bool> doomed, std::vector<int>* removed_links)
{
    doomed = with_subtrees(list, doomed);
    SDR_NODE_LIST kept;
    int removed = 0;
    for (int i = 0; i < list.size(); ++i)
    {
        if (!doomed[size_t(i)])
        {
            kept.append(list[i]);
            continue;
        }
        ++removed;
        if (!list[i].data_tab_only && !is_group_row(list[i]))
            removed_links->push_back(list[i].link_id);
    }
    list = kept;
    return removed;
}

std::vector<bool> SDR_TX_SIGNAL_NODES::selected_subtrees(const SDR_NODE_LIST& list) const
{
    std::vector<bool> chosen(size_t(list.size()), false);
    for (int i = 0; i < list.size(); ++i)
        chosen[size_t(i)] = list[i].selected;
    return with_subtrees(list, chosen);
}

// Rows keep their order and the tree fields they had in `list`.
SDR_NODE_LIST SDR_TX_SIGNAL_NODES::take_block(const SDR_NODE_LIST& list, const std::vector<bool>& chosen) const
{
    SDR_NODE_LIST block;
    for (int i = 0; i < list.size(); ++i)
    {
        if (chosen[size_t(i)])
            block.append(list[i]);
    }
    return block;
}

// Inserts `block` before row `before` (list size = append). The rows become siblings of the
// row at `before`, or members of the group that ends just before it when `into_group` is set.
int SDR_TX_SIGNAL_NODES::insert_copies(SDR_NODE_LIST& list, SDR_NODE_LIST block, int before, bool into_group)
{
    if (before < 0 || before > list.size() || block.isEmpty())
        return -1;
    // Target depth: one below the previous row when it is a group and into_group is set, else the
    // previous row's depth; without into_group, the depth of the row at `before`, or 0 when
    // appending.
    int depth = 0;
    if (into_group && before > 0)
        depth = list[before - 1].depth + (is_group_row(list[before - 1]) ? 1 : 0);
    else if (before < list.size())
        depth = list[before].depth;
    // The block shifts as a whole so its shallowest row lands on the target depth. Example: depths
    // 2, 3, 3 inserted at depth 1 become 1, 2, 2.
    int lowest = block[0].depth;
    for (const SDR_NODE_ROW& row : block)
        lowest = std::min(lowest, row.depth);
    for (SDR_NODE_ROW& row : block)
        row.depth = row.depth - lowest + depth;
    for (int i = 0; i < block.size(); ++i)
        list.insert(before + i, block[i]);
    // Only depths are set here; the caller's finish_structure recomputes the other fields.
    return before;
}

// ---- editing ---------------------------------------------------------------------------------

int SDR_TX_SIGNAL_NODES::delete_node(int first, int last)
{
    // Invalid bounds or a refusal give 0; groups in the range take their subtrees with them.
    const int n = get_num_nodes();
    if (first < 0 || last < first || last >= n || is_refused("delete_node"))
        return 0;
    std::vector<bool> doomed(size_t(n), false);
    std::fill(doomed.begin() + first, doomed.begin() + last + 1, true);
    return delete_rows(doomed);
}

int SDR_TX_SIGNAL_NODES::delete_rows(const std::vector<bool>& doomed)
{
    SDR_EDIT_SCOPE scope(m_instance);
    SDR_NODE_LIST* list = edit_rows(true);
    if (list == nullptr)
        return 0;
    std::vector<int> removed_links;
    // The count spans both the removal and the dropping of emptied groups, so those groups are
    // counted.
    const int before = list->size();
    remove_rows(*list, doomed, &removed_links);
    drop_empty_groups(*list); // a group emptied by the deletion goes too, and counts
    // Runs after drop_empty_groups, whose recompute leaves current the fields the renaming reads.
    sdr_fit_range_names(*list);
    const int removed = before - list->size();
    structure_changed(removed_links);
    return removed;
}

bool SDR_TX_SIGNAL_NODES::delete_node(const char* name)
{
    const SDR_NODE_LIST* list = rows();
    if (list == nullptr || name == nullptr)
        return false;
    for (int i = 0; i < list->size(); ++i)
    {
        // Only the first row with that name is deleted, with its subtree when it is a group.
        if (list->at(i).name == name)
            return delete_node(i, i) > 0;
    }
    return false;
}

int SDR_TX_SIGNAL_NODES::delete_selected_nodes()
{
    const SDR_NODE_LIST* current = rows();
    if (current == nullptr || is_refused("delete_node"))
        return 0;
    const std::vector<bool> doomed = selected_subtrees(*current);
    // With nothing selected the result is 0 and no edit is opened.
    if (std::find(doomed.begin(), doomed.end(), true) == doomed.end())
        return 0;
    return delete_rows(doomed);
}

int SDR_TX_SIGNAL_NODES::copy_block(SDR_NODE_LIST block, int before, bool into_group)
{
    if (block.isEmpty() || before < 0 || before > get_num_nodes())
        return -1;
    for (SDR_NODE_ROW& row : block)
    {
        // Copies get fresh link ids, take this list's kind and start unselected.
        row.link_id = next_link_id();
        row.data_tab_only = is_data_list();
        row.selected = false;
        if (row.plugin_group != nullptr)
        {
            // A plugin group's record is duplicated so the copy's settings change apart from the
            // source's.
            SDR_PLUGIN_GROUP* record = m_instance->create_plugin_group_record();
            record->copy_settings_from(*row.plugin_group);
            row.plugin_group = record;
        }
    }
    SDR_EDIT_SCOPE scope(m_instance);
    SDR_NODE_LIST* list = edit_rows(true);
    const int at = insert_copies(*list, block, before, into_group);
    finish_structure(*list, {});
    return at;
}

int SDR_TX_SIGNAL_NODES::copy_before_node(int first, int last, int before, bool into_group)
{
    const SDR_NODE_LIST* current = rows();
    if (current == nullptr || first < 0 || last < first || last >= current->size() || is_refused("copy_node"))
        return -1;
    std::vector<bool> chosen(size_t(current->size()), false);
    std::fill(chosen.begin() + first, chosen.begin() + last + 1, true);
    // The range widens to the subtrees of any groups in it before copying.
    return copy_block(take_block(*current, with_subtrees(*current, chosen)), before, into_group);
}

bool SDR_TX_SIGNAL_NODES::copy_selected_before_node(int before, bool into_group)
{
    const SDR_NODE_LIST* current = rows();
    if (current == nullptr || is_refused("copy_node"))
        return false;
    return copy_block(take_block(*current, selected_subtrees(*current)), before, into_group) >= 0;
}

bool SDR_TX_SIGNAL_NODES::move_selected_before_node(int before, bool into_group)
{
    const SDR_NODE_LIST* current = rows();
    if (current == nullptr || is_invalid_index_for_drop(before, into_group) || is_refused("move_node"))
        return false;
    const std::vector<bool> chosen = selected_subtrees(*current);
    SDR_NODE_LIST block = take_block(*current, chosen);
    if (block.isEmpty())
        return false;
    int target = before;
    // Chosen rows above `before` are taken out first, so each moves the target up by one. Example:
    // rows 1 and 2 chosen with before 5 gives target 3.
    for (int i = 0; i < before && i < int(chosen.size()); ++i)
        target -= chosen[size_t(i)] ? 1 : 0;
    SDR_EDIT_SCOPE scope(m_instance);
    SDR_NODE_LIST* list = edit_rows(true);
    // The list is rebuilt from the unchosen rows, then the block goes back in at the adjusted
    // target.
    SDR_NODE_LIST rest = take_block(*list, [&chosen] {
        std::vector<bool> keep(chosen.size());
        for (size_t i = 0; i < chosen.size(); ++i)
            keep[i] = !chosen[i];
        return keep;
    }());
    *list = rest;
    insert_copies(*list, block, target, into_group);
    finish_structure(*list, {});
    return true;
}

bool SDR_TX_SIGNAL_NODES::is_valid_group_range(const SDR_NODE_LIST& list, int first, int last) const
{
    // A range can be grouped only when no row in it is shallower than its first and the row after
    // it is not deeper; otherwise it would split a group. Example: a first row at depth 1 with a
    // depth-2 row just past the range fails.
    if (first < 0 || last < first || last >= list.size())
        return false;
    const int depth = list[first].depth;
    for (int i = first; i <= last; ++i)
    {
        if (list[i].depth < depth)
            return false;
    }
    return last + 1 == list.size() || list[last + 1].depth <= depth;
}

bool SDR_TX_SIGNAL_NODES::selection_range(int* first, int* last) const
{
    const SDR_NODE_LIST* list = rows();
    if (list == nullptr)
        return false;
    // The selection counts with subtrees; the result is true only when it forms one unbroken run,
    // whose ends become first and last.
    const std::vector<bool> chosen = selected_subtrees(*list);
    const auto begin = std::find(chosen.begin(), chosen.end(), true);
    if (begin == chosen.end())
        return false;
    *first = int(begin - chosen.begin());
    *last = int(chosen.rend() - std::find(chosen.rbegin(), chosen.rend(), true)) - 1;
    return std::find(begin, chosen.begin() + *last + 1, false) == chosen.begin() + *last + 1;
}

bool SDR_TX_SIGNAL_NODES::is_valid_selection_for_grouping() const
{
    int first = 0;
    int last = 0;
    return selection_range(&first, &last) && is_valid_group_range(*rows(), first, last);
}

bool SDR_TX_SIGNAL_NODES::is_invalid_index_for_drop(int index, bool flag) const
{
    (void)flag;
    const SDR_NODE_LIST* list = rows();
    if (list == nullptr || index < 0 || index > list->size())
        return true;
    // A drop inside the subtree of a selected row above the index is refused: with a selected
    // group at 2 ending at 5, indices 3 to 5 fail and 6 passes.
    for (int s = 0; s < index; ++s)
    {
        if (list->at(s).selected && index <= list->at(s).subtree_end)
            return true;
    }
    // A drop in front of a row whose parent is a plugin group is refused; at the end of the list
    // this check is skipped.
    const int parent = index < list->size() ? get_parent_index(index, 1) : -1;
    return parent >= 0 && list->at(parent).radix == SDR_GTYPE_PLUGIN;
}

// Returns the lowest "group_<n>" no group uses; leaf names are not checked.
std::string SDR_TX_SIGNAL_NODES::unique_group_name(const SDR_NODE_LIST& list) const
{
    std::set<std::string> taken;
    for (const SDR_NODE_ROW& row : list)
    {
        if (is_group_row(row))
            taken.insert(row.name);
    }
    for (int n = 1;; ++n)
    {
        const std::string name = "group_" + std::to_string(n);
        if (taken.count(name) == 0)
            return name;
    }
}

bool SDR_TX_SIGNAL_NODES::group_node(int first, int last, const char* name)
{
    const SDR_NODE_LIST* current = rows();
    if (current == nullptr || !is_valid_group_range(*current, first, last) || is_refused("group_node"))
        return false;
    // Rows inside a plugin group cannot be grouped.
    const int parent = get_parent_index(first, 1);
    if (parent >= 0 && current->at(parent).radix == SDR_GTYPE_PLUGIN)
        return false;
    if ((name != nullptr && !text_fits(name, "the group name")) || !has_row_room(1, 2))
        return false;
    SDR_NODE_ROW group;
    group.link_id = next_link_id();
    // A null or empty name gives a generated one.
    group.name = name != nullptr && *name != '\0' ? std::string(name) : unique_group_name(*current);
    group.display_type = SDR_NTYPE_GROUP;
    group.depth = current->at(first).depth;
    group.radix = SDR_GTYPE_HEX;
    group.tap_mode = current->at(first).tap_mode;
    group.data_tab_only = is_data_list();
    fit_levels(group, get_num_trigger_levels());
    // Each pattern of the new group starts with SDR_CTYPE_GROUP_FIRST on all its
    // SDR_NUM_SQ_PATTERNS conditions.
    for (SDR_NODE_PATTERNS& p : group.patterns)
        std::fill(p.sq_conditions, p.sq_conditions + SDR_NUM_SQ_PATTERNS, SDR_CTYPE_GROUP_FIRST);
    SDR_EDIT_SCOPE scope(m_instance);
    SDR_NODE_LIST* list = edit_rows(true);
    // The members go one level down and the group takes their old depth at `first`. Example: rows
    // 2 to 4 at depth 1 become depth 2 under a new depth-1 group at row 2.
    for (int i = first; i <= last; ++i)
        ++(*list)[i].depth;
    list->insert(first, group);
    finish_structure(*list, {});
    return true;
}

bool SDR_TX_SIGNAL_NODES::group_selected_nodes()
{
    int first = 0;
    int last = 0;
    return selection_range(&first, &last) && group_node(first, last, nullptr);
}

bool SDR_TX_SIGNAL_NODES::ungroup_node(int row)
{
    const SDR_NODE_ROW* r = row_at(row);
    if (r == nullptr || !is_group_row(*r) || is_refused("ungroup_node"))
        return false;
    // Read before editing: rows row + 1 to end rise one level, then the group row is removed.
    const int end = r->subtree_end;
    SDR_EDIT_SCOPE scope(m_instance);
    SDR_NODE_LIST* list = edit_rows(true);
    for (int i = row + 1; i <= end; ++i)
        --(*list)[i].depth;
    list->remove(row);
    finish_structure(*list, {});
    return true;
}

bool SDR_TX_SIGNAL_NODES::toggle_node(int row)
{
    const SDR_NODE_ROW* r = row_at(row);
    if (r == nullptr || !is_group_row(*r))
        return false;
    return write_row(row, 0, [](SDR_NODE_ROW& w) {
        w.expanded = !w.expanded;
        // The display type follows the same mapping tree_fields uses, so a later recompute keeps
        // it.
        w.display_type = w.expanded ? SDR_NTYPE_GROUP : SDR_NTYPE_GROUP_ALT;
    });
}

// ---- tree queries ----------------------------------------------------------------------------

bool SDR_TX_SIGNAL_NODES::is_group_member_node(int row) const
{
    // Any row below the top level has a parent.
    return has_parent(row);
}

bool SDR_TX_SIGNAL_NODES::is_parent_visible(int row) const
{
    return row_at(row) != nullptr && !is_any_parent_not_visible(row);
}

bool SDR_TX_SIGNAL_NODES::is_any_parent_not_visible(int row) const
{
    // Walks the parent_row chain to the top; one collapsed ancestor is enough.
    for (int parent = get_parent_index(row, 1); parent >= 0; parent = get_parent_index(parent, 1))
    {
        if (!row_at(parent)->expanded)
            return true;
    }
    return false;
}

bool SDR_TX_SIGNAL_NODES::has_parent(int row) const
{
    const SDR_NODE_ROW* r = row_at(row);
    return r != nullptr && r->depth > 0;
}

bool SDR_TX_SIGNAL_NODES::has_children(int row) const
{
    const SDR_NODE_ROW* r = row_at(row);
    // True only for a group with at least one row in its subtree.
    return r != nullptr && is_group_row(*r) && r->subtree_end > row;
}

bool SDR_TX_SIGNAL_NODES::is_grandparent(int row) const
{
    std::vector<int> children;
    get_direct_children(row, &children);
    for (int child : children)
    {
        if (is_group_row(*row_at(child)))
            return true;
    }
    return false;
}

bool SDR_TX_SIGNAL_NODES::is_last_child(int row) const
{
    const int parent = get_parent_index(row, 1);
    // True when the row's subtree ends where its parent's does, which also holds for a group that
    // is the last child; false at the top level.
    return parent >= 0 && row_at(row)->subtree_end == row_at(parent)->subtree_end;
}

int SDR_TX_SIGNAL_NODES::get_last_child_index(int row) const
{
    const SDR_NODE_ROW* r = row_at(row);
    // For a group, the last row of its whole subtree rather than of its direct children; for a
    // leaf, itself.
    return r != nullptr ? r->subtree_end : -1;
}

bool SDR_TX_SIGNAL_NODES::is_node_expanded(int row) const
{
    const SDR_NODE_ROW* r = row_at(row);
    return r != nullptr && is_group_row(*r) && r->expanded;
}

int SDR_TX_SIGNAL_NODES::get_num_leaf_children(int row) const
{
    std::vector<int> children;
    get_direct_children(row, &children);
    int leaves = 0;
    for (int child : children)
        leaves += is_group_row(*row_at(child)) ? 0 : 1;
    return leaves;
}

bool SDR_TX_SIGNAL_NODES::is_descendant(int ancestor, int row) const
{
    const SDR_NODE_ROW* a = row_at(ancestor);
    // A row is a descendant when it lies after the ancestor and within its subtree.
    return a != nullptr && row_at(row) != nullptr && ancestor < row && row <= a->subtree_end;
}

// Follows parent_row `level` times, so 1 gives the parent and 2 the grandparent; -1 when the chain
// runs out, the row is missing or level is below 1.
int SDR_TX_SIGNAL_NODES::get_parent_index(int row, int level) const
{
    const SDR_NODE_ROW* r = row_at(row);
    if (r == nullptr || level < 1)
        return -1;
    int current = row;
    for (int step = 0; step < level && current >= 0; ++step)
        current = row_at(current)->parent_row;
    return current;
}

void SDR_TX_SIGNAL_NODES::get_direct_children(int row, std::vector<int>* children) const
{
    if (children == nullptr)
        return;
    children->clear();
    if (!has_children(row))
        return;
    const SDR_NODE_LIST& list = *rows();
    const int end = list[row].subtree_end;
    // Steps from child to child by jumping past each child's subtree. Example: G at 0 ending at 4,
    // with a group at 1 ending at 3 and a leaf at 4, gives children 1 and 4.
    for (int i = row + 1; i <= end; i = list[i].subtree_end + 1)
        children->push_back(i);
}

bool SDR_TX_SIGNAL_NODES::has_nested_groups() const
{
    const SDR_NODE_LIST* list = rows();
    if (list == nullptr)
        return false;
    for (const SDR_NODE_ROW& row : *list)
    {
        // Any group below the top level means groups are nested.
        if (is_group_row(row) && row.depth > 0)
            return true;
    }
    return false;
}
