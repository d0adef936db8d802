// The bounds of the names, values and texts of an XML byte stream.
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
} // namespace

// Copies what the piece holds of the name before the piece goes.
void SDR_FILE_XML_SCAN::SHOWN_NAME::hold()
{
    if (pending != nullptr && size <= MOST) {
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
    return size <= MOST ? QString::fromUtf8(bytes, size) : QString::fromUtf8(bytes, MOST) + QStringLiteral("...");
}

bool SDR_FILE_XML_SCAN::scan(const char* data, qint64 length)
{
    if (m_failed)
        return false;
    qint64 i = 0;
    while (i < length && !m_failed) {
        i = scan_markup(data, i, length);
        if (i == length || m_failed)
            break;
        // The two bytes before, for the ends of comments, sections and instructions.
        m_last[1] = i >= 1 ? data[i - 1] : m_tail[1];
        m_last[0] = i >= 2 ? data[i - 2] : i == 1 ? m_tail[1] : m_tail[0];
        step(data[i]);
        if (!m_failed)
            ++i;
    }
    m_element.hold();
    m_attribute.hold();
    if (m_failed) {
        count_lines(data, i + 1);
        return false;
    }
    count_lines(data, length);
    m_scanned += length;
    m_tail[0] = length >= 2 ? data[length - 2] : length == 1 ? m_tail[1] : m_tail[0];
    m_tail[1] = length >= 1 ? data[length - 1] : m_tail[1];
    return true;
}

namespace
{
template <char... STOPS>
bool is_one_of(char c)
{
    return ((c == STOPS) || ...);
}

#ifdef __SSE2__
template <char... STOPS>
int stops_in(__m128i bytes)
{
    __m128i hits = _mm_setzero_si128();
    ((hits = _mm_or_si128(hits, _mm_cmpeq_epi8(bytes, _mm_set1_epi8(STOPS)))), ...);
    return _mm_movemask_epi8(hits);
}
#endif

// The first byte from `from` on that is one of STOPS, or `length`: sixteen bytes a step where
// the processor allows, since most runs of a document are a few dozen bytes long.
template <char... STOPS>
qint64 first_of(const char* data, qint64 from, qint64 length)
{
#ifdef __SSE2__
    for (; from + 16 <= length; from += 16) {
        const int mask = stops_in<STOPS...>(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + from)));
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
} // namespace

// The states of tags and text in a loop of their own, with the piece's count kept in a
// register. Returns where it stopped: at `length`, at the first byte of another state, or at
// the byte past a limit, with the problem recorded.
qint64 SDR_FILE_XML_SCAN::scan_markup(const char* data, qint64 from, qint64 length)
{
    CURSOR cursor{data, from, length, m_run};
    STATE state = m_state;
    while (cursor.at < length && !m_failed) {
        switch (state) {
        case STATE::TEXT:
            state = text(cursor);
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
inline bool SDR_FILE_XML_SCAN::run_to(CURSOR& cursor, qint64 stop, qint64 limit, PIECE piece, SHOWN_NAME* name)
{
    const bool past = stop - cursor.at > limit - cursor.run;
    const qint64 end = past ? cursor.at + (limit - cursor.run) : stop;
    if (name != nullptr)
        name->add(cursor.data + cursor.at, end - cursor.at);
    cursor.run += end - cursor.at;
    cursor.at = end;
    if (past) {
        ++cursor.run;
        fail(limit, piece);
        return false;
    }
    return stop < cursor.length;
}

// The first byte of a name, which counts against its limit.
inline bool SDR_FILE_XML_SCAN::start_name(CURSOR& cursor, SHOWN_NAME* name, PIECE piece)
{
    name->start(cursor.data + cursor.at);
    cursor.run = 1;
    if (cursor.run > m_limits.name) {
        fail(m_limits.name, piece);
        return false;
    }
    ++cursor.at;
    return true;
}

inline SDR_FILE_XML_SCAN::STATE SDR_FILE_XML_SCAN::text(CURSOR& cursor)
{
    if (!run_to(cursor, end_of_text(cursor.data, cursor.at, cursor.length), m_limits.text, PIECE::TEXT, nullptr))
        return STATE::TEXT;
    m_tag_start = m_scanned + cursor.at; // until it is known to be other markup
    ++cursor.at;                         // '<'
    cursor.run = 0;
    return STATE::OPEN;
}

inline SDR_FILE_XML_SCAN::STATE SDR_FILE_XML_SCAN::open(CURSOR& cursor)
{
    const char c = cursor.data[cursor.at];
    cursor.run = 0;
    if (c == '/' || c == '?' || c == '!')
        m_tag_start = -1;
    switch (c) {
    case '/':
        ++cursor.at;
        return STATE::END_ELEMENT;
    case '?':
        ++cursor.at;
        return STATE::INSTRUCTION;
    case '!':
        ++cursor.at;
        m_bang.clear();
        return STATE::BANG;
    default:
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
    return cursor.data[cursor.at++] == '>' ? STATE::TEXT : STATE::TAG;
}

inline SDR_FILE_XML_SCAN::STATE SDR_FILE_XML_SCAN::end_element(CURSOR& cursor)
{
    const qint64 stop = end_of_end_tag(cursor.data, cursor.at, cursor.length);
    if (!run_to(cursor, stop, m_limits.name, PIECE::END_ELEMENT, nullptr))
        return STATE::END_ELEMENT;
    ++cursor.at; // '>'
    cursor.run = 0;
    return STATE::TEXT;
}

// Between attributes, and round the common `name="value"` cycle without leaving: blanks and
// '/' are passed over, and a name followed at once by '=' and a quote goes straight on to its
// value. Whatever else comes goes back to the state it is in.
SDR_FILE_XML_SCAN::STATE SDR_FILE_XML_SCAN::tag(CURSOR& cursor)
{
    for (;;) {
        while (cursor.at < cursor.length && (is_space(cursor.data[cursor.at]) || cursor.data[cursor.at] == '/'))
            ++cursor.at;
        if (cursor.at == cursor.length)
            return STATE::TAG;
        const char c = cursor.data[cursor.at];
        cursor.run = 0;
        if (c == '>' || c == '=' || is_quote(c)) {
            ++cursor.at;
            if (is_quote(c))
                m_quote = c;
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
    return c == '>' ? STATE::TEXT : c == '/' ? STATE::TAG : STATE::EQUALS;
}

// Between a name and its value. A name that starts here (the document is malformed) has its
// first byte left out of its count.
inline SDR_FILE_XML_SCAN::STATE SDR_FILE_XML_SCAN::equals(CURSOR& cursor)
{
    for (; cursor.at < cursor.length; ++cursor.at) {
        const char c = cursor.data[cursor.at];
        if (is_space(c) || c == '=')
            continue;
        ++cursor.at;
        cursor.run = 0;
        if (is_quote(c)) {
            m_quote = c;
            return STATE::VALUE;
        }
        if (c == '>')
            return STATE::TEXT;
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
    return STATE::TAG;
}

// A start tag counts as a whole, from its '<' up to where the scan stands, so that one of many
// attributes each within its limit is bounded too. Where its limit is passed before a limit of
// its pieces, the tag's is the problem. At its '>' it ends.
inline void SDR_FILE_XML_SCAN::bound_tag(CURSOR& cursor, STATE state)
{
    const qint64 begin = m_tag_start - m_scanned; // negative when it began in the pieces before
    const qint64 end = cursor.at + (m_failed ? 1 : 0);
    if (end - begin > m_limits.tag) {
        const qint64 past = begin + m_limits.tag;
        if (!m_failed || past < cursor.at) {
            cursor.at = past;
            fail(m_limits.tag, PIECE::START_TAG);
        }
        return;
    }
    switch (state) {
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

// Lines and columns follow the bytes scanned, counted a piece at a time, sixteen bytes a step
// where the processor allows.
void SDR_FILE_XML_SCAN::count_lines(const char* data, qint64 length)
{
    qint64 lines = 0;
    qint64 i = 0;
#ifdef __SSE2__
    const __m128i newline = _mm_set1_epi8('\n');
    while (i + 16 <= length) {
        // Per-byte counts, added up before any of them can pass 255.
        __m128i counts = _mm_setzero_si128();
        for (int k = 0; k < 255 && i + 16 <= length; ++k, i += 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
            counts = _mm_sub_epi8(counts, _mm_cmpeq_epi8(bytes, newline));
        }
        const __m128i sums = _mm_sad_epu8(counts, _mm_setzero_si128());
        lines += _mm_cvtsi128_si32(sums) + _mm_extract_epi16(sums, 4);
    }
#endif
    for (; i < length; ++i)
        lines += data[i] == '\n' ? 1 : 0;
    if (lines == 0) {
        m_column += length;
        return;
    }
    m_line += lines;
    const char* last = static_cast<const char*>(memrchr(data, '\n', size_t(length)));
    m_column = length - 1 - (last - data);
}

void SDR_FILE_XML_SCAN::enter(STATE state)
{
    m_state = state;
    m_run = 0;
}

bool SDR_FILE_XML_SCAN::over(qint64 limit, PIECE piece)
{
    if (++m_run <= limit)
        return false;
    fail(limit, piece);
    return true;
}

void SDR_FILE_XML_SCAN::fail(qint64 limit, PIECE piece)
{
    m_element.hold();
    m_attribute.hold();
    QString what;
    switch (piece) {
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
        what = QStringLiteral("the name of attribute \"%1\" of <%2>").arg(m_attribute.text(), m_element.text());
        break;
    case PIECE::VALUE:
        what = QStringLiteral("the value of attribute \"%1\" of <%2>").arg(m_attribute.text(), m_element.text());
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
    case PIECE::DECLARATION:
        what = QStringLiteral("the document type");
        break;
    case PIECE::START_TAG:
        what = QStringLiteral("the start tag of <%1>").arg(m_element.text());
        break;
    }
    m_failed = true;
    m_problem = QStringLiteral("%1 is longer than the %2 bytes it may hold").arg(what).arg(limit);
}

// The states that remain, a byte at a time: comments, sections, instructions, the document type.
void SDR_FILE_XML_SCAN::step(char c)
{
    switch (m_state) {
    case STATE::INSTRUCTION:
        if (c == '>' && m_last[1] == '?')
            enter(STATE::TEXT);
        else
            over(m_limits.text, PIECE::INSTRUCTION);
        return;
    case STATE::COMMENT:
        if (c == '>' && m_last[0] == '-' && m_last[1] == '-')
            enter(STATE::TEXT);
        else
            over(m_limits.text, PIECE::COMMENT);
        return;
    case STATE::CDATA:
        if (c == '>' && m_last[0] == ']' && m_last[1] == ']')
            enter(STATE::TEXT);
        else
            over(m_limits.text, PIECE::CDATA);
        return;
    case STATE::BANG: {
        static const QByteArray COMMENT_START("--");
        static const QByteArray CDATA_START("[CDATA[");
        m_bang += c;
        if (m_bang == COMMENT_START) {
            enter(STATE::COMMENT);
        } else if (m_bang == CDATA_START) {
            enter(STATE::CDATA);
        } else if (!COMMENT_START.startsWith(m_bang) && !CDATA_START.startsWith(m_bang)) {
            // The document type: what was held back counts as its start.
            enter(STATE::DECLARATION);
            m_depth = 0;
            const QByteArray held = m_bang;
            for (char h : held)
                if (m_state == STATE::DECLARATION)
                    step(h);
        }
        return;
    }
    case STATE::DECLARATION:
        if (c == '[')
            ++m_depth;
        else if (c == ']')
            --m_depth;
        if (c == '>' && m_depth <= 0)
            enter(STATE::TEXT);
        else
            over(m_limits.text, PIECE::DECLARATION);
        return;
    default: // tags and text: scan_markup()
        return;
    }
}
