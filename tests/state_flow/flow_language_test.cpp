// The flow language the editor sees: tokens, proposals at the cursor, the state split of a
// unified text, highlighting rules over user-chosen names, and the goto graph of the diagram.
#include "host/standin/msg_control.h"
#include "sedq/advanced_trigger/sedq_state_machine_object.h"
#include "sedq/model/sedq_flow_rename.h"
#include "sedq/model/sedq_line_count.h"
#include "sedq/state_flow/sedq_diagram_widget.h"
#include "sedq/state_flow/sedq_flow_document.h"
#include "sedq/state_flow/sedq_flow_language.h"
#include "sedq/state_flow/sedq_syntax_highlighter.h"
#include "sedq/state_flow/sedq_tree_widget.h"

#include <QRegularExpression>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <random>
#include <gtest/gtest.h>

// A summary as its answers, and its last tokens, for the messages of a failed comparison.
void PrintTo(const SEDQ_FLOW_TOKENS& tokens, std::ostream* os)
{
    // Printed through gtest's PrintTo hook, so a failed comparison of two token sets shows the
    // summary's answers one by one and then the last tokens joined by single blanks.
    const SEDQ_FLOW_SUMMARY& s = tokens.summary;
    *os << "size " << s.size() << " first '" << s.first().toStdString() << "' begin-end " << s.in_begin_end_block()
        << " open ( " << s.missing_matching_parenthesis() << " if " << s.in_if_block() << " logic "
        << s.in_logic_block() << " keywords ";
    // k starts at KEYWORD_IF and doubles until it passes KEYWORD_SEGMENT_TRIGGER, so it visits
    // only the power-of-two values in that range; each prints two digits side by side: whether the
    // keyword is used, and whether it is already in the begin-end block.
    for (unsigned k = SEDQ_FLOW_SUMMARY::KEYWORD_IF; k <= SEDQ_FLOW_SUMMARY::KEYWORD_SEGMENT_TRIGGER; k <<= 1)
        *os << s.keyword_used(SEDQ_FLOW_SUMMARY::KEYWORD(k))
            << s.keyword_in_begin_end_block(SEDQ_FLOW_SUMMARY::KEYWORD(k));
    *os << " tail '" << tokens.tail.join(' ').toStdString() << "'";
}

namespace
{
// The fixed name set most rows use: three states, one condition, one counter and two flags. A
// proposal that lists names, such as the one after "goto", therefore yields exactly "ST1;", "ST2;"
// and "ST3;".
SEDQ_FLOW_NAMES names()
{
    SEDQ_FLOW_NAMES n;
    n.states = QStringList{"ST1", "ST2", "ST3"};
    n.conditions = QStringList{"condition1"};
    n.counters = QStringList{"c1"};
    n.flags = QStringList{"f1", "f2"};
    return n;
}

// Splits the text into tokens and asks what may follow them under names(). With the default
// one-window-per-state display an empty text is a body, so statements are proposed; the all-states
// display proposes "state " first.
QStringList proposals(const QString& text, SEDQ_DISPLAY_TYPE display = SEDQ_DISPLAY_TYPE_ONE_WINDOW_PER_STATE,
                      SEDQ_RESOURCE_TYPE resource = SEDQ_RESOURCE_TYPE_COLLAPSED)
{
    QStringList out;
    sedq_get_proposals(&out, sedq_split_tokens(text), names(), display, resource);
    return out;
}
} // namespace

TEST(flow_language, splits_tokens_at_punctuation_and_blanks)
{
    // The rows show the split: "(", ")", ";", ":" and "!" stand alone, so "!=" becomes "!" then
    // "="; "&&" and "||" are taken two characters at a time from the left, so "&&&b" gives "&&"
    // and "&b"; a single "|" inside a word stays in it ("c|d"); ASCII blanks of every kind
    // separate, and the row with two escaped bytes between n and m stays one token.
    const struct
    {
        const char* text;
        QStringList tokens;
    } rows[] = {
        {"if(a&&!b)", {"if", "(", "a", "&&", "!", "b", ")"}},
        {"c1 != 5", {"c1", "!", "=", "5"}},
        {"state ST1:goto ST2;", {"state", "ST1", ":", "goto", "ST2", ";"}},
        {"a&&&b ||| c|d", {"a", "&&", "&b", "||", "|", "c|d"}},
        {"\tx\r\n\v\fy  ", {"x", "y"}},
        {"n\xc2\xa0m", {"n\xc2\xa0m"}},
        {"a&&&b x|||y", {"a", "&&", "&b", "x", "||", "|y"}},
        {"c1\t!=\r\n5\v\f;", {"c1", "!", "=", "5", ";"}},
        {"if(!(a))", {"if", "(", "!", "(", "a", ")", ")"}},
        {"", {}},
    };
    // row.text converts from const char* to QString for the call and is streamed after the check,
    // so a failure names its row.
    for (const auto& row : rows)
        EXPECT_EQ(sedq_split_tokens(row.text), row.tokens) << row.text;
}

