// Preference categories stand-in: colour and font pages, the user's changed values, and the
// deletion of page trees whose base type has no virtual destructor.
#include "host/prdq.h"

#include "host/ntfq.h"
#include "host/standin/prdq_control.h"
#include "host/standin/standin.h"

#include <map>
#include <set>

namespace
{
// Keeps the addresses of live color and font pages, so a page's built kind can be found from a
// base pointer. It also keeps the values the user set, keyed by id.
struct prdq_state
{
    std::set<const AFCQ_PAGE_INFO*> color_pages;
    std::set<const AFCQ_PAGE_INFO*> font_pages;
    std::map<int, QColor> colors;
    std::map<int, QFont> fonts;
};

prdq_state& prdq_standin()
{
    static prdq_state s;
    return s;
}

// Pages belong to frames and die with them, so only the user's values are forgotten.
void reset_prdq()
{
    prdq_standin().colors.clear();
    prdq_standin().fonts.clear();
}

const standin::reset_registrar prdq_registrar(&reset_prdq);

// Tells every notification target which id changed. The id is passed as the data word.
void announce(int id)
{
    ntfq_post(ntfq_get_message("NTFQ_MSG_PRDQ_UPDATED"), static_cast<unsigned long>(id), true);
}

// Appends the page as id, then "(colors:n)" or "(fonts:n)", then its children in brackets. For
// example, color page 3 with two colors and one plain child 5 gives "3(colors:2)[5]". A null child
// leaves an empty slot between commas.
void describe(const AFCQ_PAGE_INFO* page, std::string* out)
{
    *out += std::to_string(page->m_id);
    if (const auto* colors = standin::prdq::as_color_page(page))
        *out += "(colors:" + std::to_string(colors->m_colors ? colors->m_colors->size() : 0) + ")";
    if (const auto* fonts = standin::prdq::as_font_page(page))
        *out += "(fonts:" + std::to_string(fonts->m_fonts ? fonts->m_fonts->size() : 0) + ")";
    if (page->m_children.isEmpty())
        return;
    *out += "[";
    for (int i = 0; i < page->m_children.size(); ++i)
    {
        if (i > 0)
            *out += ",";
        if (page->m_children[i])
            describe(page->m_children[i], out);
    }
    *out += "]";
}
} // namespace

PRDQ_COLOR_INFO::PRDQ_COLOR_INFO(int id, QList<PRDQ_COLOR>* colors) : m_colors(colors)
{
    m_id = id;
    // Registering the page here is what lets as_color_page recognise it and prdq_delete_page_tree
    // delete it as a color page.
    prdq_standin().color_pages.insert(this);
}

PRDQ_COLOR_INFO::~PRDQ_COLOR_INFO()
{
    prdq_standin().color_pages.erase(this);
}

PRDQ_FONT_INFO::PRDQ_FONT_INFO(int id, QList<PRDQ_FONT>* fonts) : m_fonts(fonts)
{
    m_id = id;
    prdq_standin().font_pages.insert(this);
}

PRDQ_FONT_INFO::~PRDQ_FONT_INFO()
{
    prdq_standin().font_pages.erase(this);
}

void prdq_set_color(int id, const QColor& color)
{
    // The call is recorded even when the value turns out unchanged.
    standin::record_call("prdq:prdq_set_color(" + std::to_string(id) + "," + color.name().toStdString() +
                         ")");
    auto& colors = prdq_standin().colors;
    const auto it = colors.find(id);
    // Setting the same color again changes nothing and sends no notification.
    if (it != colors.end() && it->second == color)
        return;
    colors[id] = color;
    announce(id);
}

void prdq_set_font(int id, const QFont& font)
{
    standin::record_call("prdq:prdq_set_font(" + std::to_string(id) + "," + font.toString().toStdString() +
                         ")");
    auto& fonts = prdq_standin().fonts;
    const auto it = fonts.find(id);
    if (it != fonts.end() && it->second == font)
        return;
    fonts[id] = font;
    announce(id);
}

// Returns false when the id has had no value since the last reset. A null out-pointer only checks
// that a value is present.
bool prdq_get_color(int id, QColor* color)
{
    const auto it = prdq_standin().colors.find(id);
    if (it == prdq_standin().colors.end())
        return false;
    if (color)
        *color = it->second;
    return true;
}

bool prdq_get_font(int id, QFont* font)
{
    const auto it = prdq_standin().fonts.find(id);
    if (it == prdq_standin().fonts.end())
        return false;
    if (font)
        *font = it->second;
    return true;
}

// The page base has no virtual destructor: each page is deleted as the kind it was built as.
void prdq_delete_page_tree(AFCQ_PAGE_INFO* page)
{
    if (page == nullptr)
        return;
    // Children are deleted depth first, each as its own kind, before the page itself.
    for (AFCQ_PAGE_INFO* child : page->m_children)
        prdq_delete_page_tree(child);
    // The child pointers are freed at this point, so the list is emptied before the page is
    // deleted.
    page->m_children.clear();
    // The destructor of the derived kind also removes the page from its set.
    if (auto* colors = standin::prdq::as_color_page(page))
        delete colors;
    else if (auto* fonts = standin::prdq::as_font_page(page))
        delete fonts;
    else
        delete page;
}

namespace standin::prdq
{
PRDQ_COLOR_INFO* as_color_page(const AFCQ_PAGE_INFO* page)
{
    // Only pages registered in the set are cast, which is what makes the static_cast match the
    // type the page was built as.
    if (prdq_standin().color_pages.count(page) == 0)
        return nullptr;
    return static_cast<PRDQ_COLOR_INFO*>(const_cast<AFCQ_PAGE_INFO*>(page));
}

PRDQ_FONT_INFO* as_font_page(const AFCQ_PAGE_INFO* page)
{
    if (prdq_standin().font_pages.count(page) == 0)
        return nullptr;
    return static_cast<PRDQ_FONT_INFO*>(const_cast<AFCQ_PAGE_INFO*>(page));
}

// Joins the top-level page descriptions with ";". A null page leaves an empty field.
std::string describe_pages(const QList<AFCQ_PAGE_INFO*>& pages)
{
    std::string out;
    for (int i = 0; i < pages.size(); ++i)
    {
        if (i > 0)
            out += ";";
        if (pages[i])
            describe(pages[i], &out);
    }
    return out;
}
} // namespace standin::prdq
