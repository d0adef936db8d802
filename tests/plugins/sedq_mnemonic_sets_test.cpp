// The mnemonic setup's working copy without widgets: the pattern normaliser of a typed cell,
// entries kept in pattern order through inserts, edits and deletes, and the tables as the
// repository takes them.
#include "sedq/plugins/sedq_mnemonic_dlg_sets.h"

#include <gtest/gtest.h>

namespace
{
// Joins each entry as "pattern=symbol" by walking the list from head through next, so one
// comparison checks both the order and both fields of every entry.
QStringList patterns_of(const mySET* set)
{
    QStringList patterns;
    for (const myENTRY* entry = set->head; entry != nullptr; entry = entry->next)
        patterns << entry->pattern + QLatin1Char('=') + entry->symbol;
    return patterns;
}
} // namespace

// Traced on the first row: "1x0z" is upper-cased, the z is dropped to give "1X0", and zeros fill
// on the left up to width 5, giving "001X0"; a longer input such as six characters for width 5
// becomes all X instead of being cut.
TEST(mnemonic_sets, a_typed_pattern_is_filtered_and_sized_to_the_table)
{
    const struct
    {
        const char* name;
        const char* typed;
        int width;
        const char* stored;
    } rows[] = {{"lower case, z dropped, zero padded", "1x0z", 5, "001X0"},
                {"longer than the width: all don't care", "101010", 5, "XXXXX"},
                {"lower-case l is upper-cased, then dropped", "l1", 3, "001"},
                {"every legend letter but L kept", "hfrxe", 5, "HFRXE"},
                {"nothing kept", "zz", 2, "00"},
                {"exactly the width", "RF", 2, "RF"}};
    // The row name is printed beside any failure, so a failing case can be told apart from the
    // others.
    for (const auto& row : rows)
        EXPECT_EQ(sedq_mnemonic_pattern(QString::fromLatin1(row.typed), row.width), QLatin1String(row.stored))
            << row.name;
}

TEST(mnemonic_sets, entries_stay_in_pattern_order_and_a_new_one_goes_before_equal_ones)
{
    SEDQ_MNEMONIC_SETS sets;
    mySET* set = sets.add_set(QStringLiteral("t"), 2);
    ASSERT_NE(set, nullptr);
    // A second set with a name already used is refused with nullptr, even though its width
    // differs.
    EXPECT_EQ(sets.add_set(QStringLiteral("t"), 3), nullptr) << "names are unique";
    // Entries are added out of order; "01=FIRST" comes after "01=A", so the expected list shows a
    // new entry placed before the equal patterns already there.
    for (const char* entry : {"10=B", "01=A", "11=C", "01=FIRST", "00=Z"})
    {
        const QStringList parts = QString::fromLatin1(entry).split(QLatin1Char('='));
        EXPECT_TRUE(SEDQ_MNEMONIC_SETS::add_entry(set, parts[0], parts[1], 2)) << entry;
    }
    EXPECT_EQ(patterns_of(set), QStringList({"00=Z", "01=FIRST", "01=A", "10=B", "11=C"}));
    // The pattern "0" has one character for a set of width 2 and is refused.
    EXPECT_FALSE(SEDQ_MNEMONIC_SETS::add_entry(set, QStringLiteral("0"), QStringLiteral("S"), 2)) << "short";
    // The pattern "000" would fit width 3, but the set was made with width 2, so the call is
    // refused.
    EXPECT_FALSE(SEDQ_MNEMONIC_SETS::add_entry(set, QStringLiteral("000"), QStringLiteral("S"), 3)) << "width";
    // Index 0 is the "00=Z" entry; its new pattern "XX" sorts after "11" here, so the entry moves
    // from the head to the tail.
    ASSERT_TRUE(SEDQ_MNEMONIC_SETS::set_entry_pattern(set, 0, QStringLiteral("XX")));
    EXPECT_EQ(patterns_of(set), QStringList({"01=FIRST", "01=A", "10=B", "11=C", "XX=Z"})) << "an edit moves";
    // Index 4 is now the moved "XX=Z" entry, the last of five.
    ASSERT_TRUE(SEDQ_MNEMONIC_SETS::delete_entry(set, 4));
    EXPECT_EQ(set->tail->pattern, QStringLiteral("11")) << "the tail follows a delete at the end";
    // After the delete four entries are left, so index 4 is out of range and the call fails.
    EXPECT_FALSE(SEDQ_MNEMONIC_SETS::delete_entry(set, 4));
    // A new "XX" entry lands at the tail and the count goes back to 5.
    ASSERT_TRUE(SEDQ_MNEMONIC_SETS::add_entry(set, QStringLiteral("XX"), QStringLiteral("LAST"), 2));
    EXPECT_EQ(set->count, 5);
    EXPECT_EQ(set->tail->symbol, QStringLiteral("LAST"));
}

