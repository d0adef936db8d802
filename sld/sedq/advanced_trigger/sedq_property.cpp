// Property tables, copy resolution, setting texts and the attribute reader of an object.
#include "sedq/advanced_trigger/sedq_property.h"

#include "sedq/advanced_trigger/sedq_object.h"
#include "sedq/model/sedq_verify.h"

#include <QTextCodec>

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

// Rows are indexed by SEDQ_INT_PROPERTY, so their order must follow that enum; the id column
// repeats the index. The columns are key, label, default value, runtime configurable and user
// configurable. Only display_format, bit_value, comparison, shift_distance, shift_direction,
// counter_value, counter_type and counter_hold are runtime configurable, and of these only
// bit_value and comparison are user configurable.
const SEDQ_PROPERTY::INT_ROW SEDQ_PROPERTY::INT_TABLE[INT_PROPERTY_COUNT] = {
    {0, "selected", "", 0, false, false},
    {1, "expanded", "", 0, false, false},
    {2, "first_port_empty", "", 0, false, false},
    {3, "top", "", 0, false, false},
    {4, "left", "", 0, false, false},
    {5, "configurable", "", 0, false, false},
    {6, "type", "Object Type", 0, false, false},
    {7, "display_format", "Bus Value Radix", 1, true, false},
    {8, "bit_order", "Bit Order", 0, false, false},
    {9, "bit_value", "Bit Value", 0, true, true},
    {10, "comparison", "Comparison Type", 2, true, true},
    {11, "signed_comparison", "Signed/Unsigned Type", 0, false, false},
    {12, "bitwise", "Bitwise Operator Type", 1, false, false},
    {13, "logical", "Logical Operator Type", 1, false, false},
    {14, "reduction", "Reduction Operator Type", 1, false, false},
    {15, "shift_distance", "Shift Distance", 0, true, false},
    {16, "shift_direction", "Shift Direction", 0, true, false},
    {17, "shift_type", "Shift Type", 0, false, false},
    {18, "pipeline_length", "Pipeline", 0, false, false},
    {19, "data_delay", "Data Delay", 0, false, false},
    {20, "counter_value", "Counter Value", 1, true, false},
    {21, "max_counter_value", "Max Counter Value", 255, false, false},
    {22, "counter_type", "Counter Type", 1, true, false},
    {23, "counter_hold", "Counter Hold", 0, true, false},
};

// Indexed by SEDQ_STRING_PROPERTY in enum order, like INT_TABLE but without a default column: a
// fresh string entry is empty and undefined. Pattern, bus_value, mnemonic_table and
// config_bitstream are runtime configurable; bus_value and mnemonic_table are also user
// configurable.
const SEDQ_PROPERTY::STRING_ROW SEDQ_PROPERTY::STRING_TABLE[STRING_PROPERTY_COUNT] = {
    {0, "name", "", false, false},
    {1, "alias", "", false, false},
    {2, "pattern", "Edge & Level Detector Pattern", true, false},
    {3, "bus_name", "Bus Name", false, false},
    {4, "bus_value", "Bus Value", true, true},
    {5, "mnemonic_table", "Mnemonic Table", true, true},
    {6, "module_name", "Custom HDL Module Name", false, false},
    {7, "config_bitstream", "Configuration Bitstream", true, false},
};

namespace
{
const char POWERUP_PREFIX[] = "powerup_";
// Must stay equal to the character count of POWERUP_PREFIX, since set(key, value) uses it both to
// match the prefix and to strip it.
const int POWERUP_PREFIX_LENGTH = 8;

// Half-open check: valid numbers are 0 to count - 1.
bool in_range(int property, int count)
{
    return property >= 0 && property < count;
}
} // namespace

namespace
{
// The integer entries of a new bag, both copies, worked out once: every object made (each one
// of every undo snapshot) starts from them.
const SEDQ_PROPERTY::INT_ENTRY* fresh_int_entries()
{
    using P = SEDQ_PROPERTY;
    // A function-local static, so the table is built once, on first use, by a single
    // initialisation.
    static const auto fresh = [] {
        // Value-initialised, so every entry starts with value 0, is_blank false and is_defined
        // true before the defaults are applied.
        std::array<P::INT_ENTRY, 2 * P::INT_PROPERTY_COUNT> entries{};
        for (int copy = 0; copy < 2; ++copy) {
            // Row offset copy * INT_PROPERTY_COUNT (0 or 24) matches the row-major layout of
            // m_int[2][INT_PROPERTY_COUNT], so both copies can be copied in one run.
            P::INT_ENTRY* row = &entries[size_t(copy * P::INT_PROPERTY_COUNT)];
            for (int i = 0; i < P::INT_PROPERTY_COUNT; ++i)
                row[i].value = P::INT_TABLE[i].default_value;
            // These three properties start blank. A fresh bag therefore neither stores them nor
            // shows a number for them.
            row[P::SHIFT_DISTANCE].is_blank = true;
            row[P::DATA_DELAY].is_blank = true;
            row[P::COUNTER_VALUE].is_blank = true;
        }
        return entries;
    }();
    // The pointer stays valid for the life of the program because the array is static.
    return fresh.data();
}
} // namespace

