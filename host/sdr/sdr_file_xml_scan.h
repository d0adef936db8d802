#pragma once
// Bounds the pieces of an XML byte stream before a parser holds them: every element or
// attribute name, every attribute value and every run of text (character data, a comment, a
// CDATA section, a processing instruction, the document type) must stay within its limit, and
// so must every start tag as a whole, from its '<' to its '>'.
// The XML parser keeps a whole token in memory, as UTF-16 and again as the strings it hands
// out, so one hostile 500 MB attribute would cost gigabytes; the scan sees the bytes first,
// a piece at a time, and stops at the first byte past a limit.
//
// The scan ends every construct where the parser (libexpat) ends the token it buffers, so that
// no token the parser holds outgrows the piece the scan counted:
// - a comment ends at the first "-->" after its "<!--" ("<!-->" is not one), a CDATA section
//   at the first "]]>", a processing instruction at the first "?>" after its "<?";
// - an attribute value at the next quote of its kind; an end tag at its '>' (its name and the
//   blanks after it are one piece, within the limit of a name);
// - outside the root element the parser reads a quote as the start of a literal, which runs to
//   the next quote of its kind over any '<' and '>': such a literal is part of the text there;
// - the document type from "<!" to the '>' that closes it, one piece over its quoted literals,
//   comments and processing instructions (whatever brackets they hold) and its internal subset
//   (from '[' to ']'), whose declarations end at '>' without ending it.
// Where the parser finds the document not well-formed, it stops there and holds nothing past
// it; the scan follows the syntax only as far as it needs to tell the pieces apart, and leaves
// that judgement to the parser. A document the parser reads is refused only for a piece past
// its limit. (The bounds are in bytes of UTF-8 and hold only for a document in it: one that
// opens as UTF-16, see opens_as_utf16(), is read by the parser as UTF-16 and must be refused
// before it is scanned.) The scan runs over every byte of every document opened, so it costs
// little beside the parse: runs of text and values are skipped with a search for the byte that
// ends them, lines are counted per piece, and the problem's text is only built for the piece
// that passes its limit.

#include <QString>

#include <limits>

// Lines and columns as the XML parser counts them, so that a refusal of the scan, of the parser
// and of the reader name a place the same way: a line ends at a line feed, a carriage return or
// the two together; a column is a character, however many bytes of UTF-8 it takes (a byte
// order mark is one).
class SDR_FILE_XML_POSITION
{
public:
    // Moves past the next `length` bytes of the stream.
    void pass(const char* data, qint64 length);
    qint64 line() const { return m_line; }               // 1-based
    qint64 column() const { return m_column; }           // characters of the line before the position
    bool after_return() const { return m_after_return; } // the last byte passed is a carriage return

    // The first byte from `from` on that ends a line, or `length`. `after_return`: the byte
    // before `from` is a carriage return (a line feed after one ends no line of its own).
    static qint64 next_end(const char* data, qint64 from, qint64 length, bool after_return);
    // The columns `length` bytes take on one line (the feed of a return and feed takes none).
    static qint64 characters(const char* data, qint64 length, bool after_return);
    static bool continues(char c) { return (static_cast<unsigned char>(c) & 0xc0) == 0x80; }

private:
    qint64 m_line = 1;
    qint64 m_column = 0;
    bool m_after_return = false;
};

class SDR_FILE_XML_SCAN
{
public:
    struct LIMITS
    {
        qint64 name = 0;
        qint64 value = 0;
        qint64 text = 0;
        qint64 tag = std::numeric_limits<qint64>::max(); // a start tag, its attributes included
    };
    explicit SDR_FILE_XML_SCAN(const LIMITS& limits) : m_limits(limits) {}

