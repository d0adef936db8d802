// Mnemonic tables: entry storage with its two look-up indexes, and the session's collection.
#include "host/sdr/sdr_data_mnemonics.h"

#include "host/sdr/sdr_data_model.h"

#include <algorithm>
#include <cstring>

namespace
{
bool is_dont_care(char c)
{
    // Don't-care is "X" in either case.
    return c == 'X' || c == 'x';
}

bool has_dont_care(const QByteArray& pattern)
{
    return pattern.contains('X') || pattern.contains('x');
}

// Lengths must agree before any symbol is compared: "1X0" matches "100" and "110" but not "10".
bool matches(const QByteArray& pattern, const char* value, int length)
{
    if (pattern.size() != length)
        return false;
    for (int i = 0; i < length; ++i)
    {
        if (!is_dont_care(pattern[i]) && pattern[i] != value[i])
            return false;
    }
    return true;
}

// For a duplicate pattern or symbol the hash keeps the first entry, since later ones are not
// inserted; don't-care entries are listed in entry order.
void index_entry(SDR_DATA_MNEMONICS_TABLE_CONTENT* content, int j)
{
    const SDR_DATA_MNEMONICS_ENTRY& entry = content->entries[j];
    if (has_dont_care(entry.pattern))
        content->dont_care_entries.append(j);
    else if (!content->exact_patterns.contains(entry.pattern))
        content->exact_patterns.insert(entry.pattern, j);
    if (!content->symbols.contains(entry.symbol))
        content->symbols.insert(entry.symbol, j);
}

void reindex(SDR_DATA_MNEMONICS_TABLE_CONTENT* content)
{
    // The indexes are rebuilt from scratch, once per entry.
    content->exact_patterns.clear();
    content->symbols.clear();
    content->dont_care_entries.clear();
    for (int j = 0; j < content->entries.size(); ++j)
        index_entry(content, j);
}

// Width 0 is kept for a table without entries.
bool is_usable_width(const SDR_DATA_MNEMONICS_TABLE_CONTENT& content)
{
    // Negative widths are refused, and so is width 0 once entries exist.
    return content.width > 0 || (content.width == 0 && content.entries.isEmpty());
}
} // namespace

bool operator==(const SDR_DATA_MNEMONICS_TABLE_CONTENT& a, const SDR_DATA_MNEMONICS_TABLE_CONTENT& b)
{
    // The indexes are not compared: they follow from the entries.
    if (a.name != b.name || a.width != b.width || a.entries.size() != b.entries.size())
        return false;
    // Contents sharing one entry array are equal without a walk over the entries.
    if (a.entries.isSharedWith(b.entries))
        return true;
    for (int j = 0; j < a.entries.size(); ++j)
    {
        if (a.entries[j].symbol != b.entries[j].symbol || a.entries[j].pattern != b.entries[j].pattern)
            return false;
    }
    return true;
}

SDR_DATA_MNEMONICS_TABLE::SDR_DATA_MNEMONICS_TABLE(const char* name, int width, SDR_DATA_MNEMONICS* owner)
    : m_owner(owner)
{
    // A null name becomes empty.
    m_content.name = QByteArray(name ? name : "");
    m_content.width = width;
}

const char* SDR_DATA_MNEMONICS_TABLE::get_value(const char* symbol) const
{
    if (!symbol)
        return nullptr;
    // fromRawData wraps the caller's text for the lookup without copying it.
    const auto found = m_content.symbols.constFind(QByteArray::fromRawData(symbol, int(std::strlen(symbol))));
    return found == m_content.symbols.constEnd() ? nullptr : m_content.entries[found.value()].pattern.constData();
}

const char* SDR_DATA_MNEMONICS_TABLE::get_value(int j) const
{
    if (j < 0 || j >= m_content.entries.size())
        return nullptr;
    return m_content.entries[j].pattern.constData();
}

const char* SDR_DATA_MNEMONICS_TABLE::get_first_symbol(int j) const
{
    if (j < 0 || j >= m_content.entries.size())
        return nullptr;
    return m_content.entries[j].symbol.constData();
}

const char* SDR_DATA_MNEMONICS_TABLE::get_first_symbol(const char* value) const
{
    const char* symbol = find_symbol(value);
    // "" here stands for no match, while find_symbol returns null.
    return symbol ? symbol : "";
}

const char* SDR_DATA_MNEMONICS_TABLE::find_symbol(const char* value) const
{
    if (!value)
        return nullptr;
    const int length = int(std::strlen(value));
    // The exact hash is tried before any don't-care entry, whatever the entry order: with entries
    // "1X" -> B then "10" -> A, value "10" gives A and value "11" gives B.
    const auto exact = m_content.exact_patterns.constFind(QByteArray::fromRawData(value, length));
    if (exact != m_content.exact_patterns.constEnd())
        return m_content.entries[exact.value()].symbol.constData();
    for (int j : m_content.dont_care_entries)
    {
        if (matches(m_content.entries[j].pattern, value, length))
            return m_content.entries[j].symbol.constData();
    }
    return nullptr;
}