TEST(flow_language, proposes_what_may_follow_the_tokens)
{
    // The full statement list offered at the start of a body, in the order the proposals must give
    // it; later rows drop or add entries relative to it.
    const QStringList statements{"begin",    "if (",     "goto ",   "start_store;", "stop_store;", "trigger;",
                                 "segment_trigger;", "increment ", "decrement ", "clear ", "set ", "reset "};
    // The rows show that after "if (f1)" no second "if (" is offered, and after "begin goto ST2;"
    // both "begin" and "goto " drop out and "end" comes last. A counter is followed by relations,
    // and a number by "&&", "||" and ")".
    const struct
    {
        const char* name;
        const char* text;
        SEDQ_DISPLAY_TYPE display;
        QStringList expected;
    } rows[] = {
        {"empty unified text", "", SEDQ_DISPLAY_TYPE_ALL_STATES_IN_ONE_WINDOW, {"state "}},
        {"empty body", "", SEDQ_DISPLAY_TYPE_ONE_WINDOW_PER_STATE, statements},
        {"after a header name", "state ST1", SEDQ_DISPLAY_TYPE_ALL_STATES_IN_ONE_WINDOW, {":"}},
        {"after the colon", "state ST1:", SEDQ_DISPLAY_TYPE_ALL_STATES_IN_ONE_WINDOW, statements},
        {"after goto", "goto", SEDQ_DISPLAY_TYPE_ONE_WINDOW_PER_STATE, {"ST1;", "ST2;", "ST3;"}},
        {"after a counter", "if (c1", SEDQ_DISPLAY_TYPE_ONE_WINDOW_PER_STATE, {"<", "<=", "==", ">=", ">"}},
        {"after increment", "increment", SEDQ_DISPLAY_TYPE_ONE_WINDOW_PER_STATE, {"c1;"}},
        {"after increment and a counter", "increment c1", SEDQ_DISPLAY_TYPE_ONE_WINDOW_PER_STATE, {";"}},
        {"after a number", "if (c1 > 5", SEDQ_DISPLAY_TYPE_ONE_WINDOW_PER_STATE, {"&&", "||", ")"}},
        {"after an open paren", "if (", SEDQ_DISPLAY_TYPE_ONE_WINDOW_PER_STATE, {"!", "(", "condition1", "c1", "flag"}},
        {"after a balanced paren", "if (f1)", SEDQ_DISPLAY_TYPE_ONE_WINDOW_PER_STATE,
         QStringList{"begin", "goto ", "start_store;", "stop_store;", "trigger;", "segment_trigger;", "increment ",
                     "decrement ", "clear ", "set ", "reset "}},
        {"goto already in block", "begin goto ST2;", SEDQ_DISPLAY_TYPE_ONE_WINDOW_PER_STATE,
         QStringList{"if (", "start_store;", "stop_store;", "trigger;", "segment_trigger;", "increment ", "decrement ",
                     "clear ", "set ", "reset ", "end"}},
    };
    for (const auto& row : rows)
        EXPECT_EQ(proposals(row.text, row.display), row.expected) << row.name;
}

// A display or resource type the language does not know is an internal error naming the type
// expected, and the proposals go on as for that type.
TEST(flow_language, an_unknown_display_or_resource_type_is_reported_by_its_name)
{
    // display and resource are plain ints so that values outside the enums can be cast in at the
    // call.
    const struct
    {
        const char* name;
        const char* text;
        int display;
        int resource;
        std::string reported;
        QStringList expected;
    } rows[] = {
        {"display", "", 2, SEDQ_RESOURCE_TYPE_COLLAPSED, "display_type == SEDQ_DISPLAY_TYPE_ONE_WINDOW_PER_STATE",
         proposals("", SEDQ_DISPLAY_TYPE_ONE_WINDOW_PER_STATE)},
        {"resource", "if (", SEDQ_DISPLAY_TYPE_ONE_WINDOW_PER_STATE, 3,
         "resource_type == SEDQ_RESOURCE_TYPE_COLLAPSED", {"!", "(", "condition1", "c1", "flag"}},
    };
    // Each row must report exactly one internal error naming the check on the expected type, yet
    // still return the fallback type's proposals: the first row's expected list is computed by the
    // helper for one window per state, the second's is the list after "(".
    for (const auto& row : rows)
    {
        // Cleared per row, so the count of one below belongs to this row's call alone.
        standin::msg::clear_internal_errors();
        EXPECT_EQ(proposals(row.text, SEDQ_DISPLAY_TYPE(row.display), SEDQ_RESOURCE_TYPE(row.resource)),
                  row.expected)
            << row.name;
        // ASSERT rather than EXPECT, so front() is never read from an empty list.
        ASSERT_EQ(standin::msg::internal_errors().size(), 1u) << row.name;
        EXPECT_EQ(standin::msg::internal_errors().front().expression, row.reported) << row.name;
    }
}

// Names of any form the user or the host gives, a name of several words among them; a token of
// a default form that names nothing is still read by its form.
TEST(flow_language, proposes_what_follows_a_name_of_any_form)
{
    // The test's own names rather than names(): "Condition 1" holds a blank, and "start" is an
    // ordinary word used as a condition name.
    SEDQ_FLOW_NAMES n;
    n.states = QStringList{"idle", "ST2"};
    n.conditions = QStringList{"Condition 1", "start"};
    n.counters = QStringList{"counter1"};
    n.flags = QStringList{"flag1"};
    // Relations, as proposed after a counter.
    const QStringList operators{"<", "<=", "==", ">=", ">"};
    // Joiners, as proposed after a complete condition, flag or number.
    const QStringList joiners{"&&", "||", ")"};
    // "Condition" alone, the first word of a two-word name, gets nothing. "c7" is in no list but
    // has the counter form, so relations follow. "goto ST9" is read as a state by form and "goto
    // st9" is not, so the prefix is case-sensitive. "012" is a number and "1.5" is not. "reset c4"
    // is an action's operand, but in "resets c4" c4 is a counter in a condition.
    const struct
    {
        const char* text;
        QStringList expected;
    } rows[] = {
        {"goto idle", {";"}},           {"increment counter1", {";"}},  {"if (counter1", operators},
        {"set flag1", {";"}},           {"if (flag1", joiners},         {"if (Condition 1", joiners},
        {"if (start", joiners},         {"if (!start && c7", operators}, {"if (Condition", {}},
        // Default names are the prefix and ASCII digits, nothing more and nothing less.
        {"if (c", {}},                  {"if (c12x", {}},               {"if (xc12", {}},
        {"if (c\u0661", {}},            {"if (f03", joiners},           {"if (condition12", joiners},
        {"goto ST9", {";"}},            {"goto st9", {}},               {"if (f1 > 012", joiners},
        {"if (f1 > 1.5", {}},           {"if (f1 <", {"value"}},        {"if (f1 !", {"(", "condition", "counter1", "flag1"}},
        // The word before a default name says whether it is an action's operand.
        {"reset c4", {";"}},            {"resets c4", operators},       {"clear f2", {";"}},
        {"if (clear f2", {";"}},        {"trigger", {";"}},             {"triggers", {}},
    };
    for (const auto& row : rows)
    {
        QStringList out;
        // Called directly with the custom names, because the helper always passes names().
        sedq_get_proposals(&out, sedq_split_tokens(row.text), n, SEDQ_DISPLAY_TYPE_ONE_WINDOW_PER_STATE,
                           SEDQ_RESOURCE_TYPE_COLLAPSED);
        EXPECT_EQ(out, row.expected) << row.text;
    }
}

