// The bounds of the names, values and texts of an XML byte stream, and its lines and columns.
#include "host/sdr/sdr_file_xml_scan.h"

#include <algorithm>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace
{
bool is_space(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool is_quote(char c)
{
    return c == '"' || c == '\'';
}

template <char... STOPS> bool is_one_of(char c)
{
    return ((c == STOPS) || ...);
}

#ifdef __SSE2__
template <char... STOPS> int stops_in(__m128i bytes)
{
    __m128i hits = _mm_setzero_si128();
    ((hits = _mm_or_si128(hits, _mm_cmpeq_epi8(bytes, _mm_set1_epi8(STOPS)))), ...);
    return _mm_movemask_epi8(hits);
}

__m128i load(const char* data)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(data));
}

// The sixteen per-byte counts added up.
qint64 sum(__m128i counts)
{
    const __m128i sums = _mm_sad_epu8(counts, _mm_setzero_si128());
    return _mm_cvtsi128_si32(sums) + _mm_extract_epi16(sums, 4);
}
#endif

// The first byte from `from` on that is one of STOPS, or `length`: sixteen bytes a step where
// the processor allows, since most runs of a document are a few dozen bytes long.
template <char... STOPS> qint64 first_of(const char* data, qint64 from, qint64 length)
{
#ifdef __SSE2__
    for (; from + 16 <= length; from += 16)
    {
        const int mask = stops_in<STOPS...>(load(data + from));
        if (mask != 0)
            return from + __builtin_ctz(unsigned(mask));
    }
#endif
    while (from < length && !is_one_of<STOPS...>(data[from]))
        ++from;
    return from;
}

// The bytes that end each run: a text, an element's name, an end tag, an attribute's name.
qint64 end_of_text(const char* data, qint64 from, qint64 length)
{
    return first_of<'<'>(data, from, length);
}
qint64 end_of_outer_text(const char* data, qint64 from, qint64 length)
{
    return first_of<'<', '"', '\''>(data, from, length);
}
qint64 end_of_name(const char* data, qint64 from, qint64 length)
{
    return first_of<' ', '\t', '\n', '\r', '/', '>'>(data, from, length);
}
qint64 end_of_end_tag(const char* data, qint64 from, qint64 length)
{
    return first_of<'>'>(data, from, length);
}
qint64 end_of_attribute(const char* data, qint64 from, qint64 length)
{
    return first_of<' ', '\t', '\n', '\r', '/', '>', '='>(data, from, length);
}
qint64 end_of_value(char quote, const char* data, qint64 from, qint64 length)
{
    return quote == '"' ? first_of<'"'>(data, from, length) : first_of<'\''>(data, from, length);
}

// Line feeds and carriage returns among `length` bytes, sixteen bytes a step where the
// processor allows.
void count_line_ends(const char* data, qint64 length, qint64* feeds, qint64* returns)
{
    qint64 i = 0;
#ifdef __SSE2__
    const __m128i feed = _mm_set1_epi8('\n');
    const __m128i carriage_return = _mm_set1_epi8('\r');
    while (i + 16 <= length)
    {
        // Per-byte counts, added up before any of them can pass 255.
        __m128i feed_counts = _mm_setzero_si128();
        __m128i return_counts = _mm_setzero_si128();
        for (int k = 0; k < 255 && i + 16 <= length; ++k, i += 16)
        {
            const __m128i bytes = load(data + i);
            feed_counts = _mm_sub_epi8(feed_counts, _mm_cmpeq_epi8(bytes, feed));
            return_counts = _mm_sub_epi8(return_counts, _mm_cmpeq_epi8(bytes, carriage_return));
        }
        *feeds += sum(feed_counts);
        *returns += sum(return_counts);
    }
#endif
    for (; i < length; ++i)
    {
        *feeds += data[i] == '\n' ? 1 : 0;
        *returns += data[i] == '\r' ? 1 : 0;
    }
}
} // namespace

qint64 SDR_FILE_XML_POSITION::next_end(const char* data, qint64 from, qint64 length, bool after_return)
{
    for (;; after_return = false)
    {
        from = first_of<'\n', '\r'>(data, from, length);
        if (from == length || data[from] == '\r' || !(from > 0 ? data[from - 1] == '\r' : after_return))
            return from;
        ++from;
    }
}