TEST(mnemonic_sets, a_table_of_width_zero_takes_no_entry_and_the_copy_round_trips)
{
    SEDQ_MNEMONIC_SETS sets;
    mySET* unsized = sets.add_set(QStringLiteral("unsized"), 0);
    // A set of width 0 refuses even an empty pattern, so it stays without entries.
    EXPECT_FALSE(SEDQ_MNEMONIC_SETS::add_entry(unsized, QString(), QStringLiteral("A"), 0));
    mySET* wide = sets.add_set(QStringLiteral("wide"), 3);
    SEDQ_MNEMONIC_SETS::add_entry(wide, QStringLiteral("111"), QStringLiteral("ON"), 3);
    SEDQ_MNEMONIC_SETS::add_entry(wide, QStringLiteral("000"), QStringLiteral("OFF"), 3);
    // "ZERO" goes before the equal "OFF", so the wide table reads ZERO, OFF, ON.
    SEDQ_MNEMONIC_SETS::add_entry(wide, QStringLiteral("000"), QStringLiteral("ZERO"), 3);
    // The sets come out in the order they were added, so the unsized set is contents[0].
    const QVector<SDR_DATA_MNEMONICS_TABLE_CONTENT> contents = sets.to_contents();
    ASSERT_EQ(contents.size(), 2);
    EXPECT_EQ(contents[0].width, 0);
    EXPECT_EQ(contents[1].entries[0].symbol, QByteArray("ZERO"));
    SEDQ_MNEMONIC_SETS copy;
    copy.load(contents);
    EXPECT_EQ(copy.to_contents(), contents) << "loading keeps the order of equal patterns";
    // Deleting the first set makes the wide set the new head; a second delete of the same name
    // finds nothing and returns false.
    EXPECT_TRUE(sets.delete_set(QStringLiteral("unsized")));
    EXPECT_EQ(sets.get_head(), wide);
    EXPECT_FALSE(sets.delete_set(QStringLiteral("unsized")));
}

// Typed or pasted control characters never reach a symbol: a NUL would end the stored text early
// and the file cannot hold the others, so the copy would no longer be what the table keeps.
TEST(mnemonic_sets, symbols_drop_control_characters_and_round_trip)
{
    SEDQ_MNEMONIC_SETS sets;
    mySET* set = sets.add_set(QStringLiteral("t"), 2);
    // The typed text holds a NUL, a tab, a newline and 0x7f; the expected "abc" followed by 0x7f
    // shows that the first three are dropped and 0x7f is kept.
    const QString typed = QStringLiteral("a") + QChar(0) + QStringLiteral("b\tc\n") + QChar(0x7f);
    ASSERT_TRUE(SEDQ_MNEMONIC_SETS::add_entry(set, QStringLiteral("01"), typed, 2));
    ASSERT_TRUE(SEDQ_MNEMONIC_SETS::add_entry(set, QStringLiteral("10"), QStringLiteral("x"), 2));
    // The ESC between y and z is dropped when the symbol is edited, just as it is when the entry
    // is added.
    ASSERT_TRUE(SEDQ_MNEMONIC_SETS::set_entry_symbol(set, 1, QStringLiteral("y") + QChar(0x1b) + QStringLiteral("z")));
    EXPECT_EQ(patterns_of(set), QStringList({QStringLiteral("01=abc") + QChar(0x7f), QStringLiteral("10=yz")}));
    SEDQ_MNEMONIC_SETS copy;
    copy.load(sets.to_contents());
    EXPECT_EQ(copy.to_contents(), sets.to_contents());
}

// OK compares the copy with the document in the form a copy loaded from it gives back; that form
// is had without a copy for the tables load keeps as they are, and must be the same for the rest.
TEST(mnemonic_sets, the_loaded_form_is_what_a_loaded_copy_gives_back)
{
    using TABLES = QVector<SDR_DATA_MNEMONICS_TABLE_CONTENT>;
    // Builds one table in the form the repository takes: a name, a width and its entries, each
    // entry given as symbol then pattern.
    const auto table = [](const QByteArray& name, int width, const QVector<SDR_DATA_MNEMONICS_ENTRY>& entries) {
        SDR_DATA_MNEMONICS_TABLE_CONTENT content;
        content.name = name;
        content.width = width;
        content.entries = entries;
        return content;
    };
    // More texts than a load samples before it decides whether they recur.
    QVector<SDR_DATA_MNEMONICS_ENTRY> numbered;
    // The patterns are i written as 12-digit binary, so they fit width 12 and already come in
    // ascending order.
    for (int i = 0; i < 1500; ++i)
        numbered.append({"S" + QByteArray::number(i), QByteArray::number(i, 2).rightJustified(12, '0')});
    const struct
    {
        const char* name;
        TABLES tables;
    } rows[] = {
        {"plain tables in order", {table("a", 2, {{"ONE", "01"}, {"TWO", "10"}}), table("b", 1, {{"Z", "0"}})}},
        {"entries out of order", {table("a", 2, {{"TWO", "10"}, {"ONE", "01"}, {"AGAIN", "01"}})}},
        {"equal patterns that do not arrive last", {table("a", 2, {{"C", "11"}, {"A", "00"}, {"B", "10"}, {"A2", "00"}})}},
        {"a name given twice", {table("a", 1, {{"X", "1"}}), table("a", 1, {{"Y", "0"}})}},
        {"patterns of another width", {table("a", 3, {{"OK", "010"}, {"SHORT", "01"}})}},
        {"a table of no width", {table("a", 0, {{"X", "1"}})}},
        {"text beyond ASCII", {table("\xc3\xa9tat", 1, {{"\xc3\xa9", "1"}}), table("b", 1, {{"ok", "0"}})}},
        {"bytes that are not UTF-8", {table("a\xff", 1, {{"\xfe", "1"}}), table("a\xfe", 1, {{"x", "0"}})}},
        {"a control character", {table("a", 1, {{QByteArray("x\0y", 3), "1"}})}},
        {"texts that recur and texts that do not",
         {table("few", 2, {{"S1", "01"}}), table("many", 12, numbered), table("again", 12, numbered.mid(0, 3)),
          table("b", 2, {{"S1", "01"}, {"S0", "01"}})}},
    };
    // For each row, the static loaded_form must give the same tables as a real load followed by
    // to_contents.
    for (const auto& row : rows)
    {
        SEDQ_MNEMONIC_SETS copy;
        copy.load(row.tables);
        EXPECT_EQ(SEDQ_MNEMONIC_SETS::loaded_form(row.tables), copy.to_contents()) << row.name;
    }
}
