// Document XML: the bounds scan (the piece past its limit, its line and column, whatever pieces
// the bytes arrive in) and the checked reading of elements and attributes.
#include "fuzz/sdr_file_xml_scan_against_expat.h"
#include "host/sdr/sdr_file_xml_input.h"
#include "host/sdr/sdr_file_xml_scan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
struct RESULT
{
    bool passed = true;
    std::string problem;
    qint64 line = 0;
    qint64 column = 0;
};

// Scans `xml` in pieces of `piece` bytes, each copied into one buffer in turn, as a reader
// reuses its buffer: nothing of a piece is there once the next has come.
bool scan_in_pieces(SDR_FILE_XML_SCAN* scan, const std::string& xml, qint64 piece)
{
    std::vector<char> buffer(static_cast<size_t>(piece));
    for (size_t at = 0; at < xml.size(); at += size_t(piece)) {
        const size_t size = std::min(size_t(piece), xml.size() - at);
        std::fill(buffer.begin(), buffer.end(), '?');
        std::copy_n(xml.data() + at, size, buffer.begin());
        if (!scan->scan(buffer.data(), qint64(size)))
            return false;
    }
    return true;
}

RESULT scan_in_pieces(const std::string& xml, qint64 piece)
{
    SDR_FILE_XML_SCAN scan(SDR_FILE_XML_SCAN::LIMITS{8, 12, 32, 40});
    RESULT result;
    result.passed = scan_in_pieces(&scan, xml, piece);
    result.problem = scan.problem().toStdString();
    result.line = scan.line();
    result.column = scan.column();
    return result;
}

struct CASE
{
    const char* name;
    std::string xml;
    const char* problem; // "" when the bytes stay within the limits
    qint64 line;
    qint64 column;
};

