// The capture of GLib criticals: a default log handler of its own for its lifetime; GLib comes before Qt
// (Qt's `signals` keyword breaks GLib's struct members).
#include <glib.h>

#include "glibcriticals.h"

#include <mutex>

namespace {

std::mutex capturedMutex;
QStringList captured;  // under capturedMutex
GLogFunc previousHandler = nullptr;

void Collect(const gchar *domain, GLogLevelFlags level, const gchar *message, gpointer)
{
    if (!(level & (G_LOG_LEVEL_ERROR | G_LOG_LEVEL_CRITICAL))) {
        // The library's own warnings and notes are printed as ever.
        if (previousHandler)
            previousHandler(domain, level, message, nullptr);
        return;
    }
    std::lock_guard<std::mutex> lock(capturedMutex);
    const QString text = QString::fromUtf8(message ? message : "");
    captured << (domain ? QString::fromUtf8(domain) + QStringLiteral(": ") + text : text);
}

}  // namespace

GLibCriticals::GLibCriticals()
{
    {
        std::lock_guard<std::mutex> lock(capturedMutex);
        captured.clear();
    }
    previousHandler = g_log_default_handler;  // for a warning during the swap
    previousHandler = g_log_set_default_handler(Collect, nullptr);
}

// GLib's own default handler takes no data.
GLibCriticals::~GLibCriticals() { g_log_set_default_handler(previousHandler, nullptr); }

QStringList GLibCriticals::texts() const
{
    std::lock_guard<std::mutex> lock(capturedMutex);
    return captured;
}
