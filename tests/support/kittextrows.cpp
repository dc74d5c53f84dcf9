// Kit text rows for tests.
#include "kittextrows.h"

#include "core/globals.h"

namespace {
void SetRow(int row, const char *chinese, const char *english, const char *traditional, const char *japanese)
{
    TextTable[row * TextLanguages + 0] = QString::fromUtf8(chinese);
    TextTable[row * TextLanguages + 1] = QString::fromUtf8(english);
    TextTable[row * TextLanguages + 2] = QString::fromUtf8(traditional);
    TextTable[row * TextLanguages + 3] = QString::fromUtf8(japanese);
}
}  // namespace

void FillKitTextRows()
{
    SetRow(121, "确定", "Confirm", "確定", "確定");
    SetRow(125, "请输入密码！", "Password:", "請輸入密碼！", "パスワード：");
    SetRow(157, "退格", "BS", "退格", "BS");
    SetRow(158, "大写", "Lower", "大寫", "大文字");
    SetRow(159, "小写", "Capital", "小寫", "小文字");
    SetRow(357, "密码错误，请重新输入！", "The password is wrong", "密碼錯誤，請重新輸入！", "");
    SetRow(441, "符号", "symbol", "符號", "記号");
    SetRow(442, "字符", "character", "字符", "文字");
}
