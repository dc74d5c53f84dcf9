// The ROI and template editor column of the side menu: source, camera and position choices and the
// buttons of the template and area pages. It keeps no ROI data; the editor state lives in EditorState
// (the window's, which the camera views read) and in ImageSource, the ROIs in each camera view's working
// record.
#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "roieditor/editoractions.h"

class CammerData;
class ComboBox;
class EditorHost;
class EditorScreens;
struct EditorState;
class SysParam;
class QPushButton;

class DrawROIWidget : public QWidget
{
    Q_OBJECT
public:
    // Image sources of the source choice box "pComboChangeSource".
    enum Source { SourceNone = -1, SourceTemplate = 0, SourceLive = 1, SourceRecentNg = 2, SourceOkRecords = 3,
                  SourceNgRecords = 4 };

    explicit DrawROIWidget(QWidget *parent = nullptr);

    // Opens the editor (ROI editing or NG review): working records := live, position and source chosen;
    // turnPage also flips the template and area pages.
    void EnterEdit(bool turnPage);
    // Ends an NG review without saving: selections cleared, column hidden, live frames shown again.
    void LeaveEdit();
    // Sets the source choice (a change runs SlotChangeSource).
    void SetSourceIndex(int source);
    int SourceIndex() const;
    // The position being edited.
    int EditPosition() const { return editPosition_; }
    bool IsEditing() const { return editing_; }
    // The stored OK or NG picture shown for sources 3 and 4; null when none is loaded.
    QImage RecordImage() const { return recordCount > 0 ? recordPicture : QImage(); }
    // The camera's templates or ROIs changed and its models are trained at the next save.
    bool RetrainPending(int camera) const { return camera >= 0 && camera < MaxCameras && actions_.retrain[camera]; }

signals:
    void recentNgImg(QString imgInfo);

public slots:
    // Offers the edits for saving, then closes the editor (after an area check the cycle is handed
    // back), or in the NG review goes back to the live frames.
    void SlotReturn();
    void SlotChangeSource(int source);
    void SlotChangeCamera(int index);
    void SlotChangeDetect(int position);
    void SlotChangeOp();
    void SlotCopyArea();
    void SlotDrawHand();
    void SlotDrawRect();
    void SlotDrawCircle();
    void SlotDrawPloygn();
    void SlotDeleteROI();
    void SlotDeleteAllROI();
    // The previous and next picture of the current source (templates in use, recent NG pictures,
    // recorded pictures, each wrapping), and row `index` of the picker's list.
    void SlotTempLast();
    void SlotTempNext();
    void SlotTempList(int index);
    void SlotTempDeleteCur();
    // Deletes the template files of the current camera and position, or of all cameras.
    void SlotTempDeleteAll();
    void SlotNoCheckCur();
    void SlotAddTemp();
    // Evaluates the current position again on the shown images.
    void SlotReCheck();
    // The re-check the machine cycle asks for in the NG review when its cycle input arrives: skip flags
    // cleared, no question inside the cycle step (pending edits are offered right after it).
    void ReCheckFromCycle();
    void SlotHelp();
    void SlotAutoChange();
    void SlotChangePage();
    // False when a store failed: the edits are still in the working records.
    bool SlotSaveData();
    // Lists the record folder of the current camera and position and loads picture recordIndex.
    void LoadPic();
    // Sets the modification-time text of template n of camera c and position d.
    void GetTempTIme(int c, int d, int n);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // The shown controls share the column's height when their full height does not fit.
    void FitControls(const QStringList &shown);
    // The three combos show their choices at one size, the largest at which each of their choices
    // stands on one line in combos `comboHeight` high (ChoicePixelSize).
    void FitChoices(int comboHeight);
    // The current camera when one camera is chosen, else -1.
    int SingleCamera() const;
    // Working record := live and working masks reloaded, every camera.
    void RefreshWorkingRecords();
    // Every camera back on template 0, its selection cleared and its move panel placed.
    void ResetViews();
    // Sets a combo's row without running its slot.
    static void SetQuietly(ComboBox *combo, int row);
    // Arms a drawing tool on the current camera's view: the common part of the rectangle, circle and
    // freehand tools; false when the tools do not apply.
    bool StartTool(int drawMode);
    // The data of the current camera when one camera is chosen, else null.
    CammerData *SingleData() const;
    // Template k of the editor position shown on the current camera's view, with its title.
    void ShowTemplate(int k);
    // Recent NG picture j of the editor position shown; `withTitle` when the source was just chosen.
    void ShowRecentNg(int j, bool withTitle);
    // The title of the recorded picture shown (sources 3 and 4).
    QString RecordTitle() const;
    // Moves through the pictures of the current source: -1 previous, +1 next.
    void Page(int step);
    // Repaints the current camera's view.
    void RepaintView();
    QPushButton *MakeButton(const char *name, const QString &text, void (DrawROIWidget::*slot)());
    // The running plant's part, the screens' part and the editor's own state.
    static EditorHost *Host();
    static EditorScreens *Screens();
    static EditorState &Editor();
    // The live record, or defaults while none is loaded (the column on its own).
    static const SysParam &Live();
    static bool TwoSided();

public:
    QString recordName;
    QImage recordPicture;
    int recordCamera = -1;
    int recordPosition = -1;
    int recordCount = 0;
    int recordKind = 0;
    int recordIndex = 0;
    int areaPage = 0;

private:
    QPushButton *pCButtonReturn;
    ComboBox *pComboChangeSource;
    ComboBox *pComboChangeCamera;
    ComboBox *pComboChangeDetect;
    QPushButton *pCButtonChangeOp;
    QPushButton *pCButtonEditArea;
    QPushButton *pCButtonNoCheckCur;
    QPushButton *pCButtonDrawRect;
    QPushButton *pCButtonTempLast;
    QPushButton *pCButtonAddTemp;
    QPushButton *pCButtonDrawCircle;
    QPushButton *pCButtonTempNext;
    QPushButton *pCButtonDrawPloygn;
    QPushButton *pCButtonTempDeleteCur;
    QPushButton *pCButtonDrawHand;
    QPushButton *pCButtonCopyArea;
    QPushButton *pCButtonDeleteROI;
    QPushButton *pCButtonReCheck;
    QPushButton *pCButtonDeleteAllROI;
    QPushButton *pCButtonAutoChange;
    QPushButton *pCButtonHelp;
    bool refreshPending = false;
    EditorActions actions_;

    int editPosition_ = 0;
    bool editing_ = false;
    // The live-template toggle of the NG review left all cameras for one camera's template.
    bool autoFromAllCameras_ = false;
};

// The editor's image source (DrawROIWidget::Source); -1 while nothing is edited. Written only by the editor.
extern int ImageSource;
// 1 until the note on shared parameters was shown once in this run.
extern int SharedParamNotePending;