SEDQ_PROPERTY::SEDQ_PROPERTY()
{
    // The strings need no setup: their member defaults already make them empty and undefined.
    std::copy_n(fresh_int_entries(), 2 * INT_PROPERTY_COUNT, &m_int[0][0]);
}

// Counts as a content change before anything is touched.
void SEDQ_PROPERTY::reset()
{
    note_change(true);
    const SEDQ_PROPERTY fresh;
    // Raw copies rather than operator=: operator= skips undefined source entries, and the fresh
    // bag's strings are all undefined, so it would leave the old strings in place.
    std::copy(&fresh.m_int[0][0], &fresh.m_int[0][0] + 2 * INT_PROPERTY_COUNT, &m_int[0][0]);
    std::copy(&fresh.m_string[0][0], &fresh.m_string[0][0] + 2 * STRING_PROPERTY_COUNT, &m_string[0][0]);
    m_union_mask = 0;
    m_union_started = false;
    m_parent = nullptr;
}

SEDQ_PROPERTY::~SEDQ_PROPERTY() = default;

// Starts from a fresh bag, so entries the source leaves undefined keep their defaults. Parent and
// union state keep their member defaults, because operator= does not copy them.
SEDQ_PROPERTY::SEDQ_PROPERTY(const SEDQ_PROPERTY& other) : SEDQ_PROPERTY()
{
    *this = other;
}

SEDQ_PROPERTY& SEDQ_PROPERTY::operator=(const SEDQ_PROPERTY& other)
{
    // Counted as a content change even when no entry is defined in the source and nothing moves.
    note_change(true);
    for (int copy = 0; copy < 2; ++copy) {
        for (int i = 0; i < INT_PROPERTY_COUNT; ++i)
            if (other.m_int[copy][i].is_defined)
                m_int[copy][i] = other.m_int[copy][i];
        for (int i = 0; i < STRING_PROPERTY_COUNT; ++i)
            if (other.m_string[copy][i].is_defined)
                m_string[copy][i] = other.m_string[copy][i];
    }
    return *this;
}

// A property not listed here is numeric: count 0 and null. The counts bound the indices that
// get_setting_text and set_setting_text accept.
const char* const* SEDQ_PROPERTY::enum_texts(int property, int* count)
{
    struct ENUM_TEXTS
    {
        int property;
        const char* const* texts;
        int count;
    };
    static const ENUM_TEXTS tables[] = {
        {TYPE, SEDQ_OBJECT::OBJECT_STRING, SEDQ_OBJECT::OBJECT_TYPE_COUNT},
        {DISPLAY_FORMAT, SEDQ_OBJECT::DISPLAY_FORMAT_STRING, 5},
        {BIT_ORDER, SEDQ_OBJECT::BIT_ORDER_STRING, 2},
        {BIT_VALUE, SEDQ_OBJECT::BIT_VALUE_STRING, 2},
        {COMPARISON, SEDQ_OBJECT::COMPARISON_TYPE_STRING, 8},
        {SIGNED_COMPARISON, SEDQ_OBJECT::SIGNED_COMPARISON_TYPE_STRING, 2},
        {BITWISE, SEDQ_OBJECT::BITWISE_OPERATOR_TYPE_STRING, 4},
        {LOGICAL, SEDQ_OBJECT::LOGICAL_OPERATOR_TYPE_STRING, 4},
        {REDUCTION, SEDQ_OBJECT::REDUCTION_OPERATOR_TYPE_STRING, 3},
        {SHIFT_DIRECTION, SEDQ_OBJECT::SHIFT_DIRECTION_STRING, 2},
        {SHIFT_TYPE, SEDQ_OBJECT::SHIFT_TYPE_STRING, 3},
        {COUNTER_TYPE, SEDQ_OBJECT::COUNTER_TYPE_STRING, 3},
        {COUNTER_HOLD, SEDQ_OBJECT::COUNTER_HOLD_TYPE_STRING, 2},
    };
    // A linear search over thirteen rows, in no particular order.
    for (const ENUM_TEXTS& t : tables)
        if (t.property == property) {
            *count = t.count;
            return t.texts;
        }
    *count = 0;
    return nullptr;
}

