// Saves a widget as drawn into MONITOR_SCREENSHOT_DIR, when that is set, so a person can look at the
// pictures a test drew; without it nothing is written.
#pragma once

class QString;
class QWidget;

// Writes "<name>.png" of `widget` into the folder (created if missing); a failed write fails the test.
void SaveScreenshot(QWidget *widget, const QString &name);

// Copies a picture file the system wrote (an NG picture, say) into the folder under `name`.
void KeepPictureFile(const QString &path, const QString &name);