qint64 SDR_FILE_XML_POSITION::characters(const char* data, qint64 length, bool after_return)
{
    qint64 count = after_return && length > 0 && data[0] == '\n' ? -1 : 0;
    qint64 i = 0;
#ifdef __SSE2__
    // A byte that starts a character is above -65 as a signed byte: below 0x80 or from 0xc0.
    const __m128i continuation = _mm_set1_epi8(-65);
    while (i + 16 <= length)
    {
        __m128i counts = _mm_setzero_si128();
        for (int k = 0; k < 255 && i + 16 <= length; ++k, i += 16)
            counts = _mm_sub_epi8(counts, _mm_cmpgt_epi8(load(data + i), continuation));
        count += sum(counts);
    }
#endif
    for (; i < length; ++i)
        count += continues(data[i]) ? 0 : 1;
    return count;
}

void SDR_FILE_XML_POSITION::pass(const char* data, qint64 length)
{
    if (length <= 0)
        return;
    qint64 feeds = 0;
    qint64 returns = 0;
    count_line_ends(data, length, &feeds, &returns);
    if (feeds + returns == 0)
    {
        m_column += characters(data, length, false);
        m_after_return = false;
        return;
    }
    // A feed right after a return ends the same line as the return.
    qint64 pairs = m_after_return && data[0] == '\n' ? 1 : 0;
    const char* last = static_cast<const char*>(memrchr(data, '\n', size_t(length)));
    if (returns > 0)
    {
        for (const char* r = data;
             (r = static_cast<const char*>(std::memchr(r, '\r', size_t(data + length - r))));)
        {
            ++r;
            pairs += r < data + length && *r == '\n' ? 1 : 0;
        }
        const char* last_return = static_cast<const char*>(memrchr(data, '\r', size_t(length)));
        if (last == nullptr || last_return > last)
            last = last_return;
    }
    const qint64 ends = feeds + returns - pairs;
    m_line += ends;
    if (ends == 0) // only the feed of a return before these bytes
        m_column += characters(data, length, m_after_return);
    else
        m_column = characters(last + 1, data + length - (last + 1), false);
    m_after_return = data[length - 1] == '\r';
}

// Copies what the piece holds of the name before the piece goes.
void SDR_FILE_XML_SCAN::SHOWN_NAME::hold()
{
    if (pending != nullptr && size <= MOST)
    {
        const int taken = int(std::min<qint64>(count, MOST + 1 - size));
        std::memcpy(bytes + size, pending, size_t(taken));
        size += taken;
    }
    pending = nullptr;
    count = 0;
}

// A name as a message shows it: its start, when a hostile one is long.
QString SDR_FILE_XML_SCAN::SHOWN_NAME::text() const
{
    return size <= MOST ? QString::fromUtf8(bytes, size)
                        : QString::fromUtf8(bytes, MOST) + QStringLiteral("...");
}

bool SDR_FILE_XML_SCAN::opens_as_utf16(const char* bytes, qint64 size)
{
    const uchar first = size > 0 ? uchar(bytes[0]) : 1;
    const uchar second = size > 1 ? uchar(bytes[1]) : 1;
    const bool mark = (first == 0xfe && second == 0xff) || (first == 0xff && second == 0xfe);
    return mark || first == 0 || second == 0;
}

bool SDR_FILE_XML_SCAN::scan(const char* data, qint64 length)
{
    if (m_failed)
        return false;
    qint64 i = 0;
    while (i < length && !m_failed)
    {
        i = scan_markup(data, i, length);
        if (i == length || m_failed)
            break;
        step(data[i]);
        if (!m_failed)
            ++i;
    }
    m_element.hold();
    m_attribute.hold();
    if (m_failed)
    {
        locate(data, i);
        return false;
    }
    m_position.pass(data, length);
    m_scanned += length;
    return true;
}

// The line and column of the character that holds data[at], the first byte past a limit.
void SDR_FILE_XML_SCAN::locate(const char* data, qint64 at)
{
    m_position.pass(data, at);
    m_line = m_position.line();
    m_column = m_position.column() + (SDR_FILE_XML_POSITION::continues(data[at]) ? 0 : 1);
}