namespace
{
// The tokens of the state the cursor at `at` stands in, up to the cursor: from the last line
// before it whose tokens hold "state".
QStringList state_tokens_before(const QString& text, int at)
{
    // Only the text before the cursor counts; the last element is the cursor's own line, cut at
    // the cursor.
    QStringList before_lines = text.left(at).split(QLatin1Char('\n'));
    int first = before_lines.size() - 1;
    while (first > 0 && !sedq_split_tokens(before_lines.at(first).simplified()).contains("state"))
        --first;
    // The lines from there are joined and simplified so blanks and newlines collapse before
    // splitting; this whole-text reading is the reference the line-by-line context must equal.
    return sedq_split_tokens(before_lines.mid(first).join(QLatin1Char('\n')).simplified());
}

// The context the editor reads from the lines of `document` at `at` is what its whole text
// gives: the word at the cursor, and the tokens before it within the state it stands in.
void expect_context_of_text(QTextDocument* document, int at)
{
    // Compares the context the editor builds from the document's lines with what the text gives:
    // the word through the string overload, and the tokens through SEDQ_FLOW_TOKENS::of over
    // state_tokens_before.
    const QString text = document->toPlainText();
    QTextCursor cursor(document);
    cursor.setPosition(at);
    const SEDQ_CURSOR_CONTEXT lines = sedq_cursor_context(cursor);
    const QStringList tokens = state_tokens_before(text, at);
    EXPECT_EQ(lines.word, sedq_cursor_context(text.left(at), text).word)
        << "text '" << text.toStdString() << "' at " << at;
    EXPECT_EQ(lines.tokens, SEDQ_FLOW_TOKENS::of(tokens)) << "text '" << text.toStdString() << "' at " << at;
    // The same fold without the final token; for an empty list mid(0, -1) gives the empty list
    // again, since a negative length means up to the end.
    EXPECT_EQ(lines.tokens_but_last, SEDQ_FLOW_TOKENS::of(tokens.mid(0, tokens.size() - 1)))
        << "text '" << text.toStdString() << "' at " << at;
}

// Fragments chosen so that random joins yield keywords, glued words such as "ifgoto", partial
// operators such as "&" then "|", tabs, blank lines and header lines: the cases where the context
// must cross lines.
const QStringList TEXT_PIECES{"if", " ", "(", "c1", " ", "&&", "&", "|", "||", "!", ";", ":", "\n", "\n\n", "  ",
                              "goto", "ST1", "state", "begin", "end", "\t", "x", "else", ")", "trigger"};

// Deterministic for a given generator state; the modulo picks each fragment by index.
QString random_text(std::mt19937* random, int pieces)
{
    QString text;
    for (int i = 0; i < pieces; ++i)
        text += TEXT_PIECES.at(int((*random)() % TEXT_PIECES.size()));
    return text;
}
} // namespace

// The editor reads the proposals' context from the lines of the document around the cursor.
TEST(flow_language, the_context_at_a_cursor_is_read_from_its_lines_as_from_the_whole_text)
{
    // A fixed seed, so every run sees the same 300 texts.
    std::mt19937 random(7);
    for (int round = 0; round < 300; ++round)
    {
        QTextDocument document(random_text(&random, int(random() % 24)));
        // characterCount() counts the separator that ends the document, so at runs from 0 to the
        // last valid cursor position, the end of the text included.
        for (int at = 0; at < document.characterCount(); ++at)
            expect_context_of_text(&document, at);
        // Stops after the first failing round, so one fault does not flood the output.
        if (HasFailure())
            return;
    }
}

// Each line keeps the summary of its state up to its end: an edit anywhere, its undo and its
// redo leave the context at every cursor as the text now reads.
TEST(flow_language, the_context_follows_every_edit_undo_and_redo_of_the_lines_before_it)
{
    std::mt19937 random(11);
    for (int round = 0; round < 40; ++round)
    {
        QTextDocument document(random_text(&random, 60));
        for (int step = 0; step < 40; ++step)
        {
            QTextCursor edit(&document);
            // The text's length without that final separator; valid positions are 0 to length.
            const int length = document.characterCount() - 1;
            edit.setPosition(int(random() % (length + 1)));
            // Four equally likely steps: insert one to three fragments, delete up to eight
            // characters, undo, or redo.
            switch (random() % 4)
            {
            case 0:
                edit.insertText(random_text(&random, 1 + int(random() % 3)));
                break;
            case 1:
                // The selection reaches 1 to 8 characters past the cursor, clamped at the end of
                // the text; at the end nothing is selected and nothing is removed.
                edit.setPosition(qMin(length, edit.position() + 1 + int(random() % 8)), QTextCursor::KeepAnchor);
                edit.removeSelectedText();
                break;
            case 2:
                document.undo();
                break;
            default:
                document.redo();
                break;
            }
            const int end = document.characterCount() - 1;
            // Checks the end, the position the edit left, and two random positions, so line
            // summaries kept past the edit are read as well.
            for (int at : {end, edit.position(), int(random() % (end + 1)), int(random() % (end + 1))})
                expect_context_of_text(&document, at);
            if (HasFailure())
                return;
        }
    }
}

