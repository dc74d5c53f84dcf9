// The ROI and template editor column of the side menu. This first form carries the operations the main
// window and the cycle call (enter and leave editing, re-check, template deletion, source choice) so the
// window and the cycle run; the editing tools come with the editor itself.
#pragma once

#include <QImage>
#include <QWidget>

class QComboBox;

class DrawROIWidget : public QWidget
{
    Q_OBJECT
public:
    // Image sources of the source choice box "pComboChangeSource".
    enum Source { SourceNone = -1, SourceTemplate = 0, SourceLive = 1, SourceRecentNg = 2, SourceOkRecords = 3,
                  SourceNgRecords = 4 };

    explicit DrawROIWidget(QWidget *parent = nullptr);

    // Starts editing on every camera view; togglePage also shows the column.
    void EnterEdit(bool togglePage);
    // Ends editing: editor mode 0, column hidden, repaint.
    void LeaveEdit();
    // Sets the source choice (a change runs SlotChangeSource).
    void SetSourceIndex(int source);
    int SourceIndex() const;
    // The position being edited.
    int EditPosition() const { return editPosition_; }
    bool IsEditing() const { return editing_; }
    // The stored OK or NG picture shown for sources 3 and 4; null when none is loaded.
    QImage RecordImage() const { return recordImage_; }

signals:
    void recentNgImg(QString imgInfo);

public slots:
    // Evaluates the current position again on the shown images.
    void SlotReCheck();
    // Deletes the template files of the current camera and position, or of all cameras.
    void SlotTempDeleteAll();
    // Leaves the editor and hands the cycle back (BackTrain).
    void SlotReturn();
    void SlotChangeSource(int source);
    void SlotChangeCamera(int camera);
    void SlotChangeDetect(int detect);
    void SlotTempList(int image);
    void SlotSaveData();
    // Sets the modification-time text of template n of camera c and position d.
    void GetTempTIme(int c, int d, int n);

private:
    QComboBox *sourceBox_;
    int editPosition_ = 0;
    int editCamera_ = -1;  // -1: all cameras
    bool editing_ = false;
    QImage recordImage_;
};

// The editor's image source (DrawROIWidget::Source); -1 while nothing is edited. Written only by the editor.
extern int ImageSource;
