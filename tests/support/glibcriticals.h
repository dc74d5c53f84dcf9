// Collects the GLib criticals of its lifetime (the GenICam library's failed assertions) instead of
// printing them, so a test can check that a path asks the library nothing it asserts on. Messages of
// every thread are taken.
#pragma once

#include <QStringList>

class GLibCriticals
{
public:
    GLibCriticals();
    ~GLibCriticals();
    GLibCriticals(const GLibCriticals &) = delete;
    GLibCriticals &operator=(const GLibCriticals &) = delete;

    // The text of each critical (and error) in order, after its log domain ("domain: ") where it has one.
    QStringList texts() const;
};
