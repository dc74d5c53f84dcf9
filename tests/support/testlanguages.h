// The tr() texts of every display language a test walks its screens in, loaded once from the built
// translation files, with one language in use at a time as the program's language choice makes it.
#pragma once

#include <QString>
#include <QTranslator>

#include "core/system/globals.h"

class TestLanguages
{
public:
    // Loads the files the start-up installs, from where the working folder gets them; the path of the
    // first that does not load, or an empty string when all do.
    QString Load();
    // Makes `language` the display language: its index and its tr() texts, the source's for 0.
    void Use(int language);

private:
    QTranslator translators_[TextLanguages];  // each language's but the source's
};
