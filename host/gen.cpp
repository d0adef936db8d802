// GEN stand-in: mode flags, small string helpers and the two host directories.
#include "host/gen.h"

#include "host/standin/gen_control.h"
#include "host/standin/standin.h"

#include <QCoreApplication>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>

namespace
{
struct gen_state
{
    bool is_qhd = false;
    bool is_qt = true;
    std::string module_path; // empty: the directory of the running program
    std::string db_dir_path; // empty: "db/" below the working directory
};

// Never destroyed: the mode flags are read from static destructors at process exit.
gen_state& gen_standin()
{
    // The function-local static is constructed on first use, and C++11 makes that first
    // construction thread-safe.
    static gen_state* s = new gen_state;
    return *s;
}

void reset_gen()
{
    // Assigning a fresh default object resets both flags and clears both directory overrides at
    // once, while the heap object stays at the same address.
    gen_standin() = gen_state();
}

// Hands reset_gen to standin::reset_registrar during static initialisation.
const standin::reset_registrar gen_registrar(&reset_gen);

std::string with_trailing_slash(std::string path)
{
    // Appends '/' only when it is not already last, so "a/b" becomes "a/b/", "a/b/" is unchanged
    // and an empty string becomes "/".
    if (path.empty() || path.back() != '/')
        path += '/';
    return path;
}
} // namespace

bool gen_is_qhd()
{
    return gen_standin().is_qhd;
}

bool gen_get_is_qt()
{
    return gen_standin().is_qt;
}

int gen_stricmp(const char* a, const char* b)
{
    // A null string sorts before any non-null one, and two nulls compare equal.
    if (!a || !b)
        return a == b ? 0 : (a ? 1 : -1);
    for (;; ++a, ++b)
    {
        const int ca = std::tolower(static_cast<unsigned char>(*a));
        const int cb = std::tolower(static_cast<unsigned char>(*b));
        // Stops at the first differing byte or at the shared terminator and returns the difference
        // of the lowered bytes, e.g. "abc" against "ABD" gives 'c' - 'd' = -1.
        if (ca != cb || ca == 0)
            return ca - cb;
    }
}

int gen_atoi(const char* text)
{
    if (!text)
        return 0;
    while (std::isspace(static_cast<unsigned char>(*text)))
        ++text;
    const bool negative = *text == '-';
    if (*text == '-' || *text == '+')
        ++text;
    long long value = 0;
    for (; std::isdigit(static_cast<unsigned char>(*text)); ++text)
    {
        value = value * 10 + (*text - '0');
        // Stopping just past INT_MAX + 1 keeps a long run of digits from overflowing long long,
        // and keeping INT_MAX + 1 lets "-2147483648" negate to exactly INT_MIN.
        if (value > static_cast<long long>(INT_MAX) + 1)
            break;
    }
    value = negative ? -value : value;
    // Out-of-range input saturates: "99999999999" gives INT_MAX, "-99999999999" gives INT_MIN, and
    // text without leading digits gives 0.
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

char* gen_strrev(char* text)
{
    if (text)
        std::reverse(text, text + std::strlen(text));
    return text;
}

std::string gen_get_db_dir_path_string()
{
    const std::string& dir = gen_standin().db_dir_path;
    // With no override set, the relative "db/" is returned.
    return dir.empty() ? std::string("db/") : with_trailing_slash(dir);
}

std::string gen_get_module_path()
{
    const auto& s = gen_standin();
    if (!s.module_path.empty())
        return with_trailing_slash(s.module_path);
    // Without a QCoreApplication the program's directory is not queried, and the current directory
    // is used instead.
    if (QCoreApplication::instance())
        return with_trailing_slash(QCoreApplication::applicationDirPath().toStdString());
    return "./";
}

namespace standin::gen
{
void set_is_qhd(bool on)
{
    gen_standin().is_qhd = on;
}

void set_is_qt(bool on)
{
    gen_standin().is_qt = on;
}

void set_module_path(const std::string& path)
{
    gen_standin().module_path = path;
}

void set_db_dir_path(const std::string& path)
{
    gen_standin().db_dir_path = path;
}
} // namespace standin::gen