    // Scans the next `length` bytes; false at the first piece past its limit, with the problem
    // and the line and column (1-based, as SDR_FILE_XML_POSITION counts them) of the character
    // that holds the first byte past the limit.
    bool scan(const char* data, qint64 length);
    const QString& problem() const { return m_problem; }
    qint64 line() const { return m_line; }
    qint64 column() const { return m_column; }
    // Where the start tag that the bytes scanned leave unfinished began (or the '<' they end
    // with, which may begin one): the offset of its '<' among all the bytes scanned; -1 when
    // they leave none.
    qint64 tag_start() const { return m_tag_start; }
    // Whether the parser reads a document of these first bytes (`size`: all of them, or at least
    // two) as UTF-16, whatever encoding it was told: with a byte-order mark of UTF-16, or with a
    // null byte among the first two.
    static bool opens_as_utf16(const char* bytes, qint64 size);

private:
    enum class STATE
    {
        TEXT,         // character data, or what lies outside the root element
        LITERAL,      // a quoted literal outside the root element, part of the text there
        OPEN,         // after '<'
        BANG,         // after "<!": a comment, a CDATA section or the document type
        COMMENT_OPEN, // the second '-' of "<!--"
        COMMENT,
        CDATA_OPEN, // "CDATA[" of "<![CDATA["
        CDATA,
        INSTRUCTION,
        DOCTYPE,         // the document type, with its internal subset
        DOCTYPE_LITERAL, // a quoted literal in it
        DOCTYPE_OPEN,    // after '<' in it
        DOCTYPE_BANG,    // after "<!" in it: a comment or a declaration
        ELEMENT,         // the element's name
        END_ELEMENT,
        TAG,       // between attributes
        ATTRIBUTE, // an attribute's name
        EQUALS,    // between the name and the value
        VALUE
    };
    // Where the document type stands: before its internal subset, in it, after it.
    enum class SUBSET
    {
        BEFORE,
        IN,
        AFTER
    };
    // Which piece passed its limit, for the message.
    enum class PIECE
    {
        TEXT,
        ELEMENT_START,
        ELEMENT,
        END_ELEMENT,
        ATTRIBUTE_START,
        ATTRIBUTE,
        VALUE,
        INSTRUCTION,
        COMMENT,
        CDATA,
        DECLARATION,
        START_TAG
    };
    // The start of a name, as much of it as a message shows. Its bytes in the piece being
    // scanned are only pointed at, and copied when the piece ends or a message needs them.
    struct SHOWN_NAME
    {
        static const int MOST = 64;
        char bytes[MOST + 1];
        int size = 0;                  // bytes copied
        const char* pending = nullptr; // the name's bytes in the piece being scanned
        qint64 count = 0;
        void start(const char* at)
        {
            size = 0;
            pending = at;
            count = 1;
        }
        // The next `more` bytes of the name, which follow those before in the piece.
        void add(const char* at, qint64 more)
        {
            if (pending == nullptr)
                pending = at;
            count += more;
        }
        void hold();
        QString text() const;
    };

    // Where the scan of tags and text stands within the bytes given.
    struct CURSOR
    {
        const char* data;
        qint64 at;
        qint64 length;
        qint64 run; // bytes of the current piece
    };
    qint64 scan_markup(const char* data, qint64 from, qint64 length);
    bool run_to(CURSOR& cursor, qint64 stop, qint64 limit, PIECE piece, SHOWN_NAME* name);
    bool count_one(CURSOR& cursor, qint64 limit, PIECE piece);
    bool start_name(CURSOR& cursor, SHOWN_NAME* name, PIECE piece);
    STATE text(CURSOR& cursor);
    STATE literal(CURSOR& cursor);
    STATE open(CURSOR& cursor);
    STATE element(CURSOR& cursor);
    STATE end_element(CURSOR& cursor);
    STATE tag(CURSOR& cursor);
    STATE attribute(CURSOR& cursor);
    STATE equals(CURSOR& cursor);
    STATE value(CURSOR& cursor);
    void bound_tag(CURSOR& cursor, STATE state);
    void step(char c);
    void bang(char c);
    void doctype(char c);
    void take(PIECE piece);
    void close();
    void enter(STATE state);
    void fail(qint64 limit, PIECE piece);
    void locate(const char* data, qint64 at);

    LIMITS m_limits;
    STATE m_state = STATE::TEXT;
    qint64 m_run = 0;       // bytes of the current piece
    SHOWN_NAME m_element;   // the current element's name, for messages
    SHOWN_NAME m_attribute; // the current attribute's name
    char m_quote = 0;
    int m_seen = 0;            // closing bytes just seen: the "--" of a comment, "]]" or '?'
    int m_opening = 0;         // bytes of "CDATA[" still to come
    bool m_in_doctype = false; // a comment or instruction is part of the document type
    SUBSET m_subset = SUBSET::BEFORE;
    qint64 m_depth = 0;               // elements open: outside the root element at 0
    bool m_slash = false;             // the tag's last byte was '/': it opens no element
    SDR_FILE_XML_POSITION m_position; // after the bytes scanned
    qint64 m_scanned = 0;             // bytes of the pieces before
    qint64 m_tag_start = -1;          // of the start tag in progress, among all the bytes
    qint64 m_line = 0;
    qint64 m_column = 0;
    bool m_failed = false;
    QString m_problem;
};