// Limits: names 8 bytes, values 12, texts 32, start tags 40.
const CASE CASES[] = {
    {"within every limit",
     "<?xml version=\"1.0\"?>\n<!DOCTYPE r [<!ENTITY e 'x'>]>\n<root1234 a='123456789012' b=\"\">\n"
     " <!-- a comment --> <![CDATA[ a ]] b > ]]>\n <e/>text of thirty-two bytes....<e></e>\n</root1234>\n",
     "", 0, 0},
    {"text", "<r>\n 0123456789abcdef0123456789abcdef</r>", "a text is longer than the 32 bytes it may hold", 2, 32},
    {"text after newlines", "<r>\n\n\n0123456789abcdef0123456789abcdefg", "a text is longer than the 32 bytes it may hold", 4, 30},
    {"value in double quotes", "<r>\n<e id=\"a' 0123456789\"/>", "the value of attribute \"id\" of <e> is longer than the 12 bytes it may hold", 2, 20},
    {"value in single quotes", "<e\nid='a\" 0123456789'/>", "the value of attribute \"id\" of <e> is longer than the 12 bytes it may hold", 2, 17},
    {"value over lines", "<e v=\"\n\n\n0123456789ab\"/>", "the value of attribute \"v\" of <e> is longer than the 12 bytes it may hold", 4, 10},
    {"attribute name after a value", "<r a=\"1\" bcdefghij=\"2\"/>",
     "the name of attribute \"bcdefghi\" of <r> is longer than the 8 bytes it may hold", 1, 18},
    {"value after a value", "<r a=\"1\" b='0123456789abc'/>", "the value of attribute \"b\" of <r> is longer than the 12 bytes it may hold", 1, 25},
    {"value on the next line of a tag", "<r a=\"1\"\n  b=\"0123456789abc\"/>", "the value of attribute \"b\" of <r> is longer than the 12 bytes it may hold", 2, 18},
    {"text after attributes", "<r a=\"1\">0123456789abcdef0123456789abcdefg", "a text is longer than the 32 bytes it may hold", 1, 42},
    {"element name after an end tag", "<r><e>text</e><abcdefghij/>", "the name of element <abcdefgh> is longer than the 8 bytes it may hold", 1, 24},
    {"element name", "<r>\n <abcdefghij/>", "the name of element <abcdefgh> is longer than the 8 bytes it may hold", 2, 11},
    {"attribute name", "<r abcdefghi=\"1\"/>", "the name of attribute \"abcdefgh\" of <r> is longer than the 8 bytes it may hold", 1, 12},
    {"end tag", "<r></abcdefghi>", "the name of an end tag is longer than the 8 bytes it may hold", 1, 14},
    {"comment", "<r><!-- 0123456789abcdef0123456789abcdef -->", "a comment is longer than the 32 bytes it may hold", 1, 40},
    {"CDATA section", "<r><![CDATA[0123456789abcdef0123456789abcdefg]]>", "a CDATA section is longer than the 32 bytes it may hold", 1, 45},
    {"processing instruction", "<?0123456789abcdef0123456789abcdefg?>", "a processing instruction is longer than the 32 bytes it may hold", 1, 35},
    {"document type", "<!DOCTYPE [0123456789abcdef0123456789]>", "the document type is longer than the 32 bytes it may hold", 1, 35},
    // Each construct ends where the parser ends it, whatever it holds.
    {"comment opened as <!-->", "<r><!--><e/><e/><e/><e/><e/><e/><e/><e/>--></r>", "a comment is longer than the 32 bytes it may hold", 1, 40},
    {"'>' in a system literal of the document type", "<!DOCTYPE r SYSTEM \"><e/><e/><e/><e/><e/>\"><r/>",
     "the document type is longer than the 32 bytes it may hold", 1, 35},
    {"']' in a comment of the internal subset", "<!DOCTYPE r [<!-- ] --><!-- 0123456789 -->]><r/>",
     "the document type is longer than the 32 bytes it may hold", 1, 35},
    {"']' in an instruction of the internal subset", "<!DOCTYPE r [<?p ] ?><?q 0123456789 ?>]><r/>",
     "the document type is longer than the 32 bytes it may hold", 1, 35},
    {"'[' in a literal of the internal subset", "<!DOCTYPE r[<!ENTITY e '['>]><r><e/><e/><e/><e/><e/></r>", "", 0, 0},
    {"'[' in a comment of the internal subset", "<!DOCTYPE r[<!--[-->]><r><e/><e/><e/><e/><e/></r>", "", 0, 0},
    {"literal after the root element", "<r/>\"<e/><e/><e/><e/><e/><e/><e/><e/>\"", "a text is longer than the 32 bytes it may hold", 1, 37},
    // Lines and columns as the parser counts them.
    {"lines ended by returns", "<r>\r<e/>\r\r\n<e a='0123456789abc'/>", "the value of attribute \"a\" of <e> is longer than the 12 bytes it may hold", 4, 19},
    {"columns of characters", "<r>\n\xc3\xa9\xc3\xa9\xc3\xa9<e a='x\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9'/>",
     "the value of attribute \"a\" of <e> is longer than the 12 bytes it may hold", 2, 16},
    {"start tag at its limit", "<r a=\"123456789012\" b=\"1234567890\" c=\"\">text</r>", "", 0, 0},
    {"start tag", "<r>\n<e a=\"123456789012\" b=\"123456789012\" c=\"1\"/>",
     "the start tag of <e> is longer than the 40 bytes it may hold", 2, 41},
    {"start tag before a value", "<e a=\"123456789012\" b=\"123456789012\" c=\"12345678901234\"/>",
     "the start tag of <e> is longer than the 40 bytes it may hold", 1, 41},
};

// A table of cases, each scanned whole, a byte at a time and in every piece size between: the
// runs a scan skips over must not change where a limit is passed.
TEST(sdr_file_xml_scan, limits_are_passed_at_the_same_byte_whatever_the_pieces)
{
    for (const CASE& c : CASES) {
        for (qint64 piece = 1; piece <= qint64(c.xml.size()); ++piece) {
            SCOPED_TRACE(std::string(c.name) + ", pieces of " + std::to_string(piece));
            const RESULT result = scan_in_pieces(c.xml, piece);
            EXPECT_EQ(result.problem, c.problem);
            EXPECT_EQ(result.passed, std::string(c.problem).empty());
            if (!result.passed) {
                EXPECT_EQ(result.line, c.line);
                EXPECT_EQ(result.column, c.column);
            }
        }
    }
}

