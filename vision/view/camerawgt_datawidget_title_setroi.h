// The title bar of a camera panel while ROIs are edited or an NG is reviewed: camera label (a press opens
// or closes the image picker), the picture information of the editor and the run status.
#pragma once

#include "vision/view/camerawgt_datawidget_title.h"

class CameraWgt_DataWidget_Title_SetROI : public CameraWgt_DataWidget_Title
{
    Q_OBJECT
public:
    explicit CameraWgt_DataWidget_Title_SetROI(QWidget *parent);

    // The run status; the NG review of a camera judged without a new picture says so before it.
    void UpdateStatus() override;
    // The camera label always shows here, the selector never.
    void SetSingleCamera(bool single) override;
    void SetInfoText(const QString &text);
    QString InfoText() const;

protected:
    // Camera, picture information (shortened last), run status.
    QVector<Part> Parts() const override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *info_;
};