// What the proposals read of the tokens is folded token by token; at every prefix of any token
// list it answers as the structural rules scanning that prefix do.
TEST(flow_language, the_token_summary_answers_as_the_rules_over_every_prefix)
{
    // The structural words the rule functions look at, plus "x" for any other word.
    const QStringList vocabulary{"state", "begin", "end", "if", "else", "(", ")", "goto", "trigger", "start_store",
                                 "stop_store", "segment_trigger", ";", ":", "x"};
    // Maps each word to the flag the summary indexes it by, because the rule functions take the
    // word itself.
    const struct
    {
        const char* word;
        SEDQ_FLOW_SUMMARY::KEYWORD keyword;
    } keywords[] = {{"if", SEDQ_FLOW_SUMMARY::KEYWORD_IF},
                    {"goto", SEDQ_FLOW_SUMMARY::KEYWORD_GOTO},
                    {"start_store", SEDQ_FLOW_SUMMARY::KEYWORD_START_STORE},
                    {"stop_store", SEDQ_FLOW_SUMMARY::KEYWORD_STOP_STORE},
                    {"trigger", SEDQ_FLOW_SUMMARY::KEYWORD_TRIGGER},
                    {"segment_trigger", SEDQ_FLOW_SUMMARY::KEYWORD_SEGMENT_TRIGGER}};
    std::mt19937 random(5);
    for (int round = 0; round < 3000; ++round)
    {
        QStringList tokens;
        // The summary is folded with add() one token at a time, and after each add every answer is
        // compared with the rule function scanning the whole prefix, so every prefix of 1 to 30
        // tokens is checked.
        SEDQ_FLOW_SUMMARY summary;
        const int length = 1 + int(random() % 30);
        for (int i = 0; i < length; ++i)
        {
            tokens << vocabulary.at(int(random() % vocabulary.size()));
            summary.add(tokens.last());
            const std::string at = tokens.join(' ').toStdString();
            // ASSERT ends the test at the first disagreeing prefix, which is printed as its tokens
            // joined by blanks.
            ASSERT_EQ(summary.in_begin_end_block(), sedq_is_in_begin_end_block(tokens)) << at;
            ASSERT_EQ(summary.missing_matching_parenthesis(), sedq_is_missing_matching_parenthesis(tokens)) << at;
            ASSERT_EQ(summary.in_if_block(), sedq_is_in_if_block(tokens)) << at;
            ASSERT_EQ(summary.in_logic_block(), sedq_is_in_logic_block(tokens)) << at;
            for (const auto& keyword : keywords)
            {
                // Each rule where the proposals ask it, inside the blocks it expects.
                if (summary.in_begin_end_block())
                {
                    ASSERT_EQ(summary.keyword_used(keyword.keyword),
                              sedq_is_keyword_already_used(tokens, keyword.word))
                        << at << " / " << keyword.word;
                }
                // Checked in a begin-end block or a logic block, a wider set of prefixes than
                // keyword_used gets.
                if (summary.in_begin_end_block() || summary.in_logic_block())
                {
                    ASSERT_EQ(summary.keyword_in_begin_end_block(keyword.keyword),
                              sedq_is_keyword_already_in_begin_end_block(tokens, keyword.word))
                        << at << " / " << keyword.word;
                }
            }
        }
        // Every round holds at least one token, so first() of the list is defined.
        ASSERT_EQ(summary.first(), tokens.first());
        ASSERT_EQ(summary.size(), tokens.size());
    }
}

TEST(flow_language, completes_the_word_at_the_cursor)
{
    // The word before the cursor narrows the proposals: "inc" completes to "increment ", and "S"
    // after goto to the three states. An exact "if" gets no completion, and "(*" gets none rather
    // than being read as a pattern.
    const SEDQ_FLOW_NAMES n = names();
    const struct
    {
        const char* name;
        const char* before;
        const char* whole;
        QStringList expected;
    } rows[] = {
        {"first letters of increment", "inc", "inc", {"increment "}},
        {"a state name after goto", "goto S", "goto S", {"ST1;", "ST2;", "ST3;"}},
        {"if is not completed to if (", "if", "if", {}},
        {"a word with pattern characters", "(*", "(*", {}},
    };
    // before and whole are the same text in every row, so the cursor stands at the end.
    for (const auto& row : rows)
        EXPECT_EQ(sedq_get_proposals(row.before, row.whole, n, SEDQ_DISPLAY_TYPE_ONE_WINDOW_PER_STATE,
                                     SEDQ_TOOLTIPS_TYPE_COMPLETION),
                  row.expected)
            << row.name;
}

TEST(flow_language, a_state_starts_only_at_a_header_line)
{
    // A header is "state", a name and ":" at the start of a line, "STATE" in capitals included.
    // "idle_state", "state_cnt" and a "state x:" after other words on a line are body text. With
    // the colon on the next line there is no header at all.
    const struct
    {
        const char* name;
        const char* text;
        QStringList names;
        QStringList bodies;
    } rows[] = {
        {"two states", "state a:\ngoto b;\n\nstate b:\ntrigger;", {"a", "b"}, {"goto b;", "trigger;"}},
        {"a word ending in state", "state a:\ngoto idle_state;\nSTATE idle_state:\ntrigger;",
         {"a", "idle_state"}, {"goto idle_state;", "trigger;"}},
        {"state_cnt is a name", "state a:\nincrement state_cnt;", {"a"}, {"increment state_cnt;"}},
        {"a header inside a line", "state a:\nif (f) trigger; state x: goto a;", {"a"},
         {"if (f) trigger; state x: goto a;"}},
        {"no colon on the line", "state a\n:trigger;", {}, {}},
    };
    for (const auto& row : rows)
    {
        SEDQ_STATE_MACHINE_OBJECT machine;
        // The unified text is stored and read back unchanged, so the split never rewrites what was
        // typed.
        machine.set_unified_state_text(row.text);
        QString kept;
        machine.get_unified_state_text(&kept);
        EXPECT_EQ(kept, QString(row.text)) << row.name;
        // At least one state is counted even when no header is found.
        EXPECT_EQ(machine.get_state_count(), qMax(1, int(row.names.size()))) << row.name;
        // Blank lines between states belong to neither body: the first row's first body is "goto
        // b;".
        EXPECT_EQ(machine.get_state_text_list(), row.bodies) << row.name;
        // Only the first names.size() names are compared, so a name the machine holds for a text
        // without headers is not checked.
        EXPECT_EQ(machine.get_state_name_list().mid(0, row.names.size()), row.names) << row.name;
    }
}

TEST(flow_language, user_names_never_make_a_rule_that_matches_nothing)
{
    // Flag names with pattern characters, and an empty name, all of which must be matched
    // literally.
    SEDQ_FLOW_NAMES n = names();
    n.flags = QStringList{"x*", "a|", ""};
    const auto rules = sedq_highlight_rules(n, SEDQ_HIGHLIGHT_LOCK());
    // In this line "x*" stands at 4, "a|" at 10, "f1" at 16, "goto" at 20 and "ST2" at 25.
    const auto ranges = sedq_highlight_line("if (x* && a| && f1) goto ST2;", rules);
    for (const auto& range : ranges)
        EXPECT_GT(range.length, 0);
    auto covered_by = [&ranges](int start, int length, QColor colour) {
        for (const auto& range : ranges)
            if (range.start == start && range.length == length && range.format.foreground().color() == colour)
                return true;
        return false;
    };
    // A range of length 1 at 4 would mean "x*" was read as a pattern matching "x" alone.
    EXPECT_FALSE(covered_by(4, 1, Qt::magenta)) << "x* is not read as a pattern";
    EXPECT_TRUE(covered_by(4, 2, Qt::magenta)) << "x* is found as the flow check reads it";
    EXPECT_TRUE(covered_by(10, 2, Qt::magenta));
    EXPECT_TRUE(covered_by(0, 2, Qt::blue));
    EXPECT_TRUE(covered_by(25, 3, Qt::darkGreen));
}