// Documents of every construct, split in two at every byte and into pieces of a byte, read by
// the scan and by the parser: the scan refuses where the parser reads a piece past its limit,
// at the line and column the parser counts, and nowhere else (see the fuzz target's header).
TEST(sdr_file_xml_scan, ends_every_construct_where_the_parser_does)
{
    const std::string documents[] = {
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<v a=\"1\">\n <s n='s'>\n  <e n=\"1\"/> text &amp; more\n </s>\n</v>\n",
        "<r><!--><e/><e/><e/><e/><e/><e/><e/><e/>--></r>",
        "<!-- a - b --><r><!----><!-- - --><!-- 0123456789abcdef0123456789abcd --></r><!-- after -->",
        "<r><!-- a -- b --></r>",
        "<!DOCTYPE r SYSTEM \"><e/><e/><e/><e/><e/>\"><r/>",
        "<!DOCTYPE r PUBLIC 'p>' 's>'><r/>",
        "<!DOCTYPE r [<!-- ] --><!-- 0123456789 -->]><r/>",
        "<!DOCTYPE r [<?p ] ?><?q 0123456789 ?>]><r/>",
        "<!DOCTYPE r[<!ENTITY e '['>]><r><e/><e/><e/><e/><e/></r>",
        "<!DOCTYPE r [\n<!ELEMENT r (#PCDATA|e)*>\n<!ATTLIST r a CDATA \"]>\">\n<!NOTATION n SYSTEM \"[\">\n%p;\n]>\n<r a=\"1\">x</r>",
        "<!DOCTYPE r <!-- > <e/><e/><e/><e/><e/><e/><e/><e/><e/><e/> --> ><r/>",
        "<r><![CDATA[ a ]] b > ]]]]><![CDATA[]]><![CDATA[0123456789abcdef0123456789abcdef]]></r>",
        "<?xml version=\"1.0\"?><?p?><r><?q x?y?><?r 0123456789abcdef0123456789abc?></r><?s ?>",
        "<r a=\"1\" b='2' c = \"x'y\" d='x\"y' e=\"&lt;&#62;\">\n<e f=\"0123456789abcdef\"/><e g=\"0123456789abcdefg\"/></r>",
        "<r>\r<e a=\"1\"/>\r\r\n<e a=\"2\"/>\n\r<e a=\"0123456789abcdefgh\"/></r>",
        "<r>\xc3\xa9\xc3\xa9\xe2\x82\xac<e a=\"x\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\"/>\xf0\x9f\x98\x80</r>",
        "\xef\xbb\xbf<r>\xc3\xa9<e a=\"0123456789abcdefg\"/></r>",
        "<r/>\"<e/><e/><e/><e/><e/><e/><e/><e/><e/><e/><e/><e/><e/><e/>\"",
        "'<e/><e/><e/><e/><e/><e/><e/><e/><e/><e/>'<r/>",
        "<r>0123456789abcdef0123456789abcdef0</r>",
        "<r a=\"0123456789\" b=\"0123456789\"\n c=\"0123456789\" d=\"0123456789\"   e='x'/>",
        "<r></r        ><r2/>",
        "<r></r\r\n>\r\n",
    };
    for (const std::string& document : documents) {
        for (qint64 cut = 0; cut <= qint64(document.size()); ++cut)
            EXPECT_EQ(sdr_file_xml_scan_against_expat::compare(document, {cut}, {8, 16, 32, 64}), "")
                << document << ", cut at " << cut;
        std::vector<qint64> bytes(document.size());
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = qint64(i);
        EXPECT_EQ(sdr_file_xml_scan_against_expat::compare(document, bytes, {8, 16, 32, 64}), "") << document << ", bytes";
    }
}

// A long hostile name is shown by its start, whatever the pieces it arrives in.
TEST(sdr_file_xml_scan, a_long_name_is_shown_by_its_start)
{
    const std::string name(101, 'n');
    const std::string shown = std::string(64, 'n') + "...";
    const struct
    {
        const char* name;
        std::string xml;
        std::string problem;
    } rows[] = {
        {"element", "<" + name, "the name of element <" + shown + "> is longer than the 100 bytes it may hold"},
        {"attribute", "<" + name.substr(0, 70) + " a=\"1\" " + name,
         "the name of attribute \"" + shown + "\" of <" + shown + "> is longer than the 100 bytes it may hold"},
    };
    for (const auto& row : rows) {
        for (const qint64 piece : {qint64(1), qint64(7), qint64(64), qint64(65), qint64(row.xml.size())}) {
            SCOPED_TRACE(std::string(row.name) + ", pieces of " + std::to_string(piece));
            SDR_FILE_XML_SCAN scan(SDR_FILE_XML_SCAN::LIMITS{100, 100, 100});
            EXPECT_FALSE(scan_in_pieces(&scan, row.xml, piece));
            EXPECT_EQ(scan.problem().toStdString(), row.problem);
            EXPECT_FALSE(scan.scan("<", 1)) << "a scan stays stopped";
        }
    }
}
} // namespace

