// The title bar of a camera panel in the normal and result views: run status, frame rate and counters,
// and the large OK/NG label of the camera's last verdict (empty while the IO board is away and nothing was
// judged since).
#pragma once

#include "vision/view/camerawgt_datawidget_title.h"

class CameraWgt_DataWidget_Title_Normal : public CameraWgt_DataWidget_Title
{
    Q_OBJECT
public:
    explicit CameraWgt_DataWidget_Title_Normal(QWidget *parent);

    void UpdateStatus() override;

    QLabel *DetectReportLabel() const { return detectReport_; }
    QLabel *ResultLabel() const { return result_; }
    // Times the result label was rewritten (it is only rewritten when the verdict changes).
    int ResultRewrites() const { return resultRewrites_; }

protected:
    // Camera, frame rate and counters (shortened last), run status; the OK/NG label at the right end.
    QVector<Part> Parts() const override;
    QWidget *RightEnd() const override;

private:
    // What the result label shows; Unset until the first refresh draws it.
    enum class Verdict { Unset, None, Ok, Ng, Skipped };

    QLabel *detectReport_;
    QLabel *result_;
    Verdict shown_ = Verdict::Unset;
    int resultRewrites_ = 0;
};
