#pragma once
// SDR_SHARED_LISTS<T>: the few pattern lists a document reader met last. Rows read from a file
// mostly carry equal lists (a new list is all "Don't Care"), so a row whose list equals one of
// these shares it instead of holding a copy of its own; the lists are implicitly shared and
// detach on the first edit of a row. One set serves a whole document, so that equal lists of
// different instances are shared too.

#include <QVector>

#include <algorithm>

template <class T>
class SDR_SHARED_LISTS
{
public:
    // `list` becomes `count` values long, its own values first and then `fill`, and is shared
    // with an equal list met before. A list the file left empty is not built when an equal one
    // is known.
    void fit(QVector<T>* list, int count, const T& fill)
    {
        if (list->isEmpty() && share_filled(list, count, fill))
            return;
        if (list->size() != count)
        {
            list->reserve(count);
            while (list->size() < count)
                list->append(fill);
            list->resize(count);
        }
        share(list);
    }

private:
    static const int COUNT = 8;

    bool share_filled(QVector<T>* list, int count, const T& fill) const
    {
        for (const QVector<T>& known : m_known)
            if (known.size() == count && std::all_of(known.cbegin(), known.cend(), [&fill](const T& v) { return v == fill; }))
            {
                *list = known;
                return true;
            }
        return false;
    }
    void share(QVector<T>* list)
    {
        for (const QVector<T>& known : m_known)
            if (known == *list)
            {
                *list = known;
                return;
            }
        m_known[m_next] = *list;
        m_next = (m_next + 1) % COUNT;
    }

    QVector<T> m_known[COUNT];
    int m_next = 0;
};
