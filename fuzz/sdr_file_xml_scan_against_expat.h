#pragma once
// The bounds scan of document XML compared with libexpat fed the same bytes in the same pieces.
// libexpat holds a whole token until its end has come (a comment, a literal, a tag), so the two
// must end every construct at the same byte: where the parser reports a piece past a limit
// (a name, a value, a text between tags, a comment, a processing instruction, a CDATA section,
// the document type, a start tag as a whole), the scan must have refused at its byte past the
// limit; where the scan refuses, the parser must see such a piece there, or a well-formedness
// error at or before it; and while the scan accepts, the parser never holds more of a token than
// its limit (a start tag's, or a text's). The scan's line and column must be the parser's way of
// counting them.

#include "host/sdr/sdr_file_xml_scan.h"

#include <expat.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace sdr_file_xml_scan_against_expat
{
constexpr qint64 NONE = -1;

// The line and the characters of it before byte `at`, counted one byte at a time: a line ends
// at a return, a feed not after a return; a byte that continues a character takes no column.
inline void count_position(const std::string& document, qint64 at, qint64* line, qint64* column)
{
    *line = 1;
    *column = 0;
    for (qint64 i = 0; i < at; ++i)
    {
        const char c = document[size_t(i)];
        if (c == '\r' || (c == '\n' && (i == 0 || document[size_t(i) - 1] != '\r')))
        {
            ++*line;
            *column = 0;
        }
        else if (c != '\n' && !SDR_FILE_XML_POSITION::continues(c))
        {
            ++*column;
        }
    }
}

// A piece the parser reported: where its counted bytes start, how many there are, its kind as
// the scan's message opens it, and its limit.
struct COUNTED
{
    qint64 start;
    qint64 length;
    const char* kind;
    qint64 limit;
};

class PARSE
{
public:
    PARSE(const std::string& document, const SDR_FILE_XML_SCAN::LIMITS& limits)
        : m_document(document), m_limits(limits), m_parser(XML_ParserCreate("UTF-8"))
    {
        XML_SetUserData(m_parser, this);
        XML_SetElementHandler(m_parser, on_start, on_end);
        XML_SetCommentHandler(m_parser, [](void* self, const XML_Char*)
                              { static_cast<PARSE*>(self)->markup(4, 1, "a comment"); });
        XML_SetProcessingInstructionHandler(
            m_parser, [](void* self, const XML_Char*, const XML_Char*)
            { static_cast<PARSE*>(self)->markup(2, 1, "a processing instruction"); });
        XML_SetXmlDeclHandler(m_parser, [](void* self, const XML_Char*, const XML_Char*, int)
                              { static_cast<PARSE*>(self)->markup(2, 1, "a processing instruction"); });
        XML_SetStartCdataSectionHandler(
            m_parser,
            [](void* self) { static_cast<PARSE*>(self)->m_cdata = static_cast<PARSE*>(self)->index(); });
        XML_SetEndCdataSectionHandler(m_parser, [](void* self) { static_cast<PARSE*>(self)->end_cdata(); });
        // The reader refuses a document that declares an entity, as it stops the parse here:
        // the text of an entity would reach the parser round the scan.
        XML_SetEntityDeclHandler(m_parser,
                                 [](void* self, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                                    const XML_Char*, const XML_Char*, const XML_Char*)
                                 { XML_StopParser(static_cast<PARSE*>(self)->m_parser, XML_FALSE); });
        XML_SetStartDoctypeDeclHandler(m_parser,
                                       [](void* self, const XML_Char*, const XML_Char*, const XML_Char*, int)
                                       { static_cast<PARSE*>(self)->m_in_doctype = true; });
        XML_SetEndDoctypeDeclHandler(m_parser, [](void* self) { static_cast<PARSE*>(self)->end_doctype(); });
    }
    ~PARSE() { XML_ParserFree(m_parser); }
    PARSE(const PARSE&) = delete;
    PARSE& operator=(const PARSE&) = delete;

    // Feeds the next piece; "" or what went wrong with the parser's hold on it.
    std::string feed(qint64 from, qint64 to, bool accepted_so_far)
    {
        if (m_error != NONE)
            return "";
        if (XML_Parse(m_parser, m_document.data() + from, int(to - from), XML_FALSE) != XML_STATUS_OK)
        {
            failed();
            return "";
        }
        const qint64 held_from = index();
        const qint64 held = to - held_from;
        const bool start_tag = held_from < to && m_document[size_t(held_from)] == '<' && held_from + 1 < to &&
                               std::strchr("/!?", m_document[size_t(held_from) + 1]) == nullptr;
        if (accepted_so_far && held > (start_tag ? m_limits.tag : m_limits.text) + 16)
            return "the parser holds " + std::to_string(held) + " bytes from byte " +
                   std::to_string(held_from) + " that the scan let pass";
        return "";
    }
    void finish()
    {
        if (m_error == NONE && XML_Parse(m_parser, "", 0, XML_TRUE) != XML_STATUS_OK)
            failed();
        if (m_error == NONE)
            gap(qint64(m_document.size()));
        else
            unfinished(m_error);
    }
    qint64 error() const { return m_error; }
    const std::vector<COUNTED>& counted() const { return m_counted; }
    const std::string& position_problem() const { return m_position_problem; }

private:
    qint64 index() const { return qint64(XML_GetCurrentByteIndex(m_parser)); }
    qint64 count() const { return qint64(XML_GetCurrentByteCount(m_parser)); }
    void failed() { m_error = index(); }

    void add(qint64 start, qint64 length, const char* kind, qint64 limit)
    {
        m_counted.push_back(COUNTED{start, length, kind, limit});
    }
    // The text between the markup before and `next`, which is markup too.
    void gap(qint64 next)
    {
        if (next > m_end)
            add(m_end, next - m_end, "a text", m_limits.text);
        m_end = std::max(m_end, next);
    }
    // A comment or an instruction at the parser's position: counted after its opening, up to
    // its last byte. Within the document type it is part of that piece.
    void markup(qint64 opening, qint64 closing, const char* kind)
    {
        const qint64 at = index();
        if (!m_in_doctype)
        {
            gap(at);
            m_end = at + count();
        }
        add(at + opening, count() - opening - closing, kind, m_limits.text);
    }
    void end_cdata()
    {
        gap(m_cdata);
        const qint64 end = index() + count();
        add(m_cdata + 9, end - 1 - (m_cdata + 9), "a CDATA section", m_limits.text);
        m_end = end;
    }
    // The document type starts at the first "<!DOCTYPE" after the markup before it.
    void end_doctype()
    {
        const qint64 start = qint64(m_document.find("<!DOCTYPE", size_t(m_end)));
        gap(start);
        add(start + 2, index() - (start + 2), "the document type", m_limits.text);
        m_end = index() + 1;
        m_in_doctype = false;
    }
    // What the parser had read of the construct it found malformed at `error`: a construct is
    // counted up to there as the scan counts it.
    void unfinished(qint64 error)
    {
        const qint64 start = next_open(m_end, error);
        gap(start);
        const std::string head = m_document.substr(size_t(start), 9);
        if (start == error)
            return;
        if (head.rfind("<!--", 0) == 0)
            add(start + 4, error - (start + 4), "a comment", m_limits.text);
        else if (head == "<![CDATA[")
            add(start + 9, error - (start + 9), "a CDATA section", m_limits.text);
        else if (head.rfind("<?", 0) == 0)
            add(start + 2, error - (start + 2), "a processing instruction", m_limits.text);
        else if (head.rfind("<!", 0) == 0)
            add(start + 2, error - (start + 2), "the document type", m_limits.text);
        else if (head.rfind("</", 0) == 0)
            add(start + 2, error - (start + 2), "the name of", m_limits.name);
        else
        {
            tag_pieces(start, error);
            add(start, error - start, "the start tag of", m_limits.tag);
        }
    }

    // The next '<' before `error` that opens markup; outside the root element the parser
    // reads a quote as the start of a literal, which may hold '<'.
    qint64 next_open(qint64 from, qint64 error) const
    {
        for (qint64 i = from; i < error; ++i)
        {
            const char c = m_document[size_t(i)];
            if (c == '<')
                return i;
            if (m_depth == 0 && (c == '"' || c == '\''))
            {
                const size_t close = m_document.find(c, size_t(i) + 1);
                i = close == std::string::npos ? error : qint64(close);
            }
        }
        return error;
    }

    void start_tag()
    {
        ++m_depth;
        const qint64 at = index();
        gap(at);
        m_end = at + count();
        check_position(at);
        tag_pieces(at, m_end);
        add(at, count(), "the start tag of", m_limits.tag);
    }
    // The names and values of a start tag's bytes, as far as `end`.
    void tag_pieces(qint64 at, qint64 end)
    {
        qint64 i = name(at + 1, end);
        while (i < end)
        {
            while (i < end && std::strchr(" \t\r\n", m_document[size_t(i)]) != nullptr)
                ++i;
            if (i == end || m_document[size_t(i)] == '/' || m_document[size_t(i)] == '>')
                return;
            i = name(i, end);
            while (i < end && m_document[size_t(i)] != '"' && m_document[size_t(i)] != '\'')
                ++i;
            if (i == end)
                return;
            const char quote = m_document[size_t(i)];
            const qint64 value = i + 1;
            const size_t close = m_document.find(quote, size_t(value));
            i = close == std::string::npos ? end : std::min(end, qint64(close));
            add(value, i - value, "the value of attribute", m_limits.value);
            ++i;
        }
    }
    qint64 name(qint64 i, qint64 end)
    {
        const qint64 start = i;
        while (i < end && std::strchr(" \t\r\n/>=", m_document[size_t(i)]) == nullptr)
            ++i;
        add(start, i - start, "the name of", m_limits.name);
        return i;
    }
    void end_tag()
    {
        --m_depth;
        const qint64 at = index();
        if (count() == 0) // the end of an empty element's tag
            return;
        gap(at);
        m_end = at + count();
        add(at + 2, count() - 3, "the name of", m_limits.name);
    }

    // The parser's line and column of a tag, against the way the test counts them.
    void check_position(qint64 at)
    {
        qint64 line = 0;
        qint64 column = 0;
        count_position(m_document, at, &line, &column);
        if ((line != qint64(XML_GetCurrentLineNumber(m_parser)) ||
             column != qint64(XML_GetCurrentColumnNumber(m_parser))) &&
            m_position_problem.empty())
            m_position_problem =
                "the parser counts line " + std::to_string(XML_GetCurrentLineNumber(m_parser)) + ", column " +
                std::to_string(XML_GetCurrentColumnNumber(m_parser)) + " at byte " + std::to_string(at) +
                ", the test line " + std::to_string(line) + ", column " + std::to_string(column);
    }

    static void XMLCALL on_start(void* self, const XML_Char*, const XML_Char**)
    {
        static_cast<PARSE*>(self)->start_tag();
    }
    static void XMLCALL on_end(void* self, const XML_Char*) { static_cast<PARSE*>(self)->end_tag(); }

    const std::string& m_document;
    SDR_FILE_XML_SCAN::LIMITS m_limits;
    XML_Parser m_parser;
    std::vector<COUNTED> m_counted;
    qint64 m_end = 0; // after the markup before
    qint64 m_cdata = 0;
    bool m_in_doctype = false;
    qint64 m_depth = 0; // elements open
    qint64 m_error = NONE;
    std::string m_position_problem;
};

// The byte at which the scan refuses the document fed in `pieces` (ends of pieces, the last the
// document's size), NONE when it accepts it; with its problem, line and column.
struct REFUSAL
{
    qint64 at = NONE;
    std::string problem;
    qint64 line = 0;
    qint64 column = 0;
};

inline bool scan_prefix(const std::string& document, const std::vector<qint64>& pieces, qint64 size,
                        const SDR_FILE_XML_SCAN::LIMITS& limits, REFUSAL* refusal)
{
    SDR_FILE_XML_SCAN scan(limits);
    qint64 from = 0;
    for (qint64 to : pieces)
    {
        to = std::min(to, size);
        if (to > from && !scan.scan(document.data() + from, to - from))
        {
            if (refusal != nullptr)
                *refusal = REFUSAL{NONE, scan.problem().toStdString(), scan.line(), scan.column()};
            return false;
        }
        from = std::max(from, to);
    }
    return true;
}

// The line and column of the character holding byte `at`, counted as the parser counts them.
inline void expected_position(const std::string& document, qint64 at, qint64* line, qint64* column)
{
    count_position(document, at, line, column);
    if (!SDR_FILE_XML_POSITION::continues(document[size_t(at)]))
        ++*column;
}

// "" when the scan and the parser agree on `document` fed in `pieces`; else what differs.
inline std::string compare(const std::string& document, std::vector<qint64> pieces,
                           const SDR_FILE_XML_SCAN::LIMITS& limits)
{
    const qint64 size = qint64(document.size());
    pieces.push_back(size);
    std::sort(pieces.begin(), pieces.end());
    REFUSAL refusal;
    if (!scan_prefix(document, pieces, size, limits, &refusal))
    {
        // The byte refused: the last of the shortest prefix refused (the pieces do not matter).
        qint64 low = 0;
        qint64 high = size;
        while (low + 1 < high)
        {
            const qint64 middle = (low + high) / 2;
            (scan_prefix(document, pieces, middle, limits, nullptr) ? low : high) = middle;
        }
        refusal.at = high - 1;
    }
    PARSE parse(document, limits);
    qint64 from = 0;
    for (qint64 to : pieces)
    {
        if (to <= from)
            continue;
        const std::string held = parse.feed(from, to, refusal.at == NONE || refusal.at >= to);
        if (!held.empty())
            return held;
        from = to;
    }
    parse.finish();
    if (!parse.position_problem().empty())
        return parse.position_problem();
    const COUNTED* first = nullptr;
    for (const COUNTED& piece : parse.counted())
        if (piece.length > piece.limit &&
            (first == nullptr || piece.start + piece.limit < first->start + first->limit))
            first = &piece;
    const qint64 past = first != nullptr ? first->start + first->limit : NONE;
    const std::string refused =
        refusal.at == NONE ? "accepts"
                           : "refuses byte " + std::to_string(refusal.at) + " (" + refusal.problem + ")";
    if (past != NONE && (refusal.at == NONE || refusal.at > past))
        return "the parser reads " + std::string(first->kind) + " past its limit at byte " +
               std::to_string(past) + "; the scan " + refused;
    if (refusal.at == NONE)
        return "";
    if (refusal.at < past || past == NONE)
    {
        if (parse.error() != NONE && parse.error() <= refusal.at)
            return "";
        return "the scan " + refused + " where the parser reads nothing past a limit (error at " +
               std::to_string(parse.error()) + ")";
    }
    if (refusal.problem.rfind(first->kind, 0) != 0)
        return "the scan " + refused + " where the parser reads " + first->kind;
    qint64 line = 0;
    qint64 column = 0;
    expected_position(document, refusal.at, &line, &column);
    if (line != refusal.line || column != refusal.column)
        return "the scan " + refused + " at line " + std::to_string(refusal.line) + ", column " +
               std::to_string(refusal.column) + ", the parser's count line " + std::to_string(line) +
               ", column " + std::to_string(column);
    return "";
}
} // namespace sdr_file_xml_scan_against_expat
