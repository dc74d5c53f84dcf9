// Help pages: folder by language, the sorted page list and the wrapping steps.
#include "settings/pages/helppages.h"

#include <QDir>

#include "core/system/languages.h"

int HelpPages::current_ = 0;

QString HelpPages::FolderFor(int languageIndex)
{
    return QString::fromLatin1(Languages::Of(languageIndex).helpFolder);
}

QStringList HelpPages::PageFiles(const QString &folder)
{
    const QDir dir(folder);
    QStringList files = dir.entryList({QStringLiteral("*.png")},
                                      QDir::Files | QDir::Readable | QDir::CaseSensitive, QDir::Name);
    while (files.size() > MaxPages)
        files.removeLast();
    return files;
}

int HelpPages::Current()
{
    return current_;
}

void HelpPages::SetCurrent(int page)
{
    current_ = page;
}

int HelpPages::Last(int current, int count)
{
    if (count <= 0)
        return current;
    const int page = current - 1;
    return page < 0 || page >= count ? count - 1 : page;
}

int HelpPages::Next(int current, int count)
{
    if (count <= 0)
        return current;
    const int page = current + 1;
    return page >= count || page < 0 ? 0 : page;
}

int HelpPages::Alarm(int count)
{
    if (count <= 0)
        return AlarmPage;
    return count > AlarmPage ? AlarmPage : count - 1;
}

int HelpPages::Shown(int current, int count)
{
    if (count <= 0)
        return -1;
    return current >= 0 && current < count ? current : count - 1;
}
