// Password change checks and storage.
#include "settings/maintenance/passwordchange.h"

#include <QCoreApplication>

#include "core/params/sysparam.h"
#include "core/system/globals.h"

PasswordChange::Result PasswordChange::Check(const SysParam &live, const QString &old, const QString &password,
                                             const QString &confirm)
{
    if (password.isEmpty() || confirm.isEmpty())
        return Empty;
    if (password != confirm)
        return Mismatch;
    if (!CheckOperatorPassword(live, old))
        return WrongOld;
    return Ok;
}

QString PasswordChange::RefusalText(Result result)
{
    switch (result) {
    case Empty:
        return TextRow(278);
    case Mismatch:
        return TextRow(280);
    case WrongOld:
        return QCoreApplication::translate("AdvanceParamWidget", "原密码错误，请重新输入！");
    case Ok:
        break;
    }
    return QString();
}

void PasswordChange::Store(SysParam &edit, const QString &password)
{
    const QByteArray bytes = password.toLatin1().left(MaxLength);
    SetOperatorPassword(edit, QString::fromLatin1(bytes));
}
