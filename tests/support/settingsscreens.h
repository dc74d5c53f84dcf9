// Opens every settings screen as the operator reaches it (each tab of the settings dialog, each page of
// the settings wizard with its IO steps, the IO names, hardware configuration, help and camera order)
// and hands each to a visitor while it is shown. Needs a settings host and the parameter records.
#pragma once

#include <QString>
#include <functional>

class QWidget;

void VisitSettingsScreens(const std::function<void(QWidget *screen, const QString &name)> &visit);