// The checks run in order. A property fixed at run time has one copy. A user-configurable property
// whose object has `configurable` nonzero (read from the normal copy, the only one that counts for
// it) shares the normal copy. Without a parent the verify fails and the normal copy is used.
// Example: comparison in a power-up trigger with configurable 0 resolves to POWERUP_COPY.
int SEDQ_PROPERTY::resolve_context(bool runtime_configurable, bool user_configurable) const
{
    if (!runtime_configurable)
        return NORMAL_COPY;
    if (user_configurable && m_int[NORMAL_COPY][CONFIGURABLE].value != 0)
        return NORMAL_COPY;
    if (!SEDQ_VERIFY(this->m_parent != NULL))
        return NORMAL_COPY;
    return m_parent->is_powerup_trigger() ? POWERUP_COPY : NORMAL_COPY;
}

int SEDQ_PROPERTY::resolve_int(int property, SEDQ_IS_POWERUP_TRIGGER copy) const
{
    // Any value other than BY_CONTEXT and POWERUP_COPY maps to NORMAL_COPY, so the result always
    // indexes one of the two copies. The caller must already have checked the property's range,
    // because the table lookup below is unchecked.
    if (copy != BY_CONTEXT)
        return copy == POWERUP_COPY ? POWERUP_COPY : NORMAL_COPY;
    return resolve_context(INT_TABLE[property].runtime_configurable, INT_TABLE[property].user_configurable);
}

int SEDQ_PROPERTY::resolve_string(int property, SEDQ_IS_POWERUP_TRIGGER copy) const
{
    if (copy != BY_CONTEXT)
        return copy == POWERUP_COPY ? POWERUP_COPY : NORMAL_COPY;
    return resolve_context(STRING_TABLE[property].runtime_configurable, STRING_TABLE[property].user_configurable);
}

namespace
{
// Shared by every bag in the process and never reset here; only increments reach them.
quint64 changes = 0;
quint64 content_changes = 0;
} // namespace

quint64 SEDQ_PROPERTY::change_count()
{
    return changes;
}

quint64 SEDQ_PROPERTY::content_change_count()
{
    return content_changes;
}

void SEDQ_PROPERTY::note_change(bool content)
{
    ++changes;
    if (content)
        ++content_changes;
}

// Where the object stands and how it is shown; the rest makes what it means.
bool SEDQ_PROPERTY::is_layout_property(int property)
{
    // Strings are never layout properties, so same_entries always compares them.
    return property == LEFT || property == TOP || property == SELECTED || property == EXPANDED;
}

bool SEDQ_PROPERTY::same_entries(const SEDQ_PROPERTY& other, bool layout) const
{
    for (int copy = 0; copy < 2; ++copy)
    {
        for (int p = 0; p < INT_PROPERTY_COUNT; ++p)
        {
            const INT_ENTRY& a = m_int[copy][p];
            const INT_ENTRY& b = other.m_int[copy][p];
            // All three fields are compared, so a blank entry differs from a defined 0, and so
            // does an undefined one.
            if ((layout || !is_layout_property(p)) &&
                (a.value != b.value || a.is_blank != b.is_blank || a.is_defined != b.is_defined))
                return false;
        }
        for (int p = 0; p < STRING_PROPERTY_COUNT; ++p)
            if (m_string[copy][p].is_defined != other.m_string[copy][p].is_defined ||
                m_string[copy][p].value != other.m_string[copy][p].value)
                return false;
    }
    return true;
}

// A property number outside the tables gets a scratch entry marked undefined, so that every
// caller that checks the mark (the storing getters, the setting texts) produces nothing.
const SEDQ_PROPERTY::INT_ENTRY& SEDQ_PROPERTY::get_int_data(int property, SEDQ_IS_POWERUP_TRIGGER copy) const
{
    // One entry shared by all out-of-range calls and rewritten on each one. A write made through
    // the writable overload lands here and is wiped by the next bad access.
    static INT_ENTRY scratch;
    if (!SEDQ_VERIFY(in_range(property, INT_PROPERTY_COUNT))) {
        scratch = INT_ENTRY();
        scratch.is_defined = false;
        return scratch;
    }
    return m_int[resolve_int(property, copy)][property];
}

