#pragma once
// Bounds the pieces of an XML byte stream before a parser holds them: every element or
// attribute name, every attribute value and every run of text (character data, a comment, a
// CDATA section, a processing instruction, the document type) must stay within its limit, and
// so must every start tag as a whole, from its '<' to its '>'.
// The XML parser keeps a whole token in memory, as UTF-16 and again as the strings it hands
// out, so one hostile 500 MB attribute would cost gigabytes; the scan sees the bytes first,
// a piece at a time, and stops at the first byte past a limit.
//
// It follows the XML syntax only as far as it needs to tell the pieces apart; the parser that
// reads the same bytes afterwards judges whether they are well-formed. It runs over every byte
// of every document opened, so it costs little beside the parse: runs of text and values are
// skipped with a search for the byte that ends them, lines are counted per piece, and the
// problem's text is only built for the piece that passes its limit.

#include <QByteArray>
#include <QString>

#include <limits>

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
    // and its line and column (1-based, in bytes).
    bool scan(const char* data, qint64 length);
    const QString& problem() const { return m_problem; }
    qint64 line() const { return m_line; }
    qint64 column() const { return m_column; }
    // Where the start tag that the bytes scanned leave unfinished began (or the '<' they end
    // with, which may begin one): the offset of its '<' among all the bytes scanned; -1 when
    // they leave none.
    qint64 tag_start() const { return m_tag_start; }

private:
    enum class STATE
    {
        TEXT,
        OPEN,        // after '<'
        BANG,        // after "<!": a comment, a CDATA section or the document type
        COMMENT,
        CDATA,
        DECLARATION, // the document type, with its internal subset
        INSTRUCTION,
        ELEMENT,     // the element's name
        END_ELEMENT,
        TAG,         // between attributes
        ATTRIBUTE,   // an attribute's name
        EQUALS,      // between the name and the value
        VALUE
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
    bool start_name(CURSOR& cursor, SHOWN_NAME* name, PIECE piece);
    STATE text(CURSOR& cursor);
    STATE open(CURSOR& cursor);
    STATE element(CURSOR& cursor);
    STATE end_element(CURSOR& cursor);
    STATE tag(CURSOR& cursor);
    STATE attribute(CURSOR& cursor);
    STATE equals(CURSOR& cursor);
    STATE value(CURSOR& cursor);
    void bound_tag(CURSOR& cursor, STATE state);
    void step(char c);
    void enter(STATE state);
    bool over(qint64 limit, PIECE piece);
    void fail(qint64 limit, PIECE piece);
    void count_lines(const char* data, qint64 length);

    LIMITS m_limits;
    STATE m_state = STATE::TEXT;
    qint64 m_run = 0;          // bytes of the current piece
    SHOWN_NAME m_element;      // the current element's name, for messages
    SHOWN_NAME m_attribute;    // the current attribute's name
    QByteArray m_bang;         // what follows "<!" until it is known which kind it is
    char m_quote = 0;
    char m_last[2] = {0, 0};   // the two bytes before, for the ends of comments and sections
    char m_tail[2] = {0, 0};   // the last two bytes of the pieces before
    int m_depth = 0;           // brackets of the document type's internal subset
    qint64 m_scanned = 0;      // bytes of the pieces before
    qint64 m_tag_start = -1;   // of the start tag in progress, among all the bytes
    qint64 m_line = 1;
    qint64 m_column = 0;
    bool m_failed = false;
    QString m_problem;
};