// The tokens of the language are scanned by hand; each kind finds in any line what its pattern
// finds there, word characters and blanks counted as the pattern counts them (ASCII only).
TEST(flow_language, fixed_tokens_are_found_as_their_patterns_find_them)
{
    // Each kind of fixed token, with the pattern its hand scanner must agree with match for match.
    const struct
    {
        SEDQ_FIXED_TOKENS which;
        const char* pattern;
    } kinds[] = {
        {SEDQ_FIXED_TOKENS::KEYWORDS,
         "\\b(state|if|else|increment|decrement|reset|set|clear|goto|trigger|segment_trigger|begin|end)\\b"},
        {SEDQ_FIXED_TOKENS::STORE_WORDS, "\\b(start_store|stop_store)\\b"},
        {SEDQ_FIXED_TOKENS::STATE_WORD, "\\bstate\\s+"},
        {SEDQ_FIXED_TOKENS::RELATIONS, "(<=|>=|==|!=|<|>)"},
        {SEDQ_FIXED_TOKENS::LOGICALS, "(&&|\\|\\|)"},
        {SEDQ_FIXED_TOKENS::NUMBERS, "\\b\\d+\\b"},
    };
    // Word characters, ASCII blanks of each kind, partial operators, and non-ASCII characters, one
    // of them outside the Basic Multilingual Plane and so two UTF-16 units long, which moves every
    // later position.
    const QStringList pieces = {"state", "states", "if", "ifx", "_if", "else", "segment_trigger", "trigger",
                                "start_store", "stop_store", "st", "_store", "end", "12", "1a", "a1", "0", " ",
                                "  ", "\t", "\v", "\r", "\f", "<", ">", "=", "!", "&", "|", "(", ")", ";", ":",
                                QString::fromUtf8("\u00e9"), QString::fromUtf8("\u00a0"), QString(QChar(0x2003)),
                                QString::fromUtf8("\U0001F600"), QString::fromUtf8("\u0663"), "_", "ST1", "x"};
    std::mt19937 random(7);
    // 3000 random lines of 0 to 12 pieces each.
    for (int line = 0; line < 3000; ++line)
    {
        QString text;
        for (int n = std::uniform_int_distribution<int>(0, 12)(random); n > 0; --n)
            text += pieces.at(std::uniform_int_distribution<int>(0, pieces.size() - 1)(random));
        for (const auto& kind : kinds)
        {
            QVector<QPair<int, int>> expected;
            // globalMatch yields the non-overlapping matches from left to right; STATE_WORD's
            // lengths include the blanks after "state".
            QRegularExpressionMatchIterator it =
                QRegularExpression(QString::fromLatin1(kind.pattern)).globalMatch(text);
            while (it.hasNext())
            {
                const QRegularExpressionMatch match = it.next();
                expected.append({match.capturedStart(), match.capturedLength()});
            }
            // The whole lists are compared, so order, count, starts and lengths must all agree.
            ASSERT_EQ(sedq_fixed_tokens(kind.which, text), expected)
                << kind.pattern << " in \"" << text.toStdString() << "\"";
        }
    }
}

// A swap replaces the token the format covers: an operator whole from any of its characters, a
// state name but not the header that names its state.
TEST(flow_language, the_swappable_token_is_the_one_the_colours_show)
{
    SEDQ_FLOW_NAMES with_blanks = names();
    with_blanks.conditions << "Condition 2";
    // At either character of "<=" or ">=", and at the "!" of "!=", the whole operator swaps. At a
    // digit of "15" the whole number swaps, and at the "2" in "Condition 2" the whole name. The
    // "2" after "c1 >" swaps alone. A state after goto swaps; a header's name and a letter of
    // "goto" do not.
    const auto rules = sedq_highlight_rules(with_blanks, SEDQ_HIGHLIGHT_LOCK());
    const struct
    {
        const char* text;
        int at;
        const char* token; // nullptr: no swap there
    } rows[] = {
        {"if (c1 <= 5)", 7, "<="}, {"if (c1 <= 5)", 8, "<="},   {"if (c1 != 5)", 7, "!="},
        {"if (c1 >= 5)", 8, ">="}, {"if (c1 > 15)", 10, "15"},  {"if (f1 || f2)", 8, "||"},
        {"goto ST2;", 6, "ST2"},   {"state ST2:", 7, nullptr},  {"goto ST2;", 2, nullptr},
        {"if (Condition 2)", 14, "Condition 2"}, {"if (Condition 2 && c1 > 2)", 24, "2"},
    };
    for (const auto& row : rows)
    {
        int start = -1;
        int length = 0;
        const bool swaps = sedq_swappable_token_at(row.text, row.at, rules, &start, &length);
        EXPECT_EQ(swaps, row.token != nullptr) << row.text << " at " << row.at;
        // The span is checked only when a swap is both expected and found.
        if (swaps && row.token != nullptr)
        {
            EXPECT_EQ(QString(row.text).mid(start, length), QString(row.token)) << row.text << " at " << row.at;
        }
    }
}

// Thousands of names of each kind cost a look-up per word, and a longer name standing at a
// place wins over a shorter one, as the flow check reads them.
TEST(flow_language, many_names_are_found_as_words_and_literally)
{
    // 8192 names: "S1" to "S4096" and "wait 1" to "wait 4096", each of the latter holding a blank.
    QStringList states;
    for (int i = 1; i <= 4096; ++i)
        states << QString("S%1").arg(i) << QString("wait %1").arg(i);
    const SEDQ_NAME_MATCHER matcher(states);
    // "S4096" at 5 matches, and "wait 12" at 17 wins over "wait 1" standing at the same place.
    // "S40960" is no name, and the "S4096" inside it is followed by a word character. "wait 4096x"
    // ends in "x", so nothing matches there.
    const QString line = "goto S4096; goto wait 12; goto S40960; goto wait 4096x;";
    QVector<QPair<int, int>> expected{{5, 5}, {17, 7}};
    EXPECT_EQ(matcher.find_all(line), expected);
    // match_at gives the length of the name starting there, 5 for "S4096", and 0 where none
    // starts.
    EXPECT_EQ(matcher.match_at(line, 5), 5);
    EXPECT_EQ(matcher.match_at(line, 6), 0) << "not inside a word";
}