// ---- the checked reading of document XML ---------------------------------------------------

namespace
{
// What reading `xml` and every attribute "n" of the root's children as an integer gives: the
// values, then the problem ("" when none). With `ahead`, the document's size is not told, so
// its pieces are read and parsed on a thread of their own whatever its size.
std::unique_ptr<SDR_FILE_XML_INPUT> input(const QByteArray& xml, bool ahead, SDR_FILE_ERROR* error)
{
    const SDR_FILE_XML_INPUT::SOURCE source = [xml, at = qint64(0)](char* buffer, qint64 capacity,
                                                                    SDR_FILE_ERROR*) mutable {
        const qint64 n = std::min<qint64>(capacity, xml.size() - at);
        std::memcpy(buffer, xml.constData() + at, size_t(n));
        at += n;
        return n;
    };
    return ahead ? std::make_unique<SDR_FILE_XML_INPUT>(source, "document.xml", error)
                 : std::make_unique<SDR_FILE_XML_INPUT>(xml, "document.xml", error);
}

std::string read_numbers(const QByteArray& xml, bool ahead = false)
{
    SDR_FILE_ERROR error("f.vtl");
    const std::unique_ptr<SDR_FILE_XML_INPUT> in = input(xml, ahead, &error);
    std::string read;
    if (in->root())
        while (in->next_child()) {
            read += std::to_string(in->integer("n", -1, INT_MIN, INT_MAX)) + " ";
            in->skip();
        }
    in->end_of_document();
    return read + (error.is_set() ? error.message().toStdString() : std::string());
}

// The element the reader stands at once it has skipped each child of the root: the child's end.
std::string names_after_skips(const QByteArray& xml, bool ahead)
{
    SDR_FILE_ERROR error("f.vtl");
    const std::unique_ptr<SDR_FILE_XML_INPUT> in = input(xml, ahead, &error);
    std::string names;
    if (in->root())
        while (in->next_child()) {
            in->skip();
            names += in->element().toStdString() + " ";
        }
    return names + (in->end_of_document() ? "" : error.message().toStdString());
}

struct READ_ROW
{
    const char* name;
    QByteArray xml;
    std::string read; // what read_numbers gives
};

// Each row read on the reader's thread and on a thread of its own.
void expect_read(const READ_ROW& row)
{
    for (bool ahead : {false, true})
        EXPECT_EQ(read_numbers(row.xml, ahead), row.read) << row.name << (ahead ? ", parsed ahead" : "");
}
} // namespace

// Numbers in the forms a hand-edited file may hold them, and what is refused, with the place.
TEST(sdr_file_xml_input, integers_are_read_in_every_form_and_refused_with_their_place)
{
    const READ_ROW rows[] = {
        {"plain and signed", "<r><e n=\"7\"/><e n=\"-12\"/><e n=\"+5\"/><e n=\"00012\"/></r>", "7 -12 5 12 "},
        {"blanks around", "<r><e n=\" 3 \"/><e n=\"&#9;4&#10;\"/></r>", "3 4 "},
        {"limits of the type", "<r><e n=\"2147483647\"/><e n=\"-2147483648\"/></r>", "2147483647 -2147483648 "},
        {"absent", "<r><e m=\"1\"/></r>", "-1 "},
        {"out of range", "<r>\n<e n=\"2147483648\"/></r>",
         "-1 f.vtl: document.xml: line 2, column 19: <e>: value 2147483648 of attribute \"n\" is out of range "
         "-2147483648..2147483647"},
        {"past 64 bits", "<r><e n=\"99999999999999999999\"/></r>",
         "-1 f.vtl: document.xml: line 1, column 32: <e>: bad number \"99999999999999999999\" in attribute \"n\""},
        {"not a number", "<r><e n=\"1 2\"/></r>",
         "-1 f.vtl: document.xml: line 1, column 15: <e>: bad number \"1 2\" in attribute \"n\""},
        {"empty", "<r><e n=\"\"/></r>", "-1 f.vtl: document.xml: line 1, column 12: <e>: bad number \"\" in attribute \"n\""},
    };
    for (const READ_ROW& row : rows)
        expect_read(row);
}

namespace
{
// The root's first child holding 12,000 lines of elements (several pieces of the document),
// closed on the last line before `last`; what reading it gives: -1 for that child, then `then`.
READ_ROW many_lines_then(const char* last, const std::string& then)
{
    constexpr int LINES = 12000;
    QByteArray xml = "<r><f>\n";
    for (int line = 0; line < LINES; ++line)
        xml += "<g n=\"" + QByteArray::number(line) + "\"/>\n";
    return {"after many lines", xml + "</f>" + last, "-1 " + then};
}
} // namespace

