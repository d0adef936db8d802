#pragma once
// File permissions checked as the ordinary user `uid` for the life of the scope. Root passes
// every permission check, so a test run as root takes that user's file-system identity (kept
// per thread by Linux); anyone else is checked as themselves already.

class sedq_as_ordinary_user
{
public:
    explicit sedq_as_ordinary_user(unsigned uid = 65534);
    ~sedq_as_ordinary_user();
    sedq_as_ordinary_user(const sedq_as_ordinary_user&) = delete;
    sedq_as_ordinary_user& operator=(const sedq_as_ordinary_user&) = delete;

private:
    bool m_switched = false;
};
