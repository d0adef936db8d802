#pragma once
// SDR_ROW_TEXT: a text a node row holds and seldom fills (alias, debug port, mnemonic table).
// It takes one pointer in the row, null while the text is empty, where a std::string takes four;
// a document holds two rows per node, so this is most of what an empty text would cost. Reads
// see a const std::string, as before.

#include <memory>
#include <ostream>
#include <string>

class SDR_ROW_TEXT
{
public:
    SDR_ROW_TEXT() = default;
    SDR_ROW_TEXT(const std::string& text) { assign(text); }
    SDR_ROW_TEXT(const char* text) { assign(std::string(text)); }
    SDR_ROW_TEXT(const SDR_ROW_TEXT& other) { assign(other.str()); }
    SDR_ROW_TEXT(SDR_ROW_TEXT&&) noexcept = default;
    SDR_ROW_TEXT& operator=(const SDR_ROW_TEXT& other)
    {
        if (this != &other)
            assign(other.str());
        return *this;
    }
    SDR_ROW_TEXT& operator=(SDR_ROW_TEXT&&) noexcept = default;
    SDR_ROW_TEXT& operator=(const std::string& text)
    {
        assign(text);
        return *this;
    }
    SDR_ROW_TEXT& operator=(const char* text) { return *this = std::string(text); }

    const std::string& str() const { return m_text ? *m_text : empty_text(); }
    operator const std::string&() const { return str(); }
    const char* c_str() const { return str().c_str(); }
    bool empty() const { return !m_text; }
    size_t size() const { return str().size(); }

    friend bool operator==(const SDR_ROW_TEXT& a, const SDR_ROW_TEXT& b) { return a.str() == b.str(); }
    friend bool operator==(const SDR_ROW_TEXT& a, const std::string& b) { return a.str() == b; }
    friend bool operator==(const std::string& a, const SDR_ROW_TEXT& b) { return a == b.str(); }
    friend bool operator==(const SDR_ROW_TEXT& a, const char* b) { return a.str() == b; }
    friend bool operator!=(const SDR_ROW_TEXT& a, const SDR_ROW_TEXT& b) { return !(a == b); }
    friend bool operator!=(const SDR_ROW_TEXT& a, const std::string& b) { return !(a == b); }
    friend bool operator!=(const std::string& a, const SDR_ROW_TEXT& b) { return !(b == a); }
    friend bool operator!=(const SDR_ROW_TEXT& a, const char* b) { return !(a == b); }
    friend std::ostream& operator<<(std::ostream& out, const SDR_ROW_TEXT& text) { return out << text.str(); }

private:
    static const std::string& empty_text()
    {
        static const std::string empty;
        return empty;
    }
    void assign(const std::string& text)
    {
        if (text.empty())
            m_text.reset();
        else if (m_text)
            *m_text = text;
        else
            m_text = std::make_unique<std::string>(text);
    }

    std::unique_ptr<std::string> m_text;
};