// Writable access may change the entry: it counts as a change.
SEDQ_PROPERTY::INT_ENTRY& SEDQ_PROPERTY::get_int_data(int property, SEDQ_IS_POWERUP_TRIGGER copy)
{
    // The change is counted before the access and whether or not the caller writes. Layout
    // properties bump only change_count.
    note_change(!is_layout_property(property));
    return const_cast<INT_ENTRY&>(std::as_const(*this).get_int_data(property, copy));
}

const SEDQ_PROPERTY::STRING_ENTRY& SEDQ_PROPERTY::get_string_data(int property, SEDQ_IS_POWERUP_TRIGGER copy) const
{
    static STRING_ENTRY scratch;
    // A default STRING_ENTRY is already undefined, so no extra mark is needed.
    if (!SEDQ_VERIFY(in_range(property, STRING_PROPERTY_COUNT))) {
        scratch = STRING_ENTRY();
        return scratch;
    }
    return m_string[resolve_string(property, copy)][property];
}

SEDQ_PROPERTY::STRING_ENTRY& SEDQ_PROPERTY::get_string_data(int property, SEDQ_IS_POWERUP_TRIGGER copy)
{
    // Every writable string access counts as a content change, since no string is a layout
    // property.
    note_change(true);
    return const_cast<STRING_ENTRY&>(std::as_const(*this).get_string_data(property, copy));
}

bool SEDQ_PROPERTY::get(SEDQ_INT_PROPERTY property, int* value) const
{
    const INT_ENTRY& entry = get_int_data(property, BY_CONTEXT);
    // On false, *value is left untouched.
    if (!entry.is_defined)
        return false;
    *value = entry.value;
    return true;
}

void SEDQ_PROPERTY::set(SEDQ_INT_PROPERTY property, int value, SEDQ_IS_POWERUP_TRIGGER copy)
{
    INT_ENTRY& entry = get_int_data(property, copy);
    entry.value = value;
    entry.is_blank = false;
    // Setting a value always clears blank, so a blank property becomes stored once it is given any
    // number.
    entry.is_defined = true;
}

void SEDQ_PROPERTY::set(SEDQ_STRING_PROPERTY property, const QString& value, SEDQ_IS_POWERUP_TRIGGER copy)
{
    STRING_ENTRY& entry = get_string_data(property, copy);
    entry.value = value;
    entry.is_defined = true;
}

bool SEDQ_PROPERTY::get(SEDQ_INT_PROPERTY property, QString* text, SEDQ_IS_POWERUP_TRIGGER copy) const
{
    const INT_ENTRY& entry = get_int_data(property, copy);
    // Example: comparison at its default 2 is not stored. At 3 it is stored as the third entry's
    // word from its text table.
    if (!entry.is_defined || entry.is_blank || !in_range(property, INT_PROPERTY_COUNT) ||
        entry.value == INT_TABLE[property].default_value)
        return false;
    return get_setting_text(property, text, copy);
}

bool SEDQ_PROPERTY::get(SEDQ_STRING_PROPERTY property, QString* text, SEDQ_IS_POWERUP_TRIGGER copy) const
{
    const STRING_ENTRY& entry = get_string_data(property, copy);
    // An empty defined string is treated like an undefined one and is not written out.
    if (!entry.is_defined || entry.value.isEmpty())
        return false;
    *text = entry.value;
    return true;
}

// An enumerated value outside its text table has no setting text: it reads as undefined
// rather than as a word that would name another value.
bool SEDQ_PROPERTY::get_setting_text(SEDQ_INT_PROPERTY property, QString* text, SEDQ_IS_POWERUP_TRIGGER copy) const
{
    const INT_ENTRY& entry = get_int_data(property, copy);
    text->clear();
    if (!entry.is_defined)
        return false;
    // Blank gives true with empty text, so it reads as present but empty, unlike undefined.
    if (entry.is_blank)
        return true;
    int count = 0;
    const char* const* texts = enum_texts(property, &count);
    if (!texts) {
        *text = QString::number(entry.value);
        return true;
    }
    // Example: bit_order has two texts, so a value of 2 returns false with empty text.
    if (entry.value < 0 || entry.value >= count)
        return false;
    *text = QString::fromLatin1(texts[entry.value]);
    return true;
}