// The states of tags and text in a loop of their own, with the piece's count kept in a
// register. Returns where it stopped: at `length`, at the first byte of another state, or at
// the byte past a limit, with the problem recorded.
qint64 SDR_FILE_XML_SCAN::scan_markup(const char* data, qint64 from, qint64 length)
{
    CURSOR cursor{data, from, length, m_run};
    STATE state = m_state;
    while (cursor.at < length && !m_failed)
    {
        switch (state)
        {
        case STATE::TEXT:
            state = text(cursor);
            break;
        case STATE::LITERAL:
            state = literal(cursor);
            break;
        case STATE::OPEN:
            state = open(cursor);
            break;
        case STATE::ELEMENT:
            state = element(cursor);
            break;
        case STATE::END_ELEMENT:
            state = end_element(cursor);
            break;
        case STATE::TAG:
            state = tag(cursor);
            break;
        case STATE::ATTRIBUTE:
            state = attribute(cursor);
            break;
        case STATE::EQUALS:
            state = equals(cursor);
            break;
        case STATE::VALUE:
            state = value(cursor);
            break;
        default:
            m_state = state;
            m_run = cursor.run;
            return cursor.at;
        }
        if (m_tag_start >= 0)
            bound_tag(cursor, state);
    }
    m_state = state;
    m_run = cursor.run;
    return cursor.at;
}

// Runs of text, values and names are most of a document: their bytes matter only as a count
// until `stop`, the byte that ends them (and a name's first bytes, for a message). True at
// that byte; false at the end of the bytes, or at the byte past the limit with the problem
// recorded.
inline bool SDR_FILE_XML_SCAN::run_to(CURSOR& cursor, qint64 stop, qint64 limit, PIECE piece,
                                      SHOWN_NAME* name)
{
    const bool past = stop - cursor.at > limit - cursor.run;
    const qint64 end = past ? cursor.at + (limit - cursor.run) : stop;
    if (name != nullptr)
        name->add(cursor.data + cursor.at, end - cursor.at);
    cursor.run += end - cursor.at;
    cursor.at = end;
    if (past)
    {
        ++cursor.run;
        fail(limit, piece);
        return false;
    }
    return stop < cursor.length;
}

// The byte at the cursor counted and passed; false (recorded) when it is past the limit.
inline bool SDR_FILE_XML_SCAN::count_one(CURSOR& cursor, qint64 limit, PIECE piece)
{
    if (++cursor.run > limit)
    {
        fail(limit, piece);
        return false;
    }
    ++cursor.at;
    return true;
}

// The first byte of a name, which counts against its limit.
inline bool SDR_FILE_XML_SCAN::start_name(CURSOR& cursor, SHOWN_NAME* name, PIECE piece)
{
    name->start(cursor.data + cursor.at);
    cursor.run = 0;
    return count_one(cursor, m_limits.name, piece);
}

// Inside the root element a text runs to the next '<'. Outside it the parser reads a quote as
// the start of a literal, whatever it holds: the literal is part of the text.
inline SDR_FILE_XML_SCAN::STATE SDR_FILE_XML_SCAN::text(CURSOR& cursor)
{
    const qint64 stop = m_depth > 0 ? end_of_text(cursor.data, cursor.at, cursor.length)
                                    : end_of_outer_text(cursor.data, cursor.at, cursor.length);
    if (!run_to(cursor, stop, m_limits.text, PIECE::TEXT, nullptr))
        return STATE::TEXT;
    const char c = cursor.data[cursor.at];
    if (c != '<')
    {
        m_quote = c;
        return count_one(cursor, m_limits.text, PIECE::TEXT) ? STATE::LITERAL : STATE::TEXT;
    }
    m_tag_start = m_scanned + cursor.at; // until it is known to be other markup
    ++cursor.at;                         // '<'
    cursor.run = 0;
    return STATE::OPEN;
}

inline SDR_FILE_XML_SCAN::STATE SDR_FILE_XML_SCAN::literal(CURSOR& cursor)
{
    const qint64 stop = end_of_value(m_quote, cursor.data, cursor.at, cursor.length);
    if (!run_to(cursor, stop, m_limits.text, PIECE::TEXT, nullptr))
        return STATE::LITERAL;
    return count_one(cursor, m_limits.text, PIECE::TEXT) ? STATE::TEXT : STATE::LITERAL;
}