TEST(flow_language, a_renamed_name_follows_in_the_text_as_a_whole_word_only)
{
    // Only whole words are renamed, so "f10", "xf1" and "f1_b" stay. Names are literal, "x*" and
    // "a|" included. "*x" is replaced after "y" in "y*x". An empty old name, empty new name or
    // empty text leaves the text as it was.
    const struct
    {
        const char* text;
        const char* from;
        const char* to;
        const char* expected;
    } rows[] = {
        {"if (f1 && !f1) set f1; clear f10; set xf1;", "f1", "busy", "if (busy && !busy) set busy; clear f10; set xf1;"},
        {"if (f1) set f1_b;", "f1", "f2", "if (f2) set f1_b;"},
        {"increment c1;c1", "c1", "count", "increment count;count"},
        {"if (x*&&y) set x*;", "x*", "a|", "if (a|&&y) set a|;"},
        {"set *x; set y*x;", "*x", "z", "set z; set yz;"},
        {"set f1;", "f1", "", "set f1;"},
        {"set f1;", "", "z", "set f1;"},
        {"", "f1", "z", ""},
    };
    for (const auto& row : rows)
        EXPECT_EQ(sedq_rename_in_flow(row.text, row.from, row.to), QString(row.expected)) << row.text;
}

TEST(flow_language, underlines_follow_the_lock_and_the_runtime_options)
{
    const struct
    {
        const char* name;
        SEDQ_HIGHLIGHT_LOCK lock;
        bool state_underlined;
        bool number_underlined;
    } rows[] = {
        {"unlocked", {false, false, 0}, true, true},
        {"locked, values configurable", {true, false, 2}, false, true},
        {"locked, gotos configurable", {true, false, 1}, true, false},
        {"locked power-up", {true, true, 3}, false, false},
    };
    for (const auto& row : rows)
    {
        // In "goto ST2; 5" the state name starts at 5 and the number at 10.
        const auto ranges = sedq_highlight_line("goto ST2; 5", sedq_highlight_rules(names(), row.lock));
        bool state = false;
        bool number = false;
        for (const auto& range : ranges)
        {
            // Only a single underline counts as underlined.
            const bool underlined = range.format.underlineStyle() == QTextCharFormat::SingleUnderline;
            // One underlined range at the position is enough to mark it, among any others there.
            state |= range.start == 5 && underlined;
            number |= range.start == 10 && underlined;
        }
        EXPECT_EQ(state, row.state_underlined) << row.name;
        EXPECT_EQ(number, row.number_underlined) << row.name;
    }
}

// The runs a line's layout is given show each character as the last rule over it colours it; a
// blank takes the colour of the run before it only where that run draws nothing on blanks (no
// underline), so that tokens of one colour with blanks between are one run.
TEST(flow_language, format_runs_colour_tokens_as_their_rules_and_join_over_blanks)
{
    // "else if " is 8 characters and "else\tif  " is 9; "if " is a run of 3 on its own because "("
    // is no token; a line of only brackets and semicolons gives no runs.
    const struct
    {
        const char* name;
        QString text;
        SEDQ_HIGHLIGHT_LOCK lock;
        int first_run_length; // "else if " joined, or the first token alone
    } rows[] = {
        {"keywords joined, underlined names not", "else if (c1 >= 5 || f1) set f2;  ", {}, 8},
        {"tabs and trailing blanks", "else\tif  (f1)\tgoto ST2;\t ", {}, 9},
        {"nothing underlined in a locked power-up view", "if (f1 && condition1) goto ST3;", {true, true, 0}, 3},
        {"a line without tokens", "  (( ;; ))  ", {}, -1},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        // Rows written with {} use a default-constructed lock.
        const auto ranges = sedq_highlight_line(row.text, sedq_highlight_rules(names(), row.lock));
        const auto runs = sedq_format_runs(ranges, row.text);
        // The wanted format of each character: later ranges overwrite earlier ones, so the last
        // rule over a character decides.
        QVector<QTextCharFormat> wanted(row.text.size());
        for (const auto& range : ranges)
            for (int at = range.start; at < range.start + range.length; ++at)
                wanted[at] = range.format;
        // What the runs paint; characters that no run covers keep a default format.
        QVector<QTextCharFormat> shown(row.text.size());
        int end = 0;
        for (const auto& run : runs)
        {
            // Runs must come in order without overlap, each non-empty and ending within the text.
            ASSERT_GE(run.start, end);
            ASSERT_GT(run.length, 0);
            end = run.start + run.length;
            ASSERT_LE(end, row.text.size());
            for (int at = run.start; at < end; ++at)
                shown[at] = run.format;
        }
        for (int at = 0; at < row.text.size(); ++at)
        {
            // Only space and tab count as blanks here.
            const bool blank = row.text.at(at) == ' ' || row.text.at(at) == '\t';
            // A non-blank character, or a blank some rule formats, must show exactly its wanted
            // format.
            if (!blank || wanted[at] != QTextCharFormat())
            {
                EXPECT_EQ(shown[at], wanted[at]) << at;
                continue;
            }
            // A blank of no rule: plain, or the colour alone of the character before it.
            EXPECT_TRUE(shown[at] == QTextCharFormat() ||
                        (at > 0 && shown[at] == shown[at - 1] &&
                         shown[at].underlineStyle() == QTextCharFormat::NoUnderline))
                << at;
            // A blank after a coloured, not underlined character joins that character's run;
            // checked left to right, a stretch of such blanks joins in turn, as "  " after "if" in
            // the second row.
            if (at > 0 && shown[at - 1] != QTextCharFormat() &&
                shown[at - 1].underlineStyle() == QTextCharFormat::NoUnderline)
            {
                EXPECT_EQ(shown[at], shown[at - 1]) << at << ": a coloured run takes the blanks after it";
            }
        }
        // value(0) returns a default-constructed run when the list is empty, so a wrong empty list
        // still reaches the length comparison.
        if (row.first_run_length < 0)
            EXPECT_TRUE(runs.isEmpty());
        else
            EXPECT_EQ(runs.value(0).length, row.first_run_length);
    }
}