bool operator==(const SDR_MNEMONICS_TABLE_STATE& a, const SDR_MNEMONICS_TABLE_STATE& b)
{
    // Contents count only when both states exist; the position is never compared.
    return a.exists == b.exists && (!a.exists || a.content == b.content);
}

bool SDR_DATA_MNEMONICS_TABLE::add_entry(const char* symbol, const char* pattern)
{
    // A table of width 0 stands for one whose width is not known yet (an import fills it):
    // it holds no entry, since an empty pattern would match every value.
    if (!symbol || !pattern || m_content.width < 1 || int(std::strlen(pattern)) != m_content.width || !may_change())
        return false;
    // The watcher is asked about one entry with its symbol and pattern, then the log about its
    // room; either one refuses the entry.
    if (m_owner && m_owner->m_watcher && !m_owner->m_watcher->has_room(true, 1, QByteArray(symbol), QByteArray(pattern)))
        return false;
    if (m_log && !m_log->has_room_for_entry(*this))
        return false;
    m_content.entries.append(SDR_DATA_MNEMONICS_ENTRY{QByteArray(symbol), QByteArray(pattern)});
    // Only the new entry is indexed, not the whole table.
    index_entry(&m_content, m_content.entries.size() - 1);
    changed(1);
    return true;
}

// The copy takes the source's width along with its entries, so a table made with width 0 to
// receive a copy ends as wide as its source.
bool SDR_DATA_MNEMONICS_TABLE::clone(const SDR_DATA_MNEMONICS_TABLE* source)
{
    if (!source)
        return false;
    if (source == this)
        return true;
    if (!may_change())
        return false;
    // The source's whole value is taken, indexes included, so no reindex is needed; only the name
    // is put back.
    const QByteArray name = m_content.name;
    const qint64 before = m_content.entries.size();
    m_content = source->m_content;
    m_content.name = name;
    // The difference may be negative: 5 entries replaced by 2 gives -3.
    changed(m_content.entries.size() - before);
    return true;
}

bool SDR_DATA_MNEMONICS_TABLE::set_content(const SDR_DATA_MNEMONICS_TABLE_CONTENT& content)
{
    // Names are unique in a collection and undo finds tables by name: a table there keeps its own.
    if ((m_owner && content.name != m_content.name) || !is_usable_width(content) || !may_change())
        return false;
    const qint64 before = m_content.entries.size();
    m_content = content;
    // The given indexes may not match the given entries, so they are rebuilt.
    reindex(&m_content);
    changed(m_content.entries.size() - before);
    return true;
}

bool SDR_DATA_MNEMONICS_TABLE::share_content(const SDR_DATA_MNEMONICS_TABLE& other)
{
    // Equal contents are required; when the entries are already shared, nothing is assigned.
    if (&other == this || !same_content(other))
        return false;
    // Assigning makes both tables refer to the same implicitly shared data.
    if (!m_content.entries.isSharedWith(other.m_content.entries))
        m_content = other.m_content;
    return true;
}

bool SDR_DATA_MNEMONICS_TABLE::may_change() const
{
    // A removed table never changes; a table without an owner and not removed always may.
    return !m_removed && (!m_owner || m_owner->may_change(m_content.name));
}

void SDR_DATA_MNEMONICS_TABLE::changed(qint64 entries)
{
    // The log recounts first; then the collection adds the entry difference and raises its change
    // count.
    if (m_log)
        m_log->recount();
    if (!m_owner)
        return;
    m_owner->m_entry_count += entries;
    m_owner->changed();
}

SDR_DATA_MNEMONICS::~SDR_DATA_MNEMONICS() = default;

const SDR_DATA_MNEMONICS_TABLE* SDR_DATA_MNEMONICS::get_table(int index) const
{
    if (index < 0 || index >= get_num_tables())
        return nullptr;
    return m_tables[size_t(index)].get();
}

const SDR_DATA_MNEMONICS_TABLE* SDR_DATA_MNEMONICS::find_table(const char* name) const
{
    if (!name)
        return nullptr;
    const int index = index_of(QByteArray::fromRawData(name, int(std::strlen(name))));
    return index >= 0 ? m_tables[size_t(index)].get() : nullptr;
}

SDR_DATA_MNEMONICS_TABLE* SDR_DATA_MNEMONICS::create_table(const char* name, int width)
{
    return name != nullptr ? create_table(QByteArray(name), width) : nullptr;
}

SDR_DATA_MNEMONICS_TABLE* SDR_DATA_MNEMONICS::create_table(const QByteArray& name, int width)
{
    // A name ends at its first NUL, as a C string does.
    const QByteArray key = name.contains('\0') ? QByteArray(name.constData()) : name;
    // Width 0 is allowed here; it takes entries only once a clone gives it a width.
    if (key.isEmpty() || width < 0 || index_of(key) >= 0)
        return nullptr;
    if (!may_change(key) || (m_watcher && !m_watcher->has_room(false, 1, key, QByteArray())))
        return nullptr;
    // The name is set from `key` after construction, so the table shares its bytes rather than
    // copying a C string.
    auto table = std::make_unique<SDR_DATA_MNEMONICS_TABLE>(nullptr, width, this);
    table->m_content.name = key;
    insert(get_num_tables(), std::move(table));
    changed();
    // The table was inserted at the end, so back() is the new table.
    return m_tables.back().get();
}

