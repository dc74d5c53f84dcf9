// The package and data moves of the settings screens (export to a USB disk, update from a USB disk,
// factory restore, version library), shared by the settings dialog's Advance tab and the settings wizard.
#pragma once

#include <QString>

#include "settings/maintenance/usbmaintenance.h"

class QPushButton;
class QWidget;

class SettingsUpdates
{
public:
    // The installation folder is the working folder of the program ("/root/bin-AOI" on the panel PC).
    static QString InstallFolder();
    static void ExportToUsb();
    // The export's box when the USB disk has no room for it: full, how much is needed and, when
    // known, how much is free.
    static QString ExportNoRoomText(qint64 needed, qint64 free);
    // `bytes` in megabytes with one decimal, rounded up or down.
    static QString Megabytes(qint64 bytes, bool roundUp);
    // `parent`: the screen the file chooser belongs to.
    static void UpdateFromUsb(QWidget *parent);
    // The warning for a USB package that was not placed.
    static QString RefusalText(UsbMaintenance::Outcome outcome);
    // Places the factory archive after the question; the outcome is shown in a box and written as one
    // operator-log line.
    static void RestoreFactorySet();
    // The operator's text of a factory restore's outcome.
    static QString FactoryRestoreText(UsbMaintenance::Outcome outcome);
    // `button`: the version button, disabled while the library is open.
    static void OpenVersionLibrary(QPushButton *button);
};