TEST(flow_language, goto_graph_and_reachability)
{
    // Transitions are indices into this list: 0 is ST1, 1 is ST2 and 2 is ST3.
    const QStringList state_names{"ST1", "ST2", "ST3"};
    // "gotoST2" and "gotcha ST2" make no transition. Any blanks and a ";" may stand between goto
    // and the name, so "goto;ST3" counts. In "goto goto ST3; goto ST9; goto" only ST3 counts: the
    // unknown ST9 and the bare goto at the end add nothing.
    const struct
    {
        const char* name;
        QStringList texts;
        QVector<QVector<int>> transitions;
        QVector<bool> reachable;
    } rows[] = {
        {"first to third", {"goto ST3;", "trigger;", "trigger;"}, {{2}, {}, {}}, {true, false, true}},
        {"if and else", {"if (f1) goto ST2; else goto ST3;", "", ""}, {{1, 2}, {}, {}}, {true, true, true}},
        {"glued goto", {"gotoST2;", "", ""}, {{}, {}, {}}, {true, false, false}},
        {"blanks of any kind and semicolons between the words",
         {"goto\tST2\n;goto;ST3", "\r\n  goto\n\n ST1;", ""}, {{1, 2}, {0}, {}}, {true, true, true}},
        {"a goto after a goto, an unknown name and a goto at the end",
         {"goto goto ST3; goto ST9; goto", "", ""}, {{2}, {}, {}}, {true, false, true}},
        {"cycle and self loop", {"goto ST2;", "goto ST1; goto ST2;", "goto ST3;"}, {{1}, {0, 1}, {2}},
         {true, true, false}},
        {"words that start like goto, and a text ending in part of it", {"gotcha ST2; go", "trigger; g", "goto"},
         {{}, {}, {}}, {true, false, false}},
    };
    for (const auto& row : rows)
    {
        // One target list per text, with texts and names matched by index.
        const auto transitions = sedq_state_transitions(state_names, row.texts);
        EXPECT_EQ(transitions, row.transitions) << row.name;
        // The nodes point at one another within this local array, wired from the transitions.
        SEDQ_STATE nodes[3];
        for (int s = 0; s < 3; ++s)
            for (int t : transitions[s])
                nodes[s].next.append(&nodes[t]);
        // Enabling ST1 marks it and what it reaches; the cycle row has this run over ST1 to ST2
        // and back and over ST2's self loop, and ST3 stays unmarked.
        nodes[0].enable();
        for (int s = 0; s < 3; ++s)
            EXPECT_EQ(nodes[s].enabled, row.reachable[s]) << row.name << " state " << s;
    }
}

// A key reads only the words around what it changed: every insertion and deletion of one
// character, and pastes of whole statements, must judge the gotos as a full read does.
TEST(flow_language, a_changed_text_keeps_its_gotos_exactly_when_a_full_read_agrees)
{
    // The names the goto reads below look up.
    const SEDQ_STATE_INDEX index = sedq_state_index({"ST1", "ST2", "ST3"});
    // base holds a goto split over lines, "xgoto", "goto;ST1" and a bare goto at the end.
    const QString base = "if (f1) goto ST2;\nelse goto\n  ST3; xgoto ST1;goto;ST1 goto";
    // Single characters that can join or split words, and whole statements that add gotos.
    const QStringList pieces{" ", "x", ";", "g", "\n", "2", "goto ST3", "ST1; goto", "goto ST2;\n"};
    const auto check = [&index, &base](const QString& after, const QString& what) {
        // The reference: a full read of both texts compared.
        const bool same = sedq_goto_targets(index, base) == sedq_goto_targets(index, after);
        // The first form is given both full texts.
        EXPECT_EQ(sedq_same_goto_targets(index, base, after), same) << what.toStdString();
        // Told by the model, the change may be wider than the least one (merged changes are).
        SEDQ_TEXT_CHANGE wide = sedq_text_change(base, after);
        const int left = qMin(wide.at, 2);
        const int right = qMin(int(base.size()) - wide.at - wide.removed, 2);
        wide = {wide.at - left, wide.removed + left + right, wide.inserted + left + right};
        // The second form gets only the new text, the widened change and the characters that
        // change took out of base.
        EXPECT_EQ(sedq_same_goto_targets(index, after, wide, base.mid(wide.at, wide.removed)), same)
            << "told, " << what.toStdString();
    };
    // Every position of base, its end included.
    for (int at = 0; at <= base.size(); ++at)
    {
        for (const QString& piece : pieces)
            check(QString(base).insert(at, piece), QString("insert '%1' at %2").arg(piece).arg(at));
        for (int length = 1; length <= 3 && at + length <= base.size(); ++length)
        {
            // Removals of 1 to 3 characters that fit, and their replacement with "T2", which turns
            // "ST3" into "ST2" when the two characters replaced are "T3".
            check(QString(base).remove(at, length), QString("remove %1 at %2").arg(length).arg(at));
            check(QString(base).replace(at, length, "T2"), QString("replace %1 at %2").arg(length).arg(at));
        }
    }
}

