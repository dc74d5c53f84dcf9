// Reading a stored cycle time into the number of a verdict key.
#include "results/roiverdictkey.h"

qint64 RoiVerdictKey::TimeDigits(const QString &text)
{
    if (text.size() != 23)
        return -1;
    static const char Form[] = "0000-00-00 00:00:00.000";
    qint64 digits = 0;
    for (int i = 0; i < 23; ++i) {
        const ushort c = text.at(i).unicode();
        if (Form[i] == '0') {
            if (c < '0' || c > '9')
                return -1;
            digits = digits * 10 + (c - '0');
        } else if (c != ushort(Form[i])) {
            return -1;
        }
    }
    return digits;
}