void SDR_DATA_MNEMONICS::append_tables(const QVector<SDR_DATA_MNEMONICS_TABLE_CONTENT>& contents)
{
    m_tables.reserve(m_tables.size() + size_t(contents.size()));
    m_positions.reserve(int(m_tables.size()) + contents.size());
    for (const SDR_DATA_MNEMONICS_TABLE_CONTENT& content : contents)
    {
        auto table = std::make_unique<SDR_DATA_MNEMONICS_TABLE>(content.name.constData(), content.width, this);
        table->m_content = content;
        insert(get_num_tables(), std::move(table));
    }
    // One change is counted for the whole batch.
    changed();
}

bool SDR_DATA_MNEMONICS::delete_table(SDR_DATA_MNEMONICS_TABLE* table)
{
    // A table of another collection, or one already removed (its owner is null), gives -1.
    const int index = table != nullptr && table->m_owner == this ? index_of(table->m_content.name) : -1;
    // The object at that position must be this very table, not another one of the same name.
    if (index < 0 || m_tables[size_t(index)].get() != table || !may_change(table->m_content.name))
        return false;
    take_away(index);
    changed();
    return true;
}

bool SDR_DATA_MNEMONICS::may_change(const QByteArray& name) const
{
    return !m_watcher || m_watcher->before_table_change(name);
}

int SDR_DATA_MNEMONICS::index_of(const QByteArray& name) const
{
    return m_positions.value(name, -1);
}

// A table goes from the end when it is the last: undo takes an import away from its last table
// to its first, so that no position moves.
void SDR_DATA_MNEMONICS::take_away(int index)
{
    // The table leaves the vector and index but is kept in m_removed, marked removed and without
    // owner, so its may_change answers false and its changes reach no collection.
    std::unique_ptr<SDR_DATA_MNEMONICS_TABLE> table = std::move(m_tables[size_t(index)]);
    m_tables.erase(m_tables.begin() + index);
    m_positions.remove(table->m_content.name);
    m_entry_count -= table->m_content.entries.size();
    // Tables after `index` move down by one and are renumbered; taking the last table renumbers
    // none.
    renumber(index);
    table->m_removed = true;
    table->m_owner = nullptr;
    m_removed.push_back(std::move(table));
}

void SDR_DATA_MNEMONICS::insert(int index, std::unique_ptr<SDR_DATA_MNEMONICS_TABLE> table)
{
    m_entry_count += table->m_content.entries.size();
    // Tables from index+1 on moved up by one and are renumbered.
    m_positions.insert(table->m_content.name, index);
    m_tables.insert(m_tables.begin() + index, std::move(table));
    renumber(index + 1);
}

void SDR_DATA_MNEMONICS::renumber(int first)
{
    for (int i = first; i < get_num_tables(); ++i)
        m_positions[m_tables[size_t(i)]->m_content.name] = i;
}

SDR_MNEMONICS_TABLE_STATE SDR_DATA_MNEMONICS::table_state(const QByteArray& name) const
{
    SDR_MNEMONICS_TABLE_STATE state;
    state.index = index_of(name);
    state.exists = state.index >= 0;
    if (state.exists)
        state.content = m_tables[size_t(state.index)]->m_content;
    return state;
}

void SDR_DATA_MNEMONICS::put_table_state(const QByteArray& name, const SDR_MNEMONICS_TABLE_STATE& state, bool move)
{
    int index = index_of(name);
    if (!state.exists)
    {
        // A state that does not exist takes the table away if present; a change is counted either
        // way.
        if (index >= 0)
            take_away(index);
        changed();
        return;
    }
    // The target is clamped to the tables there will be: with 3 tables and state index 7, a
    // missing table goes to 3 (the end) and a present one, which is taken out first, to 2.
    const int target = std::max(0, std::min(state.index, get_num_tables() - (index >= 0 ? 1 : 0)));
    std::unique_ptr<SDR_DATA_MNEMONICS_TABLE> table;
    // A table that stays where it is keeps its object: the contents are swapped in and the entry
    // count shifts by the difference.
    if (index >= 0 && (!move || index == target))
    {
        SDR_DATA_MNEMONICS_TABLE_CONTENT& content = m_tables[size_t(index)]->m_content;
        m_entry_count += state.content.entries.size() - content.entries.size();
        // The state's indexes come along with it, so no reindex follows.
        content = state.content;
        changed();
        return;
    }
    if (index >= 0)
    {
        // When moving, the table is taken out without being marked removed, so the same object is
        // reinserted at the target.
        table = std::move(m_tables[size_t(index)]);
        m_tables.erase(m_tables.begin() + index);
        m_positions.remove(name);
        m_entry_count -= table->m_content.entries.size();
        renumber(index);
    }
    else
    {
        // A missing table is built anew, owned by this collection.
        table = std::make_unique<SDR_DATA_MNEMONICS_TABLE>(name.constData(), state.content.width, this);
    }
    table->m_content = state.content;
    insert(target, std::move(table));
    changed();
}
