// Template slots and files of the editor.
#include "roieditor/templatelibrary.h"

#include <algorithm>
#include <limits>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QtDebug>

#include "vision/record/cammerdata.h"
#include "vision/view/templatecapture.h"
#include "vision/record/templatefiles.h"

namespace {
bool InUse(const CammerData &d, int position, int k)
{
    return d.templateEnabled[position][k] == 1;
}

void Recount(CammerData &d, int position)
{
    d.templateTotal[position] = TemplateLibrary::CountInUse(d, position);
}
}  // namespace

int TemplateLibrary::ParseName(const QString &name, int limit)
{
    static const QRegularExpression pattern(QStringLiteral("^template([0-9]{1,9})\\.bmp$"));
    const QRegularExpressionMatch match = pattern.match(name);
    if (!match.hasMatch())
        return -1;
    bool ok = false;
    const int k = match.captured(1).toInt(&ok);
    return ok && k >= 0 && k < limit ? k : -1;
}

QVector<int> TemplateLibrary::FilesOldestFirst(int camera, int position, int limit)
{
    const QDir folder(TemplateFiles::FolderPath(camera, position));
    const QFileInfoList entries = folder.entryInfoList({QStringLiteral("template*")}, QDir::Files, QDir::Name);
    struct Entry { QDateTime time; int k; };
    QVector<Entry> found;
    for (const QFileInfo &entry : entries) {
        const int k = ParseName(entry.fileName(), limit);
        if (k < 0) {
            qWarning().noquote() << "template folder: ignoring" << entry.absoluteFilePath()
                                 << "(not template<0.." << limit - 1 << ">.bmp)";
            continue;
        }
        found.append({entry.lastModified(), k});
    }
    std::stable_sort(found.begin(), found.end(), [](const Entry &a, const Entry &b) {
        return a.time != b.time ? a.time < b.time : a.k < b.k;
    });
    QVector<int> numbers;
    for (const Entry &e : found)
        numbers.append(e.k);
    return numbers;
}

int TemplateLibrary::CountInUse(const CammerData &data, int position)
{
    int n = 0;
    for (int k = 0; k < data.templateCount; ++k)
        n += InUse(data, position, k) ? 1 : 0;
    return n;
}

int TemplateLibrary::ChooseSlot(const CammerData &data, int position, QString *strayFile)
{
    const int limit = data.templateCount;
    if (limit <= 1 || position < 0 || position >= data.positions)
        return -1;
    // The flags decide, not the count: a count that drifted must never send a picture over a slot in use.
    for (int k = 0; k < limit; ++k) {
        if (!InUse(data, position, k))
            return k;
    }
    for (int k : FilesOldestFirst(data.cameraIndex, position, std::numeric_limits<int>::max())) {
        if (k == 0)
            continue;
        if (k < limit)
            return k;
        if (strayFile)
            *strayFile = TemplateFiles::TemplatePath(data.cameraIndex, position, k);
        return limit - 1;
    }
    return limit - 1;
}

int TemplateLibrary::Add(CammerData &data, int position, const cv::Mat &picture)
{
    QString stray;
    const int k = ChooseSlot(data, position, &stray);
    if (k < 0)
        return -1;
    cv::Mat &slot = data.templates[position][k];
    if (picture.size() != slot.size() || picture.type() != slot.type()) {
        qWarning("template library: camera %d position %d: picture of another size or kind, not added",
                 data.cameraIndex + 1, position + 1);
        return -1;
    }
    if (!TemplateCapture::WriteFrame(TemplateFiles::TemplatePath(data.cameraIndex, position, k), picture))
        return -1;
    if (!stray.isEmpty() && !QFile::remove(stray))
        qWarning().noquote() << "template library: cannot remove" << QFileInfo(stray).absoluteFilePath();
    picture.copyTo(slot);
    data.templateEnabled[position][k] = 1;
    Recount(data, position);
    return k;
}

bool TemplateLibrary::Delete(CammerData &data, int position, int k)
{
    if (position < 0 || position >= data.positions || k <= 0 || k >= data.templateCount ||
        !InUse(data, position, k))
        return false;
    const QString path = TemplateFiles::TemplatePath(data.cameraIndex, position, k);
    if (QFileInfo::exists(path) && !QFile::remove(path)) {
        qWarning().noquote() << "template library: cannot remove" << QFileInfo(path).absoluteFilePath();
        return false;
    }
    data.templateEnabled[position][k] = 0;
    Recount(data, position);
    return true;
}

bool TemplateLibrary::DeleteAll(CammerData &data, int positions)
{
    bool all = true;
    for (int p = 0; p < positions && p < data.positions; ++p) {
        for (int k = 0; k < data.templateCount; ++k) {
            const QString path = TemplateFiles::TemplatePath(data.cameraIndex, p, k);
            if (QFileInfo::exists(path) && !QFile::remove(path)) {
                qWarning().noquote() << "template library: cannot remove" << QFileInfo(path).absoluteFilePath();
                all = false;
                continue;
            }
            if (k == 0)
                TemplateFiles::FillSyntheticTemplate(data.templates[p][0], data.imageWidth, data.imageHeight);
            data.templateEnabled[p][k] = k == 0 ? 1 : 0;
        }
        all = RemoveFiles(data.cameraIndex, p, data.templateCount) && all;
        Recount(data, p);
    }
    data.shownTemplate = 0;
    return all;
}

bool TemplateLibrary::RemoveFiles(int camera, int position, int limit)
{
    QDir folder(TemplateFiles::FolderPath(camera, position));
    bool all = true;
    for (const QString &name : folder.entryList({QStringLiteral("template*")}, QDir::Files, QDir::Name)) {
        if (ParseName(name, limit) < 0) {
            qWarning().noquote() << "template folder: ignoring" << folder.absoluteFilePath(name);
            continue;
        }
        if (!folder.remove(name)) {
            qWarning().noquote() << "template library: cannot remove" << folder.absoluteFilePath(name);
            all = false;
        }
    }
    return all;
}

int TemplateLibrary::NextInUse(const CammerData &data, int position, int current)
{
    const int limit = data.templateCount;
    for (int step = 1; step <= limit; ++step) {
        const int k = ((current + step) % limit + limit) % limit;
        if (InUse(data, position, k))
            return k;
    }
    return current;
}

int TemplateLibrary::PreviousInUse(const CammerData &data, int position, int current)
{
    const int limit = data.templateCount;
    for (int step = 1; step <= limit; ++step) {
        const int k = ((current - step) % limit + limit) % limit;
        if (InUse(data, position, k))
            return k;
    }
    return current;
}

int TemplateLibrary::SlotOfListName(const CammerData &data, int position, const QString &name)
{
    const int k = ParseName(name, data.templateCount);
    return k >= 0 && InUse(data, position, k) ? k : -1;
}