bool SEDQ_PROPERTY::set_setting_text(SEDQ_INT_PROPERTY property, const QString& text, SEDQ_IS_POWERUP_TRIGGER copy)
{
    INT_ENTRY& entry = get_int_data(property, copy);
    // Cleared before matching, so an unknown word still unblanks the entry while leaving its value
    // and defined mark as they were.
    entry.is_blank = false;
    int count = 0;
    const char* const* texts = enum_texts(property, &count);
    if (texts) {
        for (int i = 0; i < count; ++i)
            if (text == QLatin1String(texts[i])) {
                entry.value = i;
                entry.is_defined = true;
                return true;
            }
        return false;
    }
    entry.is_defined = true;
    entry.is_blank = text.isEmpty();
    // Empty text makes the entry blank with value 0. Text that is not an integer also gives 0,
    // because QString::toInt returns 0 on failure, but the entry is not blank.
    entry.value = text.isEmpty() ? 0 : text.toInt();
    return true;
}

bool SEDQ_PROPERTY::get_setting_text(SEDQ_STRING_PROPERTY property, QString* text, SEDQ_IS_POWERUP_TRIGGER copy) const
{
    const STRING_ENTRY& entry = get_string_data(property, copy);
    *text = entry.is_defined ? entry.value : QString();
    // Always succeeds; an undefined entry yields empty text.
    return true;
}

bool SEDQ_PROPERTY::set_setting_text(SEDQ_STRING_PROPERTY property, const QString& text, SEDQ_IS_POWERUP_TRIGGER copy)
{
    set(property, text, copy);
    return true;
}

// The writer stores texts in the local 8-bit encoding, so they are read back in it; reading
// them as Latin-1 would turn every non-ASCII name into two or more wrong characters on each
// save and open. Bytes that are no valid text in the local encoding (a file written under
// another locale) are taken as Latin-1 rather than replaced, so no byte is lost.
QString SEDQ_PROPERTY::attribute_text(char const* text)
{
    if (text == nullptr)
        return QString();
    const int length = int(qstrlen(text));
    QTextCodec* codec = QTextCodec::codecForLocale();
    if (codec == nullptr)
        return QString::fromLatin1(text, length);
    QTextCodec::ConverterState state;
    const QString decoded = codec->toUnicode(text, length, &state);
    // The choice covers the whole string: a single bad or incomplete trailing sequence sends every
    // byte through Latin-1.
    return state.invalidChars == 0 && state.remainingChars == 0 ? decoded : QString::fromLatin1(text, length);
}

void SEDQ_PROPERTY::set(char const* key, char const* value)
{
    // A null value is not rejected; it arrives as empty text, which defines an empty string or
    // blanks a numeric property.
    if (!SEDQ_VERIFY(key != NULL))
        return;
    set(attribute_text(key), attribute_text(value));
}

void SEDQ_PROPERTY::set(const QString& key, const QString& value)
{
    // Example: "powerup_comparison" becomes "comparison" in the power-up copy. A key without the
    // prefix writes the normal copy explicitly, never by context.
    const bool powerup = key.startsWith(QLatin1String(POWERUP_PREFIX, POWERUP_PREFIX_LENGTH));
    const QString plain = powerup ? key.mid(POWERUP_PREFIX_LENGTH) : key;
    const SEDQ_IS_POWERUP_TRIGGER copy = powerup ? POWERUP_COPY : NORMAL_COPY;
    // The two tables share no key, so searching strings first does not hide any integer property.
    for (int i = 0; i < STRING_PROPERTY_COUNT; ++i)
        if (plain == QLatin1String(STRING_TABLE[i].key)) {
            set(SEDQ_STRING_PROPERTY(i), value, copy);
            return;
        }
    for (int i = 0; i < INT_PROPERTY_COUNT; ++i)
        if (plain == QLatin1String(INT_TABLE[i].key)) {
            set_setting_text(SEDQ_INT_PROPERTY(i), value, copy);
            return;
        }
}

bool SEDQ_PROPERTY::duplicate_trigger(bool to_powerup)
{
    // Copy 1 is normal and copy 0 is power-up, following SEDQ_IS_POWERUP_TRIGGER.
    const int from = to_powerup ? NORMAL_COPY : POWERUP_COPY;
    const int to = to_powerup ? POWERUP_COPY : NORMAL_COPY;
    note_change(true);
    // Only runtime-configurable entries are copied; every other property has one copy that counts,
    // which stays in the normal copy.
    for (int i = 0; i < INT_PROPERTY_COUNT; ++i)
        if (INT_TABLE[i].runtime_configurable)
            m_int[to][i] = m_int[from][i];
    for (int i = 0; i < STRING_PROPERTY_COUNT; ++i)
        if (STRING_TABLE[i].runtime_configurable)
            m_string[to][i] = m_string[from][i];
    return true;
}