inline SDR_FILE_XML_SCAN::STATE SDR_FILE_XML_SCAN::open(CURSOR& cursor)
{
    const char c = cursor.data[cursor.at];
    cursor.run = 0;
    if (c == '/' || c == '?' || c == '!')
        m_tag_start = -1;
    switch (c)
    {
    case '/':
        ++cursor.at;
        return STATE::END_ELEMENT;
    case '?':
        ++cursor.at;
        m_seen = 0;
        m_in_doctype = false;
        return STATE::INSTRUCTION;
    case '!':
        ++cursor.at;
        return STATE::BANG;
    default:
        m_slash = false;
        start_name(cursor, &m_element, PIECE::ELEMENT_START);
        return STATE::ELEMENT;
    }
}

// At a blank or '/' the attributes follow, at '>' the content.
inline SDR_FILE_XML_SCAN::STATE SDR_FILE_XML_SCAN::element(CURSOR& cursor)
{
    const qint64 stop = end_of_name(cursor.data, cursor.at, cursor.length);
    if (!run_to(cursor, stop, m_limits.name, PIECE::ELEMENT, &m_element))
        return STATE::ELEMENT;
    cursor.run = 0;
    const char c = cursor.data[cursor.at++];
    if (c == '>')
    {
        ++m_depth;
        return STATE::TEXT;
    }
    m_slash = c == '/';
    return STATE::TAG;
}

inline SDR_FILE_XML_SCAN::STATE SDR_FILE_XML_SCAN::end_element(CURSOR& cursor)
{
    const qint64 stop = end_of_end_tag(cursor.data, cursor.at, cursor.length);
    if (!run_to(cursor, stop, m_limits.name, PIECE::END_ELEMENT, nullptr))
        return STATE::END_ELEMENT;
    ++cursor.at; // '>'
    cursor.run = 0;
    m_depth = std::max<qint64>(0, m_depth - 1);
    return STATE::TEXT;
}

// Between attributes, and round the common `name="value"` cycle without leaving: blanks and
// '/' are passed over, and a name followed at once by '=' and a quote goes straight on to its
// value. Whatever else comes goes back to the state it is in. A tag whose last byte is '/'
// opens no element.
SDR_FILE_XML_SCAN::STATE SDR_FILE_XML_SCAN::tag(CURSOR& cursor)
{
    for (;;)
    {
        for (; cursor.at < cursor.length; ++cursor.at)
        {
            const char c = cursor.data[cursor.at];
            if (!is_space(c) && c != '/')
                break;
            m_slash = c == '/';
        }
        if (cursor.at == cursor.length)
            return STATE::TAG;
        const char c = cursor.data[cursor.at];
        cursor.run = 0;
        if (c == '>' || c == '=' || is_quote(c))
        {
            ++cursor.at;
            if (is_quote(c))
                m_quote = c;
            if (c == '>' && !m_slash)
                ++m_depth;
            return c == '>' ? STATE::TEXT : c == '=' ? STATE::EQUALS : STATE::VALUE;
        }
        if (!start_name(cursor, &m_attribute, PIECE::ATTRIBUTE_START))
            return STATE::ATTRIBUTE;
        const STATE next = attribute(cursor);
        if (next != STATE::EQUALS || cursor.at >= cursor.length || cursor.data[cursor.at - 1] != '=' ||
            !is_quote(cursor.data[cursor.at]))
            return next;
        m_quote = cursor.data[cursor.at++];
        if (value(cursor) != STATE::TAG)
            return STATE::VALUE;
    }
}

inline SDR_FILE_XML_SCAN::STATE SDR_FILE_XML_SCAN::attribute(CURSOR& cursor)
{
    const qint64 stop = end_of_attribute(cursor.data, cursor.at, cursor.length);
    if (!run_to(cursor, stop, m_limits.name, PIECE::ATTRIBUTE, &m_attribute))
        return STATE::ATTRIBUTE;
    const char c = cursor.data[cursor.at++];
    cursor.run = 0;
    if (c == '>')
    {
        ++m_depth;
        return STATE::TEXT;
    }
    m_slash = c == '/';
    return c == '/' ? STATE::TAG : STATE::EQUALS;
}