// An end is named as its start, whether the piece of the document that holds it holds the start.
TEST(sdr_file_xml_input, an_end_is_named_as_its_start_whatever_piece_holds_it)
{
    const READ_ROW far = many_lines_then("<b/></r>", "");
    const READ_ROW rows[] = {
        {"end beside its start", "<r><a><c/></a><bb/></r>", "a bb "},
        {"end pieces after its start", far.xml, "f b "},
    };
    for (const READ_ROW& row : rows)
        for (bool ahead : {false, true})
            EXPECT_EQ(names_after_skips(row.xml, ahead), row.read) << row.name << (ahead ? ", parsed ahead" : "");
}

namespace
{
// `head`, `unit` repeated to past `bytes`, then `tail`.
QByteArray repeated_document(const QByteArray& head, const QByteArray& unit, qint64 bytes, const QByteArray& tail)
{
    return head + unit.repeated(int(bytes / unit.size()) + 1) + tail;
}
const qint64 NINE_MIB = qint64(9) << 20;

// `text` (ASCII) in UTF-16 of either order, after `mark`.
QByteArray utf16(const char* mark, const char* text, bool big_endian)
{
    QByteArray bytes(mark);
    for (const char* c = text; *c != 0; ++c)
        bytes += big_endian ? QByteArray(1, '\0') + *c : QByteArray(1, *c) + '\0';
    return bytes;
}

// A root whose second line is a child <e n="7"> with `count` more attributes of `size` bytes,
// each within the limit of a value; a child with a bad number follows on the third line.
QByteArray long_tag(int count, int size)
{
    QByteArray xml = "<r>\n<e n=\"7\"";
    for (int i = 0; i < count; ++i)
        xml += " a" + QByteArray::number(i) + "=\"" + QByteArray(size, char('a' + i)) + "\"";
    return xml + "/>\n<e n=\"x\"/></r>";
}
} // namespace

// A start tag of long attributes, many pieces of the document long, is read whole, and the
// position after it is known.
TEST(sdr_file_xml_input, a_start_tag_of_long_attributes_is_read_whole)
{
    expect_read({"long tag", long_tag(5, 1 << 20),
                 "7 -1 f.vtl: document.xml: line 3, column 10: <e>: bad number \"x\" in attribute \"n\""});
}

