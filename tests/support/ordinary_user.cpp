// A test's file-system identity switched to an ordinary user's.
#include "support/ordinary_user.h"

#include <sys/fsuid.h>
#include <unistd.h>

sedq_as_ordinary_user::sedq_as_ordinary_user(unsigned uid)
{
    if (::geteuid() != 0)
        return;
    ::setfsgid(uid);
    ::setfsuid(uid);
    m_switched = true;
}

sedq_as_ordinary_user::~sedq_as_ordinary_user()
{
    if (!m_switched)
        return;
    ::setfsuid(0);
    ::setfsgid(0);
}