// The model tells the diagram where a key changed a state's body, so that the diagram need not
// hold the body before. Whenever it tells, the change and the characters it took out must turn
// the body before into the body after, for every edit at every place of a flow (headers, blanks
// around bodies, the edges of bodies included), and only the body told may change; the keys
// typed inside a body, at its end too, are told, and the body is changed where it stands.
TEST(flow_language, a_body_change_the_model_tells_turns_the_body_before_into_the_body_after)
{
    // State A's body spans two lines after an indented first line and is followed by a blank line;
    // B's header ends in a tab and its body in blanks; C's body is the single word "x".
    const QString base = "state A:\n  if (c1) goto B;\n  trigger;\n\nstate B:\tgoto A;  \nstate C: x";
    // "state D:" adds a header wherever it lands at a line start, so the number of states can
    // change.
    const QStringList pieces{"x", " ", "\n", "state D:", ";"};
    // Counts the edits told as a body change and checked piece by piece, so the final check shows
    // that some were.
    int told = 0;
    const auto check = [&base, &told](const QString& after, const SEDQ_TEXT_CHANGE& change, const QString& what) {
        SCOPED_TRACE(what.toStdString());
        // The reference machine, which parses the new text from scratch.
        SEDQ_STATE_MACHINE_OBJECT whole;
        whole.set_unified_state_text(after);
        // Each edit runs once without the change (nullptr) and once with it; the bodies must match
        // the reference both ways.
        for (const bool known : {false, true})
        {
            SEDQ_STATE_MACHINE_OBJECT machine;
            machine.set_unified_state_text(base);
            const QStringList before = machine.state_text_list();
            const quint64 generation = machine.body_generation();
            // The change is stated against the serial and length the machine held before this
            // call.
            const SEDQ_TEXT_CHANGE_FROM from{machine.text_serial(), int(base.size()), change};
            machine.set_unified_state_text(after, known ? &from : nullptr);
            const QStringList& bodies = machine.state_text_list();
            EXPECT_EQ(bodies, whole.state_text_list());
            const SEDQ_BODY_CHANGE& body = machine.last_body_change();
            // Every set moves the body generation, and the last change records from which
            // generation to which.
            EXPECT_EQ(body.from, generation);
            EXPECT_EQ(body.to, machine.body_generation());
            EXPECT_NE(body.to, generation);
            // When no state is told, or the count of states changed, the bodies are not compared
            // piece by piece.
            if (body.state < 0 || before.size() != bodies.size())
                continue;
            ++told;
            for (int state = 0; state < bodies.size(); ++state)
            {
                // The told change is applied to the old body: the characters it removed must be
                // those in the old body, and the inserted ones are taken from the new body at the
                // same place.
                QString expected = before.at(state);
                if (state == body.state)
                {
                    EXPECT_EQ(expected.mid(body.change.at, body.change.removed), body.removed);
                    expected.replace(body.change.at, body.change.removed,
                                     bodies.at(state).mid(body.change.at, body.change.inserted));
                }
                // Every body but the one told must be unchanged.
                EXPECT_EQ(bodies.at(state), expected) << "state " << state;
            }
        }
    };
    for (int at = 0; at <= base.size(); ++at)
    {
        for (const QString& piece : pieces)
            check(QString(base).insert(at, piece), {at, 0, int(piece.size())},
                  QString("insert '%1' at %2").arg(piece).arg(at));
        for (int length = 1; length <= 2 && at + length <= base.size(); ++length)
            check(QString(base).remove(at, length), {at, length, 0}, QString("remove %1 at %2").arg(length).arg(at));
    }
    EXPECT_GT(told, 0);
    // A letter typed at the end of a body's last line, and taken away again: the body nobody
    // else holds stays where it is.
    SEDQ_STATE_MACHINE_OBJECT machine;
    machine.set_unified_state_text(base);
    // The position just after "trigger;" in state A's body, in unified-text coordinates.
    const int end = base.indexOf("trigger;") + 8;
    const QString typed = QString(base).insert(end, 'a');
    const QChar* body = nullptr;
    // Six keys: even keys insert "a" and odd keys remove it, so the text ends as base.
    for (int key = 0; key < 6; ++key)
    {
        const auto step = key % 2 == 0 ? std::make_pair(typed, SEDQ_TEXT_CHANGE{end, 0, 1})
                                       : std::make_pair(base, SEDQ_TEXT_CHANGE{end, 1, 0});
        // The length the machine now holds as typed, which is the length before this change.
        const int size = int(machine.get_unified_state_text_as_typed().size());
        const SEDQ_TEXT_CHANGE_FROM known{machine.text_serial(), size, step.second};
        machine.set_unified_state_text(step.first, &known);
        // The change is told on state A, index 0.
        ASSERT_EQ(machine.last_body_change().state, 0);
        // The position is in body coordinates, the end of "trigger;" within the body rather than
        // within the unified text.
        EXPECT_EQ(machine.last_body_change().change.at, machine.state_text_list().at(0).indexOf("trigger;") + 8);
        // The first letter may make room for more; none is copied after it.
        if (key > 0)
        {
            // From the second key on, the body's characters stay at the same address, so the body
            // was edited in place, not copied.
            EXPECT_EQ(machine.state_text_list().at(0).constData(), body) << "key " << key;
        }
        body = machine.state_text_list().at(0).constData();
    }
    // After an even number of keys the body is back to its first text: the first line's
    // indentation is not part of it, and the second line's is kept.
    EXPECT_EQ(machine.state_text_list().at(0), "if (c1) goto B;\n  trigger;");
}

TEST(flow_language, arcs_run_right_going_down_and_left_going_up)
{
    // Going down, the arc lies right of x 76, and its span of 180 * 16 is a half turn if read in
    // sixteenths of a degree, as QPainter's arc angles are. The head's first point is 6 above the
    // target.
    const SEDQ_STATE_ARC down = sedq_state_arc(QPoint(100, 25), QPoint(100, 125));
    EXPECT_GT(down.rect.left(), 100 - 24);
    EXPECT_EQ(down.span_angle, 180 * 16);
    EXPECT_EQ(down.head[0].y(), 125 - 6);
    // Going up, the span turns the other way and the arc lies further left than the downward one.
    const SEDQ_STATE_ARC up = sedq_state_arc(QPoint(100, 125), QPoint(100, 25));
    EXPECT_LT(up.rect.left(), down.rect.left());
    EXPECT_EQ(up.span_angle, -180 * 16);
    // A self loop gets a fixed rectangle around the point, from x 82 to 119 and y 21 to 60.
    const SEDQ_STATE_ARC self = sedq_state_arc(QPoint(100, 25), QPoint(100, 25));
    EXPECT_EQ(self.rect, QRect(82, 21, 38, 40));
}

TEST(flow_language, typed_cell_values_clamp_into_their_column)
{
    // Values out of range clamp to the nearer bound, and text that is no number gives the
    // fallback. Digit strings beyond the range of long long still clamp to the bound of their
    // sign.
    const struct
    {
        const char* text;
        long long minimum, maximum, expected;
    } rows[] = {
        {"40", 1, 32, 32}, {"abc", 1, 32, 1}, {"7", 0, 1, 1}, {"99999999999", 0, 4294967295LL, 4294967295LL},
        {"-5", 0, 4294967295LL, 0}, {"123456789012345678901234", 0, 4294967295LL, 4294967295LL},
        {"-123456789012345678901234", 0, 4294967295LL, 0}, {"99999999999999999999999", 1, 32, 32},
    };
    // The fourth argument is the fallback, and each row passes its own minimum there, so "abc"
    // with a minimum of 1 gives 1.
    for (const auto& row : rows)
        EXPECT_EQ(sedq_clamp_cell(row.text, row.minimum, row.maximum, row.minimum), row.expected) << row.text;
}
