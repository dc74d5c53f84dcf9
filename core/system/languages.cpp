// The table of the screens' languages.
#include "core/system/languages.h"

#include "core/system/globals.h"

namespace {

const Language Table[Languages::Count] = {
    // translation, help folder, locale, month bar's day, separates words, katakana words, wide labels,
    // the IO names screen's input and output heads
    {"", "./help/", "zh_CN", "yyyy年MM月dd日", false, false, false, "输入", "输出"},
    {"en", "./help-en/", "en_US", "MMMM d, yyyy", true, false, false, "Input", "Output"},
    {"zh_TW", "./help-en/", "zh_TW", "yyyy年MM月dd日", false, false, false, "輸入", "輸出"},
    {"ja", "./help-en/", "ja_JP", "yyyy年MM月dd日", false, true, true, "入力", "出力"},
};

}  // namespace

const Language &Languages::Of(int index)
{
    return index >= 0 && index < Count ? Table[index] : Table[SimplifiedChinese];
}

const Language &Languages::Current()
{
    return Of(LanguageIndex);
}

QString Languages::TranslationFile(int index)
{
    const Language &language = Of(index);
    if (index < 0 || index >= Count || !*language.translationCode)
        return QString();
    return QStringLiteral("./Translator/tr_%1.qm").arg(QLatin1String(language.translationCode));
}
