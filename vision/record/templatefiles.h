// The template and ignore-mask files of the template folders "./cammer%1%2/": their names, which files
// are accepted for a camera, and the synthetic template of a position without a usable template 0.
#pragma once

#include <QString>
#include <opencv2/core.hpp>

class CammerData;

class TemplateFiles
{
public:
    // "./cammer%1%2/" with %1 = camera + 1 and %2 = position + 1.
    static QString FolderPath(int camera, int position);
    // "./cammer%1%2/template%3.bmp", %3 = k from 0.
    static QString TemplatePath(int camera, int position, int k);
    // "./cammer%1%2/ignorepoint.bmp".
    static QString IgnoreMaskPath(int camera, int position);
    // Last modification of template k as "yyyy-MM-dd hh.mm.ss"; empty when the file does not exist.
    static QString ModifiedTimeText(int camera, int position, int k);

    // Reads a template into the frame buffer `dst` (8-bit one channel or 8-bit four channels): accepted
    // when the file loads, is exactly dst's size and its depth matches the pixel size (8 bits for 1-byte
    // cameras, 32 bits for 4-byte cameras). Pixels are copied unchanged; false leaves dst untouched.
    static bool ReadTemplate(const QString &path, cv::Mat &dst);
    // Reads an ignore mask (8-bit, exactly dst's size) into `dst`; false leaves dst untouched.
    static bool ReadIgnoreMask(const QString &path, cv::Mat &dst);
    // The first width x height bytes of `frame` as a grey image: 255 in the central half of each axis
    // (bounds included), 0 elsewhere. With 4-byte pixels the rest of the buffer is left as it is.
    static void FillSyntheticTemplate(cv::Mat &frame, int width, int height);

    // Every template of every position of `data`: files that are accepted are enabled and counted, the
    // others zeroed and disabled; a position without template 0 gets the synthetic one, enabled.
    static void LoadTemplates(CammerData &data);
    // Every position's ignore mask from its file, or all 0 (nothing ignored).
    static void LoadIgnoreMasks(CammerData &data);
};

// The modification time of the template file last looked up for the panel titles and the ROI editor.
extern QString TemplateTimeText;