// Between a name and its value. A name that starts here (the document is malformed) has its
// first byte left out of its count.
inline SDR_FILE_XML_SCAN::STATE SDR_FILE_XML_SCAN::equals(CURSOR& cursor)
{
    for (; cursor.at < cursor.length; ++cursor.at)
    {
        const char c = cursor.data[cursor.at];
        if (is_space(c) || c == '=')
            continue;
        ++cursor.at;
        cursor.run = 0;
        if (is_quote(c))
        {
            m_quote = c;
            return STATE::VALUE;
        }
        if (c == '>')
        {
            ++m_depth;
            return STATE::TEXT;
        }
        m_attribute.start(cursor.data + cursor.at - 1);
        return STATE::ATTRIBUTE;
    }
    return STATE::EQUALS;
}

inline SDR_FILE_XML_SCAN::STATE SDR_FILE_XML_SCAN::value(CURSOR& cursor)
{
    const qint64 stop = end_of_value(m_quote, cursor.data, cursor.at, cursor.length);
    if (!run_to(cursor, stop, m_limits.value, PIECE::VALUE, nullptr))
        return STATE::VALUE;
    ++cursor.at; // the quote
    cursor.run = 0;
    m_slash = false;
    return STATE::TAG;
}

// A start tag counts as a whole, from its '<' up to where the scan stands, so that one of many
// attributes each within its limit is bounded too. Where its limit is passed before a limit of
// its pieces, the tag's is the problem. At its '>' it ends.
inline void SDR_FILE_XML_SCAN::bound_tag(CURSOR& cursor, STATE state)
{
    const qint64 begin = m_tag_start - m_scanned; // negative when it began in the pieces before
    const qint64 end = cursor.at + (m_failed ? 1 : 0);
    if (end - begin > m_limits.tag)
    {
        const qint64 past = begin + m_limits.tag;
        if (!m_failed || past < cursor.at)
        {
            cursor.at = past;
            fail(m_limits.tag, PIECE::START_TAG);
        }
        return;
    }
    switch (state)
    {
    case STATE::OPEN:
    case STATE::ELEMENT:
    case STATE::TAG:
    case STATE::ATTRIBUTE:
    case STATE::EQUALS:
    case STATE::VALUE:
        return;
    default:
        m_tag_start = -1;
    }
}

void SDR_FILE_XML_SCAN::enter(STATE state)
{
    m_state = state;
    m_run = 0;
}

// One more byte of the current piece, of the document type when it is part of it.
void SDR_FILE_XML_SCAN::take(PIECE piece)
{
    if (m_in_doctype)
        piece = PIECE::DECLARATION;
    if (++m_run > m_limits.text)
        fail(m_limits.text, piece);
}

// The '>' that ends a comment, a CDATA section or a processing instruction: the document type
// goes on when it held it.
void SDR_FILE_XML_SCAN::close()
{
    if (m_in_doctype)
    {
        take(PIECE::DECLARATION);
        m_state = STATE::DOCTYPE;
    }
    else
    {
        enter(STATE::TEXT);
    }
}

void SDR_FILE_XML_SCAN::fail(qint64 limit, PIECE piece)
{
    m_element.hold();
    m_attribute.hold();
    QString what;
    switch (piece)
    {
    case PIECE::TEXT:
        what = QStringLiteral("a text");
        break;
    case PIECE::ELEMENT_START:
        what = QStringLiteral("the name of an element");
        break;
    case PIECE::ELEMENT:
        what = QStringLiteral("the name of element <%1>").arg(m_element.text());
        break;
    case PIECE::END_ELEMENT:
        what = QStringLiteral("the name of an end tag");
        break;
    case PIECE::ATTRIBUTE_START:
        what = QStringLiteral("the name of an attribute");
        break;
    case PIECE::ATTRIBUTE:
        what =
            QStringLiteral("the name of attribute \"%1\" of <%2>").arg(m_attribute.text(), m_element.text());
        break;
    case PIECE::VALUE:
        what =
            QStringLiteral("the value of attribute \"%1\" of <%2>").arg(m_attribute.text(), m_element.text());
        break;
    case PIECE::INSTRUCTION:
        what = QStringLiteral("a processing instruction");
        break;
    case PIECE::COMMENT:
        what = QStringLiteral("a comment");
        break;
    case PIECE::CDATA:
        what = QStringLiteral("a CDATA section");
        break;
    case PIECE::START_TAG:
        what = QStringLiteral("the start tag of <%1>").arg(m_element.text());
        break;
    case PIECE::DECLARATION:
        what = QStringLiteral("the document type");
        break;
    }
    m_failed = true;
    m_problem = QStringLiteral("%1 is longer than the %2 bytes it may hold").arg(what).arg(limit);
}

