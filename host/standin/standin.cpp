// Reset hook registry and call recorder shared by all stand-ins.
#include "host/standin/standin.h"

#include <QGuiApplication>

namespace standin
{
namespace
{
// Function-local static, so registrars running during static initialisation in other sources can
// append to it before main.
std::vector<void (*)()>& resets()
{
    static std::vector<void (*)()> list;
    return list;
}

std::vector<std::string>& call_log()
{
    static std::vector<std::string> log;
    return log;
}
} // namespace

bool headless()
{
    const QString platform = QGuiApplication::platformName();
    // Any other platform name counts as a visible display.
    return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

void register_reset(void (*reset)())
{
    resets().push_back(reset);
}

void reset_all()
{
    // Hooks run in registration order. The call log is cleared afterwards, so calls recorded by
    // the hooks themselves are dropped as well.
    for (auto reset : resets())
        reset();
    call_log().clear();
}

void record_call(const std::string& call)
{
    call_log().push_back(call);
}

const std::vector<std::string>& calls()
{
    return call_log();
}

std::vector<std::string> calls(const std::string& lib)
{
    std::vector<std::string> result;
    // The colon is part of the prefix, so "thr" does not pick up calls logged under a longer
    // library name such as "thr_help".
    const std::string prefix = lib + ":";
    for (const auto& c : call_log())
        if (c.compare(0, prefix.size(), prefix) == 0)
            result.push_back(c);
    return result;
}

void clear_calls()
{
    call_log().clear();
}
} // namespace standin