// Malformed XML is refused where the parser found it; the elements in front of it are read.
// Every refusal names its line and column as the parser counts them.
TEST(sdr_file_xml_input, malformed_xml_is_refused_where_it_is_found)
{
    const std::string long_name(64, 'e');
    const READ_ROW rows[] = {
        {"mismatched end tag", "<r><e n=\"1\"/>\n<e n=\"2\"></f></r>",
         "1 2 f.vtl: document.xml: line 2, column 12: malformed XML: mismatched tag"},
        {"cut short", "<r><e n=\"1\"/>\n<e n=", "1 f.vtl: document.xml: line 2, column 1: malformed XML: unclosed token"},
        {"text after the root", "<r><e n=\"1\"/></r>\nmore",
         "1 f.vtl: document.xml: line 2, column 1: a second root element or text follows the end of the document"},
        {"declared entity", "<!DOCTYPE r [<!ENTITY big \"xxxxxxxx\">]><r><e n=\"&big;\"/></r>",
         "f.vtl: document.xml: line 1, column 27: the document declares entity \"big\"; an analyzer file declares none"},
        {"declared default attribute", "<!DOCTYPE r [<!ATTLIST e n CDATA \"1\">]><r><e/></r>",
         "f.vtl: document.xml: line 1, column 34: the document declares attribute \"n\" of <e>; an analyzer file "
         "declares none"},
        {"undeclared entity under an external document type",
         "<!DOCTYPE r SYSTEM \"x.dtd\"><r><e n=\"1\"/><e n=\"1&zz;2\"/></r>",
         "1 f.vtl: document.xml: line 1, column 41: malformed XML: undefined entity"},
        {"undeclared entity under a public document type",
         "<!DOCTYPE r PUBLIC \"p\" \"x.dtd\"><r><e n=\"1&zz;2\"/></r>",
         "f.vtl: document.xml: line 1, column 35: malformed XML: undefined entity"},
        {"undeclared entity after a parameter entity",
         "<!DOCTYPE r [ %p; ]>\n<r>\n<e n=\"1&zz;2\"/></r>",
         "f.vtl: document.xml: line 3, column 1: malformed XML: undefined entity"},
        {"undeclared entity in text under an external document type",
         "<!DOCTYPE r SYSTEM \"x.dtd\"><r><e n=\"1\"/>a&zz;b</r>",
         "1 f.vtl: document.xml: line 1, column 42: malformed XML: undefined entity"},
        {"UTF-16 little endian", utf16("\xff\xfe", "<r><e n=\"1\"/></r>", false),
         "f.vtl: document.xml: line 1, column 1: the document is in UTF-16; an analyzer file is in UTF-8"},
        {"UTF-16 big endian", utf16("\xfe\xff", "<r><e n=\"1\"/></r>", true),
         "f.vtl: document.xml: line 1, column 1: the document is in UTF-16; an analyzer file is in UTF-8"},
        {"UTF-16 little endian without a mark", utf16("", "<?xml version=\"1.0\"?><r><e n=\"1\"/></r>", false),
         "f.vtl: document.xml: line 1, column 1: the document is in UTF-16; an analyzer file is in UTF-8"},
        {"UTF-16 big endian without a mark", utf16("", "<?xml version=\"1.0\"?><r><e n=\"1\"/></r>", true),
         "f.vtl: document.xml: line 1, column 1: the document is in UTF-16; an analyzer file is in UTF-8"},
        {"another encoding declared", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<r><e n=\"1\"/></r>",
         "f.vtl: document.xml: line 1, column 1: the document declares encoding \"ISO-8859-1\"; an analyzer file is in "
         "UTF-8"},
        {"start tag past its limit", long_tag(10, 7 << 20),
         "f.vtl: document.xml: line 2, column 67108865: the start tag of <e> is longer than the 67108864 bytes it may "
         "hold"},
        many_lines_then("<e n=\"2\"></f></r>", "2 f.vtl: document.xml: line 12002, column 16: malformed XML: mismatched tag"),
        many_lines_then("<e n=\"x\"/></r>",
                        "-1 f.vtl: document.xml: line 12002, column 14: <e>: bad number \"x\" in attribute \"n\""),
        {"comment opened as <!-->", repeated_document("<r><!-->", "<e/>", NINE_MIB, "--></r>"),
         "f.vtl: document.xml: line 1, column 8388616: a comment is longer than the 8388608 bytes it may hold"},
        {"'>' in a system literal", repeated_document("<!DOCTYPE r SYSTEM \"a>", "<e/>", NINE_MIB, "\"><r/>"),
         "f.vtl: document.xml: line 1, column 8388611: the document type is longer than the 8388608 bytes it may hold"},
        {"']' in a comment of the internal subset",
         repeated_document("<!DOCTYPE r [<!-- ] -->", "<!-- c -->", NINE_MIB, "]><r/>"),
         "f.vtl: document.xml: line 1, column 8388611: the document type is longer than the 8388608 bytes it may hold"},
        {"']' in an instruction of the internal subset",
         repeated_document("<!DOCTYPE r [<?p ] ?>", "<?q?>", NINE_MIB, "]><r/>"),
         "f.vtl: document.xml: line 1, column 8388611: the document type is longer than the 8388608 bytes it may hold"},
        {"'[' in a literal of the internal subset",
         repeated_document("<!DOCTYPE r [<!NOTATION n SYSTEM \"[\">]><r><f>", "<g/>\n", 10000000, "</f></r>"), "-1 "},
        {"the reader's place after returns", "<r>\r<e n=\"1\"/>\r\r\n<e n=\"x\"/></r>",
         "1 -1 f.vtl: document.xml: line 4, column 10: <e>: bad number \"x\" in attribute \"n\""},
        {"the scan's place after returns", "<r>\r\r<" + QByteArray(1025, 'e') + "/></r>",
         "f.vtl: document.xml: line 3, column 1026: the name of element <" + long_name +
             "...> is longer than the 1024 bytes it may hold"},
        {"the scan's place in characters", "<r>\xc3\xa9\xe2\x82\xac<" + QByteArray(1025, 'e') + "/></r>",
         "f.vtl: document.xml: line 1, column 1031: the name of element <" + long_name +
             "...> is longer than the 1024 bytes it may hold"},
    };
    for (const READ_ROW& row : rows)
        expect_read(row);
}