// The states that remain, a byte at a time: comments, sections, instructions, the document
// type. What closes one is looked for only after what opened it.
void SDR_FILE_XML_SCAN::step(char c)
{
    switch (m_state)
    {
    case STATE::BANG:
        bang(c);
        return;
    case STATE::COMMENT_OPEN:
        if (m_in_doctype)
            take(PIECE::DECLARATION);
        m_state = STATE::COMMENT;
        m_seen = 0;
        return;
    case STATE::COMMENT:
        if (c == '>' && m_seen == 2)
            return close();
        m_seen = c == '-' ? std::min(m_seen + 1, 2) : 0;
        return take(PIECE::COMMENT);
    case STATE::CDATA_OPEN:
        if (--m_opening == 0)
        {
            m_state = STATE::CDATA;
            m_seen = 0;
        }
        return;
    case STATE::CDATA:
        if (c == '>' && m_seen == 2)
            return close();
        m_seen = c == ']' ? std::min(m_seen + 1, 2) : 0;
        return take(PIECE::CDATA);
    case STATE::INSTRUCTION:
        if (c == '>' && m_seen == 1)
            return close();
        m_seen = c == '?' ? 1 : 0;
        return take(PIECE::INSTRUCTION);
    case STATE::DOCTYPE:
        return doctype(c);
    case STATE::DOCTYPE_LITERAL:
        if (c == m_quote)
            m_state = STATE::DOCTYPE;
        return take(PIECE::DECLARATION);
    case STATE::DOCTYPE_OPEN:
        m_state = c == '?' ? STATE::INSTRUCTION : c == '!' ? STATE::DOCTYPE_BANG : STATE::DOCTYPE;
        m_seen = 0;
        return take(PIECE::DECLARATION);
    case STATE::DOCTYPE_BANG:
        m_state = c == '-' ? STATE::COMMENT_OPEN : STATE::DOCTYPE;
        return take(PIECE::DECLARATION);
    default: // tags and text: scan_markup()
        return;
    }
}

// After "<!": "<!-" opens a comment, "<![" a CDATA section, anything else the document type,
// of which it is the first byte. (Inside the root element only the first two are well-formed,
// outside it only the first and the last: the parser stops at the others where they start.)
void SDR_FILE_XML_SCAN::bang(char c)
{
    m_in_doctype = false;
    if (c == '-')
    {
        m_state = STATE::COMMENT_OPEN;
    }
    else if (c == '[')
    {
        m_state = STATE::CDATA_OPEN;
        m_opening = 6;
    }
    else
    {
        enter(STATE::DOCTYPE);
        m_in_doctype = true;
        m_subset = SUBSET::BEFORE;
        doctype(c);
    }
}

// The document type ends at a '>' outside its internal subset, its literals, comments and
// instructions; a '>' in the subset ends one of its declarations.
void SDR_FILE_XML_SCAN::doctype(char c)
{
    if (c == '>' && m_subset != SUBSET::IN)
    {
        m_in_doctype = false;
        return enter(STATE::TEXT);
    }
    switch (c)
    {
    case '"':
    case '\'':
        m_quote = c;
        m_state = STATE::DOCTYPE_LITERAL;
        break;
    case '<':
        m_state = STATE::DOCTYPE_OPEN;
        break;
    case '[':
        if (m_subset == SUBSET::BEFORE)
            m_subset = SUBSET::IN;
        break;
    case ']':
        if (m_subset == SUBSET::IN)
            m_subset = SUBSET::AFTER;
        break;
    default:
        break;
    }
    take(PIECE::DECLARATION);
}
